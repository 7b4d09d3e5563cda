// The scheme picture: every used cell of Blocks drawn by the routine of its kind, white, the
// block being executed (CurRow, CurCol) lime; and the picture of a whole scheme beside its trace
// column, saved as PNG.
//
// For a headless program (the runner's --picture option):
//
//   EnsureGuiApplication();                       // once, before any drawing
//   Canvas trace(TraceWidth, TraceHeight);        // TraceColumn.h
//   ClearBitmap(trace);
//   ... on every trace event of the engine:
//       ClearTraceRow(trace, TraceWidth, row)    or    TraceWrite(trace, row, y, colour, u, text)
//   ... at the end:
//   bool ok = WriteSchemePicture("scheme.png", trace.Image());
//
// WriteSchemePicture reads Blocks, LastBlRow, LastBlCol, CurRow, CurCol and BackColor as they
// stand; it shows no message (false tells that the file could not be written).
#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>
#include <cstdint>
#include <string>

#include "draw/Canvas.h"

// Makes sure a QGuiApplication exists (fonts need one). When none exists it creates one that
// lives to the end of the program, on the "offscreen" platform unless QT_QPA_PLATFORM says
// otherwise. Does nothing when the program already has its application.
void EnsureGuiApplication();

// ---- the scheme view of the main window ----------------------------------------------------

// Cell (row, col) onto the scheme picture: with y = (row - 1) * 70 - VertPos + 1, only when
// -70 < y < viewHeight (the height of the scheme paint box), a cleared 180 x 70 cell picture is
// drawn by DrawBlock with the fill colour and copied onto the scheme picture at
// ((col - 1) * 180 - HorzPos + 1, y).
void DrawPictureH(Canvas& scheme, int row, int col, uint32_t fill, int viewHeight);
// ClearBitmap on the scheme picture, then DrawPictureH for every cell of rows 1..LastBlRow and
// columns 1..LastBlCol, clLime for (CurRow, CurCol), clWhite for the others. Copying the picture
// to the paint box is the window's business.
void DrawWholeSchemeH(Canvas& scheme, int viewHeight);
// The same with explicit scroll offsets instead of HorzPos and VertPos.
void DrawPictureAt(Canvas& scheme, int row, int col, uint32_t fill, int horzPos, int vertPos,
                   int viewHeight);
void DrawWholeSchemeAt(Canvas& scheme, int horzPos, int vertPos, int viewHeight);

// ---- whole pictures ------------------------------------------------------------------------

// Size of the picture of the whole used grid: one pixel of margin around the cells, as the
// scheme view places them (LastBlCol * 180 + 2 by LastBlRow * 70 + 2; at least 2 x 2).
int WholeSchemeWidth();
int WholeSchemeHeight();
// The whole used grid, unscrolled, on BackColor.
QImage RenderWholeScheme();
// The whole scheme with the trace column to its right, 3 pixels apart, the trace cut to the
// height of the scheme; the trace's band of row r stands beside row r as in the window.
QImage ComposeSchemeAndTrace(const QImage& trace);
// ComposeSchemeAndTrace saved as a PNG file at pngPath (a path in the local 8-bit encoding);
// false when the file could not be written.
bool WriteSchemePicture(const std::string& pngPath, const QImage& trace);

// Width of the gap between the scheme and the trace column in the composed picture, and its
// colour ($BBGGRR).
constexpr int PictureGap = 3;
constexpr uint32_t PictureGapColour = 0x808080;
