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
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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

  // ---- size and zoom ----
  // The window's outer size W x H changed: every place that follows from it is computed anew
  // and the scheme drawn again. At the size the client area was made for nothing moves.
  void SetOuterSize(QSize outer);
  QSize OuterSize() const { return outer_; }
  // The scheme view, the trace column and both fields shown `zoom` times larger (1 to 3); the
  // trace column widens with its texts, and the fields grow to show their whole text (the
  // guidance field keeping the largest height it has needed at this zoom): the scheme view
  // gives way, keeping at least one row of blocks. At 1 every pixel is as it was before any
  // zoom.
  void SetZoom(double zoom);
  double Zoom() const { return zoom_; }
  // The screen's device pixels per pixel changed (the window moved to another screen): the
  // pictures are made anew for it.
  void DevicePixelRatioChanged();
  // The width of the scheme's paint box at zoom 1 for the present size: what a scheme is
  // centred in.
  int BaseViewWidth() const;

  // ---- the pictures ----
  // Both pictures made anew and cleared; the scheme drawn `schemeX` pixels from the view's left.
  void CreatePictures(int schemeX);
  void ReleasePictures();
  // The scheme's place in the paint box at zoom 1; it keeps its centre when the view widens.
  int SchemeX() const;
  // The scheme's place moved (before it is drawn).
  void SetSchemeX(int schemeX);
  // The scheme's place in the paint box as it is shown, at the zoom.
  int ShownSchemeX() const;
  QImage SchemePicture() const;
  QImage TracePicture() const;
  // The pictures as the views show them: at the zoom and the screen's pixels per pixel (the
  // pictures above while both are 1).
  QImage ShownSchemePicture() const;
  QImage ShownTracePicture() const;
  // The trace picture drawn anew at `scale` from what was written into it (for a page); null
  // while there is no picture.
  QImage TracePictureAt(double scale) const;
  // The same on another background: the column and its rows cleared in `back` (a handout
  // without the grey).
  QImage TracePictureOn(double scale, uint32_t back) const;
  // The scheme as the view shows it last (its used rows and columns, its scroll offsets).
  const SchemeView& ShownView() const { return view_; }
  // The scheme has been drawn into the view and not cleared since; the view it was drawn from.
  bool SchemeShown() const { return schemeShown_; }
  const SchemeView& DrawnView() const { return drawnView_; }
  // The cell of the shown scheme under a point of the scheme's paint box; false when none.
  bool CellAt(QPoint point, int& row, int& col) const;
  // The largest scroll position that keeps the scheme's last row (column) in the view.
  int UsedScrollLimit(bool vertical) const;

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
  // One write into the trace column, kept to draw the column again at another zoom.
  struct TraceOp {
    int Row = 0;  // 0: the whole column cleared
    int Y = -1;   // -1: the row cleared
    uint32_t Colour = 0;
    bool Underline = false;
    std::string Text;
  };
  // The trace picture replaced by `picture` (a picture of the same size), and shown; `writes`
  // are what made it (a clearing of the whole column first), for the column at another zoom.
  void ShowTracePicture(const QImage& picture, std::vector<TraceOp> writes);
  // The colour each text of the trace column is drawn in, from the colour written (a window's
  // own look); none: as written. The column is drawn anew from what was written into it.
  using ColourMap = std::function<uint32_t(uint32_t)>;
  void SetTraceColours(ColourMap map);
  // What was written into the trace column since it was last cleared (for a screen reader).
  const std::vector<TraceOp>& TraceWrites() const { return traceOps_; }

private:
  void BuildToolBars(WindowCommands& commands);
  void Layout();
  // The height a field needs for its whole text; the least height of the guidance field at the
  // zoom.
  int FieldTextHeight(const QTextEdit* field) const;
  int GuidanceRoom() const;
  // The fields' growth for the zoom and their texts; true when it changed.
  bool FitFields();
  // The same, with the layout and the scheme view following.
  void RefitFields();
  void PaintScheme(QPainter& p);
  void PaintTrace(QPainter& p);
  double PixelRatio() const;
  double Scale() const { return zoom_ * ratio_; }
  // The pictures drawn at the scale, made anew (or dropped at scale 1) from what the views show.
  void RemakeScaledPictures();
  void RedrawScaledScheme();
  void ApplyTrace(Canvas& c, const TraceOp& op) const;
  uint32_t TextColour(uint32_t colour) const { return traceColours_ ? traceColours_(colour) : colour; }
  void RedrawTrace();
  void Keep(TraceOp op);
  int SchemeViewHeightAt(double zoom) const;

  QSize outer_;
  std::array<int, 2> growth_{0, 0};  // the problem field's and the guidance field's, in pixels
  int keptHelpGrowth_ = 0;
  int schemeX_ = 0;
  int schemeBase_ = 0;  // the base view width schemeX_ was given for
  double zoom_ = 1.0;
  double ratio_ = 1.0;  // device pixels per pixel the scaled pictures are made for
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
  // At a zoom or on a screen of more device pixels: the same pictures drawn at that scale.
  std::unique_ptr<Canvas> scaledScheme_;
  std::unique_ptr<Canvas> scaledTrace_;
  std::vector<TraceOp> traceOps_;       // since the column was last cleared
  std::vector<TraceOp> savedTraceOps_;  // the caller's, with savedTrace_
  ColourMap traceColours_;
  bool schemeShown_ = false;
  SchemeView drawnView_;  // the view the scheme picture shows
  RichText problem_, guidance_;
  // The view the engine handed over last: the paint boxes are painted on its background, the
  // trace column at its vertical offset.
  SchemeView view_;
};
