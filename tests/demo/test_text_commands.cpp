// skhemy-run --text and --grid: the text of every scheme of a task, example or scheme file
// printed, a task written with its schemes as text and as grids (the rest as it stands, the
// grids unchanged both ways), a scheme written by hand taken as its flow goes, and the faults.
#include <filesystem>

#include "core/Runner.h"
#include "core/TextCommands.h"
#include "structure/SchemeGrid.h"
#include "support/TestSupport.h"
#include "task/Task.h"
#include "RunnerRun.h"

namespace {

namespace fs = std::filesystem;

const fs::path kTextCmdTests = fs::path(__FILE__).parent_path().parent_path();
const fs::path kTextCmdTask = kTextCmdTests / "task" / "data" / "maxmin_proc.skh";
const fs::path kTextCmdExample = kTextCmdTests / "proc" / "data" / "MaxMinProc.txt";

class TextCommand : public CoreTest {
protected:
  TempWorkDir dir;
};

Task TaskAt(const std::string& path) {
  Task t;
  TaskError e;
  EXPECT_TRUE(ReadTaskFile(path, t, e)) << TaskErrorText(e, TaskLang::English);
  return t;
}

SchemeGrid LinesGrid(const std::vector<std::string>& lines) {
  SchemeGrid g;
  EXPECT_TRUE(GridOfSchemeLines(lines, g));
  return g;
}

TEST_F(TextCommand, PrintsEverySchemeAsTheSectionsOfATaskFile) {
  const RunResult r = RunIt({"--text", "demo_while_factorial"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "[algorithm]\n"
            "начало\n"
            "описание переменных: Цел  N, F, R;  Вещ  ;\n"
            "ввод N\n"
            "F := 1\n"
            "R := 1\n"
            "цикл C1 пока R <= N\n"
            "    F := F*R\n"
            "    R := R + 1\n"
            "вывод F\n"
            "конец\n");
  EXPECT_TRUE(r.err.empty());
  // An example file and a task file with a procedure: one section per scheme.
  for (const fs::path& file : {kTextCmdExample, kTextCmdTask}) {
    const RunResult p = RunIt({"--text", file.string()});
    EXPECT_EQ(p.status, 0) << p.err;
    EXPECT_EQ(p.out.find("[algorithm]\nначало\n"), 0u) << p.out;
    EXPECT_NE(p.out.find("\n\n[algorithm MaxMin]\nпроцедура MaxMin("), std::string::npos) << p.out;
  }
}

// A task to text and back to grids: the grids never change, nor anything else of the task.
TEST_F(TextCommand, WritesATaskWithItsSchemesAsTextAndAsGrids) {
  const Task grids = TaskAt(kTextCmdTask.string());
  RunResult r = RunIt({"--text", kTextCmdTask.string(), "text.skh"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.out.empty());
  const Task text = TaskAt("text.skh");
  EXPECT_TRUE(text.SchemesAsText);
  const std::string bytes = ReadFileBytes("text.skh");
  EXPECT_NE(bytes.find("\n[algorithm]\nначало\n"), std::string::npos);
  EXPECT_NE(bytes.find("\n[algorithm MaxMin]\nпроцедура"), std::string::npos);
  EXPECT_EQ(bytes.find("[scheme]"), std::string::npos);
  EXPECT_TRUE(SameGrid(LinesGrid(text.Scheme), LinesGrid(grids.Scheme)));
  EXPECT_TRUE(SameGrid(LinesGrid(text.Procedures[0].Lines), LinesGrid(grids.Procedures[0].Lines)));
  EXPECT_EQ(text.Tables, grids.Tables);
  EXPECT_EQ(text.Controls, grids.Controls);
  EXPECT_EQ(text.Problem, grids.Problem);

  r = RunIt({"--grid", "text.skh", "grid.skh"});
  ASSERT_EQ(r.status, 0) << r.err;
  const Task back = TaskAt("grid.skh");
  EXPECT_FALSE(back.SchemesAsText);
  EXPECT_NE(ReadFileBytes("grid.skh").find("[procedure MaxMin]\n#LastBlRow"), std::string::npos);
  EXPECT_TRUE(SameGrid(LinesGrid(back.Scheme), LinesGrid(grids.Scheme)));
  EXPECT_TRUE(SameGrid(LinesGrid(back.Procedures[0].Lines), LinesGrid(grids.Procedures[0].Lines)));
}

// A scheme written by hand without its line pieces has a text all the same: its flow's, said in
// a note; the task written from it has the grid --relayout would give.
TEST_F(TextCommand, ASchemeWrittenByHandIsTakenAsItsFlowGoes) {
  WriteFileLines("hand.txt", {"#LastBlRow = 7", "#LastBlCol = 1", R"(1\ \ 0\ 0\\)",
                              R"(3\ N\ 0\ 0\\)", R"(15\ 1;C1;N > 0\ 0\ 0\\)",
                              R"(5\ N := N - 1\ 0\ 0\\)", R"(16\ 1;C1;N > 0\ 0\ 0\\)",
                              R"(4\ N\ 0\ 0\\)", R"(2\ \ 0\ 0\\)"});
  RunResult r = RunIt({"--text", "hand.txt"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "[algorithm]\nначало\nввод N\nцикл C1 пока N > 0\n    N := N - 1\nвывод N\n"
                   "конец\n");
  EXPECT_EQ(r.err,
            "skhemy-run: note: hand.txt: [algorithm] is not laid out as the editor lays it out; "
            "its text follows its flow, as --relayout lays it out\n");
  r = RunIt({"--text", "hand.txt", "hand.skh"});
  ASSERT_EQ(r.status, 0) << r.err;
  const Task t = TaskAt("hand.skh");
  EXPECT_EQ(U8(t.Title), "hand");
  EXPECT_EQ(t.Topic, 3);
  EXPECT_EQ(LinesGrid(t.Scheme).Cols, 2) << "the loop's exit line";
}

// The program of a file's schemes, UTF-8; the language named as on the command line.
TEST_F(TextCommand, CodePrintsTheProgramOfTheSchemes) {
  RunResult r = RunIt({"--code", "python", kTextCmdTask.string()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("# процедура MaxMin(Вход: Цел n; B[1..n] Выход: Цел Max)\ndef MaxMin(n, B):"),
            std::string::npos)
      << r.out;
  r = RunIt({"--code", "school", "demo_while_factorial"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("нц пока R <= N  | цикл C1\n        F := F * R\n"), std::string::npos)
      << r.out;
  r = RunIt({"--code", "basic", "demo_while_factorial"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "skhemy-run: --code needs a language (pascal, python, cpp or school) and FILE\n");
  EXPECT_NE(RunnerUsage().find(TextUsage()), std::string::npos);
}

TEST_F(TextCommand, FaultsOfTheArgumentsAndTheFiles) {
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* err;
  };
  WriteFileLines("broken.txt", {"#LastBlRow = 3", "#LastBlCol = 1", R"(1\ \ 0\ 0\\)",
                                R"(13\ \ 0\ 0\\)", R"(2\ \ 0\ 0\\)"});
  WriteFileBytes("bad.skh", "[task]\ntopic = 1\n\n[algorithm]\nначало\nесли\n  конец\n");
  const Case cases[] = {
      {{"--text"}, 2, "skhemy-run: --text needs FILE, and OUT to write a task file\n"},
      {{"--grid", "a.skh"}, 2, "skhemy-run: --grid needs FILE and OUT\n"},
      {{"--text", "none.skh"}, 2, "skhemy-run: none.skh: no such file\n"},
      {{"--text", "bad.skh"}, 2,
       "skhemy-run: bad.skh: line 7, column 3: the end of the scheme is indented, inside a "
       "branch or a loop; it is written unindented\n"},
      {{"--text", "broken.txt"}, 1,
       "skhemy-run: broken.txt: [algorithm]: Ошибка в расположении блока Blocks[2,1] !  Поток "
       "приходит на линию, а не на блок.\n"},
      {{"--text", kTextCmdTask.string(), "no/such/folder/x.skh"}, 2, nullptr},
  };
  for (const Case& c : cases) {
    const RunResult r = RunIt(c.args);
    EXPECT_EQ(r.status, c.status) << c.args[0] << " " << r.err;
    if (c.err) {
      EXPECT_EQ(r.err, c.err);
    } else {
      EXPECT_EQ(r.err.rfind("skhemy-run: no/such/folder/x.skh: ", 0), 0u) << r.err;
    }
    EXPECT_TRUE(r.out.empty()) << r.out;
  }
}

}  // namespace
