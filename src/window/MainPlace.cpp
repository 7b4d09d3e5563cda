#include "window/MainPlace.h"

#include <QGuiApplication>
#include <QScreen>

#include "views/ViewKit.h"

MainPlace MainWindowPlace(QSize screenSize) {
  MainPlace place;
  place.Screen = screenSize;
  if (place.Screen.isEmpty()) {
    const QScreen* s = QGuiApplication::primaryScreen();
    place.Screen = s ? s->size() : QSize(1024, 768);
  }
  place.Margin = place.Screen.height() > 800 ? 60 : 30;
  place.Outer = QSize(place.Screen.width() - place.Margin, place.Screen.height() - place.Margin);
  return place;
}

void FitWhenOnScreen(QMainWindow& window, QSize outer, std::function<bool()> closed,
                     std::function<void()> placed) {
  WhenOnScreen(window, [&window, outer, closed = std::move(closed), placed = std::move(placed)] {
    if (closed()) return;
    QWidget* client = window.centralWidget();
    const QRect used = client->childrenRect().translated(client->pos());
    FitToOuterSize(window, outer, QSize(used.right() + 5, used.bottom() + 5), true);
    placed();
  });
}
