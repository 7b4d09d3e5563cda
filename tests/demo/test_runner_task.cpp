// skhemy-run and task files: the exported file, a task's control tests, an exercise, the faults
// of task files and of the options that go with them.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "RunnerRun.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

const fs::path kTasks = fs::path(__FILE__).parent_path().parent_path() / "task" / "data";

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

class RunnerTask : public CoreTest {
protected:
  TempWorkDir dir;
};

// ---- export ---------------------------------------------------------------------------------

// (Each exported example runs with its golden transcript: test_runner.cpp, Golden.)

// The exported file is the task file a teacher would write.
TEST_F(RunnerTask, ExportedFactorialIsTheFileOfTheDocumentation) {
  ASSERT_EQ(RunIt({"--export-task=demo_while_factorial", "f.skh"}).status, kRunMatched);
  const std::string text = ReadFileBytes("f.skh");
  EXPECT_EQ(text.substr(0, text.find("[scheme]")),
            "[task]\ntopic = 3\ntitle = Факториал\n"
            "problem =   Найти  N! = 1*2*...*N  (N факториал)  -  произведение  "
            "последовательности  натуральных  чисел  от  1  до  N.  \n"
            "test = N(цел) = 5; -> F(цел) = 120;\n\n");
  EXPECT_TRUE(Has(text, "[scheme]\n#LastBlRow = 11\n#LastBlCol = 2\n1\\ \\ 0\\ 0\\\\  0\\ \\ 0\\ 0\\\\ \n"));
}

// ---- tests of a task ------------------------------------------------------------------------

