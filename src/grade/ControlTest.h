// The control test: a scheme run without a window on one test of a task, bounded in steps and
// in time, its messages collected instead of shown, and a verdict.
//
// The scheme is the learner's (a main scheme and its procedures); the tests and the tables
// always come from the task. Every test starts from a clean program state in a private
// working folder that is removed at the end (grade/RunState.h), so a control test can run
// beside a learner's own run. Texts are Windows-1251, as everywhere in the core.
//
// A window (the studio's "Контрольный тест") does
//
//   ControlTestOptions o;
//   o.Poll = [] { QCoreApplication::processEvents(); return !cancelled; };
//   const std::vector<TestResult> results = RunControlTests(task, SchemeOfTask(learnerTask), o);
//   ... PassedText(PassedCount(results), results.size()), and per test: TestName, the inputs
//   (TestItem::Text), the outputs (OutputCheck: expected, obtained), VerdictText(r, "\n"),
//   RunMessageLines(r). A task without control lines has one result: say so (NoControlsNote).
//
// The interrupted run's program state, front end, message handler and current folder come
// back after each test exactly as they were.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "grade/Outputs.h"
#include "grade/Russian.h"
#include "grade/Snapshot.h"
#include "task/Task.h"

// ---- the scheme under test -----------------------------------------------------------------

struct LearnerScheme {
  std::vector<std::string> Scheme;        // the main scheme's lines; empty: begin and end only
  std::vector<TaskProcedure> Procedures;  // each procedure's scheme lines
  // A task file's [task] section (topic, title, identity, learner, problem and tests; no scheme):
  // whose task the file says it is. An example file says nothing (HasTask false).
  bool HasTask = false;
  Task About;
};

// The scheme and procedures of a task (its tests and tables are not part of it).
LearnerScheme SchemeOfTask(const Task& task);
// A learner's file: a task file ("*.skh", any letter case; only its [scheme] and [procedure]
// sections are taken) or an example file (Windows-1251 lines: the main scheme, its procedure
// sections, "!"; Windows-1251, or UTF-8 with or without a byte order mark, as skhemy-run
// reads an example file). Both are bounded as task files are. False, with the reason in
// Russian (Windows-1251, without the file's name), when the file cannot be read (its encoding
// included) or holds no scheme.
bool ReadLearnerScheme(const std::string& path, LearnerScheme& scheme, std::string& reason);
// The same for the bytes of the file; name tells a task file by its ending.
bool ReadLearnerSchemeText(const std::string& bytes, const std::string& name,
                           LearnerScheme& scheme, std::string& reason);

// ---- options and results -------------------------------------------------------------------

constexpr long long kDefaultTestSteps = 100000;
constexpr int kDefaultTestSeconds = 10;
// What a result keeps of the messages of its run, whatever the scheme makes the run show: the
// same text shown again is counted, not kept again; at most kMaxKeptMessages different texts
// are kept, each cut to kMaxMessageChars characters; every message is counted.
constexpr int kMaxKeptMessages = 20;
constexpr size_t kMaxMessageChars = 300;

// One text the run showed, and how often.
struct RunMessage {
  std::string Text;       // its first kMaxMessageChars characters ("\r" a line break)
  long long Length = 0;   // the characters of the whole text
  long long Count = 1;    // how many times the run showed it
  bool Cut() const { return Length > static_cast<long long>(Text.size()); }
  bool operator==(const RunMessage&) const = default;
};

// The blocks of the main scheme and which of them the runs executed, gathered over the tests
// run with it: what no test reached, and the order a run meets the blocks in (which moving
// blocks about the layout does not change).
struct SchemeCoverage {
  struct Block {
    int Row = 0, Col = 0;
    int Kind = 0;      // BlockKind
    std::string Text;  // as written in the block
    int Reached = -1;  // the order in which the runs first executed it; -1: never
  };
  std::vector<Block> Blocks;  // every block that does something (not a connector), by row
  int ReachedCount = 0;
  std::vector<int> At;        // the index in Blocks of each cell (row * 16 + col); -1: none
};

struct ControlTestOptions {
  long long MaxSteps = kDefaultTestSteps;  // steps of one test
  std::chrono::milliseconds TimeLimit{kDefaultTestSeconds * 1000};  // wall clock of one test
  // Called before the first step and then every PollEvery steps; false ends the test, which
  // is then Cancelled, and no further test of RunControlTests runs.
  std::function<bool()> Poll;
  long long PollEvery = 1000;
  // Keep the scheme and its trace column as the run left them (TestResult::Picture).
  bool KeepPicture = false;
  // Where each run notes the blocks of the main scheme it executes; null: nowhere.
  SchemeCoverage* Coverage = nullptr;
};

enum class Verdict {
  Right,      // "верно"
  Wrong,      // "неверно": an expected output differs
  NoValue,    // "нет значения": an expected output was never set
  Error,      // "ошибка: <the first message>"
  StepLimit,  // "схема не завершилась за N шагов"
  TimeLimit,  // "схема не завершилась за N секунд"
  Stuck,      // "схема не завершилась: следующего блока нет"
  Cancelled,  // "проверка прервана"
  NotRun,     // "схема не проверена: <reason>": the test itself could not be run
  Unread,     // "файл не прочитан: <reason>": the learner's file
  OtherTask,  // "другая задача: <reason>": the learner's file is of another task, not graded
  NotOutput,  // "не выведено: F, B": an expected result no output block of the scheme showed
};

