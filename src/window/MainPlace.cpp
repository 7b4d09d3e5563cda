#include "window/MainPlace.h"

#include <QGuiApplication>
#include <QLocale>
#include <QScreen>

#include "platform/Platform.h"
#include "views/ViewKit.h"
#include "window/ToolPictures.h"
#include "window/Zoom.h"

QMenuBar* PrepareMainWindow(QMainWindow& window) {
  window.setAttribute(Qt::WA_QuitOnClose, true);
  window.setWindowIcon(WindowPicture());
  // Numbers are shown, and read back by the value entry, with the decimal separator of the
  // user's locale (QLocale's default: the system's, from LC_ALL, LC_NUMERIC or LANG).
  SetDecimalSeparator(DecimalSeparatorFor(QLocale().decimalPoint().toStdString()));
  QMenuBar* bar = window.menuBar();
  bar->setObjectName(QStringLiteral("MainMenu"));
  bar->setNativeMenuBar(false);
  return bar;
}

MainPlace PlaceMainWindow(QMainWindow& window, QSize screenSize) {
  MainPlace place;
  place.Screen = screenSize;
  if (place.Screen.isEmpty()) {
    const QScreen* s = QGuiApplication::primaryScreen();
    place.Screen = s ? s->size() : QSize(1024, 768);
  }
  place.Margin = place.Screen.height() > 800 ? 60 : 30;
  place.Outer = QSize(place.Screen.width() - place.Margin, place.Screen.height() - place.Margin);
  FitToOuterSize(window, place.Outer, QSize(), false);
  return place;
}

void FitWhenOnScreen(QMainWindow& window, QSize outer, std::function<bool()> closed,
                     std::function<void()> placed) {
  WhenOnScreen(window, [&window, outer, closed = std::move(closed), placed = std::move(placed)] {
    if (closed()) return;
    QWidget* client = window.centralWidget();
    const QRect used = client->childrenRect().translated(client->pos());
    FitToOuterSize(window, outer, QSize(used.right() + 5, used.bottom() + 5), true);
    // From its start size on, the window may be resized and maximised.
    if (auto* zoom = window.findChild<WindowZoom*>()) zoom->Follow(window.size());
    placed();
  });
}
