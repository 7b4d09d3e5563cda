// The keyboard of a main window, for a teacher at a projector with a presenter's remote:
//
// - F10, Space, Page Down and Right press the next thing a learner would press: " Начать " while
//   it is enabled, then "Исполнить алгоритм", then "Исполнить следующий блок" at every step. Once a
//   run has ended or been broken off they do nothing: the guidance says what to do, and a new
//   run starts from the button (or, back from a procedure's scheme shown from the menu, from
//   the keys again).
// - F5 presses "Исполнить до конца", Shift+F5 "Прервать исполнение" (only when enabled).
// - F11 shows the window on the whole screen and back; the scheme is then shown from its top as
//   far as the current block stays in view.
// - The mouse wheel over the scheme view scrolls the scheme by rows (Shift+wheel by columns)
//   through the view's scroll bars, never further than the rows and columns the scheme uses.
//
// The tool tips of the run buttons name their keys. The keys act while the main window is active
// (a modal window of a step takes the keyboard itself). A focused text field keeps the keys it
// uses: the problem and guidance fields page their text with Space and Page Down when it is longer
// than they show; an editable field keeps every key that types or moves its cursor.
#pragma once

#include <QElapsedTimer>
#include <QMainWindow>
#include <QObject>

#include "window/Commands.h"

class TMainClient;

class PresenterKeys : public QObject {
  Q_OBJECT
public:
  // Installed on `window`, which owns it; `commands` and `client` are the window's.
  PresenterKeys(QMainWindow& window, WindowCommands& commands, TMainClient& client);

  // The command the "next" keys press now; Ctl::Count_ when they do nothing.
  Ctl NextCommand() const;
  // The tool tip shown for a run button: its hint with its key; the bare hint for other controls.
  QString ShownToolTip(Ctl control) const;
  // Scrolls the scheme view as a wheel turned by `angleDelta` (eighths of a degree, 120 a notch).
  void WheelScheme(QPoint angleDelta, bool sideways);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void PressNext();
  void Press(Ctl control);
  void ToggleFullScreen();
  void ShowFromTop();
  // The largest scroll position that keeps the scheme's last row (column) in the view.
  int UsedLimit(bool vertical) const;

  QMainWindow& window_;
  WindowCommands& commands_;
  TMainClient& client_;
  // "Исполнить алгоритм" has been pressed since " Начать ": a run has begun, so its end is final
  // for the keys.
  bool runBegun_ = false;
  QPoint wheelRest_;  // the part of the wheel's turn not yet a whole scroll step
  QElapsedTimer fromTop_;  // since F11 was pressed
};
