#include "window/MainClient.h"

#include <QBuffer>

#include <QLayout>
#include <QPainter>
#include <QSignalBlocker>
#include <algorithm>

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
  const int w = outer.width(), h = outer.height();

  problREdit_ = MakeRichTextField(this, "ProblREdit", 0x000000);
  problREdit_->setGeometry(kEditLeft, kProblTop, w - 57, kProblHeight);

  panelL_ = MakeLoweredPanel(this, clSchemeBack);
  panelL_->setObjectName(QStringLiteral("PanelL"));
  panelL_->setGeometry(kEditLeft, kPanelTop, w - 222, h - 222);
  paintBoxL_ = new PaintBox(panelL_, [this](QPainter& p) { PaintScheme(p); });
  paintBoxL_->setObjectName(QStringLiteral("PaintBoxL"));
  paintBoxL_->setGeometry(1, 1, panelL_->width() - 2, panelL_->height() - 2);

  panelLT_ = MakeLoweredPanel(this, clSchemeBack);
  panelLT_->setObjectName(QStringLiteral("PanelLT"));
  panelLT_->setGeometry(panelL_->x() + panelL_->width() + 3, kPanelTop, kTraceBoxWidth, h - 204);
  paintBoxLT_ = new PaintBox(panelLT_, [this](QPainter& p) { PaintTrace(p); });
  paintBoxLT_->setObjectName(QStringLiteral("PaintBoxLT"));
  paintBoxLT_->setGeometry(1, 1, panelLT_->width() - 2, panelLT_->height() - 2);

  vertScrollBar_ = new StepScrollBar(Qt::Vertical, this);
  vertScrollBar_->setObjectName(QStringLiteral("VertScrollBar"));
  vertScrollBar_->setGeometry(panelLT_->x() + panelLT_->width() + 1, kPanelTop, kScrollExtent,
                              panelLT_->height());
  horizScrollBar_ = new StepScrollBar(Qt::Horizontal, this);
  horizScrollBar_->setObjectName(QStringLiteral("HorizScrollBar"));
  horizScrollBar_->setGeometry(kEditLeft, panelL_->y() + panelL_->height() + 1, panelL_->width(),
                               kScrollExtent);
  for (QScrollBar* bar : {vertScrollBar_, horizScrollBar_}) {
    bar->setRange(0, 0);
    bar->setFocusPolicy(Qt::NoFocus);
  }
  connect(vertScrollBar_, &QScrollBar::valueChanged, this,
          [](int v) { VertScrollBarOnChange(v); });
  connect(horizScrollBar_, &QScrollBar::valueChanged, this,
          [](int v) { HorizScrollBarOnChange(v); });

  helpREdit_ = MakeRichTextField(this, "HelpREdit", kGuideColour);
  helpREdit_->setGeometry(kEditLeft, panelLT_->y() + panelLT_->height() + 4, w - 57, kHelpHeight);

  BuildToolBars(commands);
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

// ---- the pictures --------------------------------------------------------------------------

void TMainClient::CreatePictures(int schemeX) {
  schemeX_ = schemeX;
  scheme_ = std::make_unique<Canvas>(outer_.width() - 85, outer_.height() - 206);
  trace_ = std::make_unique<Canvas>(TraceWidth, TraceHeight);
  ClearBitmap(*scheme_, view_.Back);
  ClearBitmap(*trace_, view_.Back);
}

void TMainClient::ReleasePictures() {
  scheme_.reset();
  trace_.reset();
}

QImage TMainClient::SchemePicture() const { return scheme_ ? scheme_->Image() : QImage(); }
QImage TMainClient::TracePicture() const { return trace_ ? trace_->Image() : QImage(); }

// ---- the two fields ------------------------------------------------------------------------

void TMainClient::ShowGuidance(const RichText& field) { ShowRichText(helpREdit_, field); }

void TMainClient::ShowProblemField(const RichText& field) { ShowRichText(problREdit_, field); }

// ---- the scheme and trace views ------------------------------------------------------------

int TMainClient::SchemeViewWidth() const { return paintBoxL_->width(); }
int TMainClient::SchemeViewHeight() const { return paintBoxL_->height(); }

void TMainClient::DrawScheme(const SchemeView& view) {
  view_ = view;
  if (!scheme_) return;
  ::DrawWholeSchemeH(*scheme_, view, paintBoxL_->height());
  paintBoxL_->update();
}

void TMainClient::PaintScheme(QPainter& p) {
  ClearPaintBox(p, paintBoxL_->rect(), view_.Back);
  if (scheme_) p.drawImage(schemeX_, 0, scheme_->Image());
}

void TMainClient::PaintTrace(QPainter& p) {
  ClearPaintBox(p, paintBoxLT_->rect(), view_.Back);
  if (trace_) p.drawImage(0, -view_.VertPos, trace_->Image());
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
  PaintViews(view);
}

void TMainClient::ClearTrace(uint32_t back) {
  if (trace_) ClearBitmap(*trace_, back);
  paintBoxLT_->update();
}

void TMainClient::ClearTraceRow(int row, uint32_t back) {
  if (trace_) ::ClearTraceRow(*trace_, TraceWidth, row, back);
  paintBoxLT_->update();
}

void TMainClient::TraceWrite(int row, int yOffset, uint32_t colour, bool underline,
                             const std::string& text) {
  if (trace_) ::TraceWrite(*trace_, row, yOffset, colour, underline, text);
  paintBoxLT_->update();
}

void TMainClient::SaveTracePicture(const std::string& path) {
  if (!trace_) return;
  // The picture file is one of the working files; the caller's trace comes back from the copy
  // kept here, so a file that cannot be written (a full disk, a folder without write access)
  // loses nothing.
  savedTrace_ = trace_->Image().copy();
  // Saved through the core's writer, which never follows a link planted at the file's name.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (buffer.open(QIODevice::WriteOnly) && savedTrace_.save(&buffer, "BMP"))
    WriteBinaryFile(path, bytes.toStdString());
}

void TMainClient::LoadTracePicture() {
  if (trace_ && !savedTrace_.isNull()) trace_->Draw(0, 0, savedTrace_);
  savedTrace_ = QImage();
  paintBoxLT_->update();
}

void TMainClient::ShowTracePicture(const QImage& picture) {
  if (trace_) trace_->Draw(0, 0, picture);
  paintBoxLT_->update();
}
