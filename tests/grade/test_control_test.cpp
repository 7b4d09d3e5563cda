// The control test: the verdicts on the fixture class, what a result holds, the limits, and
// that a control test shows nothing, leaves nothing and gives back what it borrowed.
#include <algorithm>
#include <memory>

#include "GradeFixture.h"
#include "demo/Frontend.h"
#include "grade/ControlTest.h"
#include "scheme/DataBlSch.h"
#include "support/TestSupport.h"
#include "task/TaskExample.h"

namespace {

using namespace grade_fixture;

class ControlTest : public CoreTest {
protected:
  void SetUp() override {
    CoreTest::SetUp();
    TaskError error;
    ASSERT_TRUE(ReadTaskFile(kTeacher.string(), task, error)) << TaskErrorText(error, TaskLang::English);
  }

  static LearnerScheme Learner(const std::string& file) {
    LearnerScheme s;
    std::string reason;
    EXPECT_TRUE(ReadLearnerScheme((kClass / file).string(), s, reason)) << file << ": " << U8(reason);
    return s;
  }

  // The right scheme with one block's text changed.
  static LearnerScheme RightWith(const std::string& from, const std::string& to) {
    LearnerScheme s = Learner("ivanov.skh");
    for (std::string& line : s.Scheme) {
      const size_t p = line.find(U(from));
      if (p != std::string::npos) line.replace(p, U(from).size(), U(to));
    }
    return s;
  }

