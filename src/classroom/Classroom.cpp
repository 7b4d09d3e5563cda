/*
 * Adds to the studio's window a run menu: step back, automatic stepping at a chosen speed,
 * acceptance of proposed values, and a trace table panel. The Classroom owns a ClassroomFront that
 * the studio's engine reports to and that records each step in a log. Going back replays the
 * logged run up to a step into a ReplayFront, and ShowReplayed then paints that state onto the
 * window. Run commands are connected after the engine's, so they see each step finished.
 * Installing a task, editing, or visiting a procedure outside a run forgets the log. Follow
 * refreshes every menu item and panel control from this state after each change.
 */
#include "classroom/Classroom.h"

#include <QActionGroup>
#include <QApplication>
#include <QDockWidget>
#include <QScreen>
#include <QEvent>
#include <QMenuBar>
#include <QSignalBlocker>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "demo/Engine.h"
#include "demo/Guidance.h"
#include "draw/BlockDraw.h"
#include "draw/Canvas.h"
#include "draw/TraceColumn.h"
#include "platform/Platform.h"
#include "scheme/DataBlSch.h"
#include "studio/StudioForm.h"
#include "views/ViewKit.h"

namespace {

// Read and clamped in the constructor, written by SetSpeed.
const char kSpeedKey[] = "classroom/stepsPerSecond";
constexpr double kMinSpeed = 0.5, kMaxSpeed = 20.0, kDefaultSpeed = 2.0;
// All the choices lie within kMinSpeed..kMaxSpeed; Follow checks only the one equal to speed_, so
// a stored speed outside this list checks none.
constexpr double kSpeeds[] = {0.5, 1, 2, 5, 10, 20};

// Uses a decimal comma: 0.5 gives "0,5 шаг/с".
QString SpeedCaption(double s) {
  QString n = QString::number(s, 'g', 3);
  n.replace(QLatin1Char('.'), QLatin1Char(','));
  return n + QStringLiteral(" шаг/с");
}

// The same writes as the window keeps them, to draw the column at another zoom.
std::vector<TMainClient::TraceOp> TraceModelWrites(uint32_t base, const std::vector<TraceOp>& ops) {
  // The leading entry carries the base colour, and a row clear is kept with y -1; the reserve
  // counts that extra entry.
  std::vector<TMainClient::TraceOp> writes;
  writes.reserve(ops.size() + 1);
  writes.push_back({0, -1, base, false, {}});
  for (const TraceOp& op : ops)
    writes.push_back({op.Row, op.RowClear ? -1 : op.Y, op.Colour, op.Underline, op.Text});
  return writes;
}

}  // namespace

// Draws the ops onto a fresh canvas cleared with the base colour; each op sets its own pen and
// brush before drawing.
QImage TraceModelImage(uint32_t base, const std::vector<TraceOp>& ops) {
  Canvas c(TraceWidth, TraceHeight);
  ClearBitmap(c, base);
  for (const TraceOp& op : ops) {
    c.SetPenColor(op.Pen);
    c.SetBrushColor(op.Brush);
    if (op.RowClear)
      ClearTraceRow(c, TraceWidth, op.Row, op.Colour);
    else
      TraceWrite(c, op.Row, op.Y, op.Colour, op.Underline, op.Text);
  }
  // copy() detaches the image from the canvas, which ends with this function.
  return c.Image().copy();
}

