#include "draw/SchemePicture.h"

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QString>
#include <cstdlib>

#include "draw/BlockDraw.h"
#include "platform/OutputFiles.h"

void EnsureGuiApplication() {
  if (QGuiApplication::instance()) return;
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // The application and its arguments stay alive to the end of the program.
  static int argc = 1;
  static char name[] = "skhemy";
  static char* argv[] = {name, nullptr};
  new QGuiApplication(argc, argv);
}

namespace {

// The header of the procedure whose scheme the view shows: the text of its begin cell at (1, 1).
const std::string& ProcHeaderOf(const SchemeView& view) {
  static const std::string none;
  const BlockElem& first = view.Cell(1, 1);
  return first.BlKind == bkProcBegin ? first.BlText : none;
}

void DrawCell(Canvas& scheme, const SchemeView& view, int row, int col, uint32_t fill,
              int viewHeight, const std::string& procHeader) {
  if (row < 1 || row > MaxBlRows || col < 1 || col > MaxBlCols) return;
  int y = (row - 1) * CellHeight - view.VertPos + 1;
  if (!(-CellHeight < y && y < viewHeight)) return;
  // The cell is drawn straight into its window of the scheme picture, which gives the pixels
  // of a cleared cell picture copied there. The scheme's own pen, brush and font stay.
  const uint32_t pen = scheme.PenColor(), brush = scheme.BrushColor(), font = scheme.FontColor();
  const std::string fontName = scheme.FontName();
  const int fontSize = scheme.FontSize();
  const bool bold = scheme.FontBold(), underline = scheme.FontUnderline();
  scheme.OpenCell((col - 1) * CellWidth - view.HorzPos + 1, y, CellWidth, CellHeight);
  ClearBitmap(scheme, view.Back);
  DrawBlock(scheme, view.Cell(row, col), fill, view.Back, procHeader);
  scheme.CloseCell();
  scheme.SetPenColor(pen);
  scheme.SetBrushColor(brush);
  scheme.SetFontColor(font);
  scheme.SetFont(fontName, fontSize, bold, underline);
}

}  // namespace

void DrawPictureH(Canvas& scheme, const SchemeView& view, int row, int col, uint32_t fill,
                  int viewHeight) {
  DrawCell(scheme, view, row, col, fill, viewHeight, ProcHeaderOf(view));
}

void DrawWholeSchemeH(Canvas& scheme, const SchemeView& view, int viewHeight) {
  int rows = view.LastRow < MaxBlRows ? view.LastRow : MaxBlRows;
  int cols = view.LastCol < MaxBlCols ? view.LastCol : MaxBlCols;
  // The rows that DrawCell will draw form one band; every cell clears its own place, so only
  // the picture around that band needs clearing first.
  int first = 0, last = -1;
  for (int r = 1; r <= rows; ++r) {
    int y = (r - 1) * CellHeight - view.VertPos + 1;
    if (-CellHeight < y && y < viewHeight) {
      if (first == 0) first = r;
      last = r;
    }
  }
  if (first == 0 || cols < 1) {
    ClearBitmap(scheme, view.Back);
  } else {
    scheme.SetPenColor(view.Back);
    scheme.SetBrushColor(view.Back);
    const int w = scheme.Width(), h = scheme.Height();
    const int x0 = -view.HorzPos + 1, x1 = cols * CellWidth - view.HorzPos + 1;
    const int y0 = (first - 1) * CellHeight - view.VertPos + 1;
    const int y1 = last * CellHeight - view.VertPos + 1;
    scheme.FillRect(0, 0, w, y0);
    scheme.FillRect(0, y1, w, h);
    scheme.FillRect(0, y0, x0, y1);
    scheme.FillRect(x1, y0, w, y1);
  }
  const std::string& procHeader = ProcHeaderOf(view);
  for (int r = first; r <= last && first > 0; ++r)
    for (int c = 1; c <= cols; ++c)
      DrawCell(scheme, view, r, c, (r == view.CurRow && c == view.CurCol) ? clLime : clWhite,
               viewHeight, procHeader);
}

int WholeSchemeWidth(const SchemeView& view) {
  int cols = view.LastCol < 0 ? 0 : (view.LastCol > MaxBlCols ? MaxBlCols : view.LastCol);
  return cols * CellWidth + 2;
}

int WholeSchemeHeight(const SchemeView& view) {
  int rows = view.LastRow < 0 ? 0 : (view.LastRow > MaxBlRows ? MaxBlRows : view.LastRow);
  return rows * CellHeight + 2;
}

QImage RenderWholeScheme(const SchemeView& view, double scale) {
  SchemeView whole = view;
  whole.HorzPos = whole.VertPos = 0;
  Canvas scheme(WholeSchemeWidth(whole), WholeSchemeHeight(whole), scale);
  DrawWholeSchemeH(scheme, whole, scheme.Height());
  return scheme.Image().copy();
}

QImage ComposeSchemeAndTrace(const SchemeView& view, const QImage& trace, int scale) {
  QImage scheme = RenderWholeScheme(view, scale);
  const int gap = PictureGap * scale;
  int width = scheme.width() + gap + trace.width();
  QImage out(width, scheme.height(), QImage::Format_RGB32);
  out.fill(ToQColor(view.Back));
  QPainter p(&out);
  p.drawImage(0, 0, scheme);
  p.fillRect(QRect(scheme.width(), 0, gap, scheme.height()), ToQColor(PictureGapColour));
  p.drawImage(QPoint(scheme.width() + gap, 0), trace,
              QRect(0, 0, trace.width(), scheme.height()));
  p.end();
  return out;
}

bool WriteSchemePicture(const std::string& pngPath, const SchemeView& view, const QImage& trace) {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!ComposeSchemeAndTrace(view, trace).save(&buffer, "PNG")) return false;
  return !WriteOutputFile(pngPath, png.toStdString());
}

std::vector<std::string> CutCellTexts(const SchemeView& view, int row, int col) {
  std::vector<std::string> cut;
  if (row < 1 || row > view.LastRow || row > MaxBlRows || col < 1 || col > view.LastCol ||
      col > MaxBlCols)
    return cut;
  // The cell drawn on a picture of its own, the texts that an edge cuts noted on the way.
  Canvas cell(CellWidth, CellHeight);
  cell.SetCutList(&cut);
  ClearBitmap(cell, view.Back);
  DrawBlock(cell, view.Cell(row, col), clWhite, view.Back, ProcHeaderOf(view));
  cell.SetCutList(nullptr);
  return cut;
}
