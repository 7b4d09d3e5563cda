/*
 * Runs a learner's scheme on one test of a task with no window and turns the outcome into a
 * verdict. RunControlTest takes a separate program state and a private folder and installs a
 * silent front end and a handler that collects messages into the result. It activates an example
 * built from the task with the learner's scheme swapped in, then steps blocks until the run ends
 * or a step, time, poll or stuck bound stops it. After the run it checks the outputs, marks
 * results no output block showed, and picks the verdict. The remaining functions read learner
 * files, read test lines, match tasks and word results in Windows-1251 Russian.
 */
#include "grade/ControlTest.h"

#include <algorithm>
#include <memory>

#include "demo/Activation.h"
#include "demo/Engine.h"
#include "demo/Frontend.h"
#include "grade/Russian.h"
#include "grade/RunState.h"
#include "platform/Platform.h"
#include "platform/UserText.h"
#include "scheme/DataBlSch.h"
#include "scheme/TaskSpec.h"
#include "task/TaskExample.h"

namespace {

using Clock = std::chrono::steady_clock;

// The most texts the trace column of a picture keeps; every step clears its own band first,
// so a real trace stays far below.
constexpr size_t kMaxTraceLines = 20000;

// The front end of a control test: shows nothing, and keeps the trace column when asked.
class SilentRun : public Frontend {
public:
  // With keepTrace false, TraceWrite and ClearTraceRow do nothing, so the trace stays empty.
  explicit SilentRun(bool keepTrace) : keep_(keepTrace) {}
  void ShowGuidance(const RichText&) override {}
  void ShowProblemField(const RichText&) override {}
  int SchemeViewWidth() const override { return StandardViewWidth; }
  int SchemeViewHeight() const override { return StandardViewHeight; }
  // Clears whether or not the trace is kept; the colour is ignored.
  void ClearTrace(uint32_t) override { trace_.clear(); }
  void ClearTraceRow(int row, uint32_t) override {
    if (!keep_) return;
    std::erase_if(trace_, [row](const TraceLine& l) { return l.Row == row; });
  }
  void TraceWrite(int row, int y, uint32_t colour, bool underline,
                  const std::string& text) override {
    // Once kMaxTraceLines texts are held, further texts are dropped and older ones are kept.
    if (keep_ && trace_.size() < kMaxTraceLines) trace_.push_back({row, y, colour, underline, text});
  }
  // The picture is one copy in memory; the name is ignored and nothing is written.
  void SaveTracePicture(const std::string&) override { saved_ = trace_; }
  void LoadTracePicture(const std::string&) override { trace_ = saved_; }
  std::vector<TraceLine>& Trace() { return trace_; }

private:
  bool keep_;
  std::vector<TraceLine> trace_, saved_;
};

// The activation keeps a pointer to the example it installs: the example of the last test
// lives until the next one.
const ExampleData& Kept(ExampleData example) {
  // Replacing the pointer destroys the previous example, so a reference returned earlier must not
  // be used after the next call.
  static std::unique_ptr<ExampleData> kept;
  kept = std::make_unique<ExampleData>(std::move(example));
  return *kept;
}

// The task with the learner's scheme and procedures in place of its own.
Task WithScheme(const Task& task, const LearnerScheme& scheme) {
  // Only the scheme and procedures are replaced; the tests and tables stay the task's.
  Task t = task;
  t.Scheme = scheme.Scheme;
  t.Procedures = scheme.Procedures;
  return t;
}

bool Starts(const std::string& bytes, size_t pos, const char* what) {
  // compare clamps the length at the end of bytes, so at pos == size it compares an empty text and
  // is false for a non-empty what.
  return bytes.compare(pos, std::char_traits<char>::length(what), what) == 0;
}

// The first character of a UTF-8 line that Windows-1251 lacks, with its code ("U+2603").
void CharacterWithoutCp1251(const std::string& utf8, std::string& character, std::string& code) {
  for (size_t i = 0; i < utf8.size();) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    // The sequence length comes from the lead byte. For "☃" (E2 98 83): len 3, u = 0xE2 & 0x0F =
    // 2, then 0x98, then 0x2603, giving "U+2603". When every character converts, character and
    // code are left unchanged.
    const size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    const std::string one = utf8.substr(i, len);
    std::string converted;
    if (!Utf8ToCp1251(one, converted)) {
      char32_t u = len == 1 ? c : c & (0x7F >> len);
      for (size_t k = 1; k < one.size(); ++k) u = (u << 6) | (one[k] & 0x3F);
      char buf[16];
      snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(u));
      character = one;
      code = buf;
      return;
    }
    i += len;
  }
}