// The order matters: the front end exists and is registered with the studio before RunFaults,
// which takes it, is made and handed back to it.
Classroom::Classroom(TStudioForm& studio, QSettings& settings)
    : QObject(&studio), studio_(studio), settings_(settings) {
  setObjectName(QStringLiteral("Classroom"));
  // Reparented to the Classroom, so it is deleted along with it.
  front_ = new ClassroomFront(studio, &studio, log_);
  front_->setParent(this);
  studio_.SetEngineFront(front_);
  faults_ = new RunFaults(studio_, *front_);
  faults_->setParent(this);
  front_->SetFaults(faults_);
  // A stored text that is no number reads as 0 and is clamped to 0.5; a NaN passes the clamp
  // unchanged and is caught on the next line.
  speed_ = std::clamp(settings_.value(QLatin1String(kSpeedKey), kDefaultSpeed).toDouble(),
                      kMinSpeed, kMaxSpeed);
  if (!std::isfinite(speed_)) speed_ = kDefaultSpeed;
  // Single-shot: each Tick starts the next interval itself, so it can stop the chain at any step.
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
  BuildMenu();

  // The run commands: each connection comes after the engine's, so it sees the command done.
  connect(studio_.Action(Ctl::RunBtn), &QAction::triggered, this, [this] { RunStarted(); });
  for (Ctl c : {Ctl::NextBlBtn, Ctl::ToEndBtn, Ctl::StartOpt})
    connect(studio_.Action(c), &QAction::triggered, this, [this] {
      faults_->StepDone();  // a fault's line belongs to its step's entry of the log
      front_->EndStep();
      Follow();
    });
  // An aborted run ends its step and stops automatic stepping.
  connect(studio_.Action(Ctl::AbortBtn), &QAction::triggered, this, [this] {
    front_->EndStep();
    StopAuto();
  });
  // A procedure visited outside a run leaves the run's state: there is nothing to step back in.
  for (Ctl c : {Ctl::Procedure1, Ctl::Procedure2, Ctl::Procedure3, Ctl::Procedure4,
                Ctl::ReturnOpt})
    if (QAction* a = studio_.Action(c))
      connect(a, &QAction::triggered, this, [this] {
        // Running is the engine's flag; during a run, visiting a procedure is part of the run.
        if (!Running) Forget();
      });
  connect(&studio_, &TStudioForm::taskInstalled, this, [this] { Forget(); });
  // Editing may change the scheme the run was made of: its steps cannot be replayed after it.
  connect(studio_.Action(Ctl::DesignOpt), &QAction::triggered, this, [this] { Forget(); });
  connect(front_, &ClassroomFront::stepsChanged, this, [this] { Follow(); });
  Follow();
}

// The timer stops first so that no Tick reaches a half-destroyed object.
Classroom::~Classroom() {
  timer_.stop();
  front_->SetFaults(nullptr);
  delete faults_;  // its message handler goes before the front end it reads
  // The engine stops reporting to the front end, which is deleted later as a child.
  studio_.SetEngineFront(nullptr);
}

void Classroom::BuildMenu() {
  QMenuBar* bar = studio_.menuBar();
  menu_ = new QMenu(QStringLiteral(" Исполнение "), bar);
  menu_->setObjectName(QStringLiteral("ClassroomOpt"));
  menu_->menuAction()->setObjectName(QStringLiteral("ClassroomOpt"));
  // With no Help menu, a null position makes insertMenu append the menu at the end.
  QAction* help = studio_.Menus().Help ? studio_.Menus().Help->menuAction() : nullptr;
  bar->insertMenu(help, menu_);

  stepBack_ = menu_->addAction(QStringLiteral("Шаг назад"));
  stepBack_->setObjectName(QStringLiteral("StepBackOpt"));
  stepBack_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F10));
  connect(stepBack_, &QAction::triggered, this, [this] { StepBack(); });

  menu_->addSeparator();
  auto_ = menu_->addAction(QStringLiteral("Автоматическое исполнение"));
  auto_->setObjectName(QStringLiteral("AutoOpt"));
  auto_->setCheckable(true);
  auto_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F5));
  // The checked state decides whether stepping starts or stops.
  connect(auto_, &QAction::triggered, this, [this](bool on) { on ? StartAuto() : StopAuto(); });

  speedMenu_ = menu_->addMenu(QStringLiteral("Скорость"));
  speedMenu_->setObjectName(QStringLiteral("SpeedOpt"));
  // Exclusive, so checking one speed unchecks the others.
  auto* group = new QActionGroup(speedMenu_);
  group->setExclusive(true);
  for (double s : kSpeeds) {
    QAction* a = speedMenu_->addAction(SpeedCaption(s));
    a->setCheckable(true);
    a->setData(s);
    a->setActionGroup(group);
    connect(a, &QAction::triggered, this, [this, s] { SetSpeed(s); });
  }

  acceptAction_ = menu_->addAction(QStringLiteral("Принимать предложенные значения"));
  acceptAction_->setObjectName(QStringLiteral("AcceptOpt"));
  acceptAction_->setCheckable(true);
  connect(acceptAction_, &QAction::triggered, this, [this](bool on) { SetAcceptProposed(on); });

  menu_->addSeparator();
  table_ = menu_->addAction(QStringLiteral("Трассировочная таблица"));
  table_->setObjectName(QStringLiteral("TraceTableOpt"));
  table_->setCheckable(true);
  table_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
  connect(table_, &QAction::triggered, this, [this](bool on) { ShowTable(on); });
  // Refreshed just before the menu opens, since the engine's state can change without a signal
  // here.
  connect(menu_, &QMenu::aboutToShow, this, [this] { Follow(); });
}

