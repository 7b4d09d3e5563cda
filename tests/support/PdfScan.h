// What a test reads of a PDF file without a PDF library: the page objects with their media
// boxes, and the pictures with their sizes. Object dictionaries are plain text in every PDF
// writer we produce files with; only the streams are compressed, and none of these are read.
#pragma once

#include <string>
#include <vector>

struct PdfBox {
  double Left = 0, Bottom = 0, Right = 0, Top = 0;
  double Width() const { return Right - Left; }
  double Height() const { return Top - Bottom; }
};

struct PdfPicture {
  int Width = 0, Height = 0;
  std::string Filter;  // "FlateDecode" (lossless), "DCTDecode" (JPEG), "" (none)
};

struct PdfScan {
  std::vector<PdfBox> Pages;          // one per "/Type /Page" object, in file order
  std::vector<PdfPicture> Pictures;   // one per image XObject, in file order
};

// The pages and pictures of the PDF bytes; empty when the bytes are no PDF.
PdfScan ScanPdf(const std::string& bytes);

// A handout's PDF holds a picture `width` x `height` (rows of `rowHeight` with a margin of one
// pixel around them) as one strip per page, each of whole rows, kept without loss, which joined
// give the whole picture, each drawn at `scale` pixels per picture pixel. Fails the test where
// not.
void ExpectPictureInRowStrips(const PdfScan& pdf, int width, int height, int rowHeight,
                              int scale = 1);
