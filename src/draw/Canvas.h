// A picture with a drawing canvas that keeps the conventions the block pictures are written in:
//  - colours are $BBGGRR values (blue in the high byte, red in the low byte);
//  - the canvas has a pen (outlines and lines), a brush (fills and the background of text) and
//    a font (name, size in points, bold, underline, colour); every call uses them as they stand;
//  - MoveTo/LineTo draws from the current position up to, but not including, the end point;
//  - a rectangle or ellipse given as (L, T)-(R, B) covers the pixels L..R-1 and T..B-1, outline
//    in the pen colour, inside in the brush colour;
//  - text is written with its top-left corner at (X, Y) on an opaque background of the brush
//    colour; TextRect fills its rectangle with the brush and cuts the text at its edges.
//
// Fonts are asked for by name: "Arial" is drawn with "Liberation Sans", "Times New Roman" with
// "Liberation Serif" and "Courier New" with "Liberation Mono", their metric twins. A size of S
// points is a character height of S * 96 / 72 pixels (rounded), as on a 96 dpi screen. Glyphs are
// drawn unhinted and without kerning, so measured widths come from the font's own metrics and do
// not change with the machine's hinting settings.
//
// Texts are Windows-1251 strings, as everywhere in the core.
//
// A canvas may draw at a scale (the zoom of a view, a screen of more than one pixel per point):
// every coordinate above stays in the pixels of the unscaled picture, the picture itself has the
// scaled size, and everything is drawn at that size, texts with fonts of the scaled size, lines
// as wide as one unscaled pixel. At scale 1 it draws exactly the pixels described above.
//
// The canvas paints lazily: Image() finishes any painting in progress so that the picture can be
// copied, drawn elsewhere or saved. A QGuiApplication must exist before text is drawn or
// measured (see EnsureGuiApplication in SchemePicture.h).
#pragma once

#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QRect>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

struct CanvasFont;  // a resolved font with its metrics, shared by all canvases

class Canvas {
public:
  // A new picture of width x height pixels, all white; pen black, brush white, font
  // "Arial" 8 black.
  Canvas(int width, int height);
  // The same picture drawn at `scale`: width x height in the coordinates of the drawing, a
  // picture of ceil(width * scale) x ceil(height * scale) pixels.
  Canvas(int width, int height, double scale);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // The size of the picture, or of the cell window while one is open.
  int Width() const { return cellOpen_ ? cellW_ : width_; }
  int Height() const { return cellOpen_ ? cellH_ : height_; }
  double Scale() const { return scale_; }

  // While a list is given, every text that TextOut or TextRect writes and that an edge cuts (of
  // the rectangle, of the cell window or of the picture) is added to it.
  void SetCutList(std::vector<std::string>* cut) { cut_ = cut; }

  // ---- cell window -------------------------------------------------------------------------
  // Until CloseCell, all drawing goes to a window of w x h pixels whose top-left corner is at
  // (x, y) of the picture: coordinates are taken inside the window, Width()/Height() are the
  // window's, and nothing lands outside it. Drawing a cell this way gives the same pixels as
  // drawing it on its own w x h picture and copying that to (x, y), without the copy.
  // Pixel() reads whole-picture coordinates; a canvas drawn onto another shows its whole
  // picture.
  void OpenCell(int x, int y, int w, int h);
  void CloseCell();

  // ---- pen, brush, font --------------------------------------------------------------------
  void SetPenColor(uint32_t colour) { pen_ = colour; }
  uint32_t PenColor() const { return pen_; }
  void SetBrushColor(uint32_t colour) { brush_ = colour; }
  uint32_t BrushColor() const { return brush_; }

  void SetFont(const std::string& name, int size, bool bold, bool underline);
  void SetFontName(const std::string& name);
  void SetFontSize(int size);
  void SetFontStyle(bool bold, bool underline);
  void SetFontColor(uint32_t colour) { fontColour_ = colour; }
  uint32_t FontColor() const { return fontColour_; }
  const std::string& FontName() const { return fontName_; }
  int FontSize() const { return fontSize_; }
  bool FontBold() const { return bold_; }
  bool FontUnderline() const { return underline_; }
  // The family that really draws the current font ("Liberation Sans" for "Arial").
  std::string FontFamily();

