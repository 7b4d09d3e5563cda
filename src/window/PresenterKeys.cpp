#include "window/PresenterKeys.h"

#include <QEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <QShortcut>
#include <QTextEdit>
#include <QToolBar>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>

#include "scheme/DataBlSch.h"
#include "window/MainClient.h"

namespace {

constexpr int kNotch = 120;  // a wheel's notch in eighths of a degree
// How long after F11 the window's new sizes count as the full screen's (or the way back).
constexpr int kFullScreenMs = 1500;

// The key a run button answers to, as its tool tip names it.
const char* KeyName(Ctl c) {
  switch (c) {
    case Ctl::RunBtn:
    case Ctl::NextBlBtn: return "F10";
    case Ctl::ToEndBtn: return "F5";
    case Ctl::AbortBtn: return "Shift+F5";
    default: return nullptr;
  }
}

bool IsPageKey(const QKeyEvent& key) {
  return key.modifiers() == Qt::NoModifier &&
         (key.key() == Qt::Key_Space || key.key() == Qt::Key_PageDown);
}

}  // namespace

PresenterKeys::PresenterKeys(QMainWindow& window, WindowCommands& commands, TMainClient& client)
    : QObject(&window), window_(window), commands_(commands), client_(client) {
  setObjectName(QStringLiteral("PresenterKeys"));
  auto bind = [this](QKeySequence keys, auto press) {
    auto* shortcut = new QShortcut(keys, &window_);
    shortcut->setContext(Qt::WindowShortcut);
    shortcut->setAutoRepeat(false);
    connect(shortcut, &QShortcut::activated, this, press);
  };
  for (Qt::Key key : {Qt::Key_F10, Qt::Key_Space, Qt::Key_PageDown, Qt::Key_Right})
    bind(QKeySequence(key), [this] { PressNext(); });
  bind(QKeySequence(Qt::Key_F5), [this] { Press(Ctl::ToEndBtn); });
  bind(QKeySequence(Qt::SHIFT | Qt::Key_F5), [this] { Press(Ctl::AbortBtn); });
  bind(QKeySequence(Qt::Key_F11), [this] { ToggleFullScreen(); });

  // A run begins with "Исполнить алгоритм", by key or by mouse; " Начать " enabled again (a new
  // task in the same window) starts over.
  if (QAction* run = commands_.Action(Ctl::RunBtn))
    connect(run, &QAction::triggered, this, [this] { runBegun_ = true; });
  if (QAction* start = commands_.Action(Ctl::StartOpt))
    connect(start, &QAction::enabledChanged, this, [this](bool on) {
      if (on) runBegun_ = false;
    });

  // A procedure's scheme shown from the menu ends what went before: back in the main scheme,
  // the keys start a run again as after " Начать ".
  for (Ctl c : {Ctl::Procedure1, Ctl::Procedure2, Ctl::Procedure3, Ctl::Procedure4})
    if (QAction* item = commands_.Action(c))
      connect(item, &QAction::triggered, this, [this] { runBegun_ = false; });

  for (QTextEdit* field : {client_.ProblREdit(), client_.HelpREdit()})
    field->installEventFilter(this);
  client_.installEventFilter(this);
  client_.PaintBoxL()->installEventFilter(this);
  for (Ctl c : {Ctl::RunBtn, Ctl::NextBlBtn, Ctl::ToEndBtn, Ctl::AbortBtn})
    if (QWidget* button = client_.ExecToolBarH()->widgetForAction(commands_.Action(c)))
      button->installEventFilter(this);
}

Ctl PresenterKeys::NextCommand() const {
  if (commands_.IsEnabled(Ctl::StartOpt)) return Ctl::StartOpt;
  if (commands_.IsEnabled(Ctl::NextBlBtn)) return Ctl::NextBlBtn;
  if (commands_.IsEnabled(Ctl::RunBtn) && !runBegun_) return Ctl::RunBtn;
  return Ctl::Count_;
}

