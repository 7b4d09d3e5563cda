// skhemy-run --check-layout and --relayout on task files, scheme files and example files: "ok"
// for every shipped scheme, the first bad cell named with its scheme, a scheme written by hand
// laid out anew, and the faults of the arguments and of the files.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "core/LayoutCommands.h"
#include "core/Runner.h"
#include "examples/Examples.h"
#include "scheme/DataBlSch.h"
#include "scheme/SchemeFile.h"
#include "support/TestSupport.h"
#include "task/Task.h"
#include "RunnerRun.h"

namespace {

namespace fs = std::filesystem;

// Built from this source file's own location, not the current folder, because each test runs in a
// temporary folder of its own. Several tests index into this file's lines (elements 12, 17 and
// 19), so those edits follow its exact layout.
const fs::path kProcExample =
    fs::path(__FILE__).parent_path().parent_path() / "proc" / "data" / "MaxMinProc.txt";
// A task of topic 7 with a procedure; it begins with a comment line.
const fs::path kProcTask =
    fs::path(__FILE__).parent_path().parent_path() / "task" / "data" / "maxmin_proc.skh";

// The factorial scheme as written by hand: no exit lines, every level 0.
const std::vector<std::string> kHandWritten = {
    "#LastBlRow = 8",         "#LastBlCol = 1",          R"(1\ \ 0\ 0\\)",
    R"(3\ N\ 0\ 0\\)",        R"(5\ F := 1\ 0\ 0\\)",    R"(15\ 1;C1;R <= N\ 0\ 0\\)",
    R"(5\ F := F*R\ 0\ 0\\)", R"(16\ 1;C1;R <= N\ 0\ 0\\)", R"(4\ F\ 0\ 0\\)",
    R"(2\ \ 0\ 0\\)"};

// The TempWorkDir member is the current folder while a test runs. Relative names such as
// "example.txt" and "out.txt" therefore land in a folder that starts empty, which the last test
// relies on.
class LayoutCommand : public CoreTest {
protected:
  TempWorkDir dir;
};

// Each built-in example is written to the same "example.txt" in turn, overwriting the one before.
// A shipped example that fails is named by its ProgramName.
TEST_F(LayoutCommand, EveryShippedExampleFileIsLaidOutAsTheEditorLaysItOut) {
  for (const ExampleData* e : AllExamples()) {
    WriteFileLines("example.txt", e->SchemeLines);
    const RunResult r = RunIt({"--check-layout", "example.txt"});
    // The transcript and error text go into the failure message, so a failing example shows why it
    // was refused.
    EXPECT_EQ(r.status, 0) << e->ProgramName << "\n" << r.out << r.err;
    EXPECT_EQ(r.out, "ok\n") << e->ProgramName;
  }
  // The procedure example is checked where it lies. It has a main scheme and procedure sections,
  // which the built-in examples above do not exercise.
  const RunResult r = RunIt({"--check-layout", kProcExample.string()});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "ok\n");
  // A clean check writes nothing to the error output; only "ok" on the standard output.
  EXPECT_TRUE(r.err.empty());
}

TEST_F(LayoutCommand, NamesTheFirstBadCellOfTheSchemeItIsIn) {
  // The procedure's join arrow (row 6, column 1) lost.
  std::vector<std::string> lines = FileLines(kProcExample.string());
  // This guards the edit below: if the shipped file's element 17 no longer holds this cell row,
  // the test stops instead of breaking some other line. Trim drops surrounding whitespace such as
  // a line ending.
  ASSERT_EQ(Trim(lines[17]), R"(5\ Max := B[i]\ 1\ 1\\  10\ \ 2\ 0\\  21\ \ 0\ 0\\)");
  // Only the third field of the first cell changes, from 1 to 0. The expected report names row 6,
  // column 1 of procedure 1 and the arrow value found.
  lines[17] = R"(5\ Max := B[i]\ 0\ 1\\  10\ \ 2\ 0\\  21\ \ 0\ 0\\)";
  WriteFileLines("example.txt", lines);
  const RunResult r = RunIt({"--check-layout", "example.txt"});
  // Status 1 is a layout fault. A file the readers refuse gets status 2 instead (see
  // FaultOfTheFileIsShownAsTheReaderShowsIt).
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "procedure 1: Ошибка в расположении блока Blocks[6,1] !\n\nЗдесь ожидается стрелка "
            "1, а записана 0.\n");
}

