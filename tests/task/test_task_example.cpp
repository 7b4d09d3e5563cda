// A task as the example the engine installs, and a built-in example as a task: the example file
// lines, the tests, the tables (several of them), exercises, and the installation in a working
// folder with its clean-up.
#include <filesystem>
#include <set>

#include "demo/Activation.h"
#include "demo/Engine.h"
#include "scheme/DataBlSch.h"
#include "support/TestSupport.h"
#include "task/TaskExample.h"
#include "TaskTestData.h"

namespace {

namespace fs = std::filesystem;

Task ProcedureTask() {
  Task t;
  TaskError e;
  EXPECT_TRUE(ReadTaskFile((kData / "maxmin_proc.skh").string(), t, e))
      << TaskErrorText(e, TaskLang::English);
  return t;
}

TEST(TaskExample, TheExampleFileIsTheSchemeThenEachProcedureThenTheTerminator) {
  const Task t = ProcedureTask();
  const ExampleData e = ExampleFromTask(t, "maxmin_proc.skh");
  EXPECT_EQ(e.ProgramName, "maxmin_proc.skh");
  EXPECT_EQ(e.Topic, 7);
  EXPECT_EQ(e.Title, t.Title);
  EXPECT_EQ(e.Problem, t.Problem);
  EXPECT_EQ(e.TestSpec, t.Test);
  std::vector<std::string> lines = t.Scheme;
  lines.insert(lines.end(), t.Procedures[0].Lines.begin(), t.Procedures[0].Lines.end());
  lines.push_back("!");
  EXPECT_EQ(e.SchemeLines, lines);
  // The first table is the example's table file, the others follow it.
  EXPECT_EQ(e.TableFile, "B16.arr");
  EXPECT_EQ(e.TableLines, t.Tables[0].Lines);
  ASSERT_EQ(e.MoreTables.size(), 1u);
  EXPECT_EQ(e.MoreTables[0].File, "B16b.arr");
  EXPECT_EQ(e.MoreTables[0].Lines, t.Tables[1].Lines);
  EXPECT_TRUE(e.HasTable());
  EXPECT_EQ(e.SchemeOffset, 180) << "one column";
}

TEST(TaskExample, EachTestOfTheTaskCanBeChosen) {
  const Task t = ProcedureTask();
  ASSERT_EQ(TaskTestCount(t), 3);
  EXPECT_EQ(ExampleFromTask(t, "x", 0).TestSpec, t.Test);
  EXPECT_EQ(ExampleFromTask(t, "x", 1).TestSpec, t.Controls[0]);
  EXPECT_EQ(ExampleFromTask(t, "x", 2).TestSpec, t.Controls[1]);
  EXPECT_EQ(TaskTestSpec(t, 3), "");
  EXPECT_EQ(TaskTestSpec(t, -1), "");
}

// A task without a scheme starts from a begin and an end block, whatever its topic; its
// procedures still follow.
TEST(TaskExample, AnExerciseStartsFromBeginAndEnd) {
  Task t = ProcedureTask();
  t.Scheme.clear();
  ASSERT_TRUE(t.IsExercise());
  const ExampleData e = ExampleFromTask(t, "x");
  ASSERT_GE(e.SchemeLines.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(e.SchemeLines.begin(), e.SchemeLines.begin() + 4),
            (std::vector<std::string>{"#LastBlRow = 2", "#LastBlCol = 1", "1\\ \\ 0\\ 0\\\\",
                                      "2\\ \\ 0\\ 0\\\\"}));
  EXPECT_EQ(e.SchemeLines[4], "#LastBlRow = 8") << "the procedure's section";
  EXPECT_EQ(e.SchemeLines.back(), "!");
}

TEST(TaskExample, EachBuiltInExampleIsCarriedWhole) {
  for (const ExampleData* ex : AllExamples()) {
    SCOPED_TRACE(ex->ProgramName);
    const Task t = TaskFromExample(*ex);
    EXPECT_EQ(t.Topic, ex->Topic);
    EXPECT_EQ(t.Title, ex->Title);
    EXPECT_FALSE(t.Title.empty());
    EXPECT_EQ(t.Problem, ex->Problem);
    EXPECT_EQ(t.Test, ex->TestSpec);
    EXPECT_TRUE(t.Controls.empty());
    EXPECT_TRUE(t.Procedures.empty());
    EXPECT_EQ(t.Tables.size(), ex->HasTable() ? 1u : 0u);
    // Back as an example: the same example file, the same table.
    const ExampleData back = ExampleFromTask(t, ex->ProgramName);
    EXPECT_EQ(back.SchemeLines, ex->SchemeLines);
    EXPECT_EQ(back.TableFile, ex->TableFile);
    EXPECT_EQ(back.TableLines, ex->TableLines);
    EXPECT_EQ(back.Topic, ex->Topic);
  }
}

// An example file with procedure sections is cut as the splitter cuts it, each procedure named
// after its header.
TEST(TaskExample, ProceduresOfAnExampleAreNamedAfterTheirHeaders) {
  const Task t = ProcedureTask();
  ExampleData e = ExampleFromTask(t, "x");
  const Task back = TaskFromExample(e);
  EXPECT_EQ(back.Scheme, t.Scheme);
  EXPECT_EQ(back.Procedures, t.Procedures);
  EXPECT_EQ(back.Tables, t.Tables);
  // A header without a name usable in a task file gives a name by position.
  e.SchemeLines[12] = "17\\ \\ 0\\ 0\\\\";
  EXPECT_EQ(TaskFromExample(e).Procedures[0].Name, "Proc1");
}

// ---- installation -------------------------------------------------------------------------

std::set<std::string> Listing(const std::string& root) {
  std::set<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(root))
    out.insert(fs::relative(e.path(), root).generic_string());
  return out;
}

