// The engine's front end in the studio: every call goes on to the studio's window, and on the
// way the run is written into the run log (each block executed, the trace texts it wrote, the
// values it changed, the values entered). The value entry is the studio's own, editable one.
//
// During automatic stepping with "Принимать предложенные значения" checked, a value entry with
// a proposed value takes it without a window, and the memory views and parameter tables of a
// step are passed without waiting; an entry with nothing proposed still opens and waits.
#pragma once

#include <QObject>
#include <QWidget>

#include "classroom/RunLog.h"
#include "demo/Frontend.h"
#include "window/WindowFront.h"

class RunFaults;

class ClassroomFront : public QObject, public Frontend {
  Q_OBJECT
public:
  // window: the studio's own front end, which shows everything (the value entry at its zoom);
  // owner: the window the value entry belongs to.
  ClassroomFront(WindowFront& window, QWidget* owner, RunLog& log);

  Frontend& Window() const { return window_; }
  // The values proposed are taken and the windows of a step passed (automatic stepping).
  void SetPassWindows(bool pass) { pass_ = pass; }
  bool PassWindows() const { return pass_; }
  // The step going on (if any) ends now: its changed values are written.
  void EndStep();
  // Window events are being delivered from inside the engine (a run to the end, a call).
  bool InEngineEvents() const { return inEvents_ > 0; }
  // A value entry is open.
  bool InValueEntry() const { return inEntry_; }
  // What stops the run at a fault (RunFaults.h): told of each step, it may hold back a trace
  // write after the fault and stop a run to the end.
  void SetFaults(RunFaults* faults) { faults_ = faults; }

  void ShowGuidance(const RichText& field) override { window_.ShowGuidance(field); }
  void ShowProblemField(const RichText& field) override { window_.ShowProblemField(field); }
  void DrawScheme(const SchemeView& view) override { window_.DrawScheme(view); }
  int SchemeViewWidth() const override { return window_.SchemeViewWidth(); }
  int SchemeViewHeight() const override { return window_.SchemeViewHeight(); }
  void SetScrollBar(bool vertical, int position) override {
    window_.SetScrollBar(vertical, position);
  }
  void SetScrollRange(bool vertical, int min, int max, int smallStep, int largeStep) override {
    window_.SetScrollRange(vertical, min, max, smallStep, largeStep);
  }
  void PaintViews(const SchemeView& view) override { window_.PaintViews(view); }
  void ClearViews(const SchemeView& view) override { window_.ClearViews(view); }
  void ClearTrace(uint32_t back) override { window_.ClearTrace(back); }
  void ClearTraceRow(int row, uint32_t back) override { window_.ClearTraceRow(row, back); }
  void TraceWrite(int row, int yOffset, uint32_t colour, bool underline,
                  const std::string& text) override;
  void SetEnabled(Ctl c, bool enabled) override { window_.SetEnabled(c, enabled); }
  void SetVisible(Ctl c, bool visible) override { window_.SetVisible(c, visible); }
  void SetChecked(Ctl c, bool checked) override { window_.SetChecked(c, checked); }
  void SetCaption(Ctl c, const std::string& caption) override { window_.SetCaption(c, caption); }
  void SetHint(Ctl c, const std::string& hint) override { window_.SetHint(c, hint); }
  void SetWindowCaption(const std::string& caption) override {
    window_.SetWindowCaption(caption);
  }
  void ProcessPendingEvents() override;
  void WaitForEvents() override;
  void CloseWindow() override { window_.CloseWindow(); }
  void StepStarted(int row, int col) override;
  void ShowValueEntry(const ValueEntryContent& content) override;
  std::string EnterValue(const ValueEntryContent& content) override;
  void ValueEntryClosed(bool stored, const std::string& name, long double value) override {
    window_.ValueEntryClosed(stored, name, value);
  }
  void ShowVariablesView(const VariablesViewContent& content) override;
  void ShowTablesView(const TableViewContent& content) override;
  void ShowSingleTableView(const TableViewContent& content) override;
  void ShowParamTable(const ParamTableData& content) override;
  void SaveTracePicture(const std::string& path) override { window_.SaveTracePicture(path); }
  void LoadTracePicture(const std::string& path) override { window_.LoadTracePicture(path); }

signals:
  // A step began or ended: the trace table follows.
  void stepsChanged();

private:
  WindowFront& window_;
  QWidget* owner_;
  RunLog& log_;
  StoreValues before_;  // the values when the step going on began
  bool pass_ = false;
  int inEvents_ = 0;
  bool inEntry_ = false;
  RunFaults* faults_ = nullptr;
};
