#include "window/HelpForm.h"

#include <QActionGroup>
#include <algorithm>
#include <QApplication>
#include <QBuffer>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QLocale>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QSignalBlocker>
#include <QTimer>

#include "demo/Engine.h"
#include "demo/ViewControl.h"
#include "demo/ProcVisits.h"
#include "draw/BlockDraw.h"
#include "draw/Canvas.h"
#include "draw/SchemePicture.h"
#include "draw/TraceColumn.h"
#include "platform/Platform.h"
#include "scheme/DataBlSch.h"
#include "views/InputUnit.h"
#include "views/OutProcPar.h"
#include "views/OutTables.h"
#include "views/OutVariab.h"
#include "views/OutputUnit.h"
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

size_t Index(Ctl c) { return static_cast<size_t>(c); }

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

THelpFormBS::THelpFormBS(const ExampleData& example, QSize screenSize, QWidget* parent)
    : QMainWindow(parent), example_(example), screen_(screenSize) {
  setObjectName(QStringLiteral("THelpFormBS"));
  setAttribute(Qt::WA_QuitOnClose, true);
  setWindowIcon(WindowPicture());
  // Numbers are shown, and read back by the value entry, with the decimal separator of the
  // user's locale (QLocale's default: the system's, from LC_ALL, LC_NUMERIC or LANG).
  SetDecimalSeparator(DecimalSeparatorFor(QLocale().decimalPoint().toStdString()));
  SetFrontend(this);
  FormCreate();
}

THelpFormBS::~THelpFormBS() {
  // A window destroyed without being closed (the program ending otherwise) still deletes the
  // working files.
  FormClose();
  if (CurrentFrontend() == this) SetFrontend(nullptr);
}

void THelpFormBS::FormCreate() {
  if (screen_.isEmpty()) {
    const QScreen* s = QGuiApplication::primaryScreen();
    screen_ = s ? s->size() : QSize(1024, 768);
  }
  margin_ = screen_.height() > 800 ? 60 : 30;
  const int h = screen_.height() - margin_, w = screen_.width() - margin_;
  // W x H is the window's outer size; the client area is what the frame leaves (known once the
  // window is on the screen).
  outer_ = QSize(w, h);
  FitToOuterSize(*this, outer_, QSize(), false);

  BuildMenu();
  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("ClientArea"));
  setCentralWidget(client);

  problREdit_ = MakeRichTextField(client, "ProblREdit", 0x000000);
  problREdit_->setGeometry(kEditLeft, kProblTop, w - 57, kProblHeight);

  panelL_ = MakeLoweredPanel(client, clSchemeBack);
  panelL_->setObjectName(QStringLiteral("PanelL"));
  panelL_->setGeometry(kEditLeft, kPanelTop, w - 222, h - 222);
  paintBoxL_ = new PaintBox(panelL_, [this](QPainter& p) { PaintScheme(p); });
  paintBoxL_->setObjectName(QStringLiteral("PaintBoxL"));
  paintBoxL_->setGeometry(1, 1, panelL_->width() - 2, panelL_->height() - 2);

  panelLT_ = MakeLoweredPanel(client, clSchemeBack);
  panelLT_->setObjectName(QStringLiteral("PanelLT"));
  panelLT_->setGeometry(panelL_->x() + panelL_->width() + 3, kPanelTop, kTraceBoxWidth, h - 204);
  paintBoxLT_ = new PaintBox(panelLT_, [this](QPainter& p) { PaintTrace(p); });
  paintBoxLT_->setObjectName(QStringLiteral("PaintBoxLT"));
  paintBoxLT_->setGeometry(1, 1, panelLT_->width() - 2, panelLT_->height() - 2);

  vertScrollBar_ = new StepScrollBar(Qt::Vertical, client);
  vertScrollBar_->setObjectName(QStringLiteral("VertScrollBar"));
  vertScrollBar_->setGeometry(panelLT_->x() + panelLT_->width() + 1, kPanelTop, kScrollExtent,
                              panelLT_->height());
  horizScrollBar_ = new StepScrollBar(Qt::Horizontal, client);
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

  helpREdit_ = MakeRichTextField(client, "HelpREdit", kGuideColour);
  helpREdit_->setGeometry(kEditLeft, panelLT_->y() + panelLT_->height() + 4, w - 57, kHelpHeight);

  BuildToolBars(client);
}

