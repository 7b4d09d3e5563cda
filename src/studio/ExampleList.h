// The worked examples and exercises the studio offers under "Примеры": every task file of the
// course folder (ExamplesDir()) that reads, and the examples built into the programs that the
// folder does not already give (same topic and title). Sorted by topic, the worked examples
// before the exercises, then by title.
#pragma once

#include <string>
#include <vector>

#include "examples/Examples.h"
#include "task/Task.h"

struct ExampleEntry {
  int Topic = 1;
  std::string Title;                    // UTF-8
  std::string Path;                     // the task file; "" for a built-in example
  const ExampleData* BuiltIn = nullptr; // the built-in example, when there is no file
  bool Exercise = false;                // a task without a scheme, for the learner to make

  // The task of the entry; false (error filled) when its file no longer reads.
  bool Load(Task& task, TaskError& error) const;
};

// The entries for the course folder `dir` ("" for none).
std::vector<ExampleEntry> ListExamples(const std::string& dir);
