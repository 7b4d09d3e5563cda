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

namespace {

// The one cell picture, cleared before every cell. It stays for the life of the program.
Canvas& CellCanvas() {
  static Canvas* cell = new Canvas(CellWidth, CellHeight);
  return *cell;
}

}  // namespace

void DrawPictureAt(Canvas& scheme, int row, int col, uint32_t fill, int horzPos, int vertPos,
                   int viewHeight) {
  if (row < 1 || row > MaxBlRows || col < 1 || col > MaxBlCols) return;
  int y = (row - 1) * CellHeight - vertPos + 1;
  if (!(-CellHeight < y && y < viewHeight)) return;
  Canvas& cell = CellCanvas();
  ClearBitmap(cell);
  DrawBlock(cell, Blocks[row][col], fill);
  scheme.Draw((col - 1) * CellWidth - horzPos + 1, y, cell);
}

void DrawWholeSchemeAt(Canvas& scheme, int horzPos, int vertPos, int viewHeight) {
  ClearBitmap(scheme);
  int rows = LastBlRow < MaxBlRows ? LastBlRow : MaxBlRows;
  int cols = LastBlCol < MaxBlCols ? LastBlCol : MaxBlCols;
  for (int r = 1; r <= rows; ++r)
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