void THelpFormBS::BuildMenu() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("MainMenu"));
  bar->setNativeMenuBar(false);
  auto top = [&](Ctl c, const char* caption) {
    QAction* a = bar->addAction(Q(W(caption)));
    a->setObjectName(QString::fromLatin1(CtlName(c)));
    actions_[Index(c)] = a;
    return a;
  };
  connect(top(Ctl::StartOpt, " Начать "), &QAction::triggered, this, [] { StartOptClick(); });
  top(Ctl::DesignOpt, " Разработка ");
  top(Ctl::DebugOpt, " Отладка ");

  procMenu_ = bar->addMenu(Q(W(" Процедуры ")));
  procMenu_->setObjectName(QStringLiteral("ProcOpt"));
  procMenu_->menuAction()->setObjectName(QStringLiteral("ProcOpt"));
  actions_[Index(Ctl::ProcOpt)] = procMenu_->menuAction();
  auto item = [&](Ctl c, const char* caption) {
    QAction* a = procMenu_->addAction(Q(W(caption)));
    a->setObjectName(QString::fromLatin1(CtlName(c)));
    actions_[Index(c)] = a;
    return a;
  };
  item(Ctl::NewProc, "Новая процедура ");
  item(Ctl::FileProc, "Процедура из файла");
  procMenu_->addSeparator();
  item(Ctl::SaveProc, "Сохранить процедуру");
  item(Ctl::DeleteProc, "Удалить процедуру");
  QAction* sep4 = procMenu_->addSeparator();
  sep4->setObjectName(QStringLiteral("Separator4"));
  actions_[Index(Ctl::Separator4)] = sep4;
  auto* group = new QActionGroup(this);
  group->setExclusive(true);
  const Ctl procItems[] = {Ctl::Procedure1, Ctl::Procedure2, Ctl::Procedure3, Ctl::Procedure4};
  for (int k = 1; k <= 4; ++k) {
    QAction* a = item(procItems[k - 1], "");
    a->setCheckable(true);
    a->setActionGroup(group);
    a->setVisible(false);
    a->setEnabled(false);
    connect(a, &QAction::triggered, this, [k] { ProcedureClick(k); });
  }
  sep4->setVisible(false);

  top(Ctl::HelpOptH, " Справка ")->setEnabled(false);
  connect(top(Ctl::ReturnOpt, " Выход "), &QAction::triggered, this, [] { ReturnOptClick(); });
}

QAction* THelpFormBS::AddCommand(QToolBar* bar, Ctl c, const char* hint) {
  QAction* a = bar->addAction(ToolPicture(c), Q(W(hint)));
  a->setObjectName(QString::fromLatin1(CtlName(c)));
  a->setToolTip(Q(W(hint)));
  if (QWidget* button = bar->widgetForAction(a)) button->setFixedSize(kToolButtonSide, kToolButtonSide);
  actions_[Index(c)] = a;
  return a;
}

void THelpFormBS::BuildToolBars(QWidget* client) {
  optToolBar_ = MakeBand(client, "OptToolBarH", QRect(40, 0, 80, 34), Qt::Horizontal);
  AddCommand(optToolBar_, Ctl::DeleteBtn, "Удалить блок");
  optToolBar_->addSeparator();
  AddCommand(optToolBar_, Ctl::EditBtn, "Редактировать блок");

  execToolBar_ = MakeBand(client, "ExecToolBarH", QRect(150, 0, 133, 34), Qt::Horizontal);
  connect(AddCommand(execToolBar_, Ctl::RunBtn, "Исполнить алгоритм"), &QAction::triggered, this,
          [] { RunProgram(); });
  execToolBar_->addSeparator();
  connect(AddCommand(execToolBar_, Ctl::NextBlBtn, "Исполнить следующий блок"),
          &QAction::triggered, this, [] { NextBlockCommand(); });
  connect(AddCommand(execToolBar_, Ctl::ToEndBtn, "Исполнить до конца"), &QAction::triggered,
          this, [] { ToEndCommand(); });
  execToolBar_->addSeparator();
  connect(AddCommand(execToolBar_, Ctl::AbortBtn, "Прервать исполнение"), &QAction::triggered,
          this, [] { AbortCommand(); });

  // The block bar reaches down to the trace column's foot; on a screen too low for its 368
  // pixels (640 x 480) it ends there, which still holds every button a topic shows.
  drawToolBar_ = MakeBand(client, "DrawToolBarH",
                          QRect(0, 104, 30, std::min(368, panelLT_->height() + 2)), Qt::Vertical);
  AddCommand(drawToolBar_, Ctl::BeginBl, "Начало схемы алгоритма");
  AddCommand(drawToolBar_, Ctl::BegPrBl, "Начало процедуры");
  AddCommand(drawToolBar_, Ctl::VarDeclBl, "Описание переменных");
  AddCommand(drawToolBar_, Ctl::DimArBl, "Описание таблиц");
  AddCommand(drawToolBar_, Ctl::InputBl, "Ввод данных");
  AddCommand(drawToolBar_, Ctl::OutputBl, "Вывод данных");
  AddCommand(drawToolBar_, Ctl::AssignBl, "Присваивание");
  AddCommand(drawToolBar_, Ctl::ForkBl, "Ветвление");
  AddCommand(drawToolBar_, Ctl::WhileBl, "Цикл");
  AddCommand(drawToolBar_, Ctl::ProcBl, "Вызов процедуры");

  // The caption in "Times New Roman" 13 bold fills the 120-pixel button; a picture beside it
  // would cut it, so the button shows its caption only.
  readyBtn_ = new QPushButton(Q(W("Контрольный тест")), client);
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
}

