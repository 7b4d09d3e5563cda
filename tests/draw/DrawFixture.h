// Shared by the drawing tests: a fixture with a cleared 180 x 70 cell picture and helpers that
// read pixels, compare regions and find texts of a given width.
#pragma once

#include <QPoint>
#include <QRect>
#include <cstdint>
#include <string>
#include <vector>

#include "draw/BlockDraw.h"
#include "draw/Canvas.h"
#include "draw/SchemePicture.h"
#include "scheme/DataBlSch.h"
#include "support/TestSupport.h"

using Points = std::vector<QPoint>;
// The background of the scheme and trace pictures outside a procedure visit.
constexpr uint32_t kBack = clSchemeBack;

// Every global reset, a Qt application for the fonts, and a cell cleared as the main window
// clears it (pen and brush BackColor).
class DrawTest : public CoreTest {
protected:
  static void SetUpTestSuite() { EnsureGuiApplication(); }
  void SetUp() override {
    CoreTest::SetUp();
    ClearBitmap(cell, kBack);
  }

  uint32_t At(int x, int y) { return cell.Pixel(x, y); }

  Canvas cell{CellWidth, CellHeight};
};

// A picture of rows top..bottom, columns left..right: '#' black, '.' BackColor, 'w' white,
// 'L' lime, 'm' maroon, '?' anything else. Shown when a pixel check fails.
std::string Dump(Canvas& c, int left, int top, int right, int bottom);

// True when the two pictures agree in every pixel of the rectangle; the first difference goes
// to *where.
bool SameRegion(Canvas& a, Canvas& b, const QRect& r, std::string* where = nullptr);

// Number of pixels in the rectangle that have the given colour.
int CountColour(Canvas& c, const QRect& r, uint32_t colour);

// Number of pixels in the rectangle that are neither of the two colours (ink of a text drawn
// on `background`, anti-aliased edges included).
int CountInk(Canvas& c, const QRect& r, uint32_t background, uint32_t other = 0xFFFFFFFFu);

// A text of exactly `width` pixels in the canvas's current font, made of `prefix` followed by
// sevens and the letters "r", "f" and "i"; empty when none of the tried texts has that width.
std::string TextOfWidth(Canvas& c, const std::string& prefix, int width);

// Pixels of a column x, rows y1..y2, and of a row y, columns x1..x2 (inclusive).
std::vector<QPoint> Col(int x, int y1, int y2);
std::vector<QPoint> Row(int y, int x1, int x2);
std::vector<QPoint> operator+(std::vector<QPoint> a, const std::vector<QPoint>& b);

// Every listed pixel has the colour; otherwise a failure naming the first one that has not,
// with a picture of its surroundings.
void ExpectColour(Canvas& c, const std::vector<QPoint>& points, uint32_t colour,
                  const std::string& what);

// The most pixels of one pixel row, within columns x..x+w-1 and rows y..y+h-1, in which the two
// pictures differ: a line that one picture has and the other has not spans its whole length.
int LongestDifferingRow(Canvas& a, Canvas& b, int x, int y, int w, int h);