  // ---- lines and shapes --------------------------------------------------------------------
  void MoveTo(int x, int y);
  void LineTo(int x, int y);   // the end point is not coloured; it becomes the current position
  QPoint PenPos() const { return pos_; }
  void Rectangle(int l, int t, int r, int b);
  void FillRect(int l, int t, int r, int b);  // brush only, no outline
  void Ellipse(int l, int t, int r, int b);
  // Rectangle with corners rounded by ellipses of width w and height h; a corner ellipse larger
  // than the rectangle is cut down to it, so the short sides become round ends.
  void RoundRect(int l, int t, int r, int b, int w, int h);
  // Filled closed convex polygon (every block shape is one); the outline runs through every
  // corner, and each pixel row is filled between its outermost outline pixels.
  void Polygon(std::initializer_list<QPoint> points);
  void Polygon(const QPoint* points, int count);

  // ---- text --------------------------------------------------------------------------------
  void TextOut(int x, int y, const std::string& text);
  void TextRect(int l, int t, int r, int b, int x, int y, const std::string& text);
  int TextWidth(const std::string& text);
  int TextHeight(const std::string& text);

  // ---- pictures ----------------------------------------------------------------------------
  // Copies a picture onto this one (or onto the open cell window) with its top-left corner at
  // (x, y); what falls outside is cut. A picture drawn at a scale is copied pixel for pixel
  // onto a canvas of the same scale (its size is then divided by the scale).
  void Draw(int x, int y, Canvas& source);
  void Draw(int x, int y, const QImage& source);
  // The colour of one pixel as $BBGGRR; 0xFFFFFFFF outside the picture (pixels of the scaled
  // picture).
  uint32_t Pixel(int x, int y) const;
  // The picture, with every drawing done so far.
  const QImage& Image();

private:
  QPainter& Painter();
  CanvasFont& Font();
  void HorzLine(int x1, int x2, int y, uint32_t colour);  // x1..x2 inclusive
  void VertLine(int x, int y1, int y2, uint32_t colour);  // y1..y2 inclusive
  // Straight into the pixels, in window coordinates, cut to the window (or the picture).
  void FillPixels(int x, int y, int w, int h, uint32_t colour);
  void PlotPixels(const std::vector<QPoint>& points, uint32_t colour);
  // The painter's transform and clip for the scale and the cell window.
  void Place(QPainter& p);
  bool Scaled() const { return scale_ != 1.0; }
  QPen ScaledPen(uint32_t colour) const;
  // Adds a text written from x, w pixels wide, to the cut list when it does not lie wholly
  // between l and r and inside the cell window.
  void NoteCut(int l, int r, int x, int w, const std::string& text);

  QImage image_;
  int width_ = 0, height_ = 0;  // in the coordinates of the drawing
  double scale_ = 1.0;
  std::vector<std::string>* cut_ = nullptr;
  QPainter painter_;
  uint32_t pen_ = 0x000000;
  uint32_t brush_ = 0xFFFFFF;
  uint32_t fontColour_ = 0x000000;
  std::string fontName_ = "Arial";
  int fontSize_ = 8;
  bool bold_ = false;
  bool underline_ = false;
  CanvasFont* font_ = nullptr;  // resolved lazily, after any font change
  QPoint pos_{0, 0};
  bool cellOpen_ = false;
  int cellW_ = 0, cellH_ = 0;
  QPoint origin_{0, 0};       // top-left corner of the cell window in the picture
  QRect clip_;                // the cell window cut to the picture, or the whole picture
  uchar* bits_ = nullptr;     // the image's pixels while the painter is active
  qsizetype stride_ = 0;
};

// $BBGGRR <-> Qt colours.
QColor ToQColor(uint32_t colour);
uint32_t FromQRgb(QRgb rgb);
// A Windows-1251 text for Qt.
QString ToQString(const std::string& cp1251);
// The family that draws a requested font name.
std::string ResolveFontFamily(const std::string& name);
