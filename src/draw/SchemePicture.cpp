#include "draw/SchemePicture.h"

#include <QGuiApplication>
#include <QString>
#include <cstdlib>

#include "draw/BlockDraw.h"
#include "scheme/DataBlSch.h"

void EnsureGuiApplication() {
  if (QGuiApplication::instance()) return;
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // The application and its arguments stay alive to the end of the program.
  static int argc = 1;
  static char name[] = "skhemy";
  static char* argv[] = {name, nullptr};
  new QGuiApplication(argc, argv);
}

void DrawPictureAt(Canvas& scheme, int row, int col, uint32_t fill, int horzPos, int vertPos,
                   int viewHeight) {
  if (row < 1 || row > MaxBlRows || col < 1 || col > MaxBlCols) return;
  int y = (row - 1) * CellHeight - vertPos + 1;
  if (!(-CellHeight < y && y < viewHeight)) return;
  // The cell is drawn straight into its window of the scheme picture, which gives the pixels
  // of a cleared cell picture copied there. The scheme's own pen, brush and font stay.
  const uint32_t pen = scheme.PenColor(), brush = scheme.BrushColor(), font = scheme.FontColor();
  const std::string fontName = scheme.FontName();
  const int fontSize = scheme.FontSize();
  const bool bold = scheme.FontBold(), underline = scheme.FontUnderline();
  scheme.OpenCell((col - 1) * CellWidth - horzPos + 1, y, CellWidth, CellHeight);
  ClearBitmap(scheme);
  DrawBlock(scheme, Blocks[row][col], fill);
  scheme.CloseCell();
  scheme.SetPenColor(pen);
  scheme.SetBrushColor(brush);
  scheme.SetFontColor(font);
  scheme.SetFont(fontName, fontSize, bold, underline);
}

void DrawWholeSchemeAt(Canvas& scheme, int horzPos, int vertPos, int viewHeight) {
  int rows = LastBlRow < MaxBlRows ? LastBlRow : MaxBlRows;
  int cols = LastBlCol < MaxBlCols ? LastBlCol : MaxBlCols;
  // The rows that DrawPictureAt will draw form one band; every cell clears its own place, so
  // only the picture around that band needs clearing first.
  int first = 0, last = -1;
  for (int r = 1; r <= rows; ++r) {
    int y = (r - 1) * CellHeight - vertPos + 1;
    if (-CellHeight < y && y < viewHeight) {
      if (first == 0) first = r;
      last = r;
    }
  }
  if (first == 0 || cols < 1) {
    ClearBitmap(scheme);
  } else {
    scheme.SetPenColor(BackColor);
    scheme.SetBrushColor(BackColor);
    const int w = scheme.Width(), h = scheme.Height();
    const int x0 = -horzPos + 1, x1 = cols * CellWidth - horzPos + 1;
    const int y0 = (first - 1) * CellHeight - vertPos + 1, y1 = last * CellHeight - vertPos + 1;
    scheme.FillRect(0, 0, w, y0);
    scheme.FillRect(0, y1, w, h);
    scheme.FillRect(0, y0, x0, y1);
    scheme.FillRect(x1, y0, w, y1);
  }
  for (int r = first; r <= last && first > 0; ++r)
    for (int c = 1; c <= cols; ++c)
      DrawPictureAt(scheme, r, c, (r == CurRow && c == CurCol) ? clLime : clWhite, horzPos,
                    vertPos, viewHeight);
}

void DrawPictureH(Canvas& scheme, int row, int col, uint32_t fill, int viewHeight) {
  DrawPictureAt(scheme, row, col, fill, HorzPos, VertPos, viewHeight);
}

void DrawWholeSchemeH(Canvas& scheme, int viewHeight) {
  DrawWholeSchemeAt(scheme, HorzPos, VertPos, viewHeight);
}

int WholeSchemeWidth() {
  int cols = LastBlCol < 0 ? 0 : (LastBlCol > MaxBlCols ? MaxBlCols : LastBlCol);
  return cols * CellWidth + 2;
}

int WholeSchemeHeight() {
  int rows = LastBlRow < 0 ? 0 : (LastBlRow > MaxBlRows ? MaxBlRows : LastBlRow);
  return rows * CellHeight + 2;
}

QImage RenderWholeScheme() {
  Canvas scheme(WholeSchemeWidth(), WholeSchemeHeight());
  DrawWholeSchemeAt(scheme, 0, 0, scheme.Height());
  return scheme.Image().copy();
}

QImage ComposeSchemeAndTrace(const QImage& trace) {
  QImage scheme = RenderWholeScheme();
  int width = scheme.width() + PictureGap + trace.width();
  QImage out(width, scheme.height(), QImage::Format_RGB32);
  out.fill(ToQColor(BackColor));
  QPainter p(&out);
  p.drawImage(0, 0, scheme);
  p.fillRect(QRect(scheme.width(), 0, PictureGap, scheme.height()), ToQColor(PictureGapColour));
  p.drawImage(QPoint(scheme.width() + PictureGap, 0), trace,
              QRect(0, 0, trace.width(), scheme.height()));
  p.end();
  return out;
}

bool WriteSchemePicture(const std::string& pngPath, const QImage& trace) {
  QImage picture = ComposeSchemeAndTrace(trace);
  return picture.save(QString::fromLocal8Bit(pngPath.c_str()), "PNG");
}
