/*
 * Scans raw PDF bytes with regular expressions rather than a parser: each page object found gives
 * its MediaBox, and each image object gives its width, height and filter name, in the order they
 * occur in the bytes. ExpectPictureInRowStrips then checks that a picture of known size was
 * printed as one lossless strip per page, with each strip cut close to a row boundary.
 */
#include "support/PdfScan.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

// The dictionary of the object that holds position `at`: from the "obj" before it to the
// "stream" or "endobj" after it.
std::string ObjectAround(const std::string& bytes, size_t at) {
  // The object spans from the nearest " obj" before the match to whichever of "stream" or "endobj"
  // comes first after it; if either end is missing, the result is empty and no field is found.
  const size_t start = bytes.rfind(" obj", at);
  size_t end = bytes.find("stream", at);
  const size_t endobj = bytes.find("endobj", at);
  if (end == std::string::npos || (endobj != std::string::npos && endobj < end)) end = endobj;
  if (start == std::string::npos || end == std::string::npos) return std::string();
  return bytes.substr(start, end - start);
}

}  // namespace

PdfScan ScanPdf(const std::string& bytes) {
  PdfScan scan;
  // Bytes without the PDF header at offset 0 give no pages and no pictures.
  if (bytes.rfind("%PDF-", 0) != 0) return scan;
  // "/Type /Page" and not "/Type /Pages".
  static const std::regex page(R"(/Type\s*/Page(?![A-Za-z]))");
  static const std::regex box(
      R"(/MediaBox\s*\[\s*([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s*\])");
  static const std::regex image(R"(/Subtype\s*/Image(?![A-Za-z]))");
  static const std::regex width(R"(/Width\s+(\d+))"), height(R"(/Height\s+(\d+))");
  static const std::regex filter(R"(/Filter\s*/([A-Za-z]+))");
  for (std::sregex_iterator it(bytes.begin(), bytes.end(), page), end; it != end; ++it) {
    const std::string object = ObjectAround(bytes, static_cast<size_t>(it->position()));
    std::smatch m;
    PdfBox b;
    // A page without a readable MediaBox is still counted, with its PdfBox left as constructed.
    if (std::regex_search(object, m, box))
      b = {std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4])};
    scan.Pages.push_back(b);
  }
  for (std::sregex_iterator it(bytes.begin(), bytes.end(), image), end; it != end; ++it) {
    const std::string object = ObjectAround(bytes, static_cast<size_t>(it->position()));
    std::smatch w, h, f;
    PdfPicture p;
    if (std::regex_search(object, w, width)) p.Width = std::stoi(w[1]);
    if (std::regex_search(object, h, height)) p.Height = std::stoi(h[1]);
    if (std::regex_search(object, f, filter)) p.Filter = f[1];
    scan.Pictures.push_back(p);
  }
  return scan;
}

void ExpectPictureInRowStrips(const PdfScan& pdf, int width, int height, int rowHeight,
                              int scale) {
  ASSERT_EQ(pdf.Pictures.size(), pdf.Pages.size()) << "one strip per page";
  int joined = 0;
  for (const PdfPicture& p : pdf.Pictures) {
    EXPECT_EQ(p.Width, width * scale);
    EXPECT_GE(p.Height, rowHeight * scale) << "a page holds a row at least";
    // A strip may overrun whole rows by up to 2 * scale pixels: with rowHeight 20 and scale 2, a
    // height of 82 leaves 2 and passes, but 86 leaves 6 and fails.
    EXPECT_LE(p.Height % (rowHeight * scale), 2 * scale)
        << p.Height << ": a page ends between two rows";
    EXPECT_EQ(p.Filter, "FlateDecode") << "the picture is kept without loss";
    joined += p.Height;
  }
  // The strips' heights must add up to exactly the scaled picture height, so no rows are lost or
  // repeated between pages.
  EXPECT_EQ(joined, height * scale);
}