// An example file's lines (CR LF, LF or a lone CR end a line), bounded as the lines of a task
// file, converted from UTF-8 when `utf8`; false with the fault.
bool ExampleLines(const std::string& bytes, bool utf8, std::vector<std::string>& lines,
                  TaskError& error) {
  size_t pos = 0;
  // A final line end adds no empty line, because pos then reaches the size: "a\r\n" gives one
  // line.
  while (pos < bytes.size()) {
    size_t end = bytes.find_first_of("\r\n", pos);
    if (end == std::string::npos) end = bytes.size();
    const int number = static_cast<int>(lines.size()) + 1;
    if (number > kTaskMaxLines) {
      error = {TaskFault::TooManyLines, "", 0, {}};
      return false;
    }
    // The bound applies to the raw bytes, before any UTF-8 conversion.
    if (end - pos > kTaskMaxLineBytes) {
      error = {TaskFault::LineTooLong, "", number, {}};
      return false;
    }
    for (size_t k = pos; k < end; ++k) {
      const unsigned char c = static_cast<unsigned char>(bytes[k]);
      // Tab is the only control character allowed; CR and LF cannot occur here because they end
      // the line. A byte 0x01 is reported as "U+0001".
      if ((c < 0x20 && c != '\t') || c == 0x7F) {
        char code[16];
        snprintf(code, sizeof code, "U+%04X", c);
        error = {TaskFault::ControlCharacter, "", number, {code}};
        return false;
      }
    }
    std::string line = bytes.substr(pos, end - pos);
    if (utf8) {
      std::string converted;
      if (!Utf8ToCp1251(line, converted)) {
        std::string character, code;
        CharacterWithoutCp1251(line, character, code);
        error = {TaskFault::NotInCp1251, "", number, {character, code}};
        return false;
      }
      line = std::move(converted);
    }
    lines.push_back(std::move(line));
    // "\r\n" is one line end, while a lone CR or LF each end one line, so "a\r\rb" gives "a", "",
    // "b".
    pos = end + (Starts(bytes, end, "\r\n") ? 2 : 1);
  }
  return true;
}

// An expected result counts only once an output block has shown it: a scheme that leaves the
// right value in memory without showing it, or shows it under another name, is not right. The
// checks of the results not shown say so; their names come back.
std::vector<std::string> MarkUnshown(std::vector<OutputCheck>& checks) {
  std::vector<std::string> names;
  for (OutputCheck& c : checks) {
    // A check whose name is in OutputNames keeps its match. Any other gets Actual "не выведено",
    // which NeverOutput later looks for.
    if (std::find(OutputNames.begin(), OutputNames.end(), c.Name) != OutputNames.end()) continue;
    c.Match = false;
    c.Actual = W("не выведено");
    names.push_back(c.Name);
  }
  return names;
}

// Names are joined by ", " except before the last, which gets lastJoin: {F, B, C} with " и " gives
// "F, B и C"; one name stands alone.
std::string NamesList(const std::vector<std::string>& names, const char* lastJoin) {
  std::string s;
  for (size_t k = 0; k < names.size(); ++k)
    s += (k == 0 ? "" : k + 1 == names.size() ? W(lastJoin) : std::string(", ")) + names[k];
  return s;
}

}  // namespace

// ---- the scheme under test -----------------------------------------------------------------

LearnerScheme SchemeOfTask(const Task& task) {
  LearnerScheme s;
  // HasTask stays false and About empty; only a task file read by ReadLearnerSchemeText fills
  // them.
  s.Scheme = task.Scheme;
  s.Procedures = task.Procedures;
  return s;
}

