// The pictures of the help: each block kind, a branch and the three loops, drawn at run time by
// the block drawing of the scheme view, so that the help shows exactly what a scheme shows.
#pragma once

#include <QImage>
#include <QString>
#include <cstdint>
#include <vector>

// One cell of a help picture. Texts are UTF-8; for the begin and the end of a procedure the text
// is the procedure header the block stands for.
struct HelpCell {
  int Row, Col;  // 1-based
  uint8_t Kind;
  const char* Text;
  uint8_t Arrow;
  uint8_t Level;
};

// A small piece of a scheme: Rows x Cols cells of 180 x 70 pixels; cells not listed are empty.
struct HelpPicture {
  const char* Name;  // the help text shows it as <img src="picture:NAME">
  int Rows, Cols;
  std::vector<HelpCell> Cells;
};

// Every picture the help text uses.
const std::vector<HelpPicture>& HelpPictures();

// The address of a picture in the help document ("picture:" + name).
QString HelpPictureAddress(const char* name);

// Draws a picture on the background of the scheme view. The shared state the block drawing reads
// (background colour, procedure header parts, loop text parts) is set for the picture and put
// back afterwards, so a run going on beside the help is not disturbed.
QImage RenderHelpPicture(const HelpPicture& picture);

// The picture of the help's section on following a run without colour: a block being executed
// with its marks, in grey ("picture:marked").
QImage RenderMarkedHelpPicture();
