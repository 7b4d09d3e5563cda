// A window program ended from outside (Ctrl+C, a logout, a kill): the signal only writes its
// number into a socket, and the event loop does the rest: `end` is called (the program's own
// clean-up, as closing its window does), then the program ends at once with status 128 + the
// signal, since a step may be waiting in a modal window and nothing of it is to run any more.
// A signal that was ignored when the program started stays ignored.
#pragma once

#include <QApplication>
#include <functional>
#include <vector>

void EndOnSignals(QApplication& app, const std::vector<int>& endingSignals,
                  std::function<void()> end);
