#include "views/ViewKit.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QPointer>
#include <QWindow>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPalette>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "draw/Canvas.h"
#include "platform/Platform.h"

// ---- texts, fonts and colours --------------------------------------------------------------

QString Q(const std::string& cp1251) { return ToQString(cp1251); }

std::string FromQ(const QString& text) { return W(text.toStdString()); }

QFont TkFont(const std::string& name, int pixelHeight, bool bold, bool underline) {
  QFont f(QString::fromStdString(ResolveFontFamily(name)));
  f.setPixelSize(std::max(1, pixelHeight));
  f.setBold(bold);
  f.setUnderline(underline);
  f.setKerning(false);
  f.setHintingPreference(QFont::PreferNoHinting);
  return f;
}

int PointsToPixels(int points) { return (std::abs(points) * 96 + 36) / 72; }

QFont TkFontPt(const std::string& name, int points, bool bold, bool underline) {
  return TkFont(name, PointsToPixels(points), bold, underline);
}

QColor TkColor(uint32_t bbggrr) { return ToQColor(bbggrr); }

QColor InfoTipColor() {
  // The texts on it are dark (black, maroon): the tool tip colour of a dark theme gives way to
  // the classic pale yellow.
  const QColor tip = QToolTip::palette().color(QPalette::ToolTipBase);
  return tip.lightness() >= 160 ? tip : QColor(255, 255, 225);
}

QFrame* MakeLoweredPanel(QWidget* parent, uint32_t bbggrr, double zoom) {
  auto* panel = new QFrame(parent);
  panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  panel->setLineWidth(Zoomed(1, zoom));
  panel->setAutoFillBackground(true);
  QPalette pal = panel->palette();
  pal.setColor(QPalette::Window, TkColor(bbggrr));
  panel->setPalette(pal);
  return panel;
}

// ---- zoom ----------------------------------------------------------------------------------

int Zoomed(int pixels, double zoom) {
  return zoom == 1.0 ? pixels : static_cast<int>(std::lround(pixels * zoom));
}

QSize Zoomed(QSize size, double zoom) {
  return QSize(Zoomed(size.width(), zoom), Zoomed(size.height(), zoom));
}

QRect Zoomed(const QRect& rect, double zoom) {
  return QRect(Zoomed(rect.x(), zoom), Zoomed(rect.y(), zoom), Zoomed(rect.width(), zoom),
               Zoomed(rect.height(), zoom));
}

double FittingZoom(const ModalZoom& asked, QSize outer, QSize frameExtra, QSize room) {
  std::vector<int> tried{asked.Percent};
  for (auto step = asked.Steps.rbegin(); step != asked.Steps.rend(); ++step)
    if (*step < asked.Percent) tried.push_back(*step);
  const QSize client = ClientSizeFor(outer, frameExtra, QSize());
  for (int percent : tried) {
    if (percent <= 100) break;
    const double zoom = percent / 100.0;
    const QSize whole = Zoomed(client, zoom) + frameExtra;
    if (whole.width() <= room.width() && whole.height() <= room.height()) return zoom;
  }
  return 1.0;
}

// ---- outer sizes ---------------------------------------------------------------------------

namespace {
QSize g_frameExtra(0, 0);

QScreen* ScreenOf(const QWidget* w) {
  QScreen* s = w ? w->screen() : nullptr;
  return s ? s : QGuiApplication::primaryScreen();
}

// The window's screen, or the primary one.
QRect ScreenRect(const QWidget* w) {
  QScreen* s = ScreenOf(w);
  return s ? s->geometry() : QRect(0, 0, 1024, 768);
}

// The part of it that windows may take (without the panels of the desktop).
QSize ScreenRoom(const QWidget* w) {
  QScreen* s = ScreenOf(w);
  return s ? s->availableGeometry().size() : QSize(1024, 768);
}

// Waits for the first expose of a window, then calls its action once.
class ExposeWatch : public QObject {
public:
  ExposeWatch(QWidget& window, std::function<void()> then)
      : QObject(&window), window_(&window), then_(std::move(then)) {
    if (QWindow* handle = window.windowHandle()) handle->installEventFilter(this);
    // Some platforms show a window without an expose (a minimised start, say).
    QTimer::singleShot(500, this, [this] { Fire(); });
  }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Expose) {
      auto* handle = qobject_cast<QWindow*>(watched);
      if (handle && handle->isExposed())
        QTimer::singleShot(0, this, [this] { Fire(); });
    }
    return false;
  }