bool ReadLearnerScheme(const std::string& path, LearnerScheme& scheme, std::string& reason) {
  TaskError error;
  std::string bytes;
  if (!ReadBoundedFile(path, bytes, error)) {
    reason = W(TaskErrorWhat(error, TaskLang::Russian));
    return false;
  }
  return ReadLearnerSchemeText(bytes, path, scheme, reason);
}

bool ReadLearnerSchemeText(const std::string& source, const std::string& name,
                           LearnerScheme& scheme, std::string& reason) {
  TaskError error;
  // ".SKH", ".sKh" and ".skh" all match, because | 0x20 lowers each ASCII letter; the dot must be
  // exact.
  const std::string ext = name.size() >= 4 ? name.substr(name.size() - 4) : std::string();
  const bool task = ext.size() == 4 && ext[0] == '.' && (ext[1] | 0x20) == 's' &&
                    (ext[2] | 0x20) == 'k' && (ext[3] | 0x20) == 'h';
  if (task) {
    Task t;
    if (!ReadTaskText(source, name, t, error)) {
      reason = W(TaskErrorWhat(error, TaskLang::Russian));
      return false;
    }
    // About keeps only the [task] section; its scheme, procedures and tables are cleared, so it
    // serves just MatchLearnerTask.
    scheme = SchemeOfTask(t);
    scheme.HasTask = true;
    scheme.About = std::move(t);
    scheme.About.Scheme.clear();
    scheme.About.Procedures.clear();
    scheme.About.Tables.clear();
    return true;
  }
  // An example file as skhemy-run reads one: Windows-1251, or UTF-8 as an editor saves it.
  const bool bom = source.rfind("\xEF\xBB\xBF", 0) == 0;
  const std::string bytes = bom ? source.substr(3) : source;
  // Checked after the mark is dropped, so a file holding only the mark is empty.
  if (bytes.empty()) {
    reason = W("файл пуст");
    return false;
  }
  ExampleData example;
  // Lines are converted from UTF-8 when there is a byte order mark or the bytes are valid UTF-8
  // beyond ASCII; otherwise they are taken as Windows-1251.
  if (!ExampleLines(bytes, bom || IsUtf8BeyondAscii(bytes), example.SchemeLines, error)) {
    reason = W(TaskErrorWhat(error, TaskLang::Russian));
    return false;
  }
  const Task t = TaskFromExample(example);
  if (t.Scheme.empty()) {
    reason = W("в файле нет схемы: ожидается «#LastBlRow = 1..50»");
    return false;
  }
  scheme = SchemeOfTask(t);
  return true;
}

// ---- running -------------------------------------------------------------------------------

TestResult UnrunTest(const Task& task, int test, Verdict kind, const std::string& reason) {
  TestResult r;
  r.Test = test;
  // Items are taken from the written test text; nothing is run.
  r.Spec = TaskTestSpec(task, test);
  r.Inputs = WrittenInputs(r.Spec);
  r.Expected = WrittenOutputs(r.Spec);
  r.Kind = kind;
  r.Reason = reason;
  return r;
}

namespace {

// Whether a block does something a test could miss: connectors and the frame are left out.
bool IsCoveredKind(BlockKind kind) {
  switch (kind) {
    case bkInput:
    case bkOutput:
    case bkAssign:
    case bkTableDecl:
    case bkVarDecl:
    case bkCall:
    case bkFork:
    case bkLoopHead:
      return true;
    default:
      return false;
  }
}

// The block about to run, when it is one of the main scheme's (not a procedure's).
void NoteReached(SchemeCoverage& c) {
  // Blocks of procedures are not counted.
  if (InProc) return;
  // Sixteen cells per row give each cell a unique index: row 2, column 3 is 35.
  static_assert(MaxBlCols < 16);
  // The block list is built on the first call with this coverage and reused for every later test
  // that shares it.
  if (c.At.empty()) {
    c.At.assign((MaxBlRows + 1) * 16, -1);
    for (int row = 1; row <= LastBlRow; ++row)
      for (int col = 1; col <= LastBlCol; ++col)
        if (IsCoveredKind(Blocks[row][col].BlKind)) {
          c.At[static_cast<size_t>(row * 16 + col)] = static_cast<int>(c.Blocks.size());
          c.Blocks.push_back({row, col, Blocks[row][col].BlKind, Blocks[row][col].BlText, -1});
        }
  }
  // A current cell outside the grid is ignored.
  if (CurRow < 1 || CurRow > MaxBlRows || CurCol < 1 || CurCol >= 16) return;
  const int k = c.At[static_cast<size_t>(CurRow * 16 + CurCol)];
  // Only the first execution gets an order number, so ReachedCount counts distinct blocks over all
  // the runs.
  if (k >= 0 && c.Blocks[static_cast<size_t>(k)].Reached < 0)
    c.Blocks[static_cast<size_t>(k)].Reached = c.ReachedCount++;
}

}  // namespace

