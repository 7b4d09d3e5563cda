// Step back in the studio: a run replayed from its start to step 10,000 with the values entered
// so far and a front end that shows nothing (the goal: under 50 ms), and the same with the
// trace picture the window is then given drawn from what the replay kept.
//
// The scheme: Цел k, n; Ввод n (100000 entered); k := 0; ПОКА k < n: k := k + 1. Step 10,000
// lies in the loop's 3,333rd pass.

#include <benchmark/benchmark.h>

#include <string>

#include "classroom/Classroom.h"
#include "classroom/Replay.h"
#include "classroom/RunLog.h"
#include "demo/Engine.h"
#include "demo/Frontend.h"
#include "demo/Guidance.h"
#include "draw/SchemePicture.h"
#include "platform/Platform.h"
#include "scheme/DataBlSch.h"

namespace {

constexpr int kStep = 10000;

void Cell(int r, uint8_t kind, const char* text, uint8_t level = 0) {
  Blocks[r][1].BlKind = static_cast<BlockKind>(kind);
  Blocks[r][1].BlText = W(text);
  Blocks[r][1].BlLevel = level;
}

// The run started: the log holds its start state.
void StartRun(RunLog& log) {
  ResetAllData();
  ResetGuidance();
  TopicNo = 3;
  LastBlRow = 8;
  LastBlCol = 1;
  Cell(1, bkBegin, "");
  Cell(2, bkVarDecl, "Цел  k, n;  Вещ  ;");
  Cell(3, bkInput, "n");
  Cell(4, bkAssign, "k := 0");
  Cell(5, bkLoopHead, "1;W;k < n", 1);
  Cell(6, bkAssign, "k := k + 1", 1);
  Cell(7, bkLoopFoot, "1;W;k < n", 1);
  Cell(8, bkEnd, "");
  ReplayFront silent(StandardViewWidth, StandardViewHeight, 20, {});
  SetFrontend(&silent);
  RunProgram();
  SetFrontend(nullptr);
  log.Begin(LiveState);
}

void Replay(benchmark::State& state, bool picture) {
  SetMessageHandler([](const std::string&) {});
  EnsureGuiApplication();
  RunLog log;
  StartRun(log);
  size_t kept = 0;
  for (auto _ : state) {
    ReplayFront front(StandardViewWidth, StandardViewHeight, 20, {W("100000")});
    if (!ReplayRun(log, kStep, front) || front.steps != kStep)
      state.SkipWithError("the replay did not reach its step");
    if (picture) benchmark::DoNotOptimize(TraceModelImage(front.trace.Base(), front.trace.Ops()));
    kept = front.trace.Ops().size();
  }
  state.counters["kept trace writes"] = static_cast<double>(kept);
  state.counters["step"] = benchmark::Counter(static_cast<double>(kStep),
                                              benchmark::Counter::kIsIterationInvariantRate |
                                                  benchmark::Counter::kInvert);
}

void BM_ReplayToStep10000(benchmark::State& state) { Replay(state, false); }
void BM_ReplayToStep10000WithTracePicture(benchmark::State& state) { Replay(state, true); }

BENCHMARK(BM_ReplayToStep10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplayToStep10000WithTracePicture)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
