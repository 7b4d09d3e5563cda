// The engine's front end in a main window: what the engine shows goes to the window's client
// area (fields, views, trace column), its command table (enabled, shown, captions), the window
// itself (caption, close) and the modal windows of a step, owned by the window.
//
// A main window derives from it beside QMainWindow, so that it is the front end the engine talks
// to, and attaches its client area once built.
#pragma once

#include <QMainWindow>

#include "demo/Frontend.h"
#include "views/ViewKit.h"
#include "window/Commands.h"
#include "window/MainClient.h"

class WindowFront : public Frontend {
public:
  explicit WindowFront(QMainWindow* window) : window_(window) {}

  WindowCommands& Commands() { return commands_; }
  const WindowCommands& Commands() const { return commands_; }
  TMainClient* Client() const { return client_; }

  void ShowGuidance(const RichText& field) override;
  void ShowProblemField(const RichText& field) override;
  void DrawScheme(const SchemeView& view) override;
  int SchemeViewWidth() const override;
  int SchemeViewHeight() const override;
  void SetScrollBar(bool vertical, int position) override;
  void SetScrollRange(bool vertical, int min, int max, int smallStep, int largeStep) override;
  void PaintViews(const SchemeView& view) override;
  void ClearViews(const SchemeView& view) override;
  void ClearTrace(uint32_t back) override;
  void ClearTraceRow(int row, uint32_t back) override;
  void TraceWrite(int row, int yOffset, uint32_t colour, bool underline,
                  const std::string& text) override;
  void SetEnabled(Ctl control, bool enabled) override;
  void SetVisible(Ctl control, bool visible) override;
  void SetChecked(Ctl control, bool checked) override;
  void SetCaption(Ctl control, const std::string& caption) override;
  void SetHint(Ctl control, const std::string& hint) override;
  void SetWindowCaption(const std::string& caption) override;
  void ProcessPendingEvents() override;
  void WaitForEvents() override;
  void CloseWindow() override;
  void ShowValueEntry(const ValueEntryContent& content) override;
  void ShowVariablesView(const VariablesViewContent& content) override;
  void ShowTablesView(const TableViewContent& content) override;
  void ShowSingleTableView(const TableViewContent& content) override;
  void ShowParamTable(const ParamTableData& content) override;
  void SaveTracePicture(const std::string& path) override;
  void LoadTracePicture(const std::string& path) override;

  // The zoom the modal windows of a step are asked for. The demonstrations show theirs at 100 %
  // whatever the zoom of the main window, as they always have; a window that shows them at its
  // zoom says so here.
  virtual ModalZoom ModalWindowZoom() const { return {}; }

protected:
  // The client area built, the commands registered: the keyboard of the window is installed
  // over them.
  void AttachClient(TMainClient* client);

private:
  QMainWindow* window_;
  TMainClient* client_ = nullptr;
  WindowCommands commands_;
};
