#include "window/Zoom.h"

#include <QDockWidget>
#include <QEvent>
#include <QKeySequence>
#include <QScrollArea>
#include <QShortcut>
#include <QTextEdit>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "window/MainClient.h"

const int WindowZoom::Steps[] = {100, 125, 150, 175, 200, 250, 300};
const int WindowZoom::StepCount = static_cast<int>(std::size(WindowZoom::Steps));

namespace {
constexpr int kNotch = 120;  // a wheel's notch in eighths of a degree
// The smallest window: the one the smallest screen (640 x 480) gets at the start.
constexpr QSize kSmallestOuter(610, 450);
}  // namespace

WindowZoom::WindowZoom(QMainWindow& window, TMainClient& client)
    : QObject(&window), window_(window), client_(client) {
  setObjectName(QStringLiteral("WindowZoom"));
  auto bind = [this](QKeySequence keys, auto act) {
    auto* shortcut = new QShortcut(keys, &window_);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, act);
  };
  bind(QKeySequence(Qt::CTRL | Qt::Key_Plus), [this] { StepUp(); });
  bind(QKeySequence(Qt::CTRL | Qt::Key_Equal), [this] { StepUp(); });
  bind(QKeySequence(Qt::CTRL | Qt::Key_Minus), [this] { StepDown(); });
  bind(QKeySequence(Qt::CTRL | Qt::Key_0), [this] { Reset(); });

  // Installed after the presenter's keys, so that Ctrl with the wheel comes here first.
  for (QWidget* w : {static_cast<QWidget*>(client_.PaintBoxL()),
                     static_cast<QWidget*>(client_.PaintBoxLT()), client_.ProblREdit()->viewport(),
                     client_.HelpREdit()->viewport()})
    w->installEventFilter(this);
  window_.installEventFilter(this);
  client_.installEventFilter(this);
}

void WindowZoom::SetPercent(int percent) {
  // The step nearest to it; between two, the smaller.
  int best = Steps[0];
  for (int s : Steps)
    if (std::abs(s - percent) < std::abs(best - percent)) best = s;
  if (best == percent_) return;
  percent_ = best;
  client_.SetZoom(percent_ / 100.0);
  emit zoomChanged(percent_);
}

ModalZoom WindowZoom::ForModalWindows() const {
  return {percent_, std::vector<int>(Steps, Steps + StepCount)};
}

void WindowZoom::StepUp() {
  const int* next = std::upper_bound(Steps, Steps + StepCount, percent_);
  if (next != Steps + StepCount) SetPercent(*next);
}

void WindowZoom::StepDown() {
  const int* at = std::lower_bound(Steps, Steps + StepCount, percent_);
  if (at != Steps) SetPercent(*(at - 1));
}

void WindowZoom::Wheel(QPoint angleDelta) {
  // A turn away from the user (positive) zooms in; fine-grained wheels add up to a notch.
  wheelRest_ += angleDelta.y() ? angleDelta.y() : angleDelta.x();
  for (; wheelRest_ >= kNotch; wheelRest_ -= kNotch) StepUp();
  for (; wheelRest_ <= -kNotch; wheelRest_ += kNotch) StepDown();
}

void WindowZoom::Follow(QSize startClient) {
  startClient_ = startClient;
  startArea_ = client_.size();
  startOuter_ = client_.OuterSize();
  following_ = true;
  const QSize smallest = kSmallestOuter.boundedTo(startOuter_);
  window_.setMinimumSize((startClient - (startOuter_ - smallest)).expandedTo(QSize(1, 1)));
  window_.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

void WindowZoom::Resized() {
  if (!following_) return;
  // The frame and the menu bar keep their size: the window's outer size grows as its client
  // area, which is the whole window below the menu bar unless a panel stands beside it.
  client_.SetOuterSize(startOuter_ + (client_.size() - startArea_));
}

bool WindowZoom::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &client_) {
    if (event->type() == QEvent::Resize) Resized();
    return false;
  }
  if (watched == &window_) {
    if (event->type() == QEvent::ScreenChangeInternal) client_.DevicePixelRatioChanged();
    return false;
  }
  if (event->type() == QEvent::Wheel) {
    auto* wheel = static_cast<QWheelEvent*>(event);
    if (wheel->modifiers() & Qt::ControlModifier) {
      Wheel(wheel->angleDelta());
      event->accept();
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}