TestResult RunControlTest(const Task& task, const LearnerScheme& scheme, int test,
                          const ControlTestOptions& options) {
  // The verdict stays NotRun on every early return, with the reason set.
  TestResult r = UnrunTest(task, test, Verdict::NotRun, "");
  r.MaxSteps = options.MaxSteps;
  // Milliseconds are rounded up to whole seconds: 1500 ms gives 2, and 10000 gives 10.
  r.TimeLimitSeconds = (options.TimeLimit.count() + 999) / 1000;
  if (test < 0 || test >= TaskTestCount(task)) {
    r.Reason = W("в задаче нет такого теста");
    return r;
  }
  if (Trim(r.Spec).empty()) {
    r.Reason = W("строка теста пуста");
    return r;
  }
  // The deadline is fixed before the state and folder are set up, so their setup counts against
  // the limit.
  const Clock::time_point deadline = Clock::now() + options.TimeLimit;

  // The state and the folder are held until the function returns.
  SeparateRunState state;
  PrivateWorkFolder folder;
  if (!folder.Entered()) {
    r.Reason = folder.Fault();
    return r;
  }
  SilentRun front(options.KeepPicture);
  SetFrontend(&front);
  SetMessageHandler([&r](const std::string& text) { AddRunMessage(r, text); });

  // Kept keeps the example alive after FormActivate, which holds a pointer to it.
  FormActivate(Kept(ExampleFromTask(WithScheme(task, scheme), "control", test)));
  StartOptClick();
  RunProgram();
  std::optional<Verdict> stopped;  // why the run was stopped before its end
  while (Running) {
    // Each check runs before a step: steps first, then poll, then time. Since 0 % n == 0, Poll is
    // called before the first step; a PollEvery of 0 or less acts as 1.
    if (r.Steps >= options.MaxSteps) {
      stopped = Verdict::StepLimit;
      break;
    }
    if (options.Poll && r.Steps % std::max(1LL, options.PollEvery) == 0 && !options.Poll()) {
      stopped = Verdict::Cancelled;
      break;
    }
    if (Clock::now() >= deadline) {
      stopped = Verdict::TimeLimit;
      break;
    }
    // The step is counted before the block runs, so NoteReached sees the block about to run.
    ++r.Steps;
    if (options.Coverage) NoteReached(*options.Coverage);
    // While still running, false means no next block; the step is taken back so Steps counts only
    // executed blocks.
    if (!NextBlockCommand()) {
      --r.Steps;
      stopped = Verdict::Stuck;
      break;
    }
  }
  // The picture is taken before FormClose, so the grid is as the run left it.
  if (options.KeepPicture) {
    r.Picture = SchemeSnapshot::OfGrid();
    r.Picture->Trace = std::move(front.Trace());
  }
  std::vector<std::string> unshown;
  // Outputs are checked only when the run ended by itself. A stopped run leaves Outputs empty,
  // which NeverOutput skips.
  if (!stopped) {
    r.Outputs = CheckOutputs(r.Spec);
    unshown = MarkUnshown(r.Outputs);
  }
  FormClose();

  // Cancellation comes first, then any message, then the other stops. A run that shows "Деление на
  // нуль" and then hits the step limit is an Error.
  if (stopped == Verdict::Cancelled) {
    r.Kind = *stopped;
  } else if (r.MessageCount > 0) {
    r.Kind = Verdict::Error;
    r.Reason = r.Messages.front().Text;
    if (r.Messages.front().Cut()) r.Reason += '\x85';  // "…"
  } else if (stopped) {
    r.Kind = *stopped;
  } else if (!unshown.empty()) {
    r.Kind = Verdict::NotOutput;
    r.Reason = NamesList(unshown, ", ");
  } else {
    r.Kind = Verdict::Right;
    // Missing ends the loop, so NoValue overrides a Wrong found earlier; Wrong needs every check
    // present.
    for (const OutputCheck& c : r.Outputs) {
      if (c.Missing) {
        r.Kind = Verdict::NoValue;
        break;
      }
      if (!c.Match) r.Kind = Verdict::Wrong;
    }
  }
  return r;
}