// ---- start and close -----------------------------------------------------------------------

void THelpFormBS::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!shown_) {
    shown_ = true;
    // Once the frame is known the client area becomes what it leaves of W x H, though never
    // so small that the controls are cut.
    WhenOnScreen(*this, [this] {
      if (closed_) return;
      const QRect used = centralWidget()->childrenRect().translated(centralWidget()->pos());
      FitToOuterSize(*this, outer_, QSize(used.right() + 5, used.bottom() + 5), true);
      onScreen_ = true;
    });
  }
  if (activated_) return;
  // The example is installed once the window is on the screen; the modal windows of a step
  // return to it without a second activation.
  QTimer::singleShot(0, this, [this] { FormActivate(); });
}

void THelpFormBS::FormActivate() {
  if (activated_ || closed_) return;
  activated_ = true;
  SetFrontend(this);
  schemeX_ = (panelL_->width() - example_.SchemeOffset) / 2;
  BitmapsCreate();
  ::FormActivate(example_);
  emit activated();
}

void THelpFormBS::BitmapsCreate() {
  scheme_ = std::make_unique<Canvas>(outer_.width() - 85, outer_.height() - 206);
  trace_ = std::make_unique<Canvas>(TraceWidth, TraceHeight);
  ClearBitmap(*scheme_, view_.Back);
  ClearBitmap(*trace_, view_.Back);
}

void THelpFormBS::BitmapsDestroy() {
  scheme_.reset();
  trace_.reset();
}

void THelpFormBS::closeEvent(QCloseEvent* event) {
  FormClose();
  event->accept();
  QMainWindow::closeEvent(event);
}

void THelpFormBS::FormClose() {
  if (closed_) return;
  closed_ = true;
  BitmapsDestroy();
  if (activated_) ::FormClose();
}

// ---- commands ------------------------------------------------------------------------------

bool THelpFormBS::IsEnabled(Ctl c) const {
  if (c == Ctl::ReadyBtn) return readyBtn_->isEnabled();
  const QAction* a = Action(c);
  return a && a->isEnabled();
}

bool THelpFormBS::IsShown(Ctl c) const {
  if (c == Ctl::ReadyBtn) return !readyBtn_->isHidden();
  const QAction* a = Action(c);
  return a && a->isVisible();
}

void THelpFormBS::SetEnabled(Ctl c, bool enabled) {
  if (c == Ctl::ReadyBtn) {
    readyBtn_->setEnabled(enabled);
    return;
  }
  if (QAction* a = Action(c)) a->setEnabled(enabled);
}

void THelpFormBS::SetVisible(Ctl c, bool visible) {
  if (c == Ctl::ReadyBtn) {
    readyBtn_->setVisible(visible);
    return;
  }
  if (QAction* a = Action(c)) a->setVisible(visible);
}

void THelpFormBS::SetChecked(Ctl c, bool checked) {
  if (QAction* a = Action(c)) {
    a->setCheckable(true);
    a->setChecked(checked);
  }
}

void THelpFormBS::SetCaption(Ctl c, const std::string& caption) {
  if (c == Ctl::ReadyBtn) {
    readyBtn_->setText(Q(caption));
    return;
  }
  if (QAction* a = Action(c)) a->setText(Q(caption));
}

void THelpFormBS::SetHint(Ctl c, const std::string& hint) {
  if (c == Ctl::ReadyBtn) {
    readyBtn_->setToolTip(Q(hint));
    return;
  }
  if (QAction* a = Action(c)) a->setToolTip(Q(hint));
}

