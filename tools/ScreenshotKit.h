// What the screenshot tools share: letting a window settle before it is grabbed, and a modal
// hook that answers every window as its default button would.
#pragma once

#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>

#include "views/ViewKit.h"

// Runs the event loop for `ms` milliseconds, so that layouts, paints and timers are done.
inline void Settle(int ms = 400) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Every modal window is answered at once: OK in the program's own windows, the default button
// of a message box, accept for any other.
inline void AnswerEveryWindow() {
  SetModalHook([](QDialog& d) {
    if (auto* tk = qobject_cast<TkDialog*>(&d)) tk->OkButton()->click();
    else if (auto* box = qobject_cast<QMessageBox*>(&d)) box->defaultButton()->click();
    else d.accept();
  });
}
