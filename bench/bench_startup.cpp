// Start-up of the studio against a bare Qt window on the same machine: the time from starting
// the process to the first paint of its window (skhemy-startup-probe bare|menu|demo|studio, which
// signals its first paint through a pipe), with the same bare window given one menu (the least
// window with text) and a demonstration's window beside them for comparison. The goal: the
// studio within 1.3 times the bare window. Without a display the windows are made offscreen;
// under xvfb-run they are real. The machine's speed drifts: compare the windows in repetitions
// run in turn (--benchmark_repetitions=10 --benchmark_enable_random_interleaving=true).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#ifndef SKHEMY_STARTUP_PROBE
#error "SKHEMY_STARTUP_PROBE must name the probe program"
#endif

extern char** environ;

namespace {

// One start: seconds from the spawn to the probe's first paint; negative when it failed.
double StartOnce(const char* kind) {
  int fds[2];
  if (::pipe(fds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The reading end goes first: it may be descriptor 3 itself.
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
  char* argv[] = {const_cast<char*>(SKHEMY_STARTUP_PROBE), const_cast<char*>(kind), nullptr};
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, SKHEMY_STARTUP_PROBE, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  char byte = 0;
  const bool painted = spawned == 0 && ::read(fds[0], &byte, 1) == 1;
  const auto painting = std::chrono::steady_clock::now();
  ::close(fds[0]);
  int status = 0;
  if (spawned == 0) ::waitpid(pid, &status, 0);
  if (!painted) return -1;
  return std::chrono::duration<double>(painting - start).count();
}

void StartUp(benchmark::State& state, const char* kind) {
  for (auto _ : state) {
    const double seconds = StartOnce(kind);
    if (seconds < 0) {
      state.SkipWithError("the probe painted no window");
      break;
    }
    state.SetIterationTime(seconds);
  }
}

BENCHMARK_CAPTURE(StartUp, BareWindow, "bare")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(StartUp, BareWindowWithMenu, "menu")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(StartUp, Demonstration, "demo")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(StartUp, Studio, "studio")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