class TaskInstall : public CoreTest {
protected:
  TempWorkDir dir;
};

// Both tables of the task are written into the tables folder, the test reads its table from
// there, the procedure is registered; closing leaves the folder as it was.
TEST_F(TaskInstall, SeveralTablesAreWrittenAndRemoved) {
  const ExampleData e = ExampleFromTask(ProcedureTask(), "maxmin_proc.skh", 1);
  ActivateExample(e);
  EXPECT_TRUE(messages.Messages().empty()) << U8(messages.Messages().front());
  EXPECT_EQ(TopicNo, 7);
  EXPECT_EQ(Listing(dir.Path()),
            (std::set<std::string>{"$$HelpEx14.txt", "$$HelpSch.txt", "$ProcHlp1.prc", "Arrays",
                                   "Arrays/B16.arr", "Arrays/B16b.arr"}));
  ASSERT_EQ(NTaskInVects, 1);
  EXPECT_EQ(TaskInVects[1].Elems[2], 90) << "control 1 reads the second table";
  EXPECT_EQ(NProc, 1);
  EXPECT_EQ(ProcList[1].Name, "MaxMin");
  EXPECT_EQ(LastBlRow, 8);

  DeleteWorkFiles();
  // Procedure scheme files stay, as for every example.
  EXPECT_EQ(Listing(dir.Path()), (std::set<std::string>{"$ProcHlp1.prc"}));
}

TEST_F(TaskInstall, AnExerciseOfTopicSevenLoadsBeginAndEnd) {
  Task t;
  t.Topic = 7;
  t.Test = U("N(цел) = 5; -> F(цел) = 120;");
  const ExampleData e = ExampleFromTask(t, "exercise.skh");
  ActivateExample(e);
  EXPECT_TRUE(messages.Messages().empty()) << U8(messages.Messages().front());
  ASSERT_EQ(LastBlRow, 2);
  EXPECT_EQ(LastBlCol, 1);
  EXPECT_EQ(Blocks[1][1].BlKind, bkBegin);
  EXPECT_EQ(Blocks[2][1].BlKind, bkEnd);
  EXPECT_EQ(NProc, 0);
  DeleteWorkFiles();
  EXPECT_TRUE(Listing(dir.Path()).empty());
}

}  // namespace
