// A task as an example the engine installs and runs, and a built-in example as a task.
//
// A task runs exactly as a built-in example does: its problem and one of its tests become the
// example's problem and test specification, its scheme and procedures the lines of the example
// file (the main scheme's section, each procedure's section, then "!"), its tables the table
// files written into the tables folder. A task without a scheme (an exercise) starts from the
// scheme of a begin and an end block.
#pragma once

#include <string>
#include <vector>

#include "examples/Examples.h"
#include "task/Task.h"

// The scheme an exercise starts from: a begin block above an end block.
const std::vector<std::string>& ExerciseSchemeLines();

// How many tests the task has: its test line and its control lines.
int TaskTestCount(const Task& task);
// Test n: 0 the test line, 1.. the control lines in order; empty when there is no such test.
std::string TaskTestSpec(const Task& task, int n);

// The example that runs the task with test n (see TaskTestSpec). programName names it for the
// program (a file name, say). The scheme is placed as if it used all of its columns.
ExampleData ExampleFromTask(const Task& task, const std::string& programName, int n = 0);

// The task that carries an example: its title, topic, problem, test specification, scheme,
// procedures (named after their headers) and table files.
Task TaskFromExample(const ExampleData& example);