private:
  void Fire() {
    if (done_) return;
    done_ = true;
    if (window_ && window_->windowHandle()) window_->windowHandle()->removeEventFilter(this);
    auto then = std::move(then_);
    deleteLater();
    if (then) then();
  }
  QPointer<QWidget> window_;
  std::function<void()> then_;
  bool done_ = false;
};
}  // namespace

QSize LastFrameExtra() { return g_frameExtra; }

QSize ClientSizeFor(QSize outer, QSize frameExtra, QSize minimumClient) {
  return QSize(std::max(outer.width() - frameExtra.width(), minimumClient.width()),
               std::max(outer.height() - frameExtra.height(), minimumClient.height()))
      .expandedTo(QSize(1, 1));
}

void FitToOuterSize(QWidget& window, QSize outer, QSize minimumClient, bool frameKnown,
                    double zoom) {
  QSize extra = g_frameExtra;
  if (frameKnown) {
    extra = (window.frameGeometry().size() - window.size()).expandedTo(QSize(0, 0));
    // A window without a frame says nothing about the frames of the windows that follow.
    if (!extra.isNull()) g_frameExtra = extra;
  }
  const QSize client =
      zoom == 1.0 ? ClientSizeFor(outer, extra, minimumClient)
                  : Zoomed(ClientSizeFor(outer, extra, QSize()), zoom).expandedTo(minimumClient);
  if (client != window.size() || window.minimumSize() != window.maximumSize())
    window.setFixedSize(client);
  // A top-level window's position is that of its frame.
  const QSize whole = client + extra;
  const QRect screen = ScreenRect(window.parentWidget() ? window.parentWidget() : &window);
  // A window larger than the screen keeps its title bar on it.
  window.move(screen.x() + std::max(0, (screen.width() - whole.width()) / 2),
              screen.y() + std::max(0, (screen.height() - whole.height()) / 2));
}

void WhenOnScreen(QWidget& window, std::function<void()> then) {
  new ExposeWatch(window, std::move(then));
}

// ---- modal windows -------------------------------------------------------------------------

namespace {
ModalHook g_hook;

// Calls the modal hook for a window that has just been shown.
void CallHookLater(QDialog* window) {
  if (!g_hook) return;
  QTimer::singleShot(0, window, [window] {
    if (g_hook && window->isVisible()) g_hook(*window);
  });
}

// Watches a modal window and its owners for a minimising, and undoes it.
class MinimiseGuard : public QObject {
public:
  explicit MinimiseGuard(QWidget& window) : QObject(&window), window_(&window) {
    for (QWidget* w = &window; w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr) {
      watched_.push_back(w);
      w->installEventFilter(this);
    }
  }
  ~MinimiseGuard() override {
    for (const QPointer<QWidget>& w : watched_)
      if (w) w->removeEventFilter(this);
  }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::WindowStateChange && !pending_) {
      auto* w = qobject_cast<QWidget*>(watched);
      if (w && w->isMinimized() && window_ && window_->isVisible()) {
        pending_ = true;
        QTimer::singleShot(0, this, [this] { Restore(); });
      }
    }
    return false;
  }

private:
  void Restore() {
    pending_ = false;
    if (!window_ || !window_->isVisible()) return;
    // The owners first, so that the window comes back above them.
    for (auto it = watched_.rbegin(); it != watched_.rend(); ++it) {
      QWidget* w = *it;
      if (w && w->isMinimized()) w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    }
    window_->raise();
    window_->activateWindow();
  }
  QPointer<QWidget> window_;
  std::vector<QPointer<QWidget>> watched_;
  bool pending_ = false;
};

}  // namespace

void KeepFromMinimising(QWidget& window) { new MinimiseGuard(window); }

KeyboardReturn::KeyboardReturn(QWidget* owner) : window_(owner ? owner->window() : nullptr) {}

KeyboardReturn::~KeyboardReturn() {
  if (!window_ || !window_->isVisible() || window_->isMinimized()) return;
  // Another modal window still open keeps the keyboard (the owner's own is the owner).
  QWidget* modal = QApplication::activeModalWidget();
  if (modal && modal != window_) return;
  // Activated, the window gives the keyboard to the control that had it last.
  window_->activateWindow();
}