  PrivateTmp tmp;
  Task task;
};

// ---- verdicts ------------------------------------------------------------------------------

struct VerdictCase {
  const char* learner;
  int test;
  long long maxSteps;
  Verdict kind;
  const char* text;      // VerdictText with "|" for a line break
  const char* obtained;  // the output's obtained value; "" when the run did not end
                         // (a run-time error does not end a run: it goes on)
};

TEST_F(ControlTest, VerdictsOfTheClass) {
  const VerdictCase cases[] = {
      {"ivanov.skh", 0, kDefaultTestSteps, Verdict::Right, "верно", "120"},
      {"ivanov.skh", 3, kDefaultTestSteps, Verdict::Right, "верно", "3628800"},
      {"volkov.txt", 1, kDefaultTestSteps, Verdict::Right, "верно", "5040"},
      // "<" for "<=": one pass too few, which N = 1 does not notice
      {"petrov.skh", 0, kDefaultTestSteps, Verdict::Wrong, "неверно", "24"},
      {"petrov.skh", 1, kDefaultTestSteps, Verdict::Wrong, "неверно", "720"},
      {"petrov.skh", 2, kDefaultTestSteps, Verdict::Right, "верно", "1"},
      {"sidorov.skh", 3, kDefaultTestSteps, Verdict::Wrong, "неверно", "0"},
      // F renamed G, and an exercise handed in untouched: no output block shows F
      {"novikov.skh", 0, kDefaultTestSteps, Verdict::NotOutput, "не выведено: F", "не выведено"},
      {"sokolov.skh", 2, kDefaultTestSteps, Verdict::NotOutput, "не выведено: F", "не выведено"},
      {"smirnov.skh", 0, kDefaultTestSteps, Verdict::Error,
       "ошибка: Ошибка в формуле !|Ошибка в записи арафметического выражения.|F*K?", "1"},
      {"morozov.skh", 0, kDefaultTestSteps, Verdict::Error,
       "ошибка: Ошибка в формуле !|Недопустимый аргумент или имя функции.|F*T?[R]", "1"},
      {"vasiliev.skh", 0, kDefaultTestSteps, Verdict::Error,
       "ошибка: Ошибка!|Отсутствует процедура с именем Fact.", "1"},
      {"kuznetsov.skh", 0, 1000, Verdict::StepLimit, "схема не завершилась за 1000 шагов", ""},
      {"kuznetsov.skh", 1, 2, Verdict::StepLimit, "схема не завершилась за 2 шага", ""},
      {"ivanov.skh", 0, 21, Verdict::StepLimit, "схема не завершилась за 21 шаг", ""},
      {"ivanov.skh", 0, 27, Verdict::Right, "верно", "120"},  // exactly the steps it needs
  };
  for (const VerdictCase& c : cases) {
    SCOPED_TRACE(std::string(c.learner) + " test " + std::to_string(c.test));
    ControlTestOptions o;
    o.MaxSteps = c.maxSteps;
    const TestResult r = RunControlTest(task, Learner(c.learner), c.test, o);
    EXPECT_EQ(r.Kind, c.kind);
    EXPECT_EQ(U8(VerdictText(r, "|")), c.text);
    EXPECT_EQ(r.Passed(), c.kind == Verdict::Right);
    if (*c.obtained) {
      ASSERT_EQ(r.Outputs.size(), 1u);
      EXPECT_EQ(U8(r.Outputs[0].Actual), c.obtained);
    } else {
      EXPECT_TRUE(r.Outputs.empty());
    }
    if (c.kind == Verdict::StepLimit) {
      EXPECT_EQ(r.Steps, c.maxSteps);
    }
  }
  EXPECT_TRUE(messages.Messages().empty()) << "no message box is shown";
}

// A flow that runs into an empty cell cannot go on: the test says so and does not wait for
// the step limit.
TEST_F(ControlTest, AFlowIntoAnEmptyCellStops) {
  LearnerScheme hole;
  hole.Scheme = {"#LastBlRow = 3", "#LastBlCol = 1", "1\\ \\ 0\\ 0\\\\", "0\\ \\ 0\\ 0\\\\",
                 "2\\ \\ 0\\ 0\\\\"};
  const TestResult r = RunControlTest(task, hole, 0);
  EXPECT_EQ(r.Kind, Verdict::Stuck);
  EXPECT_EQ(U8(VerdictText(r)), "схема не завершилась: следующего блока нет");
  EXPECT_EQ(r.Steps, 1);
}

// A result counts only once an output block of the main scheme has shown it: the value left in
// memory is not enough, and neither is showing another name.
TEST_F(ControlTest, MarksFollowWhatTheSchemeOutputs) {
  struct Case {
    const char* what;
    LearnerScheme scheme;
    Verdict kind;
    const char* text;
    const char* obtained;
  };
  const Case cases[] = {
      {"right", Learner("ivanov.skh"), Verdict::Right, "верно", "120"},
      {"output block made an assignment", RightWith("4\\ F\\ ", "5\\ N := N\\ "),
       Verdict::NotOutput, "не выведено: F", "не выведено"},
      {"another name shown", RightWith("4\\ F\\ ", "4\\ N\\ "), Verdict::NotOutput,
       "не выведено: F", "не выведено"},
      {"shown with another name", RightWith("4\\ F\\ ", "4\\ N, F\\ "), Verdict::Right,
       "верно", "120"},
      // shown, and wrong: the value decides
      {"shown wrong", RightWith("F := 1", "F := 2"), Verdict::Wrong, "неверно", "240"},
      {"renamed", Learner("novikov.skh"), Verdict::NotOutput, "не выведено: F", "не выведено"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TestResult r = RunControlTest(task, c.scheme, 0);
    EXPECT_EQ(r.Kind, c.kind);
    EXPECT_EQ(U8(VerdictText(r)), c.text);
    ASSERT_EQ(r.Outputs.size(), 1u);
    EXPECT_EQ(U8(r.Outputs[0].Actual), c.obtained);
  }
  EXPECT_TRUE(messages.Messages().empty());
}

// The hint of the control test's window names a result no finished test saw shown; a test
// that did not finish says nothing about it.
TEST_F(ControlTest, TheHintNamesAResultNeverShown) {
  const std::vector<TestResult> renamed = RunControlTests(task, Learner("novikov.skh"));
  EXPECT_EQ(NeverOutput(renamed), std::vector<std::string>{"F"});
  EXPECT_EQ(U8(NeverOutputHint(NeverOutput(renamed))), "Схема не выводит F.");
  EXPECT_TRUE(NeverOutput(RunControlTests(task, Learner("ivanov.skh"))).empty());
  ControlTestOptions o;
  o.MaxSteps = 5;  // no test ends: nothing is known of what the scheme shows
  EXPECT_TRUE(NeverOutput(RunControlTests(task, Learner("novikov.skh"), o)).empty());
  // Shown in one test and not in another (a branch around the output): no hint.
  std::vector<TestResult> mixed = renamed;
  mixed[1] = RunControlTest(task, Learner("ivanov.skh"), 1);
  EXPECT_TRUE(NeverOutput(mixed).empty());
  EXPECT_EQ(U8(NeverOutputHint({U("F"), U("B")})), "Схема не выводит F и B.");
  EXPECT_EQ(U8(NeverOutputHint({})), "");
}

// A run that never ends is stopped by the clock when the step limit is out of reach.
TEST_F(ControlTest, TheTimeLimitStopsAnEndlessRun) {
  ControlTestOptions o;
  o.MaxSteps = 1LL << 60;
  o.TimeLimit = std::chrono::milliseconds(200);
  const TestResult r = RunControlTest(task, Learner("kuznetsov.skh"), 0, o);
  EXPECT_EQ(r.Kind, Verdict::TimeLimit);
  EXPECT_EQ(U8(VerdictText(r)), "схема не завершилась за 1 секунду");
  EXPECT_GT(r.Steps, 0);
}

// ---- what a result holds -------------------------------------------------------------------

TEST_F(ControlTest, AResultHoldsTheTestAsWrittenAndBothValues) {
  const TestResult r = RunControlTest(task, Learner("petrov.skh"), 1);
  EXPECT_EQ(r.Test, 1);
  EXPECT_EQ(U8(TestName(r.Test)), "контрольный тест 1");
  EXPECT_EQ(U8(r.Spec), "N(цел) = 7; -> F(цел) = 5040;");
  ASSERT_EQ(r.Inputs.size(), 1u);
  EXPECT_EQ(U8(r.Inputs[0].Text()), "N = 7");
  EXPECT_EQ(U8(r.Inputs[0].Type), "цел");
  ASSERT_EQ(r.Expected.size(), 1u);
  EXPECT_EQ(U8(r.Expected[0].Text()), "F = 5040");
  ASSERT_EQ(r.Outputs.size(), 1u);
  const OutputCheck& f = r.Outputs[0];
  EXPECT_EQ(U8(f.Name + "(" + f.Type + "): " + f.Expected + " / " + f.Actual), "F(цел): 5040 / 720");
  EXPECT_FALSE(f.Match);
  EXPECT_FALSE(f.Missing);
  EXPECT_EQ(r.Steps, 31);  // five blocks up to the loop, four a pass, six passes, two after
  EXPECT_EQ(r.MessageCount, 0);
}

TEST_F(ControlTest, EveryTestRunsInOrder) {
  const std::vector<TestResult> results = RunControlTests(task, Learner("petrov.skh"));
  ASSERT_EQ(results.size(), 4u);
  std::string verdicts;
  for (size_t n = 0; n < results.size(); ++n) {
    EXPECT_EQ(results[n].Test, static_cast<int>(n));
    verdicts += VerdictKey(results[n].Kind) + std::string(" ");
  }
  EXPECT_EQ(verdicts, "wrong wrong right wrong ");
  EXPECT_EQ(PassedCount(results), 1);
  EXPECT_EQ(U8(PassedText(PassedCount(results), 4)), "Пройдено 1 из 4 тестов");
}

// Every message a run would show is counted, the same text kept once with its count; none is
// shown.
TEST_F(ControlTest, MessagesAreCollectedFoldedAndCounted) {
  ControlTestOptions o;
  o.MaxSteps = 3000;  // an error at every pass of an endless loop
  const TestResult r = RunControlTest(task, RightWith("R := R + 1", "R := R*K"), 0, o);
  EXPECT_EQ(r.Kind, Verdict::Error) << "an error outweighs the step limit";
  ASSERT_EQ(r.Messages.size(), 1u);
  // Five blocks up to the loop, then four a pass, the error in the second: 2995 steps in the
  // loop make 749 passes that reach it.
  EXPECT_EQ(r.MessageCount, 749);
  EXPECT_EQ(r.Messages[0].Count, 749);
  EXPECT_FALSE(r.Messages[0].Cut());
  EXPECT_EQ(r.Reason, r.Messages[0].Text);
  EXPECT_EQ(U8(RunMessageText(r.Messages[0])), U8(r.Reason) + " (показано 749 раз)");
  EXPECT_TRUE(messages.Messages().empty());
  ShowError(U("после"));  // the caller's message box is back
  EXPECT_EQ(messages.Only(), "после");
}

// A scheme that makes its run show long texts over and over costs a result no more than a few
// short texts: a faulty formula of 64,000 characters in a loop of 300 passes keeps one text of
// kMaxMessageChars characters with its length and its count.
TEST_F(ControlTest, AHostileSchemesMessagesStayBounded) {
  std::string formula = "R := R*K";  // K is not declared: R never grows, the loop never ends
  while (formula.size() < 64000) formula += "+R";
  ControlTestOptions o;
  o.MaxSteps = 5 + 4 * 300;
  const TestResult r = RunControlTest(task, RightWith("R := R + 1", formula), 0, o);
  EXPECT_EQ(r.Kind, Verdict::Error);
  ASSERT_EQ(r.Messages.size(), 1u);
  EXPECT_EQ(r.MessageCount, 300);
  const RunMessage& m = r.Messages[0];
  EXPECT_EQ(m.Count, 300);
  EXPECT_EQ(m.Text.size(), kMaxMessageChars);
  EXPECT_GT(m.Length, 64000);
  EXPECT_EQ(U8(m.Text).rfind("Ошибка в формуле !", 0), 0u);
  EXPECT_EQ(r.Reason, m.Text + "\x85") << "the verdict's reason is cut as the message is";
  EXPECT_EQ(U8(RunMessageText(m)).substr(U8(m.Text).size()),
            "… (" + std::to_string(m.Length) + " знаков в сообщении; показано 300 раз)");
}

// The bounds of a result: texts shown again are folded into the one kept; at most
// kMaxKeptMessages different texts are kept, each cut to kMaxMessageChars characters; the
// rest are counted and named in a last line.
TEST(ControlTestMessages, FoldedCutAndCounted) {
  TestResult r;
  for (int k = 1; k <= kMaxKeptMessages + 5; ++k) AddRunMessage(r, "m" + std::to_string(k));
  AddRunMessage(r, "m1");
  AddRunMessage(r, "m1");
  AddRunMessage(r, "m25");  // one not kept, shown again: counted all the same
  const std::string longText(1000, 'x');
  AddRunMessage(r, longText);
  EXPECT_EQ(r.MessageCount, kMaxKeptMessages + 5 + 4);
  ASSERT_EQ(r.Messages.size(), static_cast<size_t>(kMaxKeptMessages));
  EXPECT_EQ(r.Messages[0], (RunMessage{"m1", 2, 3}));
  EXPECT_EQ(r.Messages.back(), (RunMessage{"m20", 3, 1}));
  std::vector<std::string> lines = RunMessageLines(r);
  ASSERT_EQ(lines.size(), static_cast<size_t>(kMaxKeptMessages) + 1);
  EXPECT_EQ(U8(lines[0]), "m1 (показано 3 раза)");
  EXPECT_EQ(U8(lines[1]), "m2");
  EXPECT_EQ(U8(lines.back()), "и ещё 7 сообщений");

  TestResult cut;
  for (int k = 0; k < 2; ++k) AddRunMessage(cut, longText);
  AddRunMessage(cut, longText + "y");  // longer: another text, though it looks the same kept
  ASSERT_EQ(cut.Messages.size(), 2u);
  EXPECT_EQ(cut.Messages[0], (RunMessage{std::string(kMaxMessageChars, 'x'), 1000, 2}));
  lines = RunMessageLines(cut);
  EXPECT_EQ(U8(lines[0]), std::string(kMaxMessageChars, 'x') +
                              "… (1000 знаков в сообщении; показано 2 раза)");
  EXPECT_EQ(U8(lines[1]), std::string(kMaxMessageChars, 'x') + "… (1001 знак в сообщении)");
  EXPECT_EQ(CutMessageText(longText), std::string(kMaxMessageChars, 'x') + "\x85");
  EXPECT_EQ(CutMessageText("short"), "short");
}

// ---- the state borrowed and given back -----------------------------------------------------

TEST_F(ControlTest, ATestStartsCleanAndGivesBackTheFrontEndAndTheFolder) {
  Frontend* mine = reinterpret_cast<Frontend*>(&task);  // only compared, never called
  SetFrontend(mine);
  const std::string folder = CurrentDir();
  // What a learner's own run left: a variable F of the right value.
  NVar = 1;
  VarList[1].Name = "F";
  VarList[1].Value = 120;
  const auto before = std::make_unique<ProgramState>(LiveState);
  const TestResult wrong = RunControlTest(task, Learner("novikov.skh"), 0);
  EXPECT_EQ(wrong.Kind, Verdict::NotOutput) << "the F left before does not count";
  EXPECT_TRUE(LiveState == *before) << "the learner's own state comes back as it was";
  EXPECT_EQ(CurrentFrontend(), mine);
  SetFrontend(nullptr);
  EXPECT_EQ(CurrentDir(), folder);
  EXPECT_TRUE(tmp.Empty()) << "the private folder is removed";
  EXPECT_EQ(RunControlTest(task, Learner("ivanov.skh"), 0).Kind, Verdict::Right);
  EXPECT_TRUE(tmp.Empty());
}

// Poll is asked before the first step and every PollEvery steps; false ends the test and
// every test after it.
TEST_F(ControlTest, PollKeepsAWindowAliveAndCancels) {
  int asked = 0;
  ControlTestOptions o;
  o.MaxSteps = 100;
  o.PollEvery = 10;
  o.Poll = [&asked] { return ++asked > 0; };
  EXPECT_EQ(RunControlTest(task, Learner("kuznetsov.skh"), 0, o).Kind, Verdict::StepLimit);
  EXPECT_EQ(asked, 10);
  asked = 0;
  o.Poll = [&asked] { return ++asked < 3; };
  const std::vector<TestResult> results = RunControlTests(task, Learner("kuznetsov.skh"), o);
  ASSERT_EQ(results.size(), 4u);
  EXPECT_EQ(asked, 3);
  for (const TestResult& r : results) {
    EXPECT_EQ(r.Kind, Verdict::Cancelled);
    EXPECT_EQ(U8(VerdictText(r)), "проверка прервана");
  }
  EXPECT_EQ(results[0].Steps, 20);
}

// ---- the picture ---------------------------------------------------------------------------

TEST_F(ControlTest, ThePictureIsTheSchemeAndTraceAtTheEnd) {
  ControlTestOptions o;
  o.KeepPicture = true;
  const TestResult r = RunControlTest(task, Learner("petrov.skh"), 0, o);
  ASSERT_TRUE(r.Picture.has_value());
  const SchemeSnapshot& s = *r.Picture;
  EXPECT_EQ(s.LastBlRow, 11);
  EXPECT_EQ(s.LastBlCol, 2);
  EXPECT_EQ(s.CurRow, 11) << "the end block";
  EXPECT_EQ(s.CurCol, 1);
  EXPECT_EQ(U8(s.Cell(6, 1).BlText), "1;C1;R < N");
  // One band a row: each step clears the band of its row before writing.
  std::vector<std::string> trace;
  for (const TraceLine& l : s.Trace) trace.push_back(std::to_string(l.Row) + ":" + U8(l.Text));
  EXPECT_EQ(trace, (std::vector<std::string>{"3:N = 5", "4:F = 1", "5:R = 1", "7:F = 24",
                                             "8:R = 5", "6:5 < 5", "6:- Ложь", "10:F = 24"}));
  EXPECT_FALSE(RunControlTest(task, Learner("petrov.skh"), 0).Picture.has_value());

  // On show, the drawing code finds the snapshot's grid; then the grid that was there.
  ResetScheme();
  LastBlRow = 2;
  Blocks[1][1].BlText = "mine";
  {
    SnapshotOnShow shown(s);
    EXPECT_EQ(LastBlRow, 11);
    EXPECT_EQ(CurRow, 11);
    EXPECT_EQ(U8(Blocks[6][1].BlText), "1;C1;R < N");
  }
  EXPECT_EQ(LastBlRow, 2);
  EXPECT_EQ(Blocks[1][1].BlText, "mine");
  EXPECT_EQ(Blocks[6][1].BlText, "");
}

// ---- learners' files and the teacher's task ------------------------------------------------

TEST_F(ControlTest, LearnersFilesReadOrSayWhyNot) {
  struct Case {
    fs::path file;
    const char* reason;  // "" when it reads
    size_t schemeLines;
  } cases[] = {
      {kClass / "ivanov.skh", "", 13},
      {kClass / "volkov.txt", "", 13},
      {kClass / "sokolov.skh", "", 0},  // an exercise: begin and end only
      {kClass / "lebedev.txt", "файл пуст", 0},
      {kClass / "kozlov.txt", "строка 2: управляющий символ U+001A в тексте", 0},
      {kClass / "popov.skh",
       "строка 9: рядов блоков в разделе — 10, а в строке «#LastBlRow = 11» указано 11", 0},
      {kClass / "notes.md", "в файле нет схемы: ожидается «#LastBlRow = 1..50»", 0},
      {kClass / "none.skh", "файл не найден", 0},
      {kClass, "это не обычный файл", 0},
  };
  for (const Case& c : cases) {
    LearnerScheme s;
    std::string reason;
    EXPECT_EQ(ReadLearnerScheme(c.file.string(), s, reason), !*c.reason) << c.file;
    EXPECT_EQ(U8(reason), c.reason) << c.file;
    EXPECT_EQ(s.Scheme.size(), c.schemeLines) << c.file;
  }
}

TEST_F(ControlTest, TheTeachersTestsMustRead) {
  std::vector<std::string> faults;
  EXPECT_TRUE(TaskTestsRead(task, faults));
  EXPECT_TRUE(faults.empty());
  Task bad = task;
  bad.Test = U("$V(цел)[3] = V3.arr; -> s(цел) = 15;");  // a table the task does not bring
  bad.Controls[1] = "";
  EXPECT_FALSE(TaskTestsRead(bad, faults));
  ASSERT_EQ(faults.size(), 2u);
  EXPECT_EQ(U8(faults[0]).rfind("тест задачи: $V(цел)[3] = V3.arr; -> s(цел) = 15; | ", 0), 0u)
      << U8(faults[0]);
  EXPECT_EQ(U8(faults[1]), "контрольный тест 2: строка теста пуста");
  EXPECT_TRUE(tmp.Empty());
  const TestResult r = RunControlTest(bad, Learner("ivanov.skh"), 2);
  EXPECT_EQ(U8(VerdictText(r)), "схема не проверена: строка теста пуста");
  EXPECT_EQ(U8(VerdictText(RunControlTest(task, Learner("ivanov.skh"), 4))),
            "схема не проверена: в задаче нет такого теста");
}

// ---- texts ---------------------------------------------------------------------------------

TEST(ControlTestTexts, VerdictTexts) {
  struct Case {
    Verdict kind;
    const char* reason;
    long long steps, seconds;
    const char* text;
  } cases[] = {
      {Verdict::Error, "Деление\rна нуль", 0, 0, "ошибка: Деление / на нуль"},
      {Verdict::StepLimit, "", 100000, 0, "схема не завершилась за 100000 шагов"},
      {Verdict::StepLimit, "", 1, 0, "схема не завершилась за 1 шаг"},
      {Verdict::StepLimit, "", 104, 0, "схема не завершилась за 104 шага"},
      {Verdict::TimeLimit, "", 0, 10, "схема не завершилась за 10 секунд"},
      {Verdict::TimeLimit, "", 0, 2, "схема не завершилась за 2 секунды"},
      {Verdict::NotRun, "нет папки", 0, 0, "схема не проверена: нет папки"},
      {Verdict::Unread, "файл пуст", 0, 0, "файл не прочитан: файл пуст"},
  };
  for (const Case& c : cases) {
    TestResult r;
    r.Kind = c.kind;
    r.Reason = U(c.reason);
    r.MaxSteps = c.steps;
    r.TimeLimitSeconds = c.seconds;
    EXPECT_EQ(U8(VerdictText(r, " / ")), c.text);
  }
  std::string keys;
  for (int k = 0; k <= static_cast<int>(Verdict::Unread); ++k)
    keys += VerdictKey(static_cast<Verdict>(k)) + std::string(" ");
  EXPECT_EQ(keys, "right wrong no_value error step_limit time_limit stuck cancelled not_run unread ");
  std::string words;
  for (int k = 0; k <= static_cast<int>(Verdict::Unread); ++k)
    words += U8(VerdictWord(static_cast<Verdict>(k))) + "|";
  EXPECT_EQ(words, "верно|неверно|нет значения|ошибка|схема не завершилась|схема не завершилась|"
                   "схема не завершилась|проверка прервана|схема не проверена|файл не прочитан|");
}

TEST(ControlTestTexts, TheResultsATestExpects) {
  const std::pair<const char*, const char*> cases[] = {
      {"N(цел) = 5; -> F(цел) = 120;", "Результат: F."},
      {"$B(цел)[16] = B16.arr; -> MaxB(цел) = 95; MinB(цел) = 14; MaxB(цел) = 95;",
       "Результаты: MaxB, MinB."},
      {"a(вещ) = 1; -> $C(вещ)[2,2] = C.arr;", "Результат: C."},
      {"N(цел) = 5;", ""},
      {"", ""},
  };
  for (const auto& [spec, text] : cases) EXPECT_EQ(U8(ExpectedResultsText(U(spec))), text) << spec;
  TestResult r;
  r.Kind = Verdict::NotOutput;
  r.Reason = U("F, B");
  EXPECT_EQ(U8(VerdictText(r)), "не выведено: F, B");
  EXPECT_EQ(U8(VerdictWord(Verdict::NotOutput)), "не выведено");
  EXPECT_STREQ(VerdictKey(Verdict::NotOutput), "not_output");
  EXPECT_STREQ(VerdictKey(Verdict::OtherTask), "other_task");
}

TEST(ControlTestTexts, ItemsAsWritten) {
  struct Case {
    const char* spec;
    const char* inputs;
    const char* outputs;
  } cases[] = {
      {"N(цел) = 5; -> F(цел) = 120;", "N = 5", "F = 120"},
      {"$B(цел)[16] = B16.arr; n(цел) = 16; -> Max(цел) = 59;", "B[16] = B16.arr, n = 16", "Max = 59"},
      {"$A(вещ)[2,2] = A.arr; -> $A(вещ)[2,2] = A2.arr; s(вещ) = 2.50", "A[2,2] = A.arr",
       "A[2,2] = A2.arr, s = 2.50"},
      {"a(цел) = 1; b(вещ)=-0.5 ->", "a = 1, b = -0.5", ""},
      {"no arrow", "", ""},
  };
  for (const Case& c : cases) {
    std::string in, out;
    for (const TestItem& i : WrittenInputs(U(c.spec))) in += (in.empty() ? "" : ", ") + U8(i.Text());
    for (const TestItem& i : WrittenOutputs(U(c.spec))) out += (out.empty() ? "" : ", ") + U8(i.Text());
    EXPECT_EQ(in, c.inputs) << c.spec;
    EXPECT_EQ(out, c.outputs) << c.spec;
  }
}

}  // namespace