// ---- the run -------------------------------------------------------------------------------

void Classroom::RunStarted() {
  // The Run command may not start a run; the log begins from LiveState only when one did.
  if (!Running) return;
  log_.Begin(LiveState);
  // The commands' looks and both scroll bars at the start: ShowReplayed falls back to these for
  // whatever the replay did not set.
  startLooks_ = studio_.Commands().SaveLooks();
  TMainClient* client = studio_.MainClient();
  for (int v = 0; v < 2; ++v) {
    const StepScrollBar* b = v ? client->VertScrollBar() : client->HorizScrollBar();
    startBars_[v] = {b->minimum(), b->maximum(), b->singleStep(), b->LargeStep(), b->value()};
  }
  Follow();
}

void Classroom::Forget() {
  StopAuto();
  log_.Clear();
  Follow();
}

// A replay needs an active log and a task, and is refused during a run to the end, during an
// automatic step, inside the engine's events, or while a modal window is open.
bool Classroom::MayReplay() const {
  return log_.Active() && studio_.HasTask() && !ToEndMode && !stepping_ &&
         !front_->InEngineEvents() && !QApplication::activeModalWidget();
}

bool Classroom::StepBack() {
  // At step 0 there is nothing before.
  if (log_.Current() < 1) return false;
  return GoToStep(log_.Current() - 1);
}

int Classroom::TraceLineHeight() {
  // Measured once, on the first call, with the trace font set here.
  if (lineHeight_ == 0) {
    Canvas c(8, 8);
    c.SetFont("Times New Roman", 10, true, true);
    lineHeight_ = c.TextHeight("") + 4;  // the underline may reach below the text's height
  }
  return lineHeight_;
}

bool Classroom::GoToStep(int step) {
  // Any step from 0 to the furthest reached, inclusive.
  if (!MayReplay() || step < 0 || step > log_.Reached()) return false;
  if (playing_) StopAuto();
  front_->EndStep();
  // Already live at the furthest step: there is nothing to replay.
  if (step == log_.Current() && step == log_.Reached()) return true;
  // The replay runs the logged entries up to the step at the scheme view's size; the current step
  // is set before the window, the menu and stepShown follow it.
  ReplayFront replay(front_->SchemeViewWidth(), front_->SchemeViewHeight(), TraceLineHeight(),
                     log_.EntriesUpTo(step));
  ReplayRun(log_, step, replay);
  log_.SetCurrent(step);
  ShowReplayed(replay);
  Follow();
  emit stepShown();
  return true;
}

