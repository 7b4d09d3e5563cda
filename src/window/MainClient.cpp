#include "window/MainClient.h"

#include <QBuffer>

#include <QLayout>
#include <QPainter>
#include <QSignalBlocker>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cmath>

#include "demo/Engine.h"
#include "demo/ViewControl.h"
#include "draw/BlockDraw.h"
#include "draw/Canvas.h"
#include "draw/SchemePicture.h"
#include "draw/TraceColumn.h"
#include "platform/Platform.h"
#include "scheme/DataBlSch.h"
#include "views/ViewKit.h"
#include "window/RichTextField.h"
#include "window/ToolPictures.h"

namespace {

// Design places of the controls that do not move with the screen size.
constexpr int kEditLeft = 32;
constexpr int kProblTop = 36, kProblHeight = 66;
constexpr int kPanelTop = 105;
constexpr int kTraceBoxWidth = 143;
constexpr int kScrollExtent = 16;
constexpr int kHelpHeight = 36;
constexpr uint32_t kGuideColour = 0x000080;  // maroon
constexpr int kToolButtonSide = 25;

// A tool bar in a raised band at a fixed place of the window.
QToolBar* MakeBand(QWidget* client, const char* name, const QRect& place, Qt::Orientation o) {
  auto* band = new QFrame(client);
  band->setObjectName(QString::fromLatin1(name) + QStringLiteral("Band"));
  band->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
  band->setGeometry(place);
  auto* bar = new QToolBar(band);
  bar->setObjectName(QString::fromLatin1(name));
  bar->setOrientation(o);
  bar->setMovable(false);
  bar->setFloatable(false);
  bar->setIconSize(QSize(ToolPictureSize, ToolPictureSize));
  bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  bar->setContentsMargins(0, 0, 0, 0);
  bar->layout()->setSpacing(0);
  bar->layout()->setContentsMargins(1, 1, 1, 1);
  bar->setGeometry(1, 1, place.width() - 2, place.height() - 2);
  return bar;
}

QAction* AddCommand(WindowCommands& commands, QToolBar* bar, Ctl c, const char* hint) {
  QAction* a = bar->addAction(ToolPicture(c), Q(W(hint)));
  a->setObjectName(QString::fromLatin1(CtlName(c)));
  a->setToolTip(Q(W(hint)));
  if (QWidget* button = bar->widgetForAction(a)) button->setFixedSize(kToolButtonSide, kToolButtonSide);
  commands.Register(c, a);
  return a;
}

}  // namespace

StepScrollBar::StepScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent) {
  setPageStep(0);
  connect(this, &QAbstractSlider::actionTriggered, this, [this](int action) {
    if (action == SliderPageStepAdd)
      setSliderPosition(std::min(maximum(), value() + largeStep_));
    else if (action == SliderPageStepSub)
      setSliderPosition(std::max(minimum(), value() - largeStep_));
  });
}

void PaintBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (paint_) paint_(p);
}

// ---- creation ------------------------------------------------------------------------------

