#include "demo/ViewControl.h"

#include <algorithm>

#include "demo/Frontend.h"
#include "scheme/DataBlSch.h"

namespace {

constexpr int kRowHeight = CellHeight;  // a grid row in the scheme and in the trace column
constexpr int kColWidth = CellWidth;

void SetVertScroll(int position) {
  position = std::clamp(position, 0, VertScrollMax);
  if (position == VertPos) return;
  Front().SetScrollBar(true, position);
  VertScrollBarOnChange(position);
}

void SetHorzScroll(int position) {
  position = std::clamp(position, 0, HorzScrollMax);
  if (position == HorzPos) return;
  Front().SetScrollBar(false, position);
  HorizScrollBarOnChange(position);
}

}  // namespace

void DrawWholeSchemeH() { Front().DrawScheme(CurrentSchemeView()); }

void VertScrollBarOnChange(int position) {
  VertPos = position;
  DrawWholeSchemeH();
  Front().PaintViews(CurrentSchemeView());
}

void HorizScrollBarOnChange(int position) {
  HorzPos = position;
  DrawWholeSchemeH();
  Front().PaintViews(CurrentSchemeView());
}


// The two tests of each direction are made one after the other, the second with the offset the
// first may have set: a view lower than a row (or narrower than a column) shows the bottom (right)
// edge of the block.
void PositionBlock() {
  const int y = (CurRow - 1) * kRowHeight + 1;
  const int h = Front().SchemeViewHeight();
  if (y < VertPos) SetVertScroll(y);
  if (VertPos + h < y + kRowHeight) SetVertScroll(y - h + kRowHeight);
  const int x = (CurCol - 1) * kColWidth + 1;
  const int w = Front().SchemeViewWidth();
  if (x < HorzPos) SetHorzScroll(x);
  if (HorzPos + w < x + kColWidth) SetHorzScroll(x - w + kColWidth);
  DrawWholeSchemeH();
}
