// The scheme picture: every used cell of a scheme view (scheme/DataBlSch.h) drawn by the routine
// of its kind, white, the block being executed lime; and the picture of a whole scheme beside
// its trace column, saved as PNG. Every routine reads the view it is given and nothing else.
//
// For a headless program (the runner's --picture option):
//
//   EnsureGuiApplication();                       // once, before any drawing
//   Canvas trace(TraceWidth, TraceHeight);        // TraceColumn.h
//   ClearBitmap(trace, back);
//   ... on every trace event of the engine:
//       ClearTraceRow(trace, TraceWidth, row, back)  or  TraceWrite(trace, row, y, colour, u, text)
//   ... at the end:
//   bool ok = WriteSchemePicture("scheme.png", CurrentSchemeView(), trace.Image());
//
// WriteSchemePicture shows no message (false tells that the file could not be written); the
// file is written as every output is (platform/OutputFiles.h).
#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>
#include <cstdint>
#include <string>
#include <vector>

#include "draw/Canvas.h"
#include "scheme/DataBlSch.h"

// Makes sure a QGuiApplication exists (fonts need one). When none exists it creates one that
// lives to the end of the program, on the "offscreen" platform unless QT_QPA_PLATFORM says
// otherwise. Does nothing when the program already has its application.
void EnsureGuiApplication();

// ---- the scheme view of the main window ----------------------------------------------------

// Cell (row, col) of the view onto the scheme picture: with y = (row - 1) * 70 - VertPos + 1,
// only when -70 < y < viewHeight (the height of the scheme paint box), a cleared 180 x 70 cell
// picture is drawn by DrawBlock with the fill colour and copied onto the scheme picture at
// ((col - 1) * 180 - HorzPos + 1, y).
void DrawPictureH(Canvas& scheme, const SchemeView& view, int row, int col, uint32_t fill,
                  int viewHeight);
// ClearBitmap on the scheme picture, then DrawPictureH for every cell of rows 1..LastRow and
// columns 1..LastCol, clLime for (CurRow, CurCol), clWhite for the others. Copying the picture
// to the paint box is the window's business.
void DrawWholeSchemeH(Canvas& scheme, const SchemeView& view, int viewHeight);

// ---- whole pictures ------------------------------------------------------------------------

// Size of the picture of the whole used grid: one pixel of margin around the cells, as the
// scheme view places them (LastCol * 180 + 2 by LastRow * 70 + 2; at least 2 x 2).
int WholeSchemeWidth(const SchemeView& view);
int WholeSchemeHeight(const SchemeView& view);
// The whole used grid, unscrolled (the view's offsets are not used), on its background; drawn
// at `scale` (a picture of that many pixels per pixel, every line and letter drawn anew).
QImage RenderWholeScheme(const SchemeView& view, double scale = 1.0);
// The whole scheme with the trace column to its right, 3 pixels apart, the trace cut to the
// height of the scheme; the trace's band of row r stands beside row r as in the window. At a
// whole `scale` the trace is a picture drawn at that scale too.
QImage ComposeSchemeAndTrace(const SchemeView& view, const QImage& trace, int scale = 1);
// ComposeSchemeAndTrace saved as a PNG file at pngPath (a path in the local 8-bit encoding);
// false when the file could not be written.
bool WriteSchemePicture(const std::string& pngPath, const SchemeView& view, const QImage& trace);

// Width of the gap between the scheme and the trace column in the composed picture, and its
// colour ($BBGGRR).
constexpr int PictureGap = 3;
constexpr uint32_t PictureGapColour = 0x808080;

// ---- texts cut by their shapes -------------------------------------------------------------

// The texts of cell (row, col) of the view that its picture cuts (a content wider than its
// shape, a line of a declaration or a call longer than its place), each whole, in the order the
// picture writes them; empty when the cell shows all its texts or is outside the grid.
std::vector<std::string> CutCellTexts(const SchemeView& view, int row, int col);