TEST_F(LayoutCommand, ProcedureSectionMustBeginWithTheBeginOfAProcedure) {
  std::vector<std::string> lines = FileLines(kProcExample.string());
  // Elements 12 and 19 are the procedure's first and last rows. They are given kinds 1 and 2, the
  // same codes as the first and last rows of the hand-written main scheme, so the procedure
  // section no longer opens with a procedure's own begin block.
  lines[12] = R"(1\ \ 0\ 0\\  0\ \ 0\ 0\\  0\ \ 0\ 0\\)";
  lines[19] = R"(2\ \ 0\ 0\\  0\ \ 0\ 0\\  0\ \ 0\ 0\\)";
  WriteFileLines("example.txt", lines);
  for (const char* command : {"--check-layout", "--relayout"}) {
    // command[2] is 'c' for "--check-layout" and 'r' for "--relayout". Only the latter takes an
    // output file.
    const RunResult r = command[2] == 'c' ? RunIt({command, "example.txt"})
                                          : RunIt({command, "example.txt", "out.txt"});
    EXPECT_EQ(r.status, 1) << command;
    EXPECT_EQ(r.out,
              "procedure 1: Ошибка в расположении блока Blocks[1,1] !\n\nСхема процедуры должна "
              "начинаться\nблоком начала процедуры.\n")
        << command;
  }
  // The refused relayout must not leave a partial output behind.
  EXPECT_FALSE(FileExists("out.txt"));
}

// The checker reports only the first fault it finds, here at row 4, column 1 of the single scheme.
// Example files prefix this with "procedure N:" and task files with "[section]:", but a plain
// scheme file has no prefix.
TEST_F(LayoutCommand, SchemeFileWrittenByHandIsLaidOutAnew) {
  WriteFileLines("hand.txt", kHandWritten);
  const RunResult check = RunIt({"--check-layout", "hand.txt"});
  EXPECT_EQ(check.status, 1);
  EXPECT_EQ(check.out,
            "Ошибка в расположении блока Blocks[4,1] !\n\nЗдесь ожидается уровень 1, а записан "
            "0.\n");

  const RunResult re = RunIt({"--relayout", "hand.txt", "fixed.txt"});
  EXPECT_EQ(re.status, 0) << re.err;
  EXPECT_EQ(re.out, "6 cells changed\n");  // three levels, three exit lines
  // The relayout output must pass the same check that rejected its input.
  EXPECT_EQ(RunIt({"--check-layout", "fixed.txt"}).out, "ok\n");
  // The written file is read back into the scheme globals (Blocks, LastBlRow, LastBlCol).
  // ResetScheme first clears whatever an earlier read left there.
  ResetScheme();
  ReadScheme("fixed.txt");
  EXPECT_EQ(LastBlRow, 8);
  // The exit lines need a second column, so the column count grows from 1 to 2. The row count of 8
  // stays.
  EXPECT_EQ(LastBlCol, 2);
  EXPECT_EQ(Blocks[4][1].BlLevel, 1);
  // The exit cells sit beside the loop's head at row 4 and its foot at row 6, in the new column 2.
  EXPECT_EQ(Blocks[4][2].BlKind, bkExitDown);
  EXPECT_EQ(Blocks[6][2].BlKind, bkExitBack);
  EXPECT_EQ(FileLines("hand.txt"), kHandWritten) << "the file read stays as it was";
}

