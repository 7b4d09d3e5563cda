// What the next step of the run will do, found before anything of it is shown.
//
// The step is made by the engine itself, on a copy of the live state in a separate run state
// (grade/RunState.h): the same move and the same statements as the real step, so the forecast
// cannot drift from the run, and the live run, its window and its messages are untouched. Only
// blocks that read nothing from outside are executed there (assignments, branches, loop heads
// and feet); for the others the move alone is made, since nothing is asked about them.
//
// The variants of the catalogue (Catalogue.h) are computed in the same separate state from the
// stores as they stand before the step: the target's old value, the formula with "/" and DIV
// exchanged, the step taken once more, the other exit of a condition.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "predict/Catalogue.h"

// The values each value block gave, by step, so that "one pass earlier" can be offered. A step
// gone back over is forgotten with everything after it.
class PassMemory {
public:
  void Remember(int proc, int row, int col, int step, long double value);
  // The value the block gave at the latest step before `step`.
  std::optional<long double> Before(int proc, int row, int col, int step) const;
  void ForgetFrom(int step);
  void Clear() { values_.clear(); }

private:
  std::map<std::tuple<int, int, int>, std::vector<std::pair<int, long double>>> values_;
};

struct OtherTarget {
  int Row = 0, Col = 0;
  Mistake Why = Mistake::None;
};

struct StepForecast {
  bool Moves = false;  // the step finds a block to execute
  int Proc = 0;        // the scheme the block is in (0 the main one, else the procedure's number)
  int Row = 0, Col = 0;
  uint8_t Kind = 0;    // BlockKind of the block executed

  // The move is not straight down: it depends on a condition or a loop.
  bool AskNext = false;
  std::vector<OtherTarget> Others;  // where the typical mistakes lead instead

  bool AskCondition = false;
  bool Condition = false;   // true: "да"
  std::string CondText;     // the condition as written (Windows-1251)
  std::string CondTrace;    // the condition with the values of its names

  bool AskValue = false;
  std::string Name;         // the variable or element that gets the value
  long double Value = 0;
  ValueVariants Variants;
};

// The forecast of the step from the live state. `step` is the number the step will have in the
// run (1 for the first), for the memory of passes.
StepForecast ForecastStep(const PassMemory& memory, int step);