TMainClient::TMainClient(QWidget* parent, QSize outer, WindowCommands& commands)
    : QWidget(parent), outer_(outer) {
  setObjectName(QStringLiteral("ClientArea"));

  problREdit_ = MakeRichTextField(this, "ProblREdit", 0x000000);

  panelL_ = MakeLoweredPanel(this, clSchemeBack);
  panelL_->setObjectName(QStringLiteral("PanelL"));
  paintBoxL_ = new PaintBox(panelL_, [this](QPainter& p) { PaintScheme(p); });
  paintBoxL_->setObjectName(QStringLiteral("PaintBoxL"));

  panelLT_ = MakeLoweredPanel(this, clSchemeBack);
  panelLT_->setObjectName(QStringLiteral("PanelLT"));
  paintBoxLT_ = new PaintBox(panelLT_, [this](QPainter& p) { PaintTrace(p); });
  paintBoxLT_->setObjectName(QStringLiteral("PaintBoxLT"));

  vertScrollBar_ = new StepScrollBar(Qt::Vertical, this);
  vertScrollBar_->setObjectName(QStringLiteral("VertScrollBar"));
  horizScrollBar_ = new StepScrollBar(Qt::Horizontal, this);
  horizScrollBar_->setObjectName(QStringLiteral("HorizScrollBar"));
  for (QScrollBar* bar : {vertScrollBar_, horizScrollBar_}) {
    bar->setRange(0, 0);
    bar->setFocusPolicy(Qt::NoFocus);
  }
  connect(vertScrollBar_, &QScrollBar::valueChanged, this,
          [](int v) { VertScrollBarOnChange(v); });
  connect(horizScrollBar_, &QScrollBar::valueChanged, this,
          [](int v) { HorizScrollBarOnChange(v); });

  helpREdit_ = MakeRichTextField(this, "HelpREdit", kGuideColour);

  Layout();
  schemeBase_ = BaseViewWidth();
  BuildToolBars(commands);
}

void TMainClient::Layout() {
  const int w = outer_.width(), h = outer_.height();
  // At a zoom the trace column widens with its texts, taking at most half the scheme view.
  const int baseView = w - 222;
  int traceBox = kTraceBoxWidth;
  if (zoom_ != 1.0)
    traceBox += std::min(static_cast<int>(std::lround(TraceWidth * (zoom_ - 1.0))),
                         std::max(0, baseView / 2));
  const int viewWidth = baseView - (traceBox - kTraceBoxWidth);
  // ... and the two fields grow to hold their text, the scheme view giving way (none at 100 %).
  const int problGrowth = growth_[0], helpGrowth = growth_[1];
  const int panelTop = kPanelTop + problGrowth;

  problREdit_->setGeometry(kEditLeft, kProblTop, w - 57, kProblHeight + problGrowth);
  panelL_->setGeometry(kEditLeft, panelTop, viewWidth, h - 222 - problGrowth - helpGrowth);
  paintBoxL_->setGeometry(1, 1, panelL_->width() - 2, panelL_->height() - 2);
  panelLT_->setGeometry(panelL_->x() + panelL_->width() + 3, panelTop, traceBox,
                        h - 204 - problGrowth - helpGrowth);
  paintBoxLT_->setGeometry(1, 1, panelLT_->width() - 2, panelLT_->height() - 2);
  vertScrollBar_->setGeometry(panelLT_->x() + panelLT_->width() + 1, panelTop, kScrollExtent,
                              panelLT_->height());
  horizScrollBar_->setGeometry(kEditLeft, panelL_->y() + panelL_->height() + 1, panelL_->width(),
                               kScrollExtent);
  helpREdit_->setGeometry(kEditLeft, panelLT_->y() + panelLT_->height() + 4, w - 57,
                          kHelpHeight + helpGrowth);
  if (drawToolBar_) {
    QWidget* band = drawToolBar_->parentWidget();
    band->setGeometry(0, 104 + problGrowth, 30, std::min(368, panelLT_->height() + 2));
    drawToolBar_->setGeometry(1, 1, band->width() - 2, band->height() - 2);
  }
}

int TMainClient::FieldTextHeight(const QTextEdit* field) const {
  // The field's text laid out in the width it is shown in, with the field's frame.
  const int frame = field->frameWidth();
  std::unique_ptr<QTextDocument> doc(field->document()->clone());
  doc->setDefaultFont(field->document()->defaultFont());
  doc->setTextWidth(outer_.width() - 57 - 2 * frame);
  return static_cast<int>(std::ceil(doc->size().height())) + 2 * frame;
}

