/*
 * Paints the block and run-button pictures and the window's picture in code, on a Canvas. Each
 * picture starts from a canvas filled with a colour key. One drawing routine per control then
 * paints it, using shared helpers for flow lines, outlines and block frames. FromCanvas finally
 * turns every key-coloured pixel transparent and wraps the image as a QIcon.
 */
#include "window/ToolPictures.h"

#include <QPixmap>

#include "draw/Canvas.h"

namespace {

// Colours are written $BBGGRR, with blue in the high byte, as kRed and kBlue show.
constexpr uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF, kPaper = 0xE0FFFF;  // pale yellow
constexpr uint32_t kGreen = 0x00A000, kRed = 0x0000D0, kBlue = 0xC06000, kGray = 0x808080;
constexpr int S = ToolPictureSize;

// A transparent picture: the canvas is drawn on a colour key that becomes transparent.
constexpr uint32_t kKey = 0xFF00FF;

// Only the RGB part is compared with the key, so the alpha of the converted image does not matter.
QIcon FromCanvas(Canvas& c) {
  QImage img = c.Image().convertToFormat(QImage::Format_ARGB32);
  const QRgb key = ToQColor(kKey).rgb();
  for (int y = 0; y < img.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x)
      if ((line[x] & 0xFFFFFF) == (key & 0xFFFFFF)) line[x] = qRgba(0, 0, 0, 0);
  }
  return QIcon(QPixmap::fromImage(img));
}

// Fills the whole canvas with the key, so any pixel that no routine paints ends up transparent.
// The pen is left black for the routines that follow.
void Blank(Canvas& c) {
  c.SetPenColor(kKey);
  c.SetBrushColor(kKey);
  c.FillRect(0, 0, c.Width(), c.Height());
  c.SetPenColor(kBlack);
}

// The brush stays set to `fill` for every shape drawn after it, until a routine changes it.
void Shape(Canvas& c, uint32_t fill) {
  c.SetPenColor(kBlack);
  c.SetBrushColor(fill);
}

// Flow lines above and below a block shape.
void Flow(Canvas& c, int top, int bottom) {
  c.SetPenColor(kBlack);
  c.MoveTo(S / 2, 0);
  c.LineTo(S / 2, top);
  c.MoveTo(S / 2, bottom);
  c.LineTo(S / 2, S);
}

void Begin(Canvas& c, bool procedure) {
  Flow(c, 6, 14);
  Shape(c, procedure ? 0xFFF0E0 : kWhite);
  c.RoundRect(1, 5, S - 1, 15, 10, 10);
  // A procedure's start gets a different fill and two inner verticals.
  if (procedure) {
    c.MoveTo(5, 5);
    c.LineTo(5, 15);
    c.MoveTo(S - 6, 5);
    c.LineTo(S - 6, 15);
  }
}

void Rect(Canvas& c, uint32_t fill) {
  Flow(c, 4, 15);
  Shape(c, fill);
  c.Rectangle(2, 4, S - 2, 16);
}

void VarDecl(Canvas& c) {
  Rect(c, kPaper);
  c.MoveTo(5, 4);
  c.LineTo(5, 16);
  c.MoveTo(2, 7);
  c.LineTo(S - 2, 7);
}

void DimAr(Canvas& c) {
  Rect(c, kPaper);
  for (int x : {7, 12}) {
    c.MoveTo(x, 4);
    c.LineTo(x, 16);
  }
  c.MoveTo(2, 10);
  c.LineTo(S - 2, 10);
}

void InOut(Canvas& c, bool input) {
  Flow(c, 4, 15);
  Shape(c, kPaper);
  // The input/output block is a parallelogram.
  c.Polygon({{5, 4}, {S - 1, 4}, {S - 5, 15}, {1, 15}});
  // an arrow into or out of the block
  c.SetPenColor(kBlue);
  c.SetBrushColor(kBlue);
  // The input arrow points down, with its tip at y = 12; the output arrow points up, with its tip
  // at y = 7.
  if (input) c.Polygon({{8, 7}, {12, 7}, {10, 12}});
  else c.Polygon({{8, 12}, {12, 12}, {10, 7}});
}

void Assign(Canvas& c) {
  Rect(c, kWhite);
  c.SetFont("Arial", 7, true, false);
  c.SetFontColor(0x000080);
  c.SetBrushColor(kWhite);
  c.TextOut(5, 4, ":=");
  // The text's cell starts on the block's top edge and clears it: the edge is drawn again.
  c.SetPenColor(kBlack);
  c.MoveTo(2, 4);
  c.LineTo(S - 2, 4);
}

