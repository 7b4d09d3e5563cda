#include "draw/Marks.h"

#include <QPainterPath>
#include <QPen>
#include <algorithm>
#include <cmath>

#include "draw/Canvas.h"
#include "scheme/DataBlSch.h"

namespace {

// The condition's colours in the trace column, and their darker twins.
constexpr uint32_t kTrueGreen = clGreen, kHighGreen = 0x006400;
constexpr uint32_t kFalseRed = clRed, kHighRed = 0x0000B4;

const MarkStyle kOrdinary{
    0x000000,  // black frame
    0xA00000,  // dark blue: the editor's frame as it always was
    0xA00000, 0xFFFFFF,
    0x0000C8, 0x5050FF,  // red ring on a light red fill
    3,
};

const MarkStyle kHigh{
    0x000000,
    0xA00000,
    0xA00000, 0xFFFFFF,
    0x000000, 0x00FFFF,  // black ring on yellow
    4,
};

double Linear(int channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace

const MarkStyle& MarkStyleFor(bool highContrast) { return highContrast ? kHigh : kOrdinary; }

QRectF BlockMarkFrame(int row, int col) {
  const double x = (col - 1) * CellWidth + 1, y = (row - 1) * CellHeight + 1;
  // The shapes span x 20..160 and y 0..50; the frame keeps three pixels of the background
  // between itself and the outline, so that it never reads as the block's own line.
  return QRectF(x + 15, y - 4, 150, 59);
}

void PaintBlockMark(QPainter& p, const QRectF& frame, double zoom, BlockMarkKind kind,
                    const MarkStyle& style) {
  const bool current = kind == BlockMarkKind::Current;
  const QColor colour = ToQColor(current ? style.Frame : style.SelectFrame);
  const double width = style.FrameWidth * zoom;
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  QPen pen(colour, width, current ? Qt::SolidLine : Qt::DashLine, Qt::SquareCap, Qt::MiterJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  p.drawRect(frame.adjusted(width / 2, width / 2, -width / 2, -width / 2));
  // The triangle points at the frame from its left, level with the block's middle (a loop or a
  // branch selected whole: with its head).
  const double h = 24 * zoom, w = 12 * zoom;
  const double tipX = frame.left() - 2 * zoom, midY = frame.top() + 29 * zoom;
  QPainterPath triangle;
  triangle.moveTo(tipX, midY);
  triangle.lineTo(tipX - w, midY - h / 2);
  triangle.lineTo(tipX - w, midY + h / 2);
  triangle.closeSubpath();
  p.setRenderHint(QPainter::Antialiasing, true);
  if (current) {
    p.fillPath(triangle, colour);
  } else {
    p.setPen(QPen(colour, std::max(2.0, 2 * zoom)));
    p.drawPath(triangle);
  }
  p.restore();
}

double RelativeLuminance(uint32_t colour) {
  const int r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
  return 0.2126 * Linear(r) + 0.7152 * Linear(g) + 0.0722 * Linear(b);
}

double ContrastRatio(uint32_t a, uint32_t b) {
  const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

uint32_t HighTraceColour(uint32_t colour) {
  if (colour == kTrueGreen) return kHighGreen;
  if (colour == kFalseRed) return kHighRed;
  return colour;
}