int TMainClient::GuidanceRoom() const {
  // Two lines of the guidance's letters at 100 % hold ever more lines at a zoom, the field's
  // width staying: as many lines as the zoom times two are kept free for them.
  QFont font = TkFontPt("Times New Roman", 10, true);
  font.setPixelSize(std::max(1, qRound(font.pixelSize() * zoom_)));
  const int lines = static_cast<int>(std::ceil(2 * zoom_ - 1e-9));
  const double margin = helpREdit_->document()->documentMargin();
  return static_cast<int>(std::ceil(lines * QFontMetricsF(font).lineSpacing() + 2 * margin)) +
         2 * helpREdit_->frameWidth();
}

bool TMainClient::FitFields() {
  std::array<int, 2> growth{0, 0};
  if (zoom_ != 1.0) {
    growth[0] = std::max(0, FieldTextHeight(problREdit_) - kProblHeight);
    // The guidance changes at every step: its field keeps the largest height it has needed at
    // this zoom and size, so that the scheme view does not jump from step to step.
    growth[1] = std::max({0, GuidanceRoom() - kHelpHeight, FieldTextHeight(helpREdit_) - kHelpHeight,
                          keptHelpGrowth_});
    keptHelpGrowth_ = growth[1];
    // The scheme view keeps at least one row of blocks at the zoom.
    const int panel = outer_.height() - 222;
    const int least = std::min(panel, static_cast<int>(std::ceil(CellHeight * zoom_)) + 2);
    const int room = std::max(0, panel - least);
    if (growth[0] + growth[1] > room) {
      const int wanted = growth[0] + growth[1];
      growth[0] = static_cast<int>(static_cast<long long>(growth[0]) * room / wanted);
      growth[1] = room - growth[0];
    }
  } else {
    keptHelpGrowth_ = 0;
  }
  if (growth == growth_) return false;
  growth_ = growth;
  return true;
}

void TMainClient::RefitFields() {
  if (!FitFields()) return;
  Layout();
  RedrawScaledScheme();
  paintBoxLT_->update();
}

TMainClient::~TMainClient() = default;

void TMainClient::BuildToolBars(WindowCommands& commands) {
  optToolBar_ = MakeBand(this, "OptToolBarH", QRect(40, 0, 80, 34), Qt::Horizontal);
  AddCommand(commands, optToolBar_, Ctl::DeleteBtn, "Удалить блок");
  optToolBar_->addSeparator();
  AddCommand(commands, optToolBar_, Ctl::EditBtn, "Редактировать блок");

  execToolBar_ = MakeBand(this, "ExecToolBarH", QRect(150, 0, 133, 34), Qt::Horizontal);
  connect(AddCommand(commands, execToolBar_, Ctl::RunBtn, "Исполнить алгоритм"),
          &QAction::triggered, this, [] { RunProgram(); });
  execToolBar_->addSeparator();
  connect(AddCommand(commands, execToolBar_, Ctl::NextBlBtn, "Исполнить следующий блок"),
          &QAction::triggered, this, [] { NextBlockCommand(); });
  connect(AddCommand(commands, execToolBar_, Ctl::ToEndBtn, "Исполнить до конца"),
          &QAction::triggered, this, [] { ToEndCommand(); });
  execToolBar_->addSeparator();
  connect(AddCommand(commands, execToolBar_, Ctl::AbortBtn, "Прервать исполнение"),
          &QAction::triggered, this, [] { AbortCommand(); });

  // The block bar reaches down to the trace column's foot; on a screen too low for its 368
  // pixels (640 x 480) it ends there, which still holds every button a topic shows.
  drawToolBar_ = MakeBand(this, "DrawToolBarH",
                          QRect(0, 104, 30, std::min(368, panelLT_->height() + 2)), Qt::Vertical);
  AddCommand(commands, drawToolBar_, Ctl::BeginBl, "Начало схемы алгоритма");
  AddCommand(commands, drawToolBar_, Ctl::BegPrBl, "Начало процедуры");
  AddCommand(commands, drawToolBar_, Ctl::VarDeclBl, "Описание переменных");
  AddCommand(commands, drawToolBar_, Ctl::DimArBl, "Описание таблиц");
  AddCommand(commands, drawToolBar_, Ctl::InputBl, "Ввод данных");
  AddCommand(commands, drawToolBar_, Ctl::OutputBl, "Вывод данных");
  AddCommand(commands, drawToolBar_, Ctl::AssignBl, "Присваивание");
  AddCommand(commands, drawToolBar_, Ctl::ForkBl, "Ветвление");
  AddCommand(commands, drawToolBar_, Ctl::WhileBl, "Цикл");
  AddCommand(commands, drawToolBar_, Ctl::ProcBl, "Вызов процедуры");

  // The caption in "Times New Roman" 13 bold fills the 120-pixel button; a picture beside it
  // would cut it, so the button shows its caption only. The button carries no action here: the
  // window that grades connects it.
  readyBtn_ = new QPushButton(Q(W("Контрольный тест")), this);
  readyBtn_->setObjectName(QStringLiteral("ReadyBtn"));
  readyBtn_->setGeometry(418, 4, 120, 25);
  readyBtn_->setFont(TkFont("Times New Roman", 13, true));
  readyBtn_->setStyleSheet(QStringLiteral("QPushButton { padding-left: 1px; padding-right: 1px; }"));
  QPalette pal = readyBtn_->palette();
  pal.setColor(QPalette::Active, QPalette::ButtonText, TkColor(clRed));
  pal.setColor(QPalette::Inactive, QPalette::ButtonText, TkColor(clRed));
  readyBtn_->setPalette(pal);
  readyBtn_->setFocusPolicy(Qt::NoFocus);
  readyBtn_->setEnabled(false);
  commands.SetReadyBtn(readyBtn_);
}

