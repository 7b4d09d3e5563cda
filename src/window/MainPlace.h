// Where a main window stands: its outer size W x H follows from the screen (30 pixels smaller
// each way, 60 on a screen more than 800 pixels high), and once the window is on the screen
// with its frame, its client area becomes what the frame leaves of W x H.
#pragma once

#include <QMainWindow>
#include <QSize>
#include <functional>

struct MainPlace {
  QSize Screen;  // the screen the layout is computed from
  int Margin = 30;
  QSize Outer;   // W x H, frame and title bar included
};

// The place on a screen of the given size; an empty size for the primary screen's.
MainPlace MainWindowPlace(QSize screenSize);

// Call from the window's first show: once the frame is known, the client area becomes what it
// leaves of `outer`, though never so small that the central widget's controls are cut; then
// `placed` is called. Nothing happens when `closed` says the window has been closed meanwhile.
void FitWhenOnScreen(QMainWindow& window, QSize outer, std::function<bool()> closed,
                     std::function<void()> placed);