// The procedure task: its test line, a control on its second table, and a control whose
// expectation the scheme does not meet.
TEST_F(RunnerTask, EachTestOfATaskRuns) {
  const std::string task = (kTasks / "maxmin_proc.skh").string();
  struct Case {
    std::vector<std::string> options;
    int status;
    const char* result;
  } cases[] = {
      {{}, kRunMatched, "result Max(цел): expected 59, actual 59 - matches\n"},
      {{"--test", "0"}, kRunMatched, "result Max(цел): expected 59, actual 59 - matches\n"},
      {{"--test=1"}, kRunMatched, "result Max(цел): expected 90, actual 90 - matches\n"},
      {{"--test", "2", "--to-end"}, kRunDiffers,
       "result Max(цел): expected 60, actual 59 - DIFFERS\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.options;
    args.push_back(task);
    const RunResult r = RunIt(args);
    EXPECT_EQ(r.status, c.status) << r.out << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(Has(r.out, c.result)) << r.out;
  }
  // Stepping shows the procedure's parameter tables, as for an example file.
  const RunResult r = RunIt({task});
  EXPECT_TRUE(Has(r.out, "param_table \" Входные параметры процедуры \"\n  n | n(цел) | 16\n"));
  EXPECT_TRUE(Has(r.out, "param_table \" Выходные параметры процедуры \"\n  Max | Max(цел) | 59\n"));
  EXPECT_TRUE(fs::is_empty(dir.Path())) << "nothing written into the user's folder";
}

// An exercise's run goes from its begin block to its end block in one step; the expected output
// is then missing.
TEST_F(RunnerTask, AnExerciseRunsFromBeginToEnd) {
  WriteFileBytes("ex.skh", "[task]\ntopic = 2\ntest = a(цел) = 1; -> b(цел) = 2;\n");
  const RunResult r = RunIt({"ex.skh"});
  EXPECT_EQ(r.status, kRunDiffers) << r.out << r.err;
  EXPECT_TRUE(Has(r.out, "step 1: row 2, column 1, bkEnd\n")) << r.out;
  EXPECT_FALSE(Has(r.out, "step 2")) << r.out;
  EXPECT_TRUE(Has(r.out, "result b(цел): expected 2, actual нет такой переменной - DIFFERS\n"));
  EXPECT_TRUE(Has(r.out, "end: the end block after 1 steps; exit status 1\n"));
}

// ---- faults ---------------------------------------------------------------------------------

struct FaultCase {
  const char* name;
  const char* file;   // written as ex.skh first, unless empty
  std::vector<std::string> args;
  const char* err;    // the first line of the standard error
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class TaskFaults : public RunnerTask, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(TaskFaults, EndWithStatusTwoAndSayWhy) {
  const FaultCase& c = GetParam();
  if (*c.file) WriteFileBytes("ex.skh", c.file);
  const RunResult r = RunIt(c.args);
  EXPECT_EQ(r.status, kRunBadInput);
  EXPECT_EQ(r.out, "");
  // The faults of the options are followed by the usage, the others stand alone.
  const size_t cut = r.err.find('\n') + 1;
  EXPECT_EQ(r.err.substr(0, cut), c.err);
  const std::string rest = r.err.substr(cut);
  EXPECT_TRUE(rest.empty() || rest == RunnerUsage()) << rest;
}

const char kGood[] = "[task]\ntopic = 1\ntest = a(цел) = 1; -> a(цел) = 1;\ncontrol = a(цел) = 2; -> a(цел) = 2;\n";

INSTANTIATE_TEST_SUITE_P(
    Runner, TaskFaults,
    ::testing::Values(
        FaultCase{"MalformedTask", "[task]\ntopic = 1\ntitle = x\ntopic = 2\n", {"ex.skh"},
                  "skhemy-run: ex.skh: line 4: the key \"topic\" was already given at line 2\n"},
        FaultCase{"NotInWindows1251", "[task]\ntopic = 1\ntest = x(цел) = 1; -> y(цел) = 1; ✓\n",
                  {"ex.skh"},
                  "skhemy-run: ex.skh: line 3: the character \"✓\" (U+2713) is not in "
                  "Windows-1251\n"},
        FaultCase{"NoSuchTask", "", {"none.skh"}, "skhemy-run: none.skh: no such file\n"},
        FaultCase{"NoTestLine", "[task]\ntopic = 1\n", {"ex.skh"},
                  "skhemy-run: ex.skh: the task has no test line (test = ...)\n"},
        FaultCase{"EmptyControl", "[task]\ntopic = 1\ntest = a(цел) = 1; -> a(цел) = 1;\ncontrol =\n",
                  {"--test", "1", "ex.skh"}, "skhemy-run: ex.skh: control line 1 is empty\n"},
        FaultCase{"NoSuchControl", kGood, {"--test", "2", "ex.skh"},
                  "skhemy-run: ex.skh has 1 control line(s); --test 2 names none\n"},
        FaultCase{"TestNotANumber", kGood, {"--test", "one", "ex.skh"},
                  "skhemy-run: --test needs a whole number of at least 0, not \"one\"\n"},
        FaultCase{"TestNegative", kGood, {"--test=-1", "ex.skh"},
                  "skhemy-run: --test needs a whole number of at least 0, not \"-1\"\n"},
        FaultCase{"TestOfABuiltInExample", "", {"--test", "0", "demo_while_factorial"},
                  "skhemy-run: --test picks a test of a task file (.skh)\n"},
        FaultCase{"TestOfAnExampleFile", "", {"--test", "1", "--spec", "x", "until.txt"},
                  "skhemy-run: --test picks a test of a task file (.skh)\n"},
        FaultCase{"TaskWithASpecification", kGood, {"--spec", "a(цел) = 1; -> a(цел) = 1;", "ex.skh"},
                  "skhemy-run: ex.skh is a task file and brings its own test specification and "
                  "tables\n"},
        FaultCase{"TaskWithTables", kGood, {"--tables", ".", "ex.skh"},
                  "skhemy-run: ex.skh is a task file and brings its own test specification and "
                  "tables\n"},
        FaultCase{"ExportOfNoExample", "", {"--export-task", "demo_other", "x.skh"},
                  "skhemy-run: demo_other is not a built-in example (demo_arrays_maxmin, "
                  "demo_arrays_mean, demo_linear_fraction, demo_while_factorial)\n"},
        FaultCase{"ExportIntoNoFolder", "", {"--export-task", "demo_arrays_mean", "no/x.skh"},
                  "skhemy-run: --export-task: no/x.skh: its folder does not exist\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A task whose test names a table the task does not bring, or does not parse.
TEST_F(RunnerTask, ATestThatCannotBeReadIsBadInput) {
  WriteFileBytes("ex.skh", "[task]\ntopic = 6\ntest = $V(цел)[3] = V3.arr; -> s(цел) = 15;\n");
  RunResult r = RunIt({"ex.skh"});
  EXPECT_EQ(r.status, kRunBadInput);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err.rfind("skhemy-run: the test specification cannot be read: $V(цел)[3] = V3.arr; "
                        "-> s(цел) = 15;\n  Невозможно найти файл\n",
                        0),
            0u)
      << r.err;
  WriteFileBytes("ex.skh", "[task]\ntopic = 1\ntest = x(цел) = 3; -> k(цел = 3;\n");
  r = RunIt({"ex.skh"});
  EXPECT_EQ(r.status, kRunBadInput);
  EXPECT_EQ(r.err,
            "skhemy-run: the test specification cannot be read: x(цел) = 3; -> k(цел = 3;\n"
            "  Ошибка в записи типа переменной k !\n"
            "  Ошибка в файле заданий.\n  \n  Выходные данные\n  k(цел = 3;\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1)
      << "only the task file is in the user's folder";
}

// A task with a control line that does not read is refused whichever test is run: nothing of
// it runs, and each broken line is named with why.
TEST_F(RunnerTask, ATaskWithABrokenControlLineIsRefusedAtOpen) {
  WriteFileBytes("ex.skh",
                 "[task]\ntopic = 1\ntest = x(цел) = 3; -> x(цел) = 3;\n"
                 "control = x(цел) = 4; -> x(цел = 4;\ncontrol = x(цел) = 5; -> x(цел) = 5;\n");
  for (const char* test : {"0", "2"}) {
    SCOPED_TRACE(test);
    const RunResult r = RunIt({"--test", test, "ex.skh"});
    EXPECT_EQ(r.status, kRunBadInput);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind("skhemy-run: ex.skh: a test of the task cannot be read\n"
                          "  контрольный тест 1: x(цел) = 4; -> x(цел = 4; | Ошибка в записи типа "
                          "переменной x !",
                          0),
              0u)
        << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 2) << "one line for the one fault";
  }
  // The broken line itself, run, says what is wrong with it as before.
  const RunResult r = RunIt({"--test", "1", "ex.skh"});
  EXPECT_EQ(r.status, kRunBadInput);
  EXPECT_EQ(r.err.rfind("skhemy-run: the test specification cannot be read: x(цел) = 4; -> x(цел = 4;\n", 0), 0u)
      << r.err;
}

// A test line names a table of the task by its file name only: a name that reaches out of
// the tables folder is a fault of the test, and nothing outside is read, shown or named.
TEST_F(RunnerTask, ATableNameThatLeavesTheTablesFolderIsAFaultOfTheTest) {
  fs::create_directory("elsewhere");
  WriteFileBytes("elsewhere/pin.arr", "@\n1234\n5678\n");
  const std::string name = "../../../../../../../../../.." + dir.Path() + "/elsewhere/pin.arr";
  const std::string spec = "$T(вещ)[2] = " + name + "; -> s(вещ) = 3;";
  WriteFileBytes("ex.skh", "[task]\ntopic = 6\ntest = " + spec + "\n\n[table T.arr]\n@\n1\n2\n");
  WriteFileBytes("learner.skh", "[task]\ntopic = 6\n");
  const std::string fault = "Ошибка в имени файла таблицы " + name + " !";
  RunResult r = RunIt({"ex.skh"});
  EXPECT_EQ(r.status, kRunBadInput);
  EXPECT_EQ(r.err.rfind("skhemy-run: the test specification cannot be read: " + spec + "\n  " +
                            fault + "\n",
                        0),
            0u)
      << r.err;
  r = RunIt({"--grade", "ex.skh", "learner.skh"});
  EXPECT_EQ(r.status, kRunBadInput);
  EXPECT_EQ(r.err.rfind("skhemy-run: ex.skh: a test of the task cannot be read\n  тест задачи: " + spec +
                            " | " + fault,
                        0),
            0u)
      << r.err;
  EXPECT_FALSE(Has(r.out + r.err, "1234"));
}

// What the runner writes (an exported task, a scheme laid out anew) never replaces a file it
// reads, never goes through a link or into anything but a regular file, and is refused before
// any work.
TEST_F(RunnerTask, OutputsNeverReplaceInputsNorGoThroughLinks) {
  ASSERT_EQ(RunIt({"--export-task", "demo_while_factorial", "f.skh"}).status, kRunMatched);
  const std::string task = ReadFileBytes("f.skh");
  WriteFileBytes("elsewhere.txt", "kept");
  fs::create_symlink(fs::absolute("elsewhere.txt"), "link.skh");
  ASSERT_EQ(mkfifo("pipe.skh", 0600), 0);
  const std::string link = "link.skh: a symbolic link; nothing is written through a link\n";
  const std::string pipe = "pipe.skh: not a regular file (a folder, a pipe or a device)\n";
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"--export-task", "demo_while_factorial", "link.skh"}, "skhemy-run: --export-task: " + link},
      {{"--export-task", "demo_while_factorial", "pipe.skh"}, "skhemy-run: --export-task: " + pipe},
      {{"--export-task", "demo_while_factorial", ""},
       "skhemy-run: --export-task: an empty file name\n"},
      {{"--relayout", "f.skh", "f.skh"},
       "skhemy-run: f.skh: one of the files read; an output never replaces an input\n"},
      {{"--relayout", "f.skh", "./f.skh"},
       "skhemy-run: ./f.skh: one of the files read; an output never replaces an input\n"},
      {{"--relayout", "f.skh", "link.skh"}, "skhemy-run: " + link},
      {{"--relayout", "f.skh", "pipe.skh"}, "skhemy-run: " + pipe},
  };
  for (const auto& c : cases) {
    const RunResult r = RunIt(c.args);
    EXPECT_EQ(r.status, kRunBadInput) << c.err;
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
  }
  EXPECT_EQ(ReadFileBytes("f.skh"), task);
  EXPECT_EQ(ReadFileBytes("elsewhere.txt"), "kept");
  EXPECT_TRUE(fs::is_symlink("link.skh"));
  // A scheme laid out anew replaces an older output whole.
  WriteFileBytes("out.skh", "old");
  EXPECT_EQ(RunIt({"--relayout", "f.skh", "out.skh"}).status, 0);
  EXPECT_EQ(ReadFileBytes("out.skh").rfind(task.substr(0, task.find("[scheme]")), 0), 0u);
}

TEST(RunnerTaskArguments, ExportTakesANameAndAFileAndNoExample) {
  struct Case {
    std::vector<std::string> args;
    const char* err;
  } cases[] = {
      {{"--export-task"}, "skhemy-run: option --export-task needs a value"},
      {{"--export-task", "demo_arrays_mean"}, "skhemy-run: option --export-task needs NAME and FILE"},
      {{"--export-task", "demo_arrays_mean", "x.skh", "demo_arrays_mean"},
       "skhemy-run: --export-task takes no EXAMPLE"},
  };
  for (const Case& c : cases) {
    const RunResult r = RunIt(c.args);
    EXPECT_EQ(r.status, kRunBadInput);
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.err);
  }
}

}  // namespace