// ---- size and zoom ------------------------------------------------------------------------

void TMainClient::SetOuterSize(QSize outer) {
  if (outer == outer_) return;
  outer_ = outer;
  keptHelpGrowth_ = 0;
  FitFields();
  Layout();
  if (!scheme_) return;
  // The scheme picture follows the size; the trace column keeps its own.
  scheme_ = std::make_unique<Canvas>(outer_.width() - 85, outer_.height() - 206);
  ClearBitmap(*scheme_, view_.Back);
  if (schemeShown_) ::DrawWholeSchemeH(*scheme_, drawnView_, paintBoxL_->height());
  RemakeScaledPictures();
}

void TMainClient::SetZoom(double zoom) {
  zoom = std::clamp(zoom, 1.0, 3.0);
  if (zoom == zoom_) return;
  zoom_ = zoom;
  ShowRichText(problREdit_, problem_, zoom_);
  ShowRichText(helpREdit_, guidance_, zoom_);
  keptHelpGrowth_ = 0;
  FitFields();
  Layout();
  RemakeScaledPictures();
}

void TMainClient::DevicePixelRatioChanged() {
  if (PixelRatio() != ratio_) RemakeScaledPictures();
}

int TMainClient::BaseViewWidth() const { return outer_.width() - 222 - 2; }

double TMainClient::PixelRatio() const {
  const double r = paintBoxL_->devicePixelRatioF();
  return r > 0 ? r : 1.0;
}

int TMainClient::SchemeViewHeightAt(double zoom) const {
  return static_cast<int>(std::ceil(paintBoxL_->height() / zoom - 1e-9));
}

void TMainClient::RemakeScaledPictures() {
  ratio_ = PixelRatio();
  scaledScheme_.reset();
  scaledTrace_.reset();
  if (!scheme_ || Scale() == 1.0) {
    paintBoxL_->update();
    paintBoxLT_->update();
    return;
  }
  // Drawn at the scale, never enlarged from the pictures above: every line and letter sharp.
  scaledScheme_ = std::make_unique<Canvas>(
      static_cast<int>(std::ceil((outer_.width() - 85) / zoom_)),
      static_cast<int>(std::ceil((outer_.height() - 206) / zoom_)), Scale());
  RedrawScaledScheme();
  scaledTrace_ = std::make_unique<Canvas>(TraceWidth, TraceHeight, Scale());
  ClearBitmap(*scaledTrace_, view_.Back);
  const std::vector<TraceOp> ops = std::move(traceOps_);
  traceOps_.clear();
  for (const TraceOp& op : ops) Keep(op);
  paintBoxLT_->update();
}

