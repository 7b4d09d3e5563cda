/*
 * Draws the trace column. ClearTraceRow paints one row's band with the background brush. Every
 * text write goes through one styled helper, so TraceText, TraceTextU and TraceWrite differ only
 * in the underline and in TraceWrite's band offset.
 */
#include "draw/TraceColumn.h"

void ClearTraceRow(Canvas& c, int width, int row, uint32_t back) {
  c.SetBrushColor(back);
  c.Rectangle(0, (row - 1) * TraceBand, width, row * TraceBand);
}

namespace {
void TraceTextStyled(Canvas& c, int y, uint32_t colour, bool underline, const std::string& text) {
  c.SetFont("Times New Roman", 10, true, underline);
  c.SetFontColor(colour);
  c.TextOut(2, y, text);
}
}  // namespace

void TraceText(Canvas& c, int y, uint32_t colour, const std::string& text) {
  TraceTextStyled(c, y, colour, false, text);
}

void TraceTextU(Canvas& c, int y, uint32_t colour, const std::string& text) {
  TraceTextStyled(c, y, colour, true, text);
}

void TraceWrite(Canvas& c, int row, int yOffset, uint32_t colour, bool underline,
                const std::string& text) {
  // Row 3 with yOffset 5 writes at y = 2 * 70 + 5 = 145.
  TraceTextStyled(c, (row - 1) * TraceBand + yOffset, colour, underline, text);
}
