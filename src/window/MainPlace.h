// What the main windows of the programs share before their contents: closing one ends the
// program, it shows the program's picture and the numbers with the decimal separator of the
// user's locale, and its menu bar is its own. Where it stands: its outer size W x H follows from
// the screen (30 pixels smaller each way, 60 on a screen more than 800 pixels high), and once
// the window is on the screen with its frame, its client area becomes what the frame leaves of
// W x H.
#pragma once

#include <QMainWindow>
#include <QMenuBar>
#include <QSize>
#include <functional>

struct MainPlace {
  QSize Screen;  // the screen the layout is computed from
  int Margin = 30;
  QSize Outer;   // W x H, frame and title bar included
};

// The settings above; returns the window's menu bar ("MainMenu").
QMenuBar* PrepareMainWindow(QMainWindow& window);

// The place on a screen of the given size (an empty size for the primary screen's), the window
// given its outer size before its frame is known.
MainPlace PlaceMainWindow(QMainWindow& window, QSize screenSize);

// Call from the window's first show: once the frame is known, the client area becomes what it
// leaves of `outer`, though never so small that the central widget's controls are cut; from
// then on the window may be resized (its WindowZoom follows the size); then `placed` is called. Nothing happens when `closed` says the window has been closed meanwhile.
void FitWhenOnScreen(QMainWindow& window, QSize outer, std::function<bool()> closed,
                     std::function<void()> placed);