void TMainClient::RedrawScaledScheme() {
  if (!scaledScheme_) return;
  if (schemeShown_) ::DrawWholeSchemeH(*scaledScheme_, drawnView_, SchemeViewHeightAt(zoom_));
  else ClearBitmap(*scaledScheme_, view_.Back);
  paintBoxL_->update();
}

int TMainClient::SchemeX() const {
  // Centred as it was given: the scheme keeps its width, the view gains or loses on both sides.
  const int used = schemeBase_ - 2 * schemeX_;
  return (BaseViewWidth() - used) / 2;
}

void TMainClient::SetSchemeX(int schemeX) {
  schemeX_ = schemeX;
  schemeBase_ = BaseViewWidth();
}

int TMainClient::ShownSchemeX() const {
  const int x = SchemeX();
  if (zoom_ == 1.0) return x;
  // The zoomed scheme centred in the view as it stands; one wider than the view starts at its
  // left edge.
  const int used = schemeBase_ - 2 * schemeX_;
  return std::max(0, static_cast<int>((paintBoxL_->width() - used * zoom_) / 2));
}

bool TMainClient::CellAt(QPoint point, int& row, int& col) const {
  if (!schemeShown_ || !paintBoxL_->rect().contains(point)) return false;
  // Back to the scheme picture's own pixels, where cell (r, c) starts at
  // ((c - 1) * 180 - HorzPos + 1, (r - 1) * 70 - VertPos + 1).
  const double x = (point.x() - ShownSchemeX()) / zoom_ + drawnView_.HorzPos - 1;
  const double y = point.y() / zoom_ + drawnView_.VertPos - 1;
  if (x < 0 || y < 0) return false;
  col = static_cast<int>(x) / CellWidth + 1;
  row = static_cast<int>(y) / CellHeight + 1;
  return row <= drawnView_.LastRow && col <= drawnView_.LastCol;
}

int TMainClient::UsedScrollLimit(bool vertical) const {
  const SchemeView& view = view_;
  if (vertical) {
    const int used = view.LastRow * CellHeight + 1;
    return std::max(0, used - static_cast<int>(paintBoxL_->height() / zoom_));
  }
  const int used = view.LastCol * CellWidth + 1;
  return std::max(0, used - static_cast<int>((paintBoxL_->width() - ShownSchemeX()) / zoom_));
}

// ---- the pictures --------------------------------------------------------------------------

void TMainClient::CreatePictures(int schemeX) {
  SetSchemeX(schemeX);
  scheme_ = std::make_unique<Canvas>(outer_.width() - 85, outer_.height() - 206);
  trace_ = std::make_unique<Canvas>(TraceWidth, TraceHeight);
  ClearBitmap(*scheme_, view_.Back);
  ClearBitmap(*trace_, view_.Back);
  schemeShown_ = false;
  traceOps_.assign(1, TraceOp{0, -1, view_.Back, false, {}});
  RemakeScaledPictures();
}

void TMainClient::ReleasePictures() {
  scheme_.reset();
  trace_.reset();
  scaledScheme_.reset();
  scaledTrace_.reset();
  traceOps_.clear();
}

QImage TMainClient::SchemePicture() const { return scheme_ ? scheme_->Image() : QImage(); }
QImage TMainClient::TracePicture() const { return trace_ ? trace_->Image() : QImage(); }

QImage TMainClient::ShownSchemePicture() const {
  return scaledScheme_ ? scaledScheme_->Image() : SchemePicture();
}