void Classroom::ShowReplayed(const ReplayFront& r) {
  Frontend& w = front_->Window();
  // The start looks come back first; only the properties the replay recorded are then applied over
  // them.
  studio_.Commands().RestoreLooks(startLooks_);
  for (size_t k = 0; k < r.looks.size(); ++k) {
    const Ctl c = static_cast<Ctl>(k);
    const ReplayFront::Look& l = r.looks[k];
    if (l.visible) w.SetVisible(c, *l.visible);
    if (l.enabled) w.SetEnabled(c, *l.enabled);
    if (l.checked) w.SetChecked(c, *l.checked);
    if (l.caption) w.SetCaption(c, *l.caption);
    if (l.hint) w.SetHint(c, *l.hint);
  }
  w.SetEnabled(Ctl::ReadyBtn, false);  // the studio decides by its own rule
  for (int v = 0; v < 2; ++v) {
    const BarState& s = startBars_[v];
    // When the replay set no range for a bar, its start min, max, small and large steps are used.
    const auto range = r.bars[v].range.value_or(std::array<int, 4>{s.min, s.max, s.small, s.large});
    // Index 1 is the vertical bar, as in RunStarted.
    w.SetScrollRange(v == 1, range[0], range[1], range[2], range[3]);
    w.SetScrollBar(v == 1, r.bars[v].position.value_or(s.position));
  }
  if (r.windowCaption) w.SetWindowCaption(*r.windowCaption);
  w.ShowProblemField(ProblemField);
  w.ShowGuidance(GuideField);

  switch (r.schemeShown) {
    case ReplayFront::SchemeShown::Drawn: w.DrawScheme(r.schemeView); break;
    case ReplayFront::SchemeShown::Cleared: w.ClearViews(r.schemeView); break;
    // The replay drew nothing, so the current scheme view is drawn.
    case ReplayFront::SchemeShown::Nothing: w.DrawScheme(CurrentSchemeView()); break;
  }
  if (r.painted) w.PaintViews(*r.painted);

  // The trace column: the picture the window keeps for a caller (none unless the replay ended
  // in a procedure), then the picture itself over a picture cleared with the run's pen.
  TMainClient* client = studio_.MainClient();
  w.LoadTracePicture(BmpFile);
  w.ClearTrace(r.trace.Pen());
  if (r.trace.HasSaved()) {
    client->ShowTracePicture(TraceModelImage(r.trace.SavedBase(), r.trace.SavedOps()),
                             TraceModelWrites(r.trace.SavedBase(), r.trace.SavedOps()));
    // The caller's picture is saved to the file before the current picture is drawn over it.
    w.SaveTracePicture(BmpFile);
  }
  client->ShowTracePicture(TraceModelImage(r.trace.Base(), r.trace.Ops()),
                           TraceModelWrites(r.trace.Base(), r.trace.Ops()));
  studio_.CommandStatesSet();
}

// ---- automatic stepping --------------------------------------------------------------------

void Classroom::StartAuto() {
  // Already playing or without a task: only the controls are refreshed.
  if (playing_ || !studio_.HasTask()) {
    Follow();
    return;
  }
  // Not started yet: " Начать " and "Исполнить алгоритм" first, as the presenter keys do.
  if (!Running && studio_.IsEnabled(Ctl::StartOpt)) studio_.Action(Ctl::StartOpt)->trigger();
  if (!Running && studio_.IsEnabled(Ctl::RunBtn)) studio_.Action(Ctl::RunBtn)->trigger();
  if (!Running) {
    Follow();
    return;
  }
  playing_ = true;
  // The interval is 1000 / speed ms: 2 steps per second gives 500 ms, 20 gives 50, 0.5 gives 2000.
  timer_.start(static_cast<int>(std::lround(1000.0 / speed_)));
  Follow();
}

void Classroom::StopAuto() {
  playing_ = false;
  timer_.stop();
  Follow();
}

void Classroom::Tick() {
  // A tick arriving while a step is being triggered does nothing.
  if (!playing_ || stepping_) return;
  const int interval = static_cast<int>(std::lround(1000.0 / speed_));
  // A window of the learner's or a run to the end in progress: try again later.
  if (QApplication::activeModalWidget() || front_->InEngineEvents() || ToEndMode) {
    timer_.start(interval);
    return;
  }
  // The run has ended or the next step is not offered: stepping stops.
  if (!Running || !studio_.IsEnabled(Ctl::NextBlBtn)) {
    StopAuto();
    return;
  }
  bool message = false;
  // For this one step, any message outside the value entry stops automatic stepping afterwards;
  // messages still reach the previous handler, or stderr without one.
  const MessageHandler shown = CurrentMessageHandler();
  SetMessageHandler([&message, shown, this](const std::string& text) {
    // A refusal of the value typed into the entry is the learner's, not the run's.
    if (!front_->InValueEntry()) message = true;
    if (shown)
      shown(text);
    else
      std::fprintf(stderr, "%s\n", ToUtf8(text).c_str());
  });
  stepping_ = true;
  // Passing windows applies only during the automatic step and is switched off again right after
  // it.
  front_->SetPassWindows(accept_);
  studio_.Action(Ctl::NextBlBtn)->trigger();
  front_->SetPassWindows(false);
  stepping_ = false;
  SetMessageHandler(shown);
  if (!playing_) return;  // stopped meanwhile
  // A message or the end of the run stops stepping after the step.
  if (message || !Running) {
    StopAuto();
    return;
  }
  timer_.start(interval);
}