void Fork(Canvas& c) {
  Flow(c, 3, 17);
  Shape(c, kWhite);
  // The fork is a diamond whose corners touch the midpoints of the picture's edges.
  c.Polygon({{S / 2, 2}, {S - 1, S / 2}, {S / 2, S - 2}, {1, S / 2}});
}

void Loop(Canvas& c) {
  Flow(c, 4, 15);
  Shape(c, kWhite);
  c.Polygon({{5, 4}, {S - 5, 4}, {S - 1, 10}, {S - 5, 15}, {5, 15}, {1, 10}});
}

void ProcCall(Canvas& c) {
  Rect(c, kWhite);
  c.MoveTo(5, 4);
  c.LineTo(5, 16);
  c.MoveTo(S - 6, 4);
  c.LineTo(S - 6, 16);
}

void Run(Canvas& c) {
  Shape(c, kGreen);
  c.SetPenColor(0x006000);
  c.Polygon({{5, 2}, {S - 3, S / 2}, {5, S - 3}});
}

void NextBlock(Canvas& c) {
  Shape(c, kWhite);
  c.Rectangle(3, 11, S - 3, S - 1);
  c.SetPenColor(0x006000);
  c.SetBrushColor(kGreen);
  // The green arrow points down onto the block rectangle drawn below it.
  c.Polygon({{6, 1}, {S - 7, 1}, {S - 7, 5}, {S - 4, 5}, {S / 2, 10}, {3, 5}, {6, 5}});
}

void ToEnd(Canvas& c) {
  Shape(c, kGreen);
  c.SetPenColor(0x006000);
  c.Polygon({{1, 3}, {9, S / 2}, {1, S - 4}});
  c.Polygon({{9, 3}, {17, S / 2}, {9, S - 4}});
  c.SetBrushColor(0x006000);
  // A bar after the two triangles.
  c.FillRect(17, 3, 19, S - 3);
}

void Abort(Canvas& c) {
  c.SetPenColor(0x000080);
  c.SetBrushColor(kRed);
  c.Rectangle(3, 3, S - 3, S - 3);
}

void Delete(Canvas& c) {
  c.SetPenColor(kRed);
  // Three lines side by side, shifted by d = 0, 1 and 2, make each diagonal of the cross 3 pixels
  // wide.
  for (int d = 0; d < 3; ++d) {
    c.MoveTo(3 + d, 3);
    c.LineTo(S - 3 + d - 2, S - 3);
    c.MoveTo(S - 3 - d, 3);
    c.LineTo(3 - d + 2, S - 3);
  }
}

void Edit(Canvas& c) {
  Shape(c, 0x40C0F0);  // a yellow pencil
  c.Polygon({{13, 2}, {17, 6}, {7, 16}, {3, 12}});
  c.SetBrushColor(kGray);
  c.Polygon({{3, 12}, {7, 16}, {2, 17}});
}

}  // namespace

// A fresh canvas is made on every call. A control with no routine gets an empty QIcon.
QIcon ToolPicture(Ctl control) {
  Canvas c(S, S);
  Blank(c);
  switch (control) {
    case Ctl::BeginBl: Begin(c, false); break;
    case Ctl::BegPrBl: Begin(c, true); break;
    case Ctl::VarDeclBl: VarDecl(c); break;
    case Ctl::DimArBl: DimAr(c); break;
    case Ctl::InputBl: InOut(c, true); break;
    case Ctl::OutputBl: InOut(c, false); break;
    case Ctl::AssignBl: Assign(c); break;
    case Ctl::ForkBl: Fork(c); break;
    case Ctl::WhileBl: Loop(c); break;
    case Ctl::ProcBl: ProcCall(c); break;
    case Ctl::RunBtn: Run(c); break;
    case Ctl::NextBlBtn: NextBlock(c); break;
    case Ctl::ToEndBtn: ToEnd(c); break;
    case Ctl::AbortBtn: Abort(c); break;
    case Ctl::DeleteBtn: Delete(c); break;
    case Ctl::EditBtn: Edit(c); break;
    default: return QIcon();
  }
  return FromCanvas(c);
}

// A 32 by 32 picture of a small scheme: a flow line through a rounded start, a green block and a
// fork diamond.
QIcon WindowPicture() {
  Canvas c(32, 32);
  Blank(c);
  c.SetPenColor(kBlack);
  c.MoveTo(16, 0);
  c.LineTo(16, 32);
  c.SetBrushColor(kWhite);
  c.RoundRect(6, 1, 26, 8, 8, 8);
  c.SetBrushColor(0x00FF00);  // the block being executed
  c.Rectangle(5, 12, 27, 20);
  c.SetBrushColor(kWhite);
  c.Polygon({{16, 22}, {27, 26}, {16, 31}, {5, 26}});
  return FromCanvas(c);
}