QImage TMainClient::ShownTracePicture() const {
  return scaledTrace_ ? scaledTrace_->Image() : TracePicture();
}

QImage TMainClient::TracePictureOn(double scale, uint32_t back) const {
  if (!trace_) return QImage();
  Canvas c(TraceWidth, TraceHeight, scale);
  ClearBitmap(c, back);
  for (TraceOp op : traceOps_) {
    if (op.Row == 0 || op.Y < 0) op.Colour = back;  // a clearing
    ApplyTrace(c, op);
  }
  return c.Image().copy();
}

QImage TMainClient::TracePictureAt(double scale) const {
  if (!trace_) return QImage();
  Canvas c(TraceWidth, TraceHeight, scale);
  ClearBitmap(c, view_.Back);
  for (const TraceOp& op : traceOps_) ApplyTrace(c, op);
  return c.Image().copy();
}

// ---- the two fields ------------------------------------------------------------------------

void TMainClient::ShowGuidance(const RichText& field) {
  guidance_ = field;
  ShowRichText(helpREdit_, field, zoom_);
  if (zoom_ != 1.0) RefitFields();
}

void TMainClient::ShowProblemField(const RichText& field) {
  problem_ = field;
  ShowRichText(problREdit_, field, zoom_);
  if (zoom_ != 1.0) RefitFields();
}

// ---- the scheme and trace views ------------------------------------------------------------

// The engine sees the view in the scheme's own pixels: at a zoom it holds fewer of them.
int TMainClient::SchemeViewWidth() const {
  return zoom_ == 1.0 ? paintBoxL_->width() : static_cast<int>(paintBoxL_->width() / zoom_);
}
int TMainClient::SchemeViewHeight() const {
  return zoom_ == 1.0 ? paintBoxL_->height() : static_cast<int>(paintBoxL_->height() / zoom_);
}

void TMainClient::DrawScheme(const SchemeView& view) {
  view_ = view;
  if (!scheme_) return;
  ::DrawWholeSchemeH(*scheme_, view, paintBoxL_->height());
  drawnView_ = view;
  schemeShown_ = true;
  RedrawScaledScheme();
  paintBoxL_->update();
}

void TMainClient::PaintScheme(QPainter& p) {
  ClearPaintBox(p, paintBoxL_->rect(), view_.Back);
  if (PixelRatio() != ratio_) QTimer::singleShot(0, this, [this] { DevicePixelRatioChanged(); });
  if (scaledScheme_) {
    // Pixel for pixel on the device: the picture was drawn at the zoom times the device ratio.
    const QImage& image = scaledScheme_->Image();
    p.drawImage(QRectF(ShownSchemeX(), 0, image.width() / ratio_, image.height() / ratio_),
                image);
  } else if (scheme_) {
    p.drawImage(SchemeX(), 0, scheme_->Image());
  }
}

void TMainClient::PaintTrace(QPainter& p) {
  ClearPaintBox(p, paintBoxLT_->rect(), view_.Back);
  if (scaledTrace_) {
    const QImage& image = scaledTrace_->Image();
    p.drawImage(QRectF(0, -view_.VertPos * zoom_, image.width() / ratio_,
                       image.height() / ratio_),
                image);
  } else if (trace_) {
    p.drawImage(0, -view_.VertPos, trace_->Image());
  }
}

void TMainClient::SetScrollBar(bool vertical, int position) {
  QScrollBar* bar = vertical ? vertScrollBar_ : horizScrollBar_;
  const QSignalBlocker quiet(bar);
  bar->setValue(position);
}

void TMainClient::SetScrollRange(bool vertical, int min, int max, int smallStep, int largeStep) {
  StepScrollBar* bar = vertical ? vertScrollBar_ : horizScrollBar_;
  const QSignalBlocker quiet(bar);
  bar->setRange(min, max);
  bar->setSingleStep(smallStep);
  bar->SetLargeStep(largeStep);
}

