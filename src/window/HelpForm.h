// The main window "THelpFormBS": the client area (problem field, scheme view with its scroll
// bars, trace column, guidance field, the two tool bars with the run commands and the vertical
// bar of block buttons), the demonstrations' main menu, and the engine's front end over them.
// The engine decides what happens, the window shows it.
//
// The layout is computed once from the screen size (FormCreate); the example is installed when
// the window is first shown (FormActivate); closing the window, by " Выход " or by the window
// manager, deletes the working files.
#pragma once

#include <QAction>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QSize>

#include "demo/Frontend.h"
#include "examples/Examples.h"
#include "window/MainClient.h"
#include "window/WindowFront.h"

class THelpFormBS : public QMainWindow, public WindowFront {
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
  int SchemeX() const { return client_->SchemeX(); }
  QTextEdit* ProblREdit() const { return client_->ProblREdit(); }
  QTextEdit* HelpREdit() const { return client_->HelpREdit(); }
  QFrame* PanelL() const { return client_->PanelL(); }
  QFrame* PanelLT() const { return client_->PanelLT(); }
  PaintBox* PaintBoxL() const { return client_->PaintBoxL(); }
  PaintBox* PaintBoxLT() const { return client_->PaintBoxLT(); }
  StepScrollBar* VertScrollBar() const { return client_->VertScrollBar(); }
  StepScrollBar* HorizScrollBar() const { return client_->HorizScrollBar(); }
  QPushButton* ReadyBtn() const { return client_->ReadyBtn(); }
  QToolBar* OptToolBarH() const { return client_->OptToolBarH(); }
  QToolBar* ExecToolBarH() const { return client_->ExecToolBarH(); }
  QToolBar* DrawToolBarH() const { return client_->DrawToolBarH(); }
  QMenu* ProcOptMenu() const { return procMenu_; }

  // ---- commands ----
  // The action of a menu item, tool button or block button (null for "Контрольный тест", which
  // is a push button).
  QAction* Action(Ctl control) const { return Commands().Action(control); }
  bool IsEnabled(Ctl control) const { return Commands().IsEnabled(control); }
  bool IsShown(Ctl control) const { return Commands().IsShown(control); }

  // ---- state ----
  bool Activated() const { return activated_; }
  // The window is on the screen and fitted to its outer size with its frame.
  bool OnScreen() const { return onScreen_; }
  bool Closed() const { return closed_; }
  // The pictures as they stand (empty once released at close).
  QImage SchemePicture() const { return client_->SchemePicture(); }
  QImage TracePicture() const { return client_->TracePicture(); }

  void StepStarted(int row, int col) override;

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

  const ExampleData& example_;
  QSize screen_;
  QSize outer_;
  int margin_ = 30;
  bool activated_ = false;
  bool shown_ = false;
  bool onScreen_ = false;
  bool closed_ = false;

  TMainClient* client_ = nullptr;
  QMenu* procMenu_ = nullptr;
};
