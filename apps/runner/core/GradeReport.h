// skhemy-run --grade: what a class's grading found, and its reports: the table for the
// terminal, JSON Lines, a CSV file for a spreadsheet and one self-contained HTML page.
#pragma once

#include <iosfwd>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/GradeMarks.h"
#include "grade/ControlTest.h"
#include "task/Task.h"

struct LearnerGrade {
  std::string Shown;                // the file as named on the command line (UTF-8)
  std::vector<TestResult> Results;  // one per test of the task, in order
  std::optional<SchemeSnapshot> Snapshot;  // the scheme and trace to draw
  int PictureTest = -1;             // the test at whose end they were taken
  std::string Png;                  // the picture drawn of them; empty: none
  std::string PictureNote;          // UTF-8: why there is no picture
  bool TestsChanged = false;        // its file's tests differ from the task's ("тесты изменены")
  std::string Name;                 // UTF-8: its file's "learner = "; empty: none
  // The blocks of its main scheme and the order the tests first reached them; empty when its
  // scheme did not run.
  std::vector<SchemeCoverage::Block> Blocks;

  int Passed() const { return PassedCount(Results); }
  // The first test not passed; null when every test passed.
  const TestResult* FirstFailing() const;
};

struct ClassGrade {
  std::string TaskShown;  // the task file as named (UTF-8)
  Task TaskData;
  long long MaxSteps = 0;
  int Seconds = 0;
  std::vector<LearnerGrade> Learners;
  MarkScale Marks;        // --marks; none: the mark is the percent
  // The random tests: tests RandomFrom .. RandomFrom + RandomCount - 1, made from Seed.
  int RandomFrom = 0, RandomCount = 0;
  unsigned long long Seed = 0;
  // The blocks of the task's own scheme, run on its test line: what a mistake is named against.
  std::vector<SchemeCoverage::Block> Reference;
  bool IsRandom(int test) const { return RandomCount > 0 && test >= RandomFrom; }
};

// "Случайные тесты — контрольные 4–23, зерно 12345: --seed 12345 повторит их"; "" without
// random tests. UTF-8.
std::string RandomTestsNote(const ClassGrade& grade);

// Who a learner is to a gradebook: the "learner = " of the file, else the file's name without
// its folder and its extension ("ivanov" for "class/ivanov.skh"). UTF-8.
std::string LearnerIdentity(const LearnerGrade& learner);
// The learner's mark on the class's scale (GradeMarks.h), and the percent of tests passed.
int LearnerMark(const ClassGrade& grade, const LearnerGrade& learner);
int LearnerPercent(const LearnerGrade& learner);

// A test's result as a JSON object (texts UTF-8, machine keys English): test, test_name,
// spec, inputs, expected, outputs, verdict, verdict_text, reason, steps, max_steps,
// time_limit, messages, message_count. ResultFromJson reads it back (it throws an
// std::exception on an object it cannot read).
nlohmann::ordered_json ResultJson(const TestResult& result);
TestResult ResultFromJson(const nlohmann::json& j);

// A scheme's blocks and their coverage as JSON, [[row, col, kind, text, reached], ...], and
// back (throws an std::exception on what it cannot read; at most a grid's cells are taken).
nlohmann::ordered_json CoverageJson(const SchemeCoverage& coverage);
std::vector<SchemeCoverage::Block> CoverageFromJson(const nlohmann::json& j);

// A snapshot of a scheme with its trace as JSON, and back (throws an std::exception on an
// object it cannot read; sizes are bounded as the grid is).
nlohmann::ordered_json SnapshotJson(const SchemeSnapshot& snapshot);
SchemeSnapshot SnapshotFromJson(const nlohmann::json& j);

// The first failing test in a line: "контрольный тест 3 (N = 1): неверно; F: ожидалось 1,
// получено 0"; "-" when every test passed. UTF-8. The table and the CSV file put "тесты
// изменены" before it for a file whose tests were changed.
std::string FirstFailingText(const LearnerGrade& learner);

// The table of the terminal: the task, then one row per learner (the file, tests passed of
// all, the first failing test), then the totals.
void WriteGradeTable(const ClassGrade& grade, std::ostream& out);
// One JSON object per line for each learner and test: "learner" and the keys of ResultJson.
void WriteGradeJson(const ClassGrade& grade, std::ostream& out);
// The CSV file: UTF-8 with a byte order mark, a header row, one row per learner: what a
// gradebook takes first (the learner's identity, the mark, the percent), then the file,
// the tests passed, the number of tests, the verdict of each test in a word (VerdictWord) and
// the first failing test.
std::string GradeCsv(const ClassGrade& grade);
// The HTML page, pictures embedded as data: URIs.
std::string GradeHtml(const ClassGrade& grade);

// Text for a terminal: what is not valid UTF-8 and every control character become "?".
std::string TerminalText(const std::string& text);
// A file name as every report but JSON shows it: the control characters and the marks that
// turn or hide text (U+202E, U+200B, ...) written as "\x1B" and "\u202E", what is not valid
// UTF-8 as U+FFFD; the rest as it is.
std::string NameText(const std::string& utf8);