void THelpFormBS::SetWindowCaption(const std::string& caption) { setWindowTitle(Q(caption)); }

void THelpFormBS::ProcessPendingEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void THelpFormBS::WaitForEvents() {
  QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void THelpFormBS::CloseWindow() { close(); }

void THelpFormBS::StepStarted(int row, int col) { emit stepStarted(row, col); }

// ---- the two fields ------------------------------------------------------------------------

void THelpFormBS::ShowGuidance(const RichText& field) { ShowRichText(helpREdit_, field); }

void THelpFormBS::ShowProblemField(const RichText& field) { ShowRichText(problREdit_, field); }

// ---- the scheme and trace views ------------------------------------------------------------

QImage THelpFormBS::SchemePicture() const { return scheme_ ? scheme_->Image() : QImage(); }
QImage THelpFormBS::TracePicture() const { return trace_ ? trace_->Image() : QImage(); }

int THelpFormBS::SchemeViewWidth() const { return paintBoxL_->width(); }
int THelpFormBS::SchemeViewHeight() const { return paintBoxL_->height(); }

void THelpFormBS::DrawScheme(const SchemeView& view) {
  view_ = view;
  if (!scheme_) return;
  ::DrawWholeSchemeH(*scheme_, view, paintBoxL_->height());
  paintBoxL_->update();
}

void THelpFormBS::PaintScheme(QPainter& p) {
  ClearPaintBox(p, paintBoxL_->rect(), view_.Back);
  if (scheme_) p.drawImage(schemeX_, 0, scheme_->Image());
}

void THelpFormBS::PaintTrace(QPainter& p) {
  ClearPaintBox(p, paintBoxLT_->rect(), view_.Back);
  if (trace_) p.drawImage(0, -view_.VertPos, trace_->Image());
}

void THelpFormBS::SetScrollBar(bool vertical, int position) {
  QScrollBar* bar = vertical ? vertScrollBar_ : horizScrollBar_;
  const QSignalBlocker quiet(bar);
  bar->setValue(position);
}

void THelpFormBS::SetScrollRange(bool vertical, int min, int max, int smallStep, int largeStep) {
  StepScrollBar* bar = vertical ? vertScrollBar_ : horizScrollBar_;
  const QSignalBlocker quiet(bar);
  bar->setRange(min, max);
  bar->setSingleStep(smallStep);
  bar->SetLargeStep(largeStep);
}

void THelpFormBS::PaintViews(const SchemeView& view) {
  view_ = view;
  paintBoxL_->update();
  paintBoxLT_->update();
}

void THelpFormBS::ClearViews(const SchemeView& view) {
  if (scheme_) ClearBitmap(*scheme_, view.Back);
  if (trace_) ClearBitmap(*trace_, view.Back);
  PaintViews(view);
}

void THelpFormBS::ClearTrace(uint32_t back) {
  if (trace_) ClearBitmap(*trace_, back);
  paintBoxLT_->update();
}

void THelpFormBS::ClearTraceRow(int row, uint32_t back) {
  if (trace_) ::ClearTraceRow(*trace_, TraceWidth, row, back);
  paintBoxLT_->update();
}

void THelpFormBS::TraceWrite(int row, int yOffset, uint32_t colour, bool underline,
                             const std::string& text) {
  if (trace_) ::TraceWrite(*trace_, row, yOffset, colour, underline, text);
  paintBoxLT_->update();
}

void THelpFormBS::SaveTracePicture(const std::string& path) {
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

void THelpFormBS::LoadTracePicture(const std::string&) {
  if (trace_ && !savedTrace_.isNull()) trace_->Draw(0, 0, savedTrace_);
  savedTrace_ = QImage();
  paintBoxLT_->update();
}

// ---- modal windows -------------------------------------------------------------------------

void THelpFormBS::ShowValueEntry(const ValueEntryContent& content) {
  TInputForm form(content, this);
  form.RunModal();
}

void THelpFormBS::ShowVariablesView(const VariablesViewContent& content) {
  TOutVarForm form(content, this);
  form.RunModal();
}

void THelpFormBS::ShowTablesView(const TableViewContent& content) {
  TOutTablForm form(content, this);
  form.RunModal();
}

void THelpFormBS::ShowSingleTableView(const TableViewContent& content) {
  TOutPutForm form(content, this);
  form.RunModal();
}

void THelpFormBS::ShowParamTable(const ParamTableData& content) {
  TOutProcParForm form(content, this);
  form.RunModal();
}
