// The worked examples built into the programs: each program carries one of them, the headless
// runner all four. An example is plain data: the topic, the scheme offset, the problem text,
// the test specification, the table file (table examples only) and the lines of the example
// file holding the correct scheme. A task read from a task file becomes an example of the same
// kind, and may bring further table files.
#pragma once

#include <string>
#include <vector>

// One table file: its name in the tables folder and its lines.
struct ExampleTable {
  std::string File;
  std::vector<std::string> Lines;
};

struct ExampleData {
  std::string ProgramName;   // "demo_arrays_maxmin", ... (ASCII)
  std::string Title;         // a short title of the task (Windows-1251), "Факториал"
  int Topic = 1;             // TopicNo, 1..7
  int SchemeOffset = 0;      // roughly the width the scheme uses; places the picture
  std::string Problem;       // problem statement (Windows-1251), leading and inner blanks kept
  std::string TestSpec;      // test specification (Windows-1251)
  std::string TableFile;     // name of the table file in the tables folder; empty: none
  std::vector<std::string> TableLines;   // lines of the table file
  std::vector<ExampleTable> MoreTables;  // further table files, after TableFile
  std::vector<std::string> SchemeLines;  // lines of the example file, terminator "!" included

  bool HasTable() const { return !TableFile.empty() || !MoreTables.empty(); }
};

// One accessor per example, named after its program, so that a program that uses one example
// links only that one.
const ExampleData& Example_demo_arrays_maxmin();
const ExampleData& Example_demo_arrays_mean();
const ExampleData& Example_demo_linear_fraction();
const ExampleData& Example_demo_while_factorial();

// All four, in the order above.
const std::vector<const ExampleData*>& AllExamples();
// The example of a program by its name; null when there is none.
const ExampleData* FindExample(const std::string& programName);