void TMainClient::PaintViews(const SchemeView& view) {
  view_ = view;
  paintBoxL_->update();
  paintBoxLT_->update();
}

void TMainClient::ClearViews(const SchemeView& view) {
  if (scheme_) ClearBitmap(*scheme_, view.Back);
  if (trace_) ClearBitmap(*trace_, view.Back);
  schemeShown_ = false;
  view_ = view;
  RedrawScaledScheme();
  Keep({0, -1, view.Back, false, {}});
  PaintViews(view);
}

void TMainClient::ClearTrace(uint32_t back) {
  if (trace_) ClearBitmap(*trace_, back);
  Keep({0, -1, back, false, {}});
  paintBoxLT_->update();
}

void TMainClient::ClearTraceRow(int row, uint32_t back) {
  if (trace_) ::ClearTraceRow(*trace_, TraceWidth, row, back);
  Keep({row, -1, back, false, {}});
  paintBoxLT_->update();
}

void TMainClient::TraceWrite(int row, int yOffset, uint32_t colour, bool underline,
                             const std::string& text) {
  if (trace_) ::TraceWrite(*trace_, row, yOffset, TextColour(colour), underline, text);
  Keep({row, yOffset, colour, underline, text});
  paintBoxLT_->update();
}

void TMainClient::ApplyTrace(Canvas& c, const TraceOp& op) const {
  if (op.Row == 0) ClearBitmap(c, op.Colour);
  else if (op.Y < 0) ::ClearTraceRow(c, TraceWidth, op.Row, op.Colour);
  else ::TraceWrite(c, op.Row, op.Y, TextColour(op.Colour), op.Underline, op.Text);
}

void TMainClient::SetTraceColours(ColourMap map) {
  traceColours_ = std::move(map);
  RedrawTrace();
}

void TMainClient::RedrawTrace() {
  if (trace_) {
    ClearBitmap(*trace_, view_.Back);
    for (const TraceOp& op : traceOps_) ApplyTrace(*trace_, op);
  }
  if (scaledTrace_) {
    ClearBitmap(*scaledTrace_, view_.Back);
    for (const TraceOp& op : traceOps_) ApplyTrace(*scaledTrace_, op);
  }
  paintBoxLT_->update();
}

void TMainClient::Keep(TraceOp op) {
  // A cleared column forgets what was written before.
  if (op.Row == 0) traceOps_.clear();
  if (scaledTrace_) ApplyTrace(*scaledTrace_, op);
  traceOps_.push_back(std::move(op));
}

void TMainClient::SaveTracePicture(const std::string& path) {
  if (!trace_) return;
  // The picture file is one of the working files; the caller's trace comes back from the copy
  // kept here, so a file that cannot be written (a full disk, a folder without write access)
  // loses nothing.
  savedTrace_ = trace_->Image().copy();
  savedTraceOps_ = traceOps_;
  // Saved through the core's writer, which never follows a link planted at the file's name.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (buffer.open(QIODevice::WriteOnly) && savedTrace_.save(&buffer, "BMP"))
    WriteBinaryFile(path, bytes.toStdString());
}

void TMainClient::LoadTracePicture() {
  if (trace_ && !savedTrace_.isNull()) {
    trace_->Draw(0, 0, savedTrace_);
    // The column as it was drawn, for the scaled picture.
    for (TraceOp& op : savedTraceOps_) Keep(std::move(op));
  }
  savedTrace_ = QImage();
  savedTraceOps_.clear();
  paintBoxLT_->update();
}

void TMainClient::ShowTracePicture(const QImage& picture, std::vector<TraceOp> writes) {
  if (trace_) trace_->Draw(0, 0, picture);
  traceOps_.clear();
  for (TraceOp& op : writes) Keep(std::move(op));
  // The picture was drawn in the colours written.
  if (traceColours_) RedrawTrace();
  paintBoxLT_->update();
}
