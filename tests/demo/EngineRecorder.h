// A front end for the engine's tests: records every call, keeps the state of the controls and
// lets a test act between the steps of a run to the end.
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "demo/Frontend.h"
#include "platform/Platform.h"
#include "scheme/DataBlSch.h"

// One write to the trace picture: the row band it belongs to, its y, colour, underline and UTF-8
// text; the defaulted == lets a test compare whole lists of them with EXPECT_EQ.
struct TraceLine {
  int Row = 0, Y = 0;
  uint32_t Colour = 0;
  bool Underline = false;
  std::string Text;  // UTF-8
  bool operator==(const TraceLine&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const TraceLine& t) {
  // The colour goes out in hex, and std::dec restores decimal so the numbers that follow on the
  // same stream are not printed in hex.
  return os << "{row " << t.Row << ", y " << t.Y << ", $" << std::hex << t.Colour << std::dec
            << (t.Underline ? ", underlined" : "") << ", \"" << t.Text << "\"}";
}

class EngineRecorder : public Frontend {
public:
  // Engine calls reach this object only while it lives; the destructor sets the front end back to
  // null.
  EngineRecorder() { SetFrontend(this); }
  ~EngineRecorder() override { SetFrontend(nullptr); }

  // -- recorded --
  std::vector<std::string> Log;          // every call in order, UTF-8
  // The (row, col) of each StepStarted, in call order.
  std::vector<std::pair<int, int>> Steps;  // blocks executed
  std::vector<TraceLine> Traces;         // every write
  // Traces keeps every write, while Shown loses lines on ClearTrace and ClearTraceRow, so Shown
  // holds what the picture shows now.
  std::vector<TraceLine> Shown;          // what the trace picture holds now
  std::vector<ValueEntryContent> Entries;
  std::vector<VariablesViewContent> VarViews;
  std::vector<TableViewContent> TableViews;
  std::vector<TableViewContent> SingleViews;
  std::vector<std::string> Guides;       // the guidance field after each change, UTF-8
  std::map<Ctl, bool> Enabled;
  std::map<Ctl, bool> Visible;
  int Redraws = 0;
  int VertBar = 0, HorzBar = 0;
  // SchemeViewWidth and SchemeViewHeight return these; scrolling tests set them before the engine
  // asks.
  int ViewWidth = 770, ViewHeight = 514;
  // ProcessPendingEvents and WaitForEvents both call OnPendingEvents, which lets a test act
  // between steps; OnValueEntry runs after an entry is recorded, so the test can answer it.
  std::function<void()> OnPendingEvents;
  std::function<void()> OnValueEntry;

  // Empty string when no guidance has been shown yet.
  std::string LastGuide() const { return Guides.empty() ? std::string() : Guides.back(); }
  // A control whose state was never set counts as disabled.
  bool IsEnabled(Ctl c) const {
    auto it = Enabled.find(c);
    return it != Enabled.end() && it->second;
  }
  // The trace lines written into the band of one row.
  std::vector<TraceLine> TracesOfRow(int row) const {
    std::vector<TraceLine> r;
    for (const auto& t : Traces)
      if (t.Row == row) r.push_back(t);
    return r;
  }
  // The lines the picture shows now in the band of one row.
  std::vector<TraceLine> ShownInRow(int row) const {
    std::vector<TraceLine> r;
    for (const auto& t : Shown)
      if (t.Row == row) r.push_back(t);
    return r;
  }
  // Shown, Enabled, Visible, Redraws, the bar positions, Waits and the callbacks are left as they
  // are, so the picture and control state survive between phases of a test.
  void ClearRecords() {
    Log.clear();
    Steps.clear();
    Traces.clear();
    Entries.clear();
    VarViews.clear();
    TableViews.clear();
    SingleViews.clear();
    Guides.clear();
  }

  // -- the front end --
  void ShowGuidance(const RichText& field) override {
    // Pushed first so the log entry can reuse Guides.back().
    Guides.push_back(ToUtf8(field.PlainText()));
    Log.push_back("guide " + Guides.back());
  }
  void ShowProblemField(const RichText& field) override {
    Log.push_back("problem " + ToUtf8(field.PlainText()));
  }
  void DrawScheme(const SchemeView& view) override {
    ++Redraws;
    Log.push_back("redraw " + std::to_string(view.CurRow) + "," + std::to_string(view.CurCol));
  }
  int SchemeViewWidth() const override { return ViewWidth; }
  int SchemeViewHeight() const override { return ViewHeight; }
  void SetScrollBar(bool vertical, int position) override {
    (vertical ? VertBar : HorzBar) = position;
    Log.push_back(std::string(vertical ? "vscroll " : "hscroll ") + std::to_string(position));
  }
  void ClearTrace(uint32_t) override {
    Shown.clear();
    Log.push_back("clear_trace");
  }
  void ClearTraceRow(int row, uint32_t) override {
    // Only Shown loses the row's lines; Traces still has them.
    std::erase_if(Shown, [row](const TraceLine& t) { return t.Row == row; });
    Log.push_back("clear_row " + std::to_string(row));
  }
  void TraceWrite(int row, int y, uint32_t colour, bool underline,
                  const std::string& text) override {
    Traces.push_back({row, y, colour, underline, ToUtf8(text)});
    // Copies the line just recorded, already converted to UTF-8.
    Shown.push_back(Traces.back());
    Log.push_back("trace " + std::to_string(row) + " " + std::to_string(y) + " " + ToUtf8(text));
  }
  // Control state is kept but not logged, so Log holds only the other calls.
  void SetEnabled(Ctl c, bool on) override { Enabled[c] = on; }
  void SetVisible(Ctl c, bool on) override { Visible[c] = on; }
  void ProcessPendingEvents() override {
    Log.push_back("events");
    if (OnPendingEvents) OnPendingEvents();
  }
  void WaitForEvents() override {
    Log.push_back("wait");
    // Counts only waits, not ProcessPendingEvents calls.
    ++Waits;
    if (OnPendingEvents) OnPendingEvents();
  }
  int Waits = 0;
  void StepStarted(int row, int col) override {
    Steps.emplace_back(row, col);
    Log.push_back("step " + std::to_string(row) + "," + std::to_string(col));
  }
  void ShowValueEntry(const ValueEntryContent& c) override {
    Entries.push_back(c);
    Log.push_back("value_entry " + ToUtf8(c.Prompt) + " [" + ToUtf8(c.FieldText) + "]");
    if (OnValueEntry) OnValueEntry();
  }
  void ShowVariablesView(const VariablesViewContent& c) override {
    VarViews.push_back(c);
    Log.push_back("variables_view " + ToUtf8(c.Title));
  }
  void ShowTablesView(const TableViewContent& c) override {
    TableViews.push_back(c);
    Log.push_back("table_view " + ToUtf8(c.Label));
  }
  void ShowSingleTableView(const TableViewContent& c) override {
    SingleViews.push_back(c);
    Log.push_back("single_table_view " + ToUtf8(c.Title));
  }
};
