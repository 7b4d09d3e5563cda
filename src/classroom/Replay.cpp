/*
 * Rebuilds what the window would show after an earlier step, by rerunning the log through a front
 * end that draws nothing. TraceModel keeps only the trace writes that still show: each op carries
 * a mask of the pixel bands it covers, and a later band clear strips those bits. ReplayFront
 * records the last scheme view, the scroll bars, the looks of the commands and the caption, and
 * answers value entries from the logged list.
 */
#include "classroom/Replay.h"

#include <algorithm>

#include "demo/Engine.h"
#include "draw/TraceColumn.h"
#include "platform/Platform.h"

// ---- the trace column ----------------------------------------------------------------------

uint64_t TraceModel::BandsOf(int top, int height) const {
  // Bit b stands for the band whose pixel rows start at b * TraceBand, and the span is clipped to
  // the picture first. With 70-row bands, top 130 and height 20 cover rows 130..149, which gives
  // bits 1 and 2. A span wholly outside the picture gives 0, and bits past 63 are never set.
  const int first = std::max(0, top), last = std::min(TraceHeight, top + height) - 1;
  uint64_t bands = 0;
  for (int b = first / TraceBand; first <= last && b <= last / TraceBand && b < 64; ++b)
    bands |= uint64_t{1} << b;
  return bands;
}

void TraceModel::Clear(uint32_t back) {
  ops_.clear();
  base_ = pen_ = brush_ = back;
}

void TraceModel::ClearRow(int row, uint32_t back) {
  brush_ = back;
  // Row r is band bit r - 1. Each earlier op loses that bit, ops left with no bits are erased, and
  // the clear becomes the band's oldest op. The brush changes even when the row lies off the
  // picture.
  const uint64_t band = BandsOf((row - 1) * TraceBand, TraceBand);
  if (band == 0) return;  // outside the picture: nothing drawn
  for (TraceOp& op : ops_) op.Bands &= ~band;
  std::erase_if(ops_, [](const TraceOp& op) { return op.Bands == 0; });
  ops_.push_back({true, row, 0, back, false, {}, pen_, brush_, band});
}

void TraceModel::Write(int row, int yOffset, uint32_t colour, bool underline,
                       const std::string& text) {
  if (text.empty()) return;  // draws nothing
  const uint64_t bands = BandsOf((row - 1) * TraceBand + yOffset, lineHeight_);
  if (bands == 0) return;
  ops_.push_back({false, row, yOffset, colour, underline, text, pen_, brush_, bands});
}

void TraceModel::Save() {
  hasSaved_ = true;
  savedBase_ = base_;
  savedOps_ = ops_;
}

void TraceModel::Load() {
  // The saved picture covers the whole picture; pen and brush stay as they are.
  if (!hasSaved_) return;
  base_ = savedBase_;
  // The saved ops are moved back and the flag is cleared, so a second Load without a Save does
  // nothing.
  ops_ = std::move(savedOps_);
  savedOps_.clear();
  hasSaved_ = false;
}

// ---- the front end of a replay -------------------------------------------------------------

ReplayFront::ReplayFront(int viewWidth, int viewHeight, int lineHeight,
                         std::vector<std::string> entries)
    : trace(lineHeight), width_(viewWidth), height_(viewHeight), entries_(std::move(entries)) {}

void ReplayFront::DrawScheme(const SchemeView& view) {
  schemeShown = SchemeShown::Drawn;
  schemeView = view;
}

void ReplayFront::ClearViews(const SchemeView& view) {
  schemeShown = SchemeShown::Cleared;
  schemeView = view;
  painted = view;
  trace.Clear(view.Back);
}

void ReplayFront::SetScrollBar(bool vertical, int position) { bars[vertical].position = position; }

void ReplayFront::SetScrollRange(bool vertical, int min, int max, int smallStep, int largeStep) {
  bars[vertical].range = std::array<int, 4>{min, max, smallStep, largeStep};
}

std::string ReplayFront::EnterValue(const ValueEntryContent& content) {
  // Entries are handed out in the order they were logged; once they run out, the proposed field
  // text is returned instead.
  return next_ < entries_.size() ? entries_[next_++] : content.FieldText;
}

bool ReplayRun(const RunLog& log, int step, ReplayFront& front) {
  if (!log.Active()) return false;
  // The front end and the message handler are kept first and put back afterwards. While replaying,
  // the silent handler also replaces RunFaults' handler, so no fault box opens. Step 0 only
  // restores the start state, and the loop stops at the first block that is not found.
  Frontend* const was = CurrentFrontend();
  const MessageHandler handler = CurrentMessageHandler();
  SetFrontend(&front);
  SetMessageHandler([](const std::string&) {});
  LiveState = log.Start();
  bool all = true;
  for (int k = 1; k <= step && all; ++k) all = NextBlockCommand();
  SetMessageHandler(handler);
  SetFrontend(was);
  return all;
}