void PresenterKeys::PressNext() {
  const Ctl next = NextCommand();
  if (next != Ctl::Count_) Press(next);
}

void PresenterKeys::Press(Ctl control) {
  // A disabled command is not triggered (QAction::trigger does nothing then either).
  if (commands_.IsEnabled(control)) commands_.Action(control)->trigger();
}

void PresenterKeys::ToggleFullScreen() {
  window_.setWindowState(window_.windowState() ^ Qt::WindowFullScreen);
  // The client area is laid out anew when the window manager has resized the window; a window
  // manager may do so in more than one move.
  fromTop_.start();
}

void PresenterKeys::ShowFromTop() {
  // As high as the view lets the current block's foot stay in it (as the run keeps it), the
  // scheme's top in view wherever it can be.
  const SchemeView& v = client_.ShownView();
  int target = 0;
  if (v.CurRow > 0)
    target = std::max(0, (v.CurRow - 1) * CellHeight + 1 + CellHeight - client_.SchemeViewHeight());
  StepScrollBar* bar = client_.VertScrollBar();
  target = std::clamp(target, bar->minimum(), bar->maximum());
  if (bar->value() != target) bar->setValue(target);
}

QString PresenterKeys::ShownToolTip(Ctl control) const {
  const QAction* a = commands_.Action(control);
  if (!a) return QString();
  const char* key = KeyName(control);
  return key ? a->toolTip() + QStringLiteral(" (") + QLatin1String(key) + QChar(u')')
             : a->toolTip();
}

int PresenterKeys::UsedLimit(bool vertical) const { return client_.UsedScrollLimit(vertical); }

void PresenterKeys::WheelScheme(QPoint angleDelta, bool sideways) {
  // A turn down (negative angle) moves the scheme up, as in every scrolled view.
  int turn = sideways ? (angleDelta.x() ? angleDelta.x() : angleDelta.y()) : angleDelta.y();
  const bool vertical = !sideways;
  StepScrollBar* bar = vertical ? client_.VertScrollBar() : client_.HorizScrollBar();
  // One notch is one row (one column) of the grid: the bar's large step. Fine-grained wheels
  // (touch pads) add up to it.
  int& rest = vertical ? wheelRest_.ry() : wheelRest_.rx();
  rest += turn;
  const int notches = rest / kNotch;
  rest -= notches * kNotch;
  if (notches == 0 || bar->LargeStep() <= 0) return;
  const int value = bar->value();
  int target = value - notches * bar->LargeStep();
  if (target > value) target = std::min(target, std::max(UsedLimit(vertical), value));
  target = std::clamp(target, bar->minimum(), bar->maximum());
  if (target != value) bar->setValue(target);
}

bool PresenterKeys::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Resize:
      if (watched == &client_ && fromTop_.isValid() && fromTop_.elapsed() < kFullScreenMs)
        QTimer::singleShot(0, this, [this] { ShowFromTop(); });
      break;
    case QEvent::ShortcutOverride: {
      // A field whose text is longer than it shows pages it with Space and Page Down.
      auto* field = qobject_cast<QTextEdit*>(watched);
      auto* key = static_cast<QKeyEvent*>(event);
      if (field && IsPageKey(*key) && field->verticalScrollBar()->maximum() > 0) {
        event->accept();
        return true;
      }
      break;
    }
    case QEvent::Wheel:
      if (watched == client_.PaintBoxL()) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        WheelScheme(wheel->angleDelta(), wheel->modifiers() & Qt::ShiftModifier);
        event->accept();
        return true;
      }
      break;
    case QEvent::ToolTip:
      if (auto* button = qobject_cast<QWidget*>(watched)) {
        for (Ctl c : {Ctl::RunBtn, Ctl::NextBlBtn, Ctl::ToEndBtn, Ctl::AbortBtn}) {
          if (client_.ExecToolBarH()->widgetForAction(commands_.Action(c)) != button) continue;
          QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), ShownToolTip(c),
                             button);
          return true;
        }
      }
      break;
    default: break;
  }
  return QObject::eventFilter(watched, event);
}
