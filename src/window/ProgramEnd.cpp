/*
 * Ending signals reach the Qt event loop through a socket pair. The handler only writes the
 * signal's number into one end; a QSocketNotifier on the other end reads it, runs `end` and exits
 * with 128 plus that number.
 */
#include "window/ProgramEnd.h"

#include <QSocketNotifier>
#include <csignal>
#include <cstdlib>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/Signals.h"

namespace {

int g_signalPipe[2] = {-1, -1};

void OnSignal(int sig) {
  const unsigned char c = static_cast<unsigned char>(sig);
  [[maybe_unused]] ssize_t n = ::write(g_signalPipe[0], &c, 1);
}

}  // namespace

void EndOnSignals(QApplication& app, const std::vector<int>& endingSignals,
                  std::function<void()> end) {
  // If the socket pair cannot be made, no handler is installed and every signal keeps its earlier
  // action.
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0) return;
  auto* notifier = new QSocketNotifier(g_signalPipe[1], QSocketNotifier::Read, &app);
  QObject::connect(notifier, &QSocketNotifier::activated, [end = std::move(end)] {
    unsigned char sig = 0;
    if (::read(g_signalPipe[1], &sig, 1) != 1) sig = SIGTERM;
    end();
    std::_Exit(128 + sig);
  });
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  // A signal ignored from the start (a program under nohup) stays ignored.
  for (int s : endingSignals)
    if (!SignalIgnored(s)) sigaction(s, &sa, nullptr);
}