std::vector<TestResult> RunControlTests(const Task& task, const LearnerScheme& scheme,
                                        const ControlTestOptions& options) {
  std::vector<TestResult> results;
  bool cancelled = false;
  // After a cancelled test, the remaining tests are recorded as Cancelled without running.
  for (int n = 0; n < TaskTestCount(task); ++n) {
    if (cancelled) {
      results.push_back(UnrunTest(task, n, Verdict::Cancelled, ""));
      continue;
    }
    results.push_back(RunControlTest(task, scheme, n, options));
    cancelled = results.back().Kind == Verdict::Cancelled;
  }
  return results;
}

TestLineReading ReadTestLine(const Task& task, const std::string& spec) {
  TestLineReading r;
  // A state and folder of its own keep the reading from touching another run.
  SeparateRunState state;
  PrivateWorkFolder folder;
  if (!folder.Entered()) {
    r.Messages.push_back(folder.Fault());
    return r;
  }
  SetMessageHandler([&r](const std::string& text) { r.Messages.push_back(text); });
  ExampleData example = ExampleFromTask(task, "control", 0);
  example.TestSpec = spec;
  SelectExample(Kept(std::move(example)));
  SetWorkPaths();
  WriteExampleTable();
  // Without a table, ArraysDir is the private current folder joined with an empty name.
  if (!SelectedExample()->HasTable()) ArraysDir = JoinPath(CurrentDir(), "");
  bool error = false;
  // Messages of the reading arrive through the handler set above.
  ParseTestSpec(spec, error, &r.FaultAt);
  r.Ok = !error;
  // A table file is named as the test names it, not by the private folder it was looked for in.
  for (std::string& m : r.Messages)
    for (size_t p = m.find(ArraysDir); !ArraysDir.empty() && p != std::string::npos;
         p = m.find(ArraysDir, p))
      m.erase(p, ArraysDir.size());
  if (!r.Ok) return r;
  r.Invitation = TestInvitation;
  // The arrays are 1-based; scalars come first, then vectors, then matrices.
  for (int i = 1; i <= NTaskInVars; ++i) r.Inputs.push_back(TaskInVars[i].Name);
  for (int i = 1; i <= NTaskInVects; ++i) r.Inputs.push_back(TaskInVects[i].Name);
  for (int i = 1; i <= NTaskInMatrs; ++i) r.Inputs.push_back(TaskInMatrs[i].Name);
  for (int i = 1; i <= NTaskOutVars; ++i) r.Outputs.push_back(TaskOutVars[i].Name);
  for (int i = 1; i <= NTaskOutVects; ++i) r.Outputs.push_back(TaskOutVects[i].Name);
  for (int i = 1; i <= NTaskOutMatrs; ++i) r.Outputs.push_back(TaskOutMatrs[i].Name);
  return r;
}

bool TaskTestsRead(const Task& task, std::vector<std::string>& faults, int except) {
  faults.clear();
  for (int n = 0; n < TaskTestCount(task); ++n) {
    if (n == except) continue;
    const std::string spec = TaskTestSpec(task, n);
    // A blank line is reported without being read.
    if (Trim(spec).empty()) {
      faults.push_back(TestName(n) + W(": строка теста пуста"));
      continue;
    }
    const TestLineReading r = ReadTestLine(task, spec);
    if (r.Ok) continue;
    // The fault reads "name: spec | message | message".
    std::string fault = TestName(n) + ": " + spec;
    for (const std::string& m : r.Messages) fault += " | " + m;
    faults.push_back(fault);
  }
  return faults.empty();
}