void Classroom::SetSpeed(double stepsPerSecond) {
  // Non-finite speeds are refused; others are clamped, saved, and restart a pending tick with the
  // new interval.
  if (!std::isfinite(stepsPerSecond)) return;
  speed_ = std::clamp(stepsPerSecond, kMinSpeed, kMaxSpeed);
  settings_.setValue(QLatin1String(kSpeedKey), speed_);
  if (playing_ && timer_.isActive()) timer_.start(static_cast<int>(std::lround(1000.0 / speed_)));
  Follow();
}

void Classroom::SetAcceptProposed(bool accept) {
  accept_ = accept;
  Follow();
}

// ---- the trace table -----------------------------------------------------------------------

TraceTableWindow* Classroom::TableWindow() {
  // Built on first need; later calls return the same panel.
  if (tableWindow_) return tableWindow_;
  // A panel of the studio's window, beside or below the scheme: never over it, never floating
  // off to cover it.
  dock_ = new QDockWidget(QStringLiteral("Трассировочная таблица"), &studio_);
  dock_->setObjectName(QStringLiteral("TraceTableDock"));
  dock_->setAllowedAreas(Qt::RightDockWidgetArea | Qt::BottomDockWidgetArea);
  dock_->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
  tableWindow_ = new TraceTableWindow(log_, dock_);
  dock_->setWidget(tableWindow_);
  // The side saved when the panel was last moved.
  const bool below = settings_.value(QStringLiteral("classroom/traceBelow"), false).toBool();
  studio_.addDockWidget(below ? Qt::BottomDockWidgetArea : Qt::RightDockWidgetArea, dock_);
  // Stays hidden until ShowTable shows it and grows the window.
  dock_->hide();
  tableWindow_->ShowSchool(settings_.value(QStringLiteral("classroom/traceSchool"), false).toBool());
  // The commands' keys work in the panel too.
  tableWindow_->addActions({stepBack_, auto_, table_});
  connect(tableWindow_, &TraceTableWindow::stepChosen, this, [this](int s) {
    // A refused jump still refreshes the table, which then shows the state unchanged.
    if (!GoToStep(s)) Follow();
  });
  connect(tableWindow_, &TraceTableWindow::backPressed, this, [this] { StepBack(); });
  connect(tableWindow_, &TraceTableWindow::playToggled, this,
          [this](bool on) { on ? StartAuto() : StopAuto(); });
  connect(tableWindow_, &TraceTableWindow::speedChanged, this, [this](double s) { SetSpeed(s); });
  connect(tableWindow_, &TraceTableWindow::acceptToggled, this,
          [this](bool on) { SetAcceptProposed(on); });
  connect(tableWindow_, &TraceTableWindow::layoutChosen, this, [this](bool school) {
    settings_.setValue(QStringLiteral("classroom/traceSchool"), school);
  });
  connect(dock_, &QDockWidget::dockLocationChanged, this, [this](Qt::DockWidgetArea area) {
    settings_.setValue(QStringLiteral("classroom/traceBelow"), area == Qt::BottomDockWidgetArea);
  });
  // Watched so that closing it by its close box reaches eventFilter.
  dock_->installEventFilter(this);
  Follow();
  return tableWindow_;
}

bool Classroom::PanelBelow() const {
  return dock_ && studio_.dockWidgetArea(dock_) == Qt::BottomDockWidgetArea;
}

QRect Classroom::ScreenRoom() const {
  const QScreen* screen = studio_.screen();
  const QRect avail = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  // The studio lays itself out for a screen of its own size (a test's, or the real one's).
  const QSize size = studio_.ScreenSize().isEmpty() ? avail.size() : studio_.ScreenSize();
  return QRect(avail.topLeft(), size);
}

bool Classroom::eventFilter(QObject* watched, QEvent* event) {
  if (watched == dock_ && (event->type() == QEvent::Hide || event->type() == QEvent::Show)) {
    const bool shown = event->type() == QEvent::Show;
    // Closed by its close box: the menu item follows, and the window gives back what it grew.
    table_->setChecked(shown);
    if (!shown) {
      // The panel's size across its side, height below or width to the right, which GrowForPanel
      // reads back.
      settings_.setValue(PanelBelow() ? QStringLiteral("classroom/traceHeight")
                                      : QStringLiteral("classroom/traceWidth"),
                         PanelBelow() ? dock_->height() : dock_->width());
      ShrinkBack();
    }
  }
  return QObject::eventFilter(watched, event);
}

