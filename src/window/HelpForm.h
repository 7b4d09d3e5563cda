// The main window "THelpFormBS": the problem field at the top, the scheme view with its scroll
// bars, the trace column to its right, the guidance field at the bottom, the main menu, the two
// tool bars with the run commands and the vertical bar of block buttons. The window is the
// engine's front end: the engine decides what happens, the window shows it.
//
// The layout is computed once from the screen size (FormCreate); the example is installed when
// the window is first shown (FormActivate); closing the window, by " Выход " or by the window
// manager, deletes the working files.
#pragma once

#include <QAction>
#include <QFrame>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSize>
#include <QTextEdit>
#include <QToolBar>
#include <array>
#include <functional>
#include <memory>

#include "demo/Frontend.h"
#include "examples/Examples.h"

class Canvas;

// A paint box: a plain area whose painting is done by its owner.
class PaintBox : public QWidget {
  Q_OBJECT
public:
  using PaintFn = std::function<void(QPainter&)>;
  PaintBox(QWidget* parent, PaintFn paint) : QWidget(parent), paint_(std::move(paint)) {}

protected:
  void paintEvent(QPaintEvent*) override;

private:
  PaintFn paint_;
};

// A scroll bar without a page size, as the scheme view has them: its thumb keeps its smallest
// size whatever the range, and a click beside the thumb moves by the large step.
class StepScrollBar : public QScrollBar {
  Q_OBJECT
public:
  StepScrollBar(Qt::Orientation orientation, QWidget* parent);
  int LargeStep() const { return largeStep_; }
  void SetLargeStep(int step) { largeStep_ = step; }

private:
  int largeStep_ = 0;
};

class THelpFormBS : public QMainWindow, public Frontend {
  Q_OBJECT
public:
  // The window of the program's example. screenSize: the screen the layout is computed from;
  // empty for the primary screen's size.
  explicit THelpFormBS(const ExampleData& example, QSize screenSize = QSize(),
                       QWidget* parent = nullptr);
  ~THelpFormBS() override;
  // The program is ending from outside (a signal): stop a run and delete the working files, as
  // closing the window does.
  void EndProgram() { FormClose(); }

  // ---- the layout ----
  QSize ScreenSize() const { return screen_; }
  int Margin() const { return margin_; }
  // W x H: the window's outer size, frame and title bar included.
  QSize OuterSize() const { return outer_; }
  int SchemeX() const { return schemeX_; }
  QTextEdit* ProblREdit() const { return problREdit_; }
  QTextEdit* HelpREdit() const { return helpREdit_; }
  QFrame* PanelL() const { return panelL_; }
  QFrame* PanelLT() const { return panelLT_; }
  PaintBox* PaintBoxL() const { return paintBoxL_; }
  PaintBox* PaintBoxLT() const { return paintBoxLT_; }
  StepScrollBar* VertScrollBar() const { return vertScrollBar_; }
  StepScrollBar* HorizScrollBar() const { return horizScrollBar_; }
  QPushButton* ReadyBtn() const { return readyBtn_; }
  QToolBar* OptToolBarH() const { return optToolBar_; }
  QToolBar* ExecToolBarH() const { return execToolBar_; }
  QToolBar* DrawToolBarH() const { return drawToolBar_; }
  QMenu* ProcOptMenu() const { return procMenu_; }

  // ---- commands ----
  // The action of a menu item, tool button or block button (null for "Контрольный тест", which
  // is a push button).
  QAction* Action(Ctl control) const { return actions_[static_cast<size_t>(control)]; }
  bool IsEnabled(Ctl control) const;
  bool IsShown(Ctl control) const;  // visible as the window sets it

  // ---- state ----
  bool Activated() const { return activated_; }
  // The window is on the screen and fitted to its outer size with its frame.
  bool OnScreen() const { return onScreen_; }
  bool Closed() const { return closed_; }
  // The pictures as they stand (empty once released at close).
  QImage SchemePicture() const;
  QImage TracePicture() const;

  // ---- the engine's front end ----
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
  void StepStarted(int row, int col) override;
  void ShowValueEntry(const ValueEntryContent& content) override;
  void ShowVariablesView(const VariablesViewContent& content) override;
  void ShowTablesView(const TableViewContent& content) override;
  void ShowSingleTableView(const TableViewContent& content) override;
  void ShowParamTable(const ParamTableData& content) override;
  void SaveTracePicture(const std::string& path) override;
  void LoadTracePicture(const std::string& path) override;

signals:
  // The example is installed and the problem shown.
  void activated();
  // A step has moved to the block at (row, col) and is about to execute it.
  void stepStarted(int row, int col);

protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  void FormCreate();
  void FormActivate();
  void FormClose();
  void BitmapsCreate();
  void BitmapsDestroy();
  void BuildMenu();
  void BuildToolBars(QWidget* client);
  QAction* AddCommand(QToolBar* bar, Ctl control, const char* hint);
  void PaintScheme(QPainter& p);
  void PaintTrace(QPainter& p);

  const ExampleData& example_;
  QSize screen_;
  QSize outer_;
  int margin_ = 30;
  int schemeX_ = 0;
  bool activated_ = false;
  bool shown_ = false;
  bool onScreen_ = false;
  bool closed_ = false;

  QTextEdit* problREdit_ = nullptr;
  QTextEdit* helpREdit_ = nullptr;
  QFrame* panelL_ = nullptr;
  QFrame* panelLT_ = nullptr;
  PaintBox* paintBoxL_ = nullptr;
  PaintBox* paintBoxLT_ = nullptr;
  StepScrollBar* vertScrollBar_ = nullptr;
  StepScrollBar* horizScrollBar_ = nullptr;
  QPushButton* readyBtn_ = nullptr;
  QToolBar* optToolBar_ = nullptr;
  QToolBar* execToolBar_ = nullptr;
  QToolBar* drawToolBar_ = nullptr;
  QMenu* procMenu_ = nullptr;
  std::array<QAction*, static_cast<size_t>(Ctl::Count_)> actions_{};

  std::unique_ptr<Canvas> scheme_;  // the scheme picture, W - 85 by H - 206
  std::unique_ptr<Canvas> trace_;   // the trace picture, 141 by 3500
  QImage savedTrace_;               // the caller's trace while a procedure's scheme is shown
  // The view the engine handed over last: the paint boxes are painted on its background, the
  // trace column at its vertical offset.
  SchemeView view_;
};