std::vector<std::string> NeverOutput(const std::vector<TestResult>& results) {
  std::vector<std::string> names;
  bool first = true;
  // The names are intersected over the runs that ended. If test 0 leaves {F, B} unshown and test 1
  // leaves {B}, the hint names B. A finished run with any other verdict yields no names, which
  // empties the list.
  for (const TestResult& r : results) {
    if (r.Outputs.empty()) continue;  // the run did not reach its end
    std::vector<std::string> here;
    for (const OutputCheck& c : r.Outputs)
      if (r.Kind == Verdict::NotOutput && !c.Match && c.Actual == W("не выведено"))
        here.push_back(c.Name);
    if (first) {
      names = here;
      first = false;
    } else {
      std::erase_if(names, [&here](const std::string& n) {
        return std::find(here.begin(), here.end(), n) == here.end();
      });
    }
  }
  return names;
}

std::string NeverOutputHint(const std::vector<std::string>& names) {
  if (names.empty()) return std::string();
  return W("Схема не выводит ") + NamesList(names, " и ") + ".";
}

// ---- whose task ----------------------------------------------------------------------------

TaskMatch MatchLearnerTask(const Task& teacher, const LearnerScheme& learner) {
  // An example file names no task, so it always counts as the same task.
  if (!learner.HasTask) return TaskMatch::Same;
  const Task& l = learner.About;
  // Identities decide when both are present; otherwise topic and trimmed title must both agree.
  const bool same = !teacher.Identity.empty() && !l.Identity.empty()
                        ? Trim(teacher.Identity) == Trim(l.Identity)
                        : teacher.Topic == l.Topic && Trim(teacher.Title) == Trim(l.Title);
  if (!same) return TaskMatch::OtherTask;
  const auto teachers = [&teacher](const std::string& line) {
    for (int n = 0; n < TaskTestCount(teacher); ++n)
      if (Trim(TaskTestSpec(teacher, n)) == Trim(line)) return true;
    return false;
  };
  // Fewer control lines are accepted; a changed test line, or any control line the teacher lacks,
  // marks the tests changed.
  bool changed = Trim(l.Test) != Trim(teacher.Test);
  for (const std::string& c : l.Controls) changed = changed || !teachers(c);
  return changed ? TaskMatch::TestsChanged : TaskMatch::Same;
}

std::string TestsChangedNote() { return W("тесты изменены"); }

std::string OtherTaskReason(const LearnerScheme& learner) {
  const std::string title = Trim(learner.About.Title);
  if (!title.empty()) return W("«") + title + W("»");
  return W("тема ") + IntToStr(learner.About.Topic);
}

// ---- texts ---------------------------------------------------------------------------------

std::string VerdictText(const TestResult& r, const std::string& lineBreak) {
  // A line break, or several in a row, of a message becomes one lineBreak.
  std::string reason;
  // Consecutive "\r" collapse into one lineBreak: "a\r\rb" with "\n" gives "a\nb". Other
  // characters pass through unchanged.
  for (size_t p = 0; p < r.Reason.size(); ++p) {
    if (r.Reason[p] != '\r')
      reason += r.Reason[p];
    else if (p == 0 || r.Reason[p - 1] != '\r')
      reason += lineBreak;
  }
  // Only Error, NotRun, Unread, OtherTask and NotOutput use the reason.
  switch (r.Kind) {
    case Verdict::Right: return W("верно");
    case Verdict::Wrong: return W("неверно");
    case Verdict::NoValue: return W("нет значения");
    case Verdict::Error: return W("ошибка: ") + reason;
    case Verdict::StepLimit:
      return W("схема не завершилась за ") + Counted(r.MaxSteps, "шаг", "шага", "шагов");
    case Verdict::TimeLimit:
      return W("схема не завершилась за ") +
             Counted(r.TimeLimitSeconds, "секунду", "секунды", "секунд");
    case Verdict::Stuck: return W("схема не завершилась: следующего блока нет");
    case Verdict::Cancelled: return W("проверка прервана");
    case Verdict::NotRun: return W("схема не проверена: ") + reason;
    case Verdict::Unread: return W("файл не прочитан: ") + reason;
    case Verdict::OtherTask: return W("другая задача") + (reason.empty() ? "" : ": " + reason);
    case Verdict::NotOutput: return W("не выведено") + (reason.empty() ? "" : ": " + reason);
  }
  return std::string();
}