void Classroom::ShrinkBack() {
  // Nothing was grown, so there is nothing to give back.
  if (grown_ == QSize(0, 0)) return;
  const QSize back = studio_.size() - grown_;
  // Cleared first, so a second hide does not shrink the window twice.
  grown_ = QSize(0, 0);
  studio_.resize(back);
}

void Classroom::GrowForPanel() {
  const bool below = PanelBelow();
  // Defaults: 260 pixels high below, 460 wide to the right.
  const int wanted = below ? settings_.value(QStringLiteral("classroom/traceHeight"), 260).toInt()
                           : settings_.value(QStringLiteral("classroom/traceWidth"), 460).toInt();
  const QRect room = ScreenRoom();
  const QRect frame = studio_.frameGeometry();
  const QSize extra = frame.size() - studio_.size();
  // The window grows by the panel as far as the screen has room; the scheme gives the rest.
  QSize grow(0, 0);
  // Limited to the room left on the screen: a room width of 1366, a frame width of 1100 and a
  // wanted 460 grow the window by 266.
  if (below)
    grow.setHeight(std::clamp(room.height() - frame.height(), 0, wanted));
  else
    grow.setWidth(std::clamp(room.width() - frame.width(), 0, wanted));
  // Remembered so that ShrinkBack takes off exactly this growth.
  grown_ = grow;
  // extra is the frame around the client area; bounding by room minus extra keeps the whole frame
  // within the room.
  const QSize size = (studio_.size() + grow).boundedTo(room.size() - extra);
  studio_.resize(size);
  // Kept on the screen: moved back from its right or bottom edge as far as it must.
  const QSize whole = size + extra;
  // With a room from 0 to 1365 and a window 1400 wide, max(0, 1366 - 1400) gives x = 0.
  const int x = std::clamp(frame.x(), room.left(), std::max(room.left(), room.right() + 1 - whole.width()));
  const int y = std::clamp(frame.y(), room.top(), std::max(room.top(), room.bottom() + 1 - whole.height()));
  if (x != frame.x() || y != frame.y()) studio_.move(x, y);
  // Sets the panel to the wanted size; the scheme gets what remains.
  studio_.resizeDocks({dock_}, {wanted}, below ? Qt::Vertical : Qt::Horizontal);
}

void Classroom::ShowTable(bool show) {
  if (!show) {
    if (dock_) dock_->hide();
  } else {
    TableWindow();
    // Grows only when the panel was hidden, so showing it twice does not grow twice.
    if (!dock_->isVisible()) {
      dock_->show();
      GrowForPanel();
    }
  }
  Follow();
}

void Classroom::Follow() {
  const bool may = MayReplay();
  // Step back also needs a step after step 0.
  stepBack_->setEnabled(may && log_.Current() > 0);
  // Playing needs a task, plus a run in progress or a command that can start one.
  const bool canPlay = studio_.HasTask() && (Running || studio_.IsEnabled(Ctl::RunBtn) ||
                                             studio_.IsEnabled(Ctl::StartOpt));
  auto_->setEnabled(playing_ || canPlay);
  auto_->setChecked(playing_);
  acceptAction_->setChecked(accept_);
  // The speed item equal to speed_ within 1e-9 is checked.
  for (QAction* a : speedMenu_->actions()) a->setChecked(std::abs(a->data().toDouble() - speed_) < 1e-9);
  table_->setChecked(dock_ && dock_->isVisible());
  if (tableWindow_) {
    tableWindow_->Follow(may, playing_);
    // Signals are blocked so the values written here do not come back as the learner's choice.
    const QSignalBlocker quietSpeed(tableWindow_->SpeedBox());
    tableWindow_->SpeedBox()->setValue(speed_);
    const QSignalBlocker quietAccept(tableWindow_->AcceptBox());
    tableWindow_->AcceptBox()->setChecked(accept_);
    tableWindow_->PlayButton()->setEnabled(playing_ || canPlay);
  }
}
