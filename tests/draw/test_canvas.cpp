// The canvas keeps the toolkit's conventions: lines without their end point, rectangles and
// ellipses (L, T)-(R, B) covering L..R-1 and T..B-1, $BBGGRR colours, fonts by name, text on an
// opaque background and text cut at its rectangle.
#include <QColor>

#include "DrawFixture.h"

namespace {

// A 60 x 40 white picture with a black pen, set up anew by SetUp. The inherited cell still exists
// but these tests do not use it.
class CanvasTest : public DrawTest {
protected:
  void SetUp() override {
    DrawTest::SetUp();
    pic.SetBrushColor(clWhite);
    // Width and height serve as right and bottom, which covers the whole picture because
    // rectangles stop one pixel short of them.
    pic.FillRect(0, 0, pic.Width(), pic.Height());
    pic.SetPenColor(clBlack);
  }
  Canvas pic{60, 40};
};

struct LineCase {
  const char* name;
  int x1, y1, x2, y2;
  // Sample pixels, the start point included, that must turn black.
  std::vector<QPoint> coloured;
  // Left white, and reported by PenPos afterwards, so a following LineTo continues from it.
  QPoint endPoint;
};

TEST_F(CanvasTest, LineToColoursEveryPixelButTheEndPoint) {
  const LineCase cases[] = {
      {"rightwards", 10, 5, 20, 5, {{10, 5}, {15, 5}, {19, 5}}, {20, 5}},
      {"leftwards", 20, 7, 10, 7, {{20, 7}, {15, 7}, {11, 7}}, {10, 7}},
      {"downwards", 3, 2, 3, 12, {{3, 2}, {3, 7}, {3, 11}}, {3, 12}},
      {"upwards", 5, 30, 5, 20, {{5, 30}, {5, 25}, {5, 21}}, {5, 20}},
      {"diagonal", 30, 10, 40, 20, {{30, 10}, {35, 15}, {39, 19}}, {40, 20}},
      {"steep", 50, 0, 52, 9, {{50, 0}, {52, 8}}, {52, 9}},
  };
  for (const auto& c : cases) {
    // Repaints the picture white, so one case's line cannot satisfy the next case's samples.
    SetUp();
    pic.MoveTo(c.x1, c.y1);
    pic.LineTo(c.x2, c.y2);
    for (const QPoint& p : c.coloured)
      EXPECT_EQ(pic.Pixel(p.x(), p.y()), clBlack) << c.name << " at " << p.x() << "," << p.y();
    EXPECT_EQ(pic.Pixel(c.endPoint.x(), c.endPoint.y()), clWhite) << c.name << " end point";
    EXPECT_EQ(pic.PenPos(), c.endPoint) << c.name;
  }
}

TEST_F(CanvasTest, LineCountsExactlyItsLengthOfPixels) {
  pic.MoveTo(2, 3);
  pic.LineTo(12, 3);
  // (2, 3)-(12, 3) colours x 2 to 11, which is 10 pixels.
  EXPECT_EQ(CountColour(pic, QRect(0, 0, 60, 40), clBlack), 10);
  pic.MoveTo(30, 0);
  pic.LineTo(37, 7);  // a diagonal of 7 steps
  // Plus 7 for the diagonal's pixels from (30, 0) to (36, 6), giving 17.
  EXPECT_EQ(CountColour(pic, QRect(0, 0, 60, 40), clBlack), 17);
}

TEST_F(CanvasTest, RectangleCoversLeftToRightMinusOne) {
  pic.SetBrushColor(clLime);
  // The outline lies on columns 10..19 and rows 10..14. The inside, columns 11..18 by rows 11..13,
  // gives the 8 * 3 lime pixels counted below.
  pic.Rectangle(10, 10, 20, 15);
  EXPECT_EQ(pic.Pixel(10, 10), clBlack);
  EXPECT_EQ(pic.Pixel(19, 14), clBlack);
  EXPECT_EQ(pic.Pixel(19, 10), clBlack);
  EXPECT_EQ(pic.Pixel(10, 14), clBlack);
  EXPECT_EQ(pic.Pixel(15, 12), clLime);
  EXPECT_EQ(pic.Pixel(20, 12), clWhite);
  EXPECT_EQ(pic.Pixel(15, 15), clWhite);
  EXPECT_EQ(pic.Pixel(9, 12), clWhite);
  EXPECT_EQ(pic.Pixel(15, 9), clWhite);
  EXPECT_EQ(CountColour(pic, QRect(0, 0, 60, 40), clLime), 8 * 3);
}

TEST_F(CanvasTest, EllipseStaysInsideItsBoundsAndTouchesThem) {
  Canvas big(120, 50);
  big.SetBrushColor(clWhite);
  big.FillRect(0, 0, 120, 50);
  big.SetPenColor(clBlack);
  big.SetBrushColor(clLime);
  // With bounds (75, 10)-(105, 40), the outline must touch columns 75 and 104 and rows 10 and 39.
  // It must stay off column 74, column 105, row 9 and row 40.
  big.Ellipse(75, 10, 105, 40);
  EXPECT_GT(CountColour(big, QRect(75, 10, 1, 30), clBlack), 0) << "left edge touched";
  EXPECT_GT(CountColour(big, QRect(104, 10, 1, 30), clBlack), 0) << "right edge touched";
  EXPECT_GT(CountColour(big, QRect(75, 10, 30, 1), clBlack), 0) << "top edge touched";
  EXPECT_GT(CountColour(big, QRect(75, 39, 30, 1), clBlack), 0) << "bottom edge touched";
  EXPECT_EQ(CountInk(big, QRect(74, 0, 1, 50), clWhite), 0);
  EXPECT_EQ(CountInk(big, QRect(105, 0, 1, 50), clWhite), 0);
  EXPECT_EQ(CountInk(big, QRect(0, 9, 120, 1), clWhite), 0);
  EXPECT_EQ(CountInk(big, QRect(0, 40, 120, 1), clWhite), 0);
  EXPECT_EQ(big.Pixel(90, 25), clLime);
  EXPECT_EQ(big.Pixel(76, 11), clWhite) << "the corner of the bounds is outside the circle"
                                         << Dump(big, 74, 9, 84, 16);
}

TEST_F(CanvasTest, RoundRectClampsItsCornersToRoundEnds) {
  Canvas big(180, 60);
  big.SetBrushColor(clWhite);
  big.FillRect(0, 0, 180, 60);
  big.SetPenColor(clBlack);
  big.SetBrushColor(clLime);
  // A corner size of 70 by 100 is more than the 140 x 50 rectangle can hold. The ends come out
  // round yet still reach x 20 and x 159 at y 24, the same points the end blocks are checked at.
  big.RoundRect(20, 0, 160, 50, 70, 100);
  EXPECT_EQ(big.Pixel(20, 24), clBlack) << "left end reaches x 20";
  EXPECT_EQ(big.Pixel(159, 24), clBlack) << "right end reaches x 159";
  EXPECT_EQ(big.Pixel(90, 0), clBlack);
  EXPECT_EQ(big.Pixel(90, 49), clBlack);
  EXPECT_EQ(CountInk(big, QRect(0, 50, 180, 10), clWhite), 0) << "nothing below y 49";
  EXPECT_EQ(CountInk(big, QRect(160, 0, 20, 60), clWhite), 0) << "nothing right of x 159";
  EXPECT_EQ(big.Pixel(21, 2), clWhite) << "corners are round";
  EXPECT_EQ(big.Pixel(158, 47), clWhite) << "corners are round";
  EXPECT_EQ(big.Pixel(90, 25), clLime);
}

TEST_F(CanvasTest, PolygonIsFilledAndOutlinedThroughEveryCorner) {
  pic.SetBrushColor(clLime);
  // The triangle's last corner must be joined back to the first, so all three corners are black.
  pic.Polygon({{10, 10}, {30, 10}, {20, 20}});
  EXPECT_EQ(pic.Pixel(10, 10), clBlack);
  EXPECT_EQ(pic.Pixel(30, 10), clBlack);
  EXPECT_EQ(pic.Pixel(20, 20), clBlack);
  EXPECT_EQ(pic.Pixel(20, 13), clLime);
  EXPECT_EQ(pic.Pixel(20, 21), clWhite);
  EXPECT_EQ(pic.Pixel(31, 10), clWhite);
}

TEST_F(CanvasTest, ColoursAreBlueGreenRed) {
  // Colours are $BBGGRR, with red in the low byte. So 0xFF0000 is pure blue, and 0xFFF0E0 reads
  // red 224, green 240, blue 255.
  const struct {
    uint32_t colour;
    int r, g, b;
  } cases[] = {{clMaroon, 128, 0, 0}, {clRed, 255, 0, 0},      {clGreen, 0, 128, 0},
               {clLime, 0, 255, 0},   {0xFF0000, 0, 0, 255},   {0xE0E0E0, 224, 224, 224},
               {0xFFF0E0, 224, 240, 255}};
  for (const auto& c : cases) {
    pic.SetPenColor(c.colour);
    pic.MoveTo(0, 0);
    // A line from (0, 0) to (1, 0) colours only (0, 0).
    pic.LineTo(1, 0);
    // Reads the raw image to see each channel. Pixel must then give back the $BBGGRR value
    // unchanged.
    QRgb rgb = pic.Image().pixel(0, 0);
    EXPECT_EQ(qRed(rgb), c.r) << std::hex << c.colour;
    EXPECT_EQ(qGreen(rgb), c.g) << std::hex << c.colour;
    EXPECT_EQ(qBlue(rgb), c.b) << std::hex << c.colour;
    EXPECT_EQ(pic.Pixel(0, 0), c.colour);
  }
  // Outside the picture, Pixel returns 0xFFFFFFFF, the same value CountInk takes as its default
  // second colour.
  EXPECT_EQ(pic.Pixel(-1, 0), 0xFFFFFFFFu);
  EXPECT_EQ(pic.Pixel(60, 0), 0xFFFFFFFFu);
}

// Requested names map to metric-compatible families: Arial to Liberation Sans, Times New Roman to
// Liberation Serif and Courier New to Liberation Mono. An already resolved name maps to itself.
TEST_F(CanvasTest, FontsResolveToTheirMetricTwins) {
  pic.SetFont("Arial", 8, true, false);
  EXPECT_EQ(pic.FontFamily(), "Liberation Sans");
  pic.SetFont("Times New Roman", 10, true, true);
  EXPECT_EQ(pic.FontFamily(), "Liberation Serif");
  EXPECT_EQ(ResolveFontFamily("Courier New"), "Liberation Mono");
  EXPECT_EQ(ResolveFontFamily("Liberation Sans"), "Liberation Sans");
}

TEST_F(CanvasTest, TextWidthIsMeasuredInTheCurrentFont) {
  pic.SetFont("Arial", 8, true, false);
  const std::string text = U("MaxB := B[1]");
  int bold8 = pic.TextWidth(text);
  EXPECT_GT(bold8, 40);
  EXPECT_LT(bold8, 100);
  EXPECT_EQ(pic.TextWidth(""), 0);
  pic.SetFontStyle(true, true);
  EXPECT_EQ(pic.TextWidth(text), bold8) << "underline does not change the width";
  pic.SetFont("Arial", 16, true, false);
  EXPECT_GT(pic.TextWidth(text), bold8 * 3 / 2);
  pic.SetFont("Arial", 8, false, false);
  EXPECT_LE(pic.TextWidth(text), bold8);
  // Doubling the text doubles its width within one pixel, allowing for rounding.
  EXPECT_NEAR(pic.TextWidth(text + text), 2 * pic.TextWidth(text), 1);
}

TEST_F(CanvasTest, TextOutFillsItsBoxWithTheBrush) {
  pic.SetFont("Arial", 8, true, false);
  pic.SetFontColor(clMaroon);
  pic.SetBrushColor(clLime);
  const std::string text = U("Ввод");
  int w = pic.TextWidth(text);
  int h = pic.TextHeight(text);
  // TextOut paints the whole TextWidth x TextHeight box at (10, 10) with the lime brush, then
  // draws the maroon glyphs on it.
  pic.TextOut(10, 10, text);
  QRect box(10, 10, w, h);
  EXPECT_EQ(CountColour(pic, box, clWhite), 0) << "the whole box is painted";
  EXPECT_GT(CountInk(pic, box, clLime), 5) << "the text is there";
  EXPECT_EQ(CountInk(pic, QRect(0, 0, 60, 10), clWhite), 0) << "nothing above the box";
  EXPECT_EQ(CountInk(pic, QRect(0, 10 + h, 60, 40 - 10 - h), clWhite), 0) << "nothing below";
  EXPECT_EQ(CountInk(pic, QRect(0, 0, 10, 40), clWhite), 0) << "nothing left of x";
  // a glyph may overhang its advance by a pixel, no more
  EXPECT_EQ(CountInk(pic, QRect(10 + w + 2, 0, 60 - 12 - w, 40), clWhite), 0) << "nothing right";
}

TEST_F(CanvasTest, UnderlineRunsAlongTheWholeText) {
  const std::string text = U("Описание таблиц:");
  Canvas plain(180, 30), underlined(180, 30);
  // The two pictures are alike except for the underline flag, so their difference is the underline
  // alone.
  for (Canvas* c : {&plain, &underlined}) {
    c->SetBrushColor(clWhite);
    c->FillRect(0, 0, 180, 30);
    c->SetFont("Arial", 8, true, c == &underlined);
    c->TextOut(5, 5, text);
  }
  const int w = plain.TextWidth(text), h = plain.TextHeight(text);
  // h + 1 rows are compared because the underline may lie on the row just below the text's height.
  // The pictures must differ along at least w - 1 pixels of one row.
  EXPECT_GE(LongestDifferingRow(plain, underlined, 5, 5, w, h + 1), w - 1);
  EXPECT_EQ(CountInk(underlined, QRect(0, 5 + h + 1, 180, 30 - 6 - h), clWhite), 0)
      << "the underline stays within the text's cell";
}

TEST_F(CanvasTest, TextRectFillsItsRectangleAndCutsTheText) {
  pic.SetFont("Arial", 8, true, false);
  pic.SetFontColor(clBlack);
  pic.SetBrushColor(clLime);
  const std::string text = "WWWWWWWWWWWW";
  // The text must be wider than the 60-pixel picture, so the cut at the rectangle's right edge has
  // something to cut.
  ASSERT_GT(pic.TextWidth(text), 60);
  // The rectangle is (20, 5)-(50, 25), 30 x 20. The text is placed from (12, 8), left of the
  // rectangle, so any ink left of x 20 or right of x 49 would show it was not cut.
  pic.TextRect(20, 5, 50, 25, 12, 8, text);
  QRect rect(20, 5, 30, 20);
  EXPECT_EQ(CountColour(pic, rect, clWhite), 0) << "the rectangle is filled";
  EXPECT_GT(CountInk(pic, rect, clLime), 20) << "the text is inside";
  EXPECT_EQ(CountInk(pic, QRect(0, 0, 20, 40), clWhite), 0) << "cut at the left edge";
  EXPECT_EQ(CountInk(pic, QRect(50, 0, 10, 40), clWhite), 0) << "cut at the right edge";
  EXPECT_EQ(CountInk(pic, QRect(0, 25, 60, 15), clWhite), 0) << "cut at the bottom edge";
}

TEST_F(CanvasTest, DrawCopiesAPictureAtAnOffsetAndCutsIt) {
  Canvas small(10, 10);
  small.SetBrushColor(clLime);
  small.FillRect(0, 0, 10, 10);
  // At (55, -5) only the 5 x 5 corner covering x 55 to 59 and y 0 to 4 lands on the picture; the
  // rest is cut off.
  pic.Draw(55, -5, small);
  EXPECT_EQ(pic.Pixel(55, 0), clLime);
  EXPECT_EQ(pic.Pixel(59, 4), clLime);
  EXPECT_EQ(pic.Pixel(59, 5), clWhite);
  EXPECT_EQ(pic.Pixel(54, 0), clWhite);
  EXPECT_EQ(CountColour(pic, QRect(0, 0, 60, 40), clLime), 5 * 5);
}

TEST_F(CanvasTest, ACopyOfThePictureKeepsWhatItShowed) {
  pic.MoveTo(0, 0);
  pic.LineTo(10, 0);
  // The copy taken here must not see the second line drawn afterwards.
  QImage copy = pic.Image();
  pic.MoveTo(0, 1);
  pic.LineTo(10, 1);
  EXPECT_EQ(FromQRgb(copy.pixel(5, 0)), clBlack);
  EXPECT_EQ(FromQRgb(copy.pixel(5, 1)), clWhite);
  EXPECT_EQ(pic.Pixel(5, 1), clBlack);
}

}  // namespace
