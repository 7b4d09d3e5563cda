// The random tests of a task ("random = 20" and a "range = " line per input): made at grading,
// after the test and control lines, as control lines of a copy of the task, their expected
// values given by running the task's own scheme on their inputs. A seed makes them repeat:
// the same task and seed give the same tests on any machine.
#pragma once

#include <cstdint>
#include <string>

#include "grade/ControlTest.h"
#include "task/Task.h"

// One "range = " line: "N(цел) 0..10", "X(вещ) -5..5", "$B(цел)[16] -50..50",
// "$M(цел)[3,4] 0..9". Texts Windows-1251.
struct RandomRange {
  std::string Name, Type;   // "N", "цел"
  int Rows = 0, Cols = 0;   // a table's sizes: a vector [Rows], a matrix [Rows,Cols]; 0: a scalar
  long long Low = 0, High = 0;  // the bounds; a real's in hundredths
  bool Integer = true;
  bool IsTable() const { return Rows > 0; }
};

// False with the fault (English, for the terminal) for a line that is not a range.
bool ReadRandomRange(const std::string& line, RandomRange& range, std::string& fault);

// The task with its task.Random random tests added as control lines (tables as [table] files
// named "random-K-B.arr"); task.Random and task.Ranges are then spent (0 and empty). The
// expected values are those the task's scheme leaves for the outputs of its test line. False
// with the fault in English when the task has no scheme, a range cannot be read, the test line names no output, or the
// scheme does not give a value on some random test (its inputs named).
bool AddRandomTests(Task& task, uint64_t seed, const ControlTestOptions& options,
                    std::string& fault);

// A seed for a grading that names none: short, so that a teacher can type it back.
uint64_t ChooseRandomSeed();
