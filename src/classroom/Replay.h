// Step back: the run replayed from its start to an earlier step with the values entered so far,
// with a front end that shows nothing and only keeps what the window must show at the end (the
// last scheme drawn, the scroll bars, the commands, the caption and the trace column).
//
// The trace column is kept as the writes that still show: a write or a band clear whose pixels
// a later band clear has covered completely is dropped, so that replaying thousands of steps
// leaves a few writes per grid row to draw. Each write keeps the pen and brush it was made
// with, so that drawing the kept writes on a cleared picture gives the picture of the run.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "classroom/RunLog.h"
#include "demo/Frontend.h"

// One write into the trace picture.
struct TraceOp {
  bool RowClear = false;     // a band cleared (else a text written)
  int Row = 0, Y = 0;        // grid row; y offset in its band (texts)
  uint32_t Colour = 0;       // the band's colour, or the text's
  bool Underline = false;
  std::string Text;
  uint32_t Pen = 0, Brush = 0;  // the picture's pen and brush when it was made
  uint64_t Bands = 0;           // the bands it still shows in (bit b: pixel rows b*70..)
};

class TraceModel {
public:
  // lineHeight: the height in pixels a trace text may cover (font height and underline).
  explicit TraceModel(int lineHeight) : lineHeight_(lineHeight) {}

  // The calls of the engine, as the window's trace picture takes them.
  void Clear(uint32_t back);
  void ClearRow(int row, uint32_t back);
  void Write(int row, int yOffset, uint32_t colour, bool underline, const std::string& text);
  void Save();
  void Load();

  // The picture now: cleared with Base, then Ops drawn in order.
  uint32_t Base() const { return base_; }
  uint32_t Pen() const { return pen_; }
  const std::vector<TraceOp>& Ops() const { return ops_; }
  // The picture kept by Save (the caller's trace during a procedure).
  bool HasSaved() const { return hasSaved_; }
  uint32_t SavedBase() const { return savedBase_; }
  const std::vector<TraceOp>& SavedOps() const { return savedOps_; }

private:
  uint64_t BandsOf(int top, int height) const;

  int lineHeight_;
  uint32_t base_ = clSchemeBack, pen_ = clSchemeBack, brush_ = clSchemeBack;
  std::vector<TraceOp> ops_;
  bool hasSaved_ = false;
  uint32_t savedBase_ = clSchemeBack;
  std::vector<TraceOp> savedOps_;
};

// The front end of a replay.
class ReplayFront : public Frontend {
public:
  // The scheme view's size (the engine scrolls by it), the trace texts' height and the values
  // the value entries give, in order.
  ReplayFront(int viewWidth, int viewHeight, int lineHeight, std::vector<std::string> entries);

  // What the replay leaves to show.
  enum class SchemeShown { Nothing, Drawn, Cleared };
  SchemeShown schemeShown = SchemeShown::Nothing;
  SchemeView schemeView;                 // the view drawn or cleared last
  std::optional<SchemeView> painted;     // PaintViews last
  struct Bar {
    std::optional<std::array<int, 4>> range;  // min, max, small step, large step
    std::optional<int> position;
  };
  Bar bars[2];  // [0] horizontal, [1] vertical
  struct Look {
    std::optional<bool> enabled, visible, checked;
    std::optional<std::string> caption, hint;
  };
  std::array<Look, static_cast<size_t>(Ctl::Count_)> looks;
  std::optional<std::string> windowCaption;
  TraceModel trace;
  int steps = 0;  // blocks executed

  void ShowGuidance(const RichText&) override {}
  void ShowProblemField(const RichText&) override {}
  void DrawScheme(const SchemeView& view) override;
  int SchemeViewWidth() const override { return width_; }
  int SchemeViewHeight() const override { return height_; }
  void SetScrollBar(bool vertical, int position) override;
  void SetScrollRange(bool vertical, int min, int max, int smallStep, int largeStep) override;
  void PaintViews(const SchemeView& view) override { painted = view; }
  void ClearViews(const SchemeView& view) override;
  void ClearTrace(uint32_t back) override { trace.Clear(back); }
  void ClearTraceRow(int row, uint32_t back) override { trace.ClearRow(row, back); }
  void TraceWrite(int row, int yOffset, uint32_t colour, bool underline,
                  const std::string& text) override {
    trace.Write(row, yOffset, colour, underline, text);
  }
  void SetEnabled(Ctl c, bool enabled) override { Of(c).enabled = enabled; }
  void SetVisible(Ctl c, bool visible) override { Of(c).visible = visible; }
  void SetChecked(Ctl c, bool checked) override { Of(c).checked = checked; }
  void SetCaption(Ctl c, const std::string& caption) override { Of(c).caption = caption; }
  void SetHint(Ctl c, const std::string& hint) override { Of(c).hint = hint; }
  void SetWindowCaption(const std::string& caption) override { windowCaption = caption; }
  void StepStarted(int, int) override { ++steps; }
  std::string EnterValue(const ValueEntryContent& content) override;
  void SaveTracePicture(const std::string&) override { trace.Save(); }
  void LoadTracePicture(const std::string&) override { trace.Load(); }

private:
  Look& Of(Ctl c) { return looks[static_cast<size_t>(c)]; }
  int width_, height_;
  std::vector<std::string> entries_;
  size_t next_ = 0;
};

// The live state becomes the log's start state, and `step` blocks are executed with `front` as
// the engine's front end and every message dropped; the front end and the message box come
// back afterwards. Returns whether every step found its block (a log of this run always does).
bool ReplayRun(const RunLog& log, int step, ReplayFront& front);