// The report has one line per section, so a fault confined to the procedure leaves the main scheme
// "unchanged".
TEST_F(LayoutCommand, ExampleFileLaidOutAnewKeepsItsSections) {
  std::vector<std::string> lines = FileLines(kProcExample.string());
  // Both the arrow and the level of the same cell are zeroed, yet only 1 cell is counted as
  // changed.
  lines[17] = R"(5\ Max := B[i]\ 0\ 0\\  10\ \ 2\ 0\\  21\ \ 0\ 0\\)";  // arrow and level lost
  WriteFileLines("example.txt", lines);
  const RunResult r = RunIt({"--relayout", "example.txt", "fixed.txt"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "main scheme: unchanged\nprocedure 1: 1 cell changed\n");
  // Laid out anew, the same grids as the shipped file, and a terminator at the end.
  const std::vector<std::string> fixed = FileLines("fixed.txt");
  ASSERT_FALSE(fixed.empty());
  // The relayout ends the written example file with the "!" terminator.
  EXPECT_EQ(fixed.back(), "!");
  EXPECT_EQ(RunIt({"--check-layout", "fixed.txt"}).out, "ok\n");
  // Both files are trimmed line by line, so only the cell contents, not whitespace or line
  // endings, must equal the shipped file.
  std::vector<std::string> want, got;
  for (const std::string& l : FileLines(kProcExample.string())) want.push_back(Trim(l));
  for (const std::string& l : fixed) got.push_back(Trim(l));
  EXPECT_EQ(got, want);
}

TEST_F(LayoutCommand, SchemeWhoseFlowBreaksIsNotWritten) {
  std::vector<std::string> lines = kHandWritten;
  // Element 7 is row 6. Setting it to kind 0 removes the loop's foot, so the loop head at row 4
  // has no end below it in its column.
  lines[7] = R"(0\ \ 0\ 0\\)";  // the loop's foot gone
  WriteFileLines("broken.txt", lines);
  const RunResult r = RunIt({"--relayout", "broken.txt", "fixed.txt"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "Ошибка в расположении блока Blocks[4,1] !\n\nУ цикла нет конца ниже в том же "
            "столбце.\n");
  // A layout fault the relayout cannot repair writes no output file.
  EXPECT_FALSE(FileExists("fixed.txt"));
}

// A file the program's readers refuse is no layout fault: status 2, their messages on the error
// output.
TEST_F(LayoutCommand, FaultOfTheFileIsShownAsTheReaderShowsIt) {
  // Element 4 is row 3. Its kind field becomes "x", which the scheme reader cannot parse.
  std::vector<std::string> lines = kHandWritten;
  lines[4] = R"(x\ F := 1\ 0\ 0\\)";
  WriteFileLines("bad.txt", lines);
  const RunResult r = RunIt({"--check-layout", "bad.txt"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  // The reader's own message is indented by two spaces under a line naming the file. Nothing goes
  // to the standard output.
  EXPECT_EQ(r.err, "skhemy-run: bad.txt cannot be read:\n  Ошибка в записи типа блока Blocks[3,1] !\n");

  ASSERT_TRUE(WriteBinaryFile("bad.skh", "[task]\ntopic = 9\n"));
  const RunResult t = RunIt({"--relayout", "bad.skh", "out.skh"});
  EXPECT_EQ(t.status, 2);
  EXPECT_EQ(t.out, "");
  // rfind(prefix, 0) == 0 is a starts-with test; the rest of the reader's message is not pinned.
  EXPECT_EQ(t.err.rfind("skhemy-run: bad.skh: line 2: ", 0), 0u) << t.err;
  EXPECT_FALSE(FileExists("out.skh"));
}

// ---- task files ------------------------------------------------------------------------------

// Every [scheme] and [procedure] section is checked, whatever the file is named: one that opens
// with a comment line is a task file, not a broken scheme file.
TEST_F(LayoutCommand, TaskFilesHaveEachSchemeCheckedAndTheFaultNamesItsSection) {
  // The assertion makes sure the task file still opens with a comment line, since detection of
  // that case is what this test is about.
  const std::string task = ReadFileBytes(kProcTask.string());
  ASSERT_EQ(task.rfind("# Topic 7", 0), 0u);
  ASSERT_TRUE(WriteBinaryFile("maxmin.skh", task));
  // The same bytes are written under a .txt name to show that the kind of file is judged by
  // content, not by extension.
  ASSERT_TRUE(WriteBinaryFile("maxmin.txt", task));
  for (const char* file : {"maxmin.skh", "maxmin.txt"}) {
    const RunResult r = RunIt({"--check-layout", file});
    EXPECT_EQ(r.status, 0) << file << "\n" << r.out << r.err;
    EXPECT_EQ(r.out, "ok\n") << file;
  }

  // The procedure's join arrow (row 6, column 1) lost.
  const std::string joined = R"(5\ Max := B[i]\ 1\ 1\\)";
  // The replace below would throw on npos, so the cell's presence is asserted first.
  ASSERT_NE(task.find(joined), std::string::npos);
  std::string bad = task;
  bad.replace(bad.find(joined), joined.size(), R"(5\ Max := B[i]\ 0\ 1\\)");
  ASSERT_TRUE(WriteBinaryFile("bad.skh", bad));
  const RunResult r = RunIt({"--check-layout", "bad.skh"});
  EXPECT_EQ(r.status, 1);
  // Task files name the section by its header, "[procedure MaxMin]", where example files say
  // "procedure 1".
  EXPECT_EQ(r.out, "[procedure MaxMin]: Ошибка в расположении блока Blocks[6,1] !\n\nЗдесь "
                   "ожидается стрелка 1, а записана 0.\n");
  EXPECT_EQ(r.err, "");

  // An exercise has no scheme to break the rules.
  ASSERT_TRUE(WriteBinaryFile("exercise.skh", "[task]\ntopic = 1\ntitle = Упражнение\n"));
  // A task with no [scheme] or [procedure] section has nothing to check and is reported ok.
  EXPECT_EQ(RunIt({"--check-layout", "exercise.skh"}).out, "ok\n");
}

// Laid out anew, the schemes take their places in the task; its other sections stay as they were.
TEST_F(LayoutCommand, TaskWrittenByHandIsLaidOutAnewAndKeepsItsOtherSections) {
  // The task is built in memory with every section filled, so the comparison at the end can show
  // that relayout touches only the scheme.
  Task hand;
  hand.Topic = 3;
  hand.Title = W("Факториал");
  hand.Test = W("N(цел) = 5; -> F(цел) = 120;");
  hand.Controls = {W("N(цел) = 1; -> F(цел) = 1;")};
  for (const std::string& l : kHandWritten) hand.Scheme.push_back(W(l));
  hand.Tables = {{"T.arr", {"@", "1", "@"}}};
  TaskError error;
  ASSERT_TRUE(WriteTaskFile("hand.skh", hand, error));

  const RunResult check = RunIt({"--check-layout", "hand.skh"});
  EXPECT_EQ(check.status, 1);
  // The fault is the same as in the plain scheme file, now prefixed by the section "[scheme]".
  EXPECT_EQ(check.out, "[scheme]: Ошибка в расположении блока Blocks[4,1] !\n\nЗдесь ожидается "
                       "уровень 1, а записан 0.\n");

  const RunResult re = RunIt({"--relayout", "hand.skh", "fixed.skh"});
  EXPECT_EQ(re.status, 0) << re.err;
  EXPECT_EQ(re.out, "[scheme]: 6 cells changed\n");
  EXPECT_EQ(RunIt({"--check-layout", "fixed.skh"}).out, "ok\n");
  Task fixed;
  // On failure, the reader's error is printed in English.
  ASSERT_TRUE(ReadTaskFile("fixed.skh", fixed, error)) << TaskErrorText(error, TaskLang::English);
  // The scheme must have been rewritten. Copying the hand-written scheme back then lets the
  // whole-task comparison prove that every other section came through unchanged.
  EXPECT_NE(fixed.Scheme, hand.Scheme);
  fixed.Scheme = hand.Scheme;
  EXPECT_EQ(fixed, hand);
}

TEST_F(LayoutCommand, FaultsOfTheArgumentsAndFiles) {
  WriteFileLines("text.txt", {"hello"});
  WriteFileLines("hand.txt", kHandWritten);
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  // Every case here is a fault of arguments or files, not of layout. Each gets status 2, a message
  // on the error output, and nothing on the standard output. The output folder is checked even
  // though hand.txt itself is a valid scheme.
  const Case cases[] = {
      {{"--check-layout"}, "skhemy-run: --check-layout needs one FILE\n"},
      {{"--check-layout", "a", "b"}, "skhemy-run: --check-layout needs one FILE\n"},
      {{"--relayout", "hand.txt"}, "skhemy-run: --relayout needs FILE and OUT\n"},
      {{"--check-layout", "missing.txt"}, "skhemy-run: cannot read missing.txt\n"},
      {{"--check-layout", "."}, "skhemy-run: cannot read .\n"},
      {{"--check-layout", "text.txt"},
       "skhemy-run: text.txt is neither a task file, a scheme file nor an example file\n"},
      {{"--relayout", "hand.txt", "no/such/folder/out.txt"},
       "skhemy-run: no/such/folder/out.txt: its folder does not exist\n"},
  };
  for (const Case& c : cases) {
    const RunResult r = RunIt(c.args);
    // The last argument is printed so a failure names its case.
    EXPECT_EQ(r.status, 2) << c.args.back();
    EXPECT_EQ(r.err, c.err);
    EXPECT_TRUE(r.out.empty()) << r.out;
  }
}

TEST_F(LayoutCommand, LeavesNothingBehindButItsOutput) {
  WriteFileLines("example.txt", FileLines(kProcExample.string()));
  // The current folder is recorded so the test can confirm that the command does not leave it
  // changed.
  const std::string cwd = CurrentDir();
  EXPECT_EQ(RunIt({"--relayout", "example.txt", "out.txt"}).status, 0);
  EXPECT_EQ(CurrentDir(), cwd);
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(cwd)) names.push_back(e.path().filename().string());
  // Directory iteration order is unspecified, so the names are sorted before comparing. Any
  // temporary file left behind would appear in the list.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"example.txt", "out.txt"}));
}

// This is a plain TEST without a fixture: it only inspects usage text and a return value. For
// arguments that name a built-in example rather than a layout option, RunLayoutCommand returns -1
// and the runner proceeds as usual.
TEST(LayoutCommandUsage, IsPartOfTheRunnersUsage) {
  EXPECT_NE(RunnerUsage().find(LayoutUsage()), std::string::npos);
  EXPECT_EQ(RunLayoutCommand({"demo_arrays_mean"}, std::cout, std::cerr), -1);
}

}  // namespace
