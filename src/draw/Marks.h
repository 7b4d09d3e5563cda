// Marks drawn over the scheme view of the studio, so that a state of a block is seen by its
// shape and not by its colour alone: the block being executed gets a thick dark frame and a
// filled triangle at its left, a selected block (the editor's) a thick dashed frame and a
// hollow triangle. The lime fill of the picture beneath stays as it is; the marks are painted
// over it by whoever shows the picture, never into it, so that the demonstrations' pictures
// keep every pixel. Every kind of mark is drawn here, in one place: a new kind is one more
// case of BlockMarkKind and of PaintBlockMark.
//
// The colours of the studio's two looks (the ordinary one and "Высокая контрастность") are
// here too, with the contrast ratios they are chosen by: relative luminance and contrast as
// the accessibility guidelines for the web define them (a state needs 3 : 1 against what is
// next to it, a text 4.5 : 1).
#pragma once

#include <QPainter>
#include <QRectF>
#include <cstdint>

enum class BlockMarkKind {
  Current,   // the block being executed
  Selected,  // the block selected in the editor
};

// The colours of a look ($BBGGRR, as the pictures have them).
struct MarkStyle {
  uint32_t Frame;        // the frame and the triangle of the block being executed
  uint32_t SelectFrame;  // the frame and the triangle of a selected block
  uint32_t PointRing;    // an insertion point of the editor, and its fill
  uint32_t PointFill;
  uint32_t HotRing;      // the insertion point under the pointer, and its fill
  uint32_t HotFill;
  int FrameWidth;        // pixels at zoom 1
};

// The ordinary look, and the high-contrast one.
const MarkStyle& MarkStyleFor(bool highContrast);

// The frame of the block of cell (row, col) of a picture whose cell (1, 1) starts at the
// picture's (1, 1), before scrolling and zoom: around the block's shape (x 20..160, y 0..50 of
// its cell) with room for the frame's width.
QRectF BlockMarkFrame(int row, int col);
// The frame given in the view's pixels (already scrolled and zoomed): the frame drawn around
// it and the triangle at its left, `zoom` times as thick as at zoom 1.
void PaintBlockMark(QPainter& p, const QRectF& frame, double zoom, BlockMarkKind kind,
                    const MarkStyle& style);

// ---- contrast ----
// Relative luminance of an sRGB colour ($BBGGRR), 0 (black) to 1 (white).
double RelativeLuminance(uint32_t colour);
// (L1 + 0.05) / (L2 + 0.05) of the lighter over the darker: 1 to 21.
double ContrastRatio(uint32_t a, uint32_t b);

// A colour of the trace column as the high-contrast look writes it: the condition's green and
// red darkened so that they read at 4.5 : 1 on both backgrounds of the scheme; every other
// colour unchanged.
uint32_t HighTraceColour(uint32_t colour);
