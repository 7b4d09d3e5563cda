// The engine's walk: a while loop of 100,000 passes (three steps a pass: head, body, foot)
// stepped through with a front end that shows nothing, and a whole run of the first worked
// example. The counter "step" is the time of one step.

#include <benchmark/benchmark.h>

#include <string>

#include "demo/Engine.h"
#include "demo/Frontend.h"
#include "demo/Guidance.h"
#include "platform/Platform.h"
#include "scheme/DataBlSch.h"

namespace {

// Shows nothing: what is left is the engine's own work and that of the statements.
class NoOpFrontend : public Frontend {
public:
  void ShowGuidance(const RichText&) override {}
  void ShowProblemField(const RichText&) override {}
  int SchemeViewWidth() const override { return StandardViewWidth; }
  int SchemeViewHeight() const override { return StandardViewHeight; }
};

void Cell(int r, uint8_t kind, const char* text, uint8_t level = 0) {
  Blocks[r][1].BlKind = static_cast<BlockKind>(kind);
  Blocks[r][1].BlText = W(text);
  Blocks[r][1].BlLevel = level;
}

// begin; Цел k; k := 0; while k < 100000 { k := k + 1 }; end.
void WhileScheme() {
  ResetAllData();
  ResetGuidance();
  TopicNo = 3;
  LastBlRow = 7;
  LastBlCol = 1;
  Cell(1, bkBegin, "");
  Cell(2, bkVarDecl, "Цел  k;  Вещ  ;");
  Cell(3, bkAssign, "k := 0");
  Cell(4, bkLoopHead, "1;W;k < 100000", 1);
  Cell(5, bkAssign, "k := k + 1", 1);
  Cell(6, bkLoopFoot, "1;W;k < 100000", 1);
  Cell(7, bkEnd, "");
}

void BM_WhileLoop100000(benchmark::State& state) {
  NoOpFrontend fe;
  SetFrontend(&fe);
  long long steps = 0;
  for (auto _ : state) {
    state.PauseTiming();
    WhileScheme();
    state.ResumeTiming();
    RunProgram();
    while (Running) {
      if (!NextBlockCommand()) state.SkipWithError("the walk stood still");
      ++steps;
    }
  }
  if (VarList[1].Value != 100000) state.SkipWithError("the loop did not count to 100000");
  state.counters["step"] =
      benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate |
                                                         benchmark::Counter::kInvert);
  SetFrontend(nullptr);
}
BENCHMARK(BM_WhileLoop100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
