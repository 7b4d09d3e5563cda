#include "views/ViewKit.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPalette>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QToolTip>
#include <algorithm>
#include <cstdio>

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

QColor InfoTipColor() { return QToolTip::palette().color(QPalette::ToolTipBase); }

QFrame* MakeLoweredPanel(QWidget* parent, uint32_t bbggrr) {
  auto* panel = new QFrame(parent);
  panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  panel->setLineWidth(1);
  panel->setAutoFillBackground(true);
  QPalette pal = panel->palette();
  pal.setColor(QPalette::Window, TkColor(bbggrr));
  panel->setPalette(pal);
  return panel;
}

// ---- modal windows -------------------------------------------------------------------------

namespace {
ModalHook g_hook;

// The window's screen, or the primary one.
QRect ScreenRect(const QWidget* w) {
  QScreen* s = w ? w->screen() : nullptr;
  if (!s) s = QGuiApplication::primaryScreen();
  return s ? s->geometry() : QRect(0, 0, 1024, 768);
}

// Calls the modal hook for a window that has just been shown.
void CallHookLater(QDialog* window) {
  if (!g_hook) return;
  QTimer::singleShot(0, window, [window] {
    if (g_hook && window->isVisible()) g_hook(*window);
  });
}
}  // namespace

void SetModalHook(ModalHook hook) { g_hook = std::move(hook); }
const ModalHook& CurrentModalHook() { return g_hook; }

TkDialog::TkDialog(QWidget* owner, const QString& objectName, bool closeBox) : QDialog(owner) {
  setObjectName(objectName);
  Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (closeBox) flags |= Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint;
  setWindowFlags(flags);
  setModal(true);
  setSizeGripEnabled(false);
}

void TkDialog::SetWindowSize(int width, int height) {
  setFixedSize(width, height);
  const QRect screen = ScreenRect(parentWidget());
  move(screen.x() + (screen.width() - width) / 2, screen.y() + (screen.height() - height) / 2);
}

void TkDialog::RunModal() { exec(); }

void TkDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (activated_) return;
  activated_ = true;
  // The activation runs once the window is on the screen, so that its frame is known.
  QTimer::singleShot(0, this, [this] { Activated(); });
}

void TkDialog::Activated() {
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

QPushButton* MakeOkButton(QWidget* parent, const char* objectName) {
  auto* b = new QPushButton(QStringLiteral("OK"), parent);
  b->setObjectName(QString::fromLatin1(objectName));
  b->setFont(TkFont("Times New Roman", 13, true));
  b->resize(75, 25);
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
  CallHookLater(&box);
  box.exec();
}

void InstallErrorBox() {
  SetMessageHandler([](const std::string& text) { ShowErrorBox(text); });
}
