/*
 * Turns a task file into a runnable example for one of its tests, checks that test's specification
 * against the tables it needs, and writes a built-in example out as a task file. LoadTaskExample
 * refuses the file in stages: unreadable, no such test, an empty test, any other test line that
 * does not read. Only then does it build the example, named after the file. TaskTestReads must run
 * in the working folder: it selects the example, writes its table files there and parses the
 * specification against them. Every failure is reported on err after "skhemy-run: ".
 */
#include "core/RunnerTask.h"

#include <algorithm>
#include <filesystem>
#include <ostream>

#include "core/Runner.h"
#include "demo/Activation.h"
#include "grade/ControlTest.h"
#include "platform/OutputFiles.h"
#include "platform/Platform.h"
#include "scheme/DataBlSch.h"
#include "task/TaskExample.h"

bool IsTaskFileName(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  // The extension is lowered byte by byte, so "lesson.SKH" and "lesson.Skh" both give ".skh"; a
  // name with no extension gives "" and is no task file.
  for (char& c : ext) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  return ext == ".skh";
}

std::unique_ptr<ExampleData> LoadTaskExample(const std::string& path, int n, std::ostream& err) {
  Task task;
  TaskError error;
  if (!ReadTaskFile(path, task, error)) {
    err << "skhemy-run: " << TaskErrorText(error, TaskLang::English) << "\n";
    return nullptr;
  }
  // Test numbers count from 0, the test line, so any n at or past TaskTestCount names nothing.
  if (n >= TaskTestCount(task)) {
    err << "skhemy-run: " << path << " has " << task.Controls.size()
        << " control line(s); --test " << n << " names none\n";
    return nullptr;
  }
  // A specification of only blanks counts as empty. The message tells the missing test line (n 0)
  // apart from an empty control line.
  if (Trim(TaskTestSpec(task, n)).empty()) {
    err << "skhemy-run: " << path << ": "
        << (n == 0 ? std::string("the task has no test line (test = ...)")
                   : "control line " + std::to_string(n) + " is empty")
        << "\n";
    return nullptr;
  }
  // Every other test line must read too: a task with a broken line is refused when it opens,
  // as grading refuses it, and nothing of it runs half-loaded. (The line run is read by the run
  // itself, which says what is wrong with it.)
  std::vector<std::string> faults;
  if (!TaskTestsRead(task, faults, n)) {
    err << "skhemy-run: " << path << ": a test of the task cannot be read\n";
    for (const std::string& f : faults) {
      // Faults are converted to UTF-8 and carriage returns become spaces, so each fault stays on
      // its own indented line of err.
      std::string line = ToUtf8(f);
      std::replace(line.begin(), line.end(), '\r', ' ');
      err << "  " << line << "\n";
    }
    return nullptr;
  }
  const std::string name = std::filesystem::path(path).filename().string();
  return std::make_unique<ExampleData>(ExampleFromTask(task, name, n));
}

bool TaskTestReads(const ExampleData& example, std::ostream& err) {
  SelectExample(example);
  SetWorkPaths();
  WriteExampleTable();
  // Parsing reads the table files just written, so they must be written first. An example without
  // a table parses against the current folder, joined with "" to get the trailing separator
  // TestSpecReads expects.
  const std::string tables = example.HasTable() ? ArraysDir : JoinPath(CurrentDir(), "");
  return TestSpecReads(example.TestSpec, tables, err);
}

int ExportTask(const std::string& name, const std::string& file, std::ostream& err) {
  const ExampleData* example = FindExample(name);
  if (!example) {
    err << "skhemy-run: " << name
        << " is not a built-in example (demo_arrays_maxmin, demo_arrays_mean, "
           "demo_linear_fraction, demo_while_factorial)\n";
    return kRunBadInput;
  }
  OutputProblem problem;
  // A non-negative result means the output path cannot be used, and problem says why; nothing is
  // written then.
  if (CheckOutputPaths({file}, {}, problem) >= 0) {
    err << "skhemy-run: --export-task: " << OutputProblemText(problem, file) << "\n";
    return kRunBadInput;
  }
  TaskError error;
  if (!WriteTaskFile(file, TaskFromExample(*example), error)) {
    err << "skhemy-run: " << TaskErrorText(error, TaskLang::English) << "\n";
    return kRunBadInput;
  }
  return kRunMatched;
}
