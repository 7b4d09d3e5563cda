// The size of what a main window shows, for a projector and for every screen:
//
// - Zoom: Ctrl+Plus (also Ctrl+= and the keypad's plus), Ctrl+Minus and Ctrl+0, and Ctrl with
//   the mouse wheel over the scheme view, the trace column or a text field, go through the steps
//   100, 125, 150, 175, 200, 250 and 300 % (Ctrl+0: back to 100 %). The scheme view, the trace
//   column and the problem and guidance fields are drawn anew at the zoom, never enlarged from
//   a picture; the scroll positions stay on the same rows and columns.
// - The window can be resized and maximised: its client area is laid out again from its new
//   outer size by the same rules as from the screen's at the start. The outer size follows the
//   client area (the central widget), so a panel docked beside it takes its room from the
//   scheme view.
// - A screen's device pixels per pixel are followed by the pictures (see TMainClient).
//
// The demonstrations start at 100 % every time and keep nothing, and their modal windows stay at
// 100 %; the studio keeps the zoom in its settings through zoomChanged and SetPercent, and asks
// its modal windows for it (ForModalWindows).
#pragma once

#include <QMainWindow>
#include <QObject>
#include <QPoint>
#include <QSize>

#include "views/ViewKit.h"

class TMainClient;

class WindowZoom : public QObject {
  Q_OBJECT
public:
  // Installed on `window`, which owns it, over its client area `client`.
  WindowZoom(QMainWindow& window, TMainClient& client);

  // The zoom in per cent, one of the steps.
  int Percent() const { return percent_; }
  // To the step nearest to `percent` (an unknown value from the settings lands on a step).
  void SetPercent(int percent);
  // One step up or down (a step beyond the ends stays there); Reset: 100 %.
  void StepUp();
  void StepDown();
  void Reset() { SetPercent(100); }
  // Ctrl with the wheel turned by `angleDelta` (eighths of a degree, 120 a notch).
  void Wheel(QPoint angleDelta);
  // The zoom, for the modal windows a window shows at its zoom: they fall back through the
  // steps below it where they would not fit the screen.
  ModalZoom ForModalWindows() const;

  // Called once the window stands at its start size, frame included: from then on the client
  // area follows the window's size. `startClient` is the window's size then.
  void Follow(QSize startClient);
  // The client area laid out again for the window's size less the panels docked under it (a
  // window that docks or undocks one calls it).
  void Resized();

  static const int Steps[];
  static const int StepCount;

signals:
  void zoomChanged(int percent);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QMainWindow& window_;
  TMainClient& client_;
  int percent_ = 100;
  int wheelRest_ = 0;
  bool following_ = false;
  QSize startClient_;  // the window's size at its start
  QSize startArea_;    // the client area's size then
  QSize startOuter_;   // W x H at the start
};
