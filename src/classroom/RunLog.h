// What the studio keeps of the run going on, so that it can be stepped back and shown as a
// table: the program state the run started from, one record per step and the values the
// learner entered on the way.
//
// A step is one press of "Исполнить следующий блок" that executes a block (a press that finds no
// block to move to does nothing and is no step); "Исполнить до конца" makes one step per block.
// Step 0 is the state right after "Исполнить алгоритм". The texts are Windows-1251, as the
// engine's.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "state/ProgramState.h"

// One executed step, as the trace table shows it.
struct StepRecord {
  int Row = 0, Col = 0;                 // the block executed
  uint8_t Kind = 0;                     // its BlockKind
  std::string Block;                    // kind and text: "Присваивание: F := F*I"
  std::string Condition;                // a branch's or loop's condition as checked: "N > 0",
                                        // "I <= N" for a counting loop
  std::string Assigned;                 // an assignment's target as written: "S", "B[I]"
  std::vector<std::string> Traces;      // the texts the step wrote into the trace column
  std::vector<std::string> Changes;     // "F = 6": the values the step changed
  bool Done = false;                    // the step has ended (Changes filled)
  std::string Prediction;               // what the learner predicted before it (prediction mode)
};

// The values of the current stores by name ("N", "B[3]", "A[1,2]") as the memory views show
// them; only the used part of each table.
using StoreValues = std::vector<std::pair<std::string, std::string>>;
StoreValues CurrentStoreValues();
// "name = value" for each value of `after` that is new or different in `before`; a new name
// whose value is still undefined ("...") is left out.
std::vector<std::string> ChangedValues(const StoreValues& before, const StoreValues& after);
// The block at (row, col) of the current grid as the trace table names it.
std::string BlockCaption(int row, int col);

class RunLog {
public:
  // The most steps a log keeps: a run that goes further (an endless loop run to the end) is
  // no longer logged, and the log says so (Overflowed) until the next run begins.
  static constexpr int kMaxSteps = 200000;

  // A new run starts from `start` (the state right after "Исполнить алгоритм").
  void Begin(const ProgramState& start);
  // No run to step back in (a task installed, a procedure visited).
  void Clear();
  bool Active() const { return start_ != nullptr; }
  // The run went past kMaxSteps: the log was cleared.
  bool Overflowed() const { return overflowed_; }
  // Whether one more step may be logged; past kMaxSteps the log is cleared and overflows.
  bool Room();
  const ProgramState& Start() const { return *start_; }

  // The step shown now and the farthest step reached.
  int Current() const { return current_; }
  int Reached() const { return static_cast<int>(steps_.size()); }
  const std::vector<StepRecord>& Steps() const { return steps_; }
  // Counts the times steps were forgotten (a new run, the log cleared, a step taken anew from
  // an earlier one): while it stays, the steps only grow at the end and end.
  int Forgotten() const { return forgotten_; }
  // Step 1..Reached, or null.
  StepRecord* StepAt(int step) {
    return step >= 1 && step <= Reached() ? &steps_[static_cast<size_t>(step - 1)] : nullptr;
  }
  // Some step reached holds a prediction: the trace table shows their column.
  bool HasPredictions() const;
  // The shown step moved by a replay (0..Reached).
  void SetCurrent(int step) { current_ = step; }

  // A step begins at (row, col) after Current(): the steps reached past Current() and their
  // entries are forgotten (the run goes on anew from here).
  StepRecord& BeginStep(int row, int col);
  // The step that is going on, or null when it has ended.
  StepRecord* OpenStep();
  // The open step ends with what it changed.
  void EndStep(const std::vector<std::string>& changes);

  // A value entered during the step going on (the text of the entry's field).
  void AddEntry(const std::string& text);
  // The texts entered in steps 1..step, in order.
  std::vector<std::string> EntriesUpTo(int step) const;

private:
  std::unique_ptr<ProgramState> start_;
  std::vector<StepRecord> steps_;
  std::vector<std::pair<int, std::string>> entries_;  // (step, text)
  int current_ = 0;
  int forgotten_ = 0;
  bool overflowed_ = false;
};
