// The trace column beside the scheme: a picture 141 pixels wide and 3500 high in which grid row r
// owns the band of pixel rows (r - 1) * 70 .. r * 70 - 1, so that the trace of a block stands
// beside the block.
//
// Make the trace picture with `Canvas trace(TraceWidth, TraceHeight); ClearBitmap(trace, back);`
// (ClearBitmap leaves the pen in the background colour, which ClearTraceRow relies on) and keep
// it for the whole run. The engine reports each write as (row, y offset in the band, colour,
// underline, text); TraceWrite puts such a write on the picture.
#pragma once

#include <cstdint>
#include <string>

#include "draw/Canvas.h"

constexpr int TraceWidth = 141;
constexpr int TraceHeight = 3500;
constexpr int TraceBand = 70;  // pixel rows of one grid row

// Brush in the background colour, solid; the rectangle (0, (row - 1) * 70)-(width, row * 70)
// with the canvas's current pen, which on the trace picture is the background colour.
void ClearTraceRow(Canvas& c, int width, int row, uint32_t back);
// "Times New Roman" 10 bold in the given colour ($BBGGRR), the text at (2, y).
void TraceText(Canvas& c, int y, uint32_t colour, const std::string& text);
// The same, bold and underlined.
void TraceTextU(Canvas& c, int y, uint32_t colour, const std::string& text);
// One write of the engine: TraceTextU when underline is set, else TraceText, at
// y = (row - 1) * 70 + yOffset.
void TraceWrite(Canvas& c, int row, int yOffset, uint32_t colour, bool underline,
                const std::string& text);