void SetModalHook(ModalHook hook) { g_hook = std::move(hook); }
const ModalHook& CurrentModalHook() { return g_hook; }

TkDialog::TkDialog(QWidget* owner, const QString& objectName, bool closeBox, ModalZoom zoom)
    : QDialog(owner), asked_(std::move(zoom)) {
  setObjectName(objectName);
  Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (closeBox) flags |= Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint;
  setWindowFlags(flags);
  setModal(true);
  setSizeGripEnabled(false);
  KeepFromMinimising(*this);
}

void TkDialog::SetWindowSize(int width, int height) {
  outer_ = QSize(width, height);
  // The frame is not known before the window is shown: the last window's stands in for it.
  zoom_ = FittingZoom(asked_, outer_, LastFrameExtra(), ScreenRoom(parentWidget()));
  FitToOuterSize(*this, outer_, QSize(), false, zoom_);
}

void TkDialog::RunModal() {
  const KeyboardReturn back(parentWidget());
  exec();
}

void TkDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (activated_) return;
  activated_ = true;
  // The activation runs once the window is on the screen, so that its frame is known.
  WhenOnScreen(*this, [this] { Activated(); });
}

void TkDialog::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Cancel)) {
    event->accept();  // OK (or the close box) closes the window, not Escape
    return;
  }
  // Enter and Space that no control of the window used (a grid, a read-only field) press OK, so
  // that a whole run can be confirmed with one key.
  const bool confirm = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
                       event->key() == Qt::Key_Space;
  const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
  if (confirm && mods == Qt::NoModifier && ok_ && ok_->isEnabled() && ok_->isVisible()) {
    event->accept();
    ok_->click();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TkDialog::Activated() {
  if (!isVisible()) return;
  if (outer_.isValid()) {
    // Room for the controls whatever the frame takes: 4 pixels beyond the farthest of them.
    const QRect used = childrenRect();
    const QSize minimum = used.isValid() ? QSize(used.right() + 5, used.bottom() + 5) : QSize();
    FitToOuterSize(*this, outer_, minimum, true, zoom_);
  }
  if (Activate() && ok_) {
    ok_->setFocus(Qt::OtherFocusReason);
    pointerTarget_ = OkPointerPoint(*this, *ok_);
    QCursor::setPos(screen() ? screen() : QGuiApplication::primaryScreen(), pointerTarget_);
    pointerMoved_ = true;
  }
  CallHookLater(this);
}

QPoint OkPointerPoint(const QWidget& window, const QPushButton& button) {
  const QPoint corner = window.frameGeometry().topLeft();
  QPoint p(corner.x() + button.x() + 40, corner.y() + button.y() + 32);
  const QRect onScreen(button.mapToGlobal(QPoint(0, 0)), button.size());
  if (!onScreen.contains(p)) {
    // Without a title bar above the client area the point would fall below the button.
    p.setX(std::clamp(p.x(), onScreen.left() + 1, onScreen.right() - 1));
    p.setY(std::clamp(p.y(), onScreen.top() + 1, onScreen.bottom() - 1));
  }
  return p;
}

QPushButton* MakeOkButton(QWidget* parent, const char* objectName, double zoom) {
  auto* b = new QPushButton(QStringLiteral("OK"), parent);
  b->setObjectName(QString::fromLatin1(objectName));
  b->setFont(TkFont("Times New Roman", Zoomed(13, zoom), true));
  b->resize(Zoomed(75, zoom), Zoomed(25, zoom));
  b->setAutoDefault(true);
  b->setDefault(true);
  return b;
}

// ---- message boxes -------------------------------------------------------------------------

void ShowErrorBox(const std::string& text, QWidget* owner) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
    // No windows to show it in: the text goes where the platform's default puts it.
    std::fprintf(stderr, "%s\n", ToUtf8(text).c_str());
    return;
  }
  QString shown = Q(text);
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  shown.replace(QChar(u'\r'), QChar(u'\n'));
  if (!owner) owner = QApplication::activeWindow();
  QMessageBox box(QMessageBox::Critical, Q(W("Ошибка")), shown, QMessageBox::Ok, owner);
  box.setObjectName(QStringLiteral("ErrorBox"));
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(QMessageBox::Ok);
  KeepFromMinimising(box);
  CallHookLater(&box);
  const KeyboardReturn back(owner);
  box.exec();
}

void InstallErrorBox() {
  SetMessageHandler([](const std::string& text) { ShowErrorBox(text); });
}
