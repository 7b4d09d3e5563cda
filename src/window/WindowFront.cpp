/*
 * Forwards what the engine shows to three places: drawing, scrolling and trace calls go to the
 * client area `client_`, control states go to the command table `commands_`, and the caption and
 * closing go to the main window. Every forward through `client_` needs `AttachClient` to have run
 * first, since `client_` starts null. The modal windows of a step are built on the stack over the
 * main window at `ModalWindowZoom()` and run to their end before the call returns.
 */
#include "window/WindowFront.h"

#include <QCoreApplication>

#include "views/InputUnit.h"
#include "views/OutProcPar.h"
#include "views/OutTables.h"
#include "views/OutVariab.h"
#include "views/OutputUnit.h"
#include "views/ViewKit.h"
#include "window/BlockTips.h"
#include "window/PresenterKeys.h"
#include "window/Zoom.h"

// Must run once, after the client area and the commands exist and before the engine draws. The
// keyboard and zoom objects are built over the same window and client.
void WindowFront::AttachClient(TMainClient* client) {
  client_ = client;
  new PresenterKeys(*window_, commands_, *client);
  // WindowZoom comes after PresenterKeys because Qt calls the event filter installed last first,
  // so the zoom sees Ctrl with the wheel before the presenter's keys do.
  new WindowZoom(*window_, *client);
  new BlockTips(*client);
}

void WindowFront::ShowGuidance(const RichText& field) { client_->ShowGuidance(field); }
void WindowFront::ShowProblemField(const RichText& field) { client_->ShowProblemField(field); }
void WindowFront::DrawScheme(const SchemeView& view) { client_->DrawScheme(view); }
int WindowFront::SchemeViewWidth() const { return client_->SchemeViewWidth(); }
int WindowFront::SchemeViewHeight() const { return client_->SchemeViewHeight(); }

void WindowFront::SetScrollBar(bool vertical, int position) {
  client_->SetScrollBar(vertical, position);
}

void WindowFront::SetScrollRange(bool vertical, int min, int max, int smallStep, int largeStep) {
  client_->SetScrollRange(vertical, min, max, smallStep, largeStep);
}

void WindowFront::PaintViews(const SchemeView& view) { client_->PaintViews(view); }
void WindowFront::ClearViews(const SchemeView& view) { client_->ClearViews(view); }
void WindowFront::ClearTrace(uint32_t back) { client_->ClearTrace(back); }
void WindowFront::ClearTraceRow(int row, uint32_t back) { client_->ClearTraceRow(row, back); }

void WindowFront::TraceWrite(int row, int yOffset, uint32_t colour, bool underline,
                             const std::string& text) {
  client_->TraceWrite(row, yOffset, colour, underline, text);
}

void WindowFront::SetEnabled(Ctl c, bool enabled) { commands_.SetEnabled(c, enabled); }
void WindowFront::SetVisible(Ctl c, bool visible) { commands_.SetVisible(c, visible); }
void WindowFront::SetChecked(Ctl c, bool checked) { commands_.SetChecked(c, checked); }
void WindowFront::SetCaption(Ctl c, const std::string& caption) {
  commands_.SetCaption(c, caption);
}
void WindowFront::SetHint(Ctl c, const std::string& hint) { commands_.SetHint(c, hint); }
void WindowFront::SetWindowCaption(const std::string& caption) {
  window_->setWindowTitle(Q(caption));
}

// Handles only the events already queued and returns without waiting.
void WindowFront::ProcessPendingEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void WindowFront::WaitForEvents() {
  // WaitForMoreEvents makes this block until at least one event arrives.
  QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void WindowFront::CloseWindow() { window_->close(); }

void WindowFront::SaveTracePicture(const std::string& path) { client_->SaveTracePicture(path); }
// The client loads the trace picture without a path, so the path argument is dropped here.
void WindowFront::LoadTracePicture(const std::string&) { client_->LoadTracePicture(); }

// ---- modal windows -------------------------------------------------------------------------

void WindowFront::ShowValueEntry(const ValueEntryContent& content) {
  // The form is parented to the main window, so it is modal over it. It is destroyed when
  // `RunModal` returns, and the same pattern holds for the four views below.
  TInputForm form(content, window_, ModalWindowZoom());
  form.RunModal();
}

void WindowFront::ShowVariablesView(const VariablesViewContent& content) {
  TOutVarForm form(content, window_, ModalWindowZoom());
  form.RunModal();
}

void WindowFront::ShowTablesView(const TableViewContent& content) {
  TOutTablForm form(content, window_, ModalWindowZoom());
  form.RunModal();
}

void WindowFront::ShowSingleTableView(const TableViewContent& content) {
  TOutPutForm form(content, window_, ModalWindowZoom());
  form.RunModal();
}

void WindowFront::ShowParamTable(const ParamTableData& content) {
  TOutProcParForm form(content, window_, ModalWindowZoom());
  form.RunModal();
}
