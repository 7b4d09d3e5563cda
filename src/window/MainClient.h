// The client area of the main window: the problem field at the top, the scheme view with its
// scroll bars, the trace column to its right, the guidance field at the bottom, the two tool
// bars with the run commands, the vertical bar of block buttons and "Контрольный тест". It holds
// the pictures of the scheme and of the trace column and shows what the engine draws into them.
//
// The places follow from the window's outer size W x H; the pictures exist between
// CreatePictures (the window's activation) and ReleasePictures (its close).
#pragma once

#include <QFrame>
#include <QImage>
#include <QPushButton>
#include <QScrollBar>
#include <QSize>
#include <QTextEdit>
#include <QToolBar>
#include <functional>
#include <memory>

#include "demo/Frontend.h"
#include "window/Commands.h"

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

class TMainClient : public QWidget {
  Q_OBJECT
public:
  // The client area of a window of outer size `outer`; its commands are registered in
  // `commands` and carried out by the engine.
  TMainClient(QWidget* parent, QSize outer, WindowCommands& commands);
  ~TMainClient() override;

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

  // ---- the pictures ----
  // Both pictures made anew and cleared; the scheme drawn `schemeX` pixels from the view's left.
  void CreatePictures(int schemeX);
  void ReleasePictures();
  int SchemeX() const { return schemeX_; }
  // The scheme's place moved (before it is drawn).
  void SetSchemeX(int schemeX) { schemeX_ = schemeX; }
  QImage SchemePicture() const;
  QImage TracePicture() const;
  // The scheme as the view shows it last (its used rows and columns, its scroll offsets).
  const SchemeView& ShownView() const { return view_; }

  // ---- what the engine shows (see Frontend) ----
  void ShowGuidance(const RichText& field);
  void ShowProblemField(const RichText& field);
  void DrawScheme(const SchemeView& view);
  int SchemeViewWidth() const;
  int SchemeViewHeight() const;
  void SetScrollBar(bool vertical, int position);
  void SetScrollRange(bool vertical, int min, int max, int smallStep, int largeStep);
  void PaintViews(const SchemeView& view);
  void ClearViews(const SchemeView& view);
  void ClearTrace(uint32_t back);
  void ClearTraceRow(int row, uint32_t back);
  void TraceWrite(int row, int yOffset, uint32_t colour, bool underline, const std::string& text);
  void SaveTracePicture(const std::string& path);
  void LoadTracePicture();
  // The trace picture replaced by `picture` (a picture of the same size), and shown.
  void ShowTracePicture(const QImage& picture);

private:
  void BuildToolBars(WindowCommands& commands);
  void PaintScheme(QPainter& p);
  void PaintTrace(QPainter& p);

  QSize outer_;
  int schemeX_ = 0;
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

  std::unique_ptr<Canvas> scheme_;  // the scheme picture, W - 85 by H - 206
  std::unique_ptr<Canvas> trace_;   // the trace picture, 141 by 3500
  QImage savedTrace_;               // the caller's trace while a procedure's scheme is shown
  // The view the engine handed over last: the paint boxes are painted on its background, the
  // trace column at its vertical offset.
  SchemeView view_;
};
