// The scheme view and the trace column as the engine drives them: the redraw of the scheme, the
// change handlers of the two scroll bars, and the scrolling that keeps the current block in
// view. What is drawn is handed to the front end as a SchemeView.
#pragma once

// Scroll ranges of the scheme view.
constexpr int VertScrollMax = 3150;
constexpr int HorzScrollMax = 1260;

// The scheme redrawn as it stands.
void DrawWholeSchemeH();
// The scroll bars' change handlers: the offset is taken and the views redrawn.
void VertScrollBarOnChange(int position);
void HorizScrollBarOnChange(int position);
// Scrolls so that the current block is visible, then redraws the scheme.
void PositionBlock();