std::string VerdictWord(Verdict kind) {
  switch (kind) {
    case Verdict::Error: return W("ошибка");
    case Verdict::StepLimit:
    case Verdict::TimeLimit:
    case Verdict::Stuck: return W("схема не завершилась");
    case Verdict::NotRun: return W("схема не проверена");
    case Verdict::Unread: return W("файл не прочитан");
    // The other verdicts take VerdictText with an empty reason: "верно", "проверка прервана",
    // "другая задача", "не выведено".
    default: {
      TestResult r;
      r.Kind = kind;
      return VerdictText(r);
    }
  }
}

const char* VerdictKey(Verdict kind) {
  switch (kind) {
    case Verdict::Right: return "right";
    case Verdict::Wrong: return "wrong";
    case Verdict::NoValue: return "no_value";
    case Verdict::Error: return "error";
    case Verdict::StepLimit: return "step_limit";
    case Verdict::TimeLimit: return "time_limit";
    case Verdict::Stuck: return "stuck";
    case Verdict::Cancelled: return "cancelled";
    case Verdict::NotRun: return "not_run";
    case Verdict::Unread: return "unread";
    case Verdict::OtherTask: return "other_task";
    case Verdict::NotOutput: return "not_output";
  }
  return "";
}

std::string CutMessageText(const std::string& text) {
  // The cut is in bytes, which are characters in Windows-1251.
  std::string cut = text.substr(0, kMaxMessageChars);
  if (text.size() > kMaxMessageChars) cut += '\x85';  // "…"
  return cut;
}

void AddRunMessage(TestResult& r, const std::string& text) {
  ++r.MessageCount;
  // Texts fold when they have the same length and the same first kMaxMessageChars characters.
  const long long length = static_cast<long long>(text.size());
  const std::string kept = text.substr(0, kMaxMessageChars);
  for (RunMessage& m : r.Messages)
    if (m.Length == length && m.Text == kept) {
      ++m.Count;
      return;
    }
  // Once kMaxKeptMessages distinct texts are kept, a new text is only counted in MessageCount.
  if (r.Messages.size() < static_cast<size_t>(kMaxKeptMessages))
    r.Messages.push_back({kept, length, 1});
}

std::string RunMessageText(const RunMessage& m) {
  std::string notes;
  // A text of 450 characters shown 3 times gets a note giving both its whole length and its count.
  if (m.Cut()) notes = Counted(m.Length, "знак", "знака", "знаков") + W(" в сообщении");
  if (m.Count > 1)
    notes += (notes.empty() ? "" : "; ") + W("показано ") + Counted(m.Count, "раз", "раза", "раз");
  std::string text = m.Text;
  if (m.Cut()) text += '\x85';  // "…"
  if (!notes.empty()) text += " (" + notes + ")";
  return text;
}

std::vector<std::string> RunMessageLines(const TestResult& r) {
  std::vector<std::string> lines;
  long long shown = 0;
  for (const RunMessage& m : r.Messages) {
    lines.push_back(RunMessageText(m));
    shown += m.Count;
  }
  // Only messages whose text was never kept are left over: 25 messages with kept counts summing to
  // 20 add "и ещё 5 сообщений".
  if (r.MessageCount > shown)
    lines.push_back(W("и ещё ") +
                    Counted(r.MessageCount - shown, "сообщение", "сообщения", "сообщений"));
  return lines;
}

std::string TestName(int test) {
  // Control lines are numbered from 1, and test 0 is the task's own line.
  return test == 0 ? W("тест задачи") : W("контрольный тест ") + IntToStr(test);
}

int PassedCount(const std::vector<TestResult>& results) {
  int n = 0;
  for (const TestResult& r : results) n += r.Passed() ? 1 : 0;
  return n;
}

std::string NoControlsNote() {
  return W("В задаче нет контрольных тестов: схема проверена только на тесте задачи.");
}