struct TestResult {
  int Test = 0;                       // 0 the task's test line, k its control line k
  std::string Spec;                   // the test as written
  std::vector<TestItem> Inputs;       // as the test gives them
  std::vector<TestItem> Expected;     // as the test gives them
  std::vector<OutputCheck> Outputs;   // expected against obtained, once the run has ended
  Verdict Kind = Verdict::NotRun;
  std::string Reason;                 // Error: the first message ("\r" kept; cut as a kept
                                      // message is, "…" at the cut); NotRun, Unread
  long long Steps = 0;                // steps made
  long long MaxSteps = kDefaultTestSteps;  // the limits the test ran with
  long long TimeLimitSeconds = kDefaultTestSeconds;
  std::vector<RunMessage> Messages;   // the different texts, in the order first shown
  long long MessageCount = 0;         // every message the run would have shown
  std::optional<SchemeSnapshot> Picture;  // with KeepPicture, unless the test did not run

  bool Passed() const { return Kind == Verdict::Right; }
};

// ---- running -------------------------------------------------------------------------------

// Test `test` of the task (0 the test line, k the control line k) run on the scheme.
TestResult RunControlTest(const Task& task, const LearnerScheme& scheme, int test,
                          const ControlTestOptions& options = {});
// Every test of the task in order: its test line, then each control line.
std::vector<TestResult> RunControlTests(const Task& task, const LearnerScheme& scheme,
                                        const ControlTestOptions& options = {});
// Whether every test of the task reads with the task's tables (the teacher's side: a test
// that cannot be read grades nobody). False with one fault per line in faults: the test's name
// and the messages of its reading. Test `except` (if any) is passed over.
bool TaskTestsRead(const Task& task, std::vector<std::string>& faults, int except = -1);

// The expected results that no test which ran to its end saw shown by an output block (the
// names of NotOutput verdicts common to them all), for a hint: "Схема не выводит F.". Empty
// when every result was shown in some test, or no test ran to its end.
std::vector<std::string> NeverOutput(const std::vector<TestResult>& results);
// The hint itself: "Схема не выводит F." / "Схема не выводит F и B."; empty for no names.
std::string NeverOutputHint(const std::vector<std::string>& names);

// ---- whose task ----------------------------------------------------------------------------

// What a learner's file is to the teacher's task.
enum class TaskMatch {
  Same,          // its task, or an example file (which names no task)
  OtherTask,     // another task: not graded
  TestsChanged,  // its task, with a test line the teacher's task does not have: graded on the
                 // teacher's tests and flagged
};
// The identities decide when both files have one; otherwise (a file saved before tasks had
// one) the topic and the title, without the blanks around it. A learner's copy may hold fewer
// control lines than the teacher's (a teacher may keep some back); each of its lines must be one
// of the teacher's, and its test line the teacher's test line (blanks around a line aside).
TaskMatch MatchLearnerTask(const Task& teacher, const LearnerScheme& learner);
// What a report says of a file whose tests were changed: "тесты изменены".
std::string TestsChangedNote();
// The reason of OtherTask for the learner's file: its title in quotes ("«Сумма цифр»"), or
// its topic when it has no title.
std::string OtherTaskReason(const LearnerScheme& learner);

// ---- one test line -------------------------------------------------------------------------

// A test line read with the task's tables, as a run reads it, in a state and a folder of its
// own. A table file is named in the messages as the line names it, without that folder.
struct TestLineReading {
  bool Ok = false;
  std::vector<std::string> Messages;  // what the reading showed, in order
  int FaultAt = 0;                    // the 1-based position of the item refused; 0: none
  std::string Invitation;             // "Протестируйте схему с данными: ..." when it reads
  std::vector<std::string> Inputs;    // the names it gives values to, scalars then tables
  std::vector<std::string> Outputs;   // the names of the results it expects
};
TestLineReading ReadTestLine(const Task& task, const std::string& spec);

// A result for a test that did not run: its items as written, the verdict and the reason.
TestResult UnrunTest(const Task& task, int test, Verdict kind, const std::string& reason);

// ---- texts ---------------------------------------------------------------------------------

// "верно", "ошибка: Деление на нуль", ... A line break of a message ("\r") becomes lineBreak.
std::string VerdictText(const TestResult& result, const std::string& lineBreak = " ");
// The verdict in a few words, without its details: "ошибка", "схема не завершилась", "файл не
// прочитан", ... for a table with a column per test.
std::string VerdictWord(Verdict kind);
// A fixed English key for programs: "right", "wrong", "no_value", "error", "step_limit",
// "time_limit", "stuck", "cancelled", "not_run", "unread", "other_task", "not_output".
const char* VerdictKey(Verdict kind);
// A kept message as a reader sees it: its text, "…" where it was cut, and in brackets the
// length of the whole and how often it was shown: "Деление на нуль (показано 300 раз)".
std::string RunMessageText(const RunMessage& message);
// Every kept message of a result so (RunMessageText), and a last line for the messages not
// kept: "и ещё 5 сообщений".
std::vector<std::string> RunMessageLines(const TestResult& result);
// A message shown by a run, added to the result: counted, folded into the same text kept
// before, or kept when fewer than kMaxKeptMessages texts are; cut to kMaxMessageChars.
void AddRunMessage(TestResult& result, const std::string& text);
// A text cut to kMaxMessageChars characters, "…" at the cut.
std::string CutMessageText(const std::string& text);

// "тест задачи" for 0, "контрольный тест 3" for control line 3.
std::string TestName(int test);
// How many results passed.
int PassedCount(const std::vector<TestResult>& results);
// What a window says when the task has no control lines.
std::string NoControlsNote();
