// Any file the studio opens as a task: a task file, a plain example file and a scheme file
// (Windows-1251, the scheme sections as the demonstrations write them); the topic such a file
// asks for, and the line a fault in it names.
#include <filesystem>

#include "support/TestSupport.h"
#include "task/TaskExample.h"
#include "task/TaskImport.h"
#include "TaskTestData.h"

namespace {

namespace fs = std::filesystem;

// Lines joined with CR LF, as the demonstrations write their files.
std::string CrLf(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& l : lines) bytes += l + "\r\n";
  return bytes;
}

class TaskImport : public CoreTest {
protected:
  TempWorkDir dir;
};

TEST_F(TaskImport, EachBuiltInExampleFileOpensAsTheTaskOfItsScheme) {
  for (const ExampleData* e : AllExamples()) {
    SCOPED_TRACE(e->ProgramName);
    const std::string path = dir.Path() + "/" + e->ProgramName + ".txt";
    WriteFileBytes(path, CrLf(e->SchemeLines));
    Task task;
    TaskError error;
    TaskSource source = TaskSource::TaskFile;
    ASSERT_TRUE(LoadAnyTaskFile(path, task, error, &source))
        << TaskErrorText(error, TaskLang::English);
    EXPECT_EQ(source, TaskSource::ExampleFile);
    const Task whole = TaskFromExample(*e);
    EXPECT_EQ(task.Scheme, whole.Scheme);
    EXPECT_EQ(task.Procedures, whole.Procedures);
    EXPECT_EQ(task.Topic, e->Topic) << "the smallest topic that holds its blocks";
    EXPECT_EQ(task.Title, e->ProgramName);
    EXPECT_TRUE(task.Test.empty());
    EXPECT_TRUE(task.Problem.empty());
  }
}

TEST_F(TaskImport, TheTopicIsTheSmallestWhoseButtonsHoldEveryBlock) {
  struct Case {
    const char* What;
    std::vector<std::string> Rows;
    int Topic;
  };
  const std::string head = "#LastBlRow = 9", cols = "#LastBlCol = 3";
  const Case cases[] = {
      {"assignments only", {head, cols, U(R"(1\ \ 0\ 0\\)"), U(R"(5\ a := 1\ 0\ 0\\)")}, 1},
      {"a branch", {head, cols, U(R"(11\ a > 0\ 0\ 0\\  12\ \ 0\ 0\\)")}, 2},
      {"a while loop", {head, cols, U(R"(15\ 1;W1;a < 3\ 0\ 1\\)")}, 3},
      {"a do-until loop", {head, cols, U(R"(15\ 2;D1;a > 3\ 0\ 1\\)")}, 4},
      {"a counting loop", {head, cols, U(R"(15\ 3;F1;i;1;n;1\ 0\ 1\\)")}, 5},
      {"the first loop decides", {head, cols, U(R"(15\ 3;F1;i;1;n;1\ 0\ 1\\)"),
                                  U(R"(15\ 1;W1;a < 3\ 0\ 1\\)")}, 5},
      {"a table beside a branch",
       {head, cols, U(R"(11\ a > 0\ 0\ 0\\  6\ Цел B[1:3]\ 0\ 0\\)")}, 6},
      {"a call", {head, cols, U(R"(8\ P(a; b)\ 0\ 0\\)")}, 7},
      {"a second section",
       {head, cols, U(R"(1\ \ 0\ 0\\)"), head, cols, U(R"(17\ P(a;b)\ 0\ 0\\)")}, 7},
  };
  for (const Case& c : cases) EXPECT_EQ(TopicOfSchemeLines(c.Rows), c.Topic) << c.What;
}

TEST_F(TaskImport, AFaultNamesTheLineOfTheFileItself) {
  struct Case {
    const char* What;
    std::vector<std::string> Lines;
    TaskFault Fault;
    int Line;
  };
  const std::string ok1 = U(R"(1\ \ 0\ 0\\)"), ok2 = U(R"(2\ \ 0\ 0\\)");
  const Case cases[] = {
      {"rows fewer than declared", {"", "#LastBlRow = 3", "#LastBlCol = 1", ok1, ok2, "!"},
       TaskFault::RowCountDiffers, 2},
      {"a procedure without its column count",
       {"#LastBlRow = 2", "#LastBlCol = 1", ok1, ok2, "", "#LastBlRow = 2", "#LastBlCol = x",
        U(R"(17\ P(a;b)\ 0\ 0\\)"), U(R"(18\ \ 0\ 0\\)"), "!"},
       TaskFault::ExpectedLastBlCol, 7},
      {"a control character in a row",
       {"#LastBlRow = 2", "#LastBlCol = 1", ok1, "2\\ \x01\\ 0\\ 0\\\\"},
       TaskFault::ControlCharacter, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    const std::string path = dir.Path() + "/broken.sch";
    WriteFileBytes(path, CrLf(c.Lines));
    Task task;
    task.Title = "kept";
    TaskError error;
    ASSERT_FALSE(LoadAnyTaskFile(path, task, error));
    EXPECT_EQ(error.Fault, c.Fault) << TaskErrorText(error, TaskLang::English);
    EXPECT_EQ(error.Line, c.Line) << TaskErrorText(error, TaskLang::English);
    EXPECT_EQ(error.File, path);
    EXPECT_EQ(task.Title, "kept") << "nothing half-loaded";
  }
}

TEST_F(TaskImport, EverythingElseIsReadAsATaskFile) {
  // A task file without its extension, starting with a comment, is still a task file.
  const std::string bytes = ReadFileBytes((kData / "factorial.skh").string());
  ASSERT_FALSE(bytes.empty());
  WriteFileBytes(dir.Path() + "/task.txt", "# a comment first\n" + bytes);
  Task task, expected;
  TaskError error;
  TaskSource source = TaskSource::ExampleFile;
  ASSERT_TRUE(LoadAnyTaskFile(dir.Path() + "/task.txt", task, error, &source));
  ASSERT_TRUE(ReadTaskFile((kData / "factorial.skh").string(), expected, error));
  EXPECT_EQ(source, TaskSource::TaskFile);
  EXPECT_TRUE(task == expected);
  // A ".skh" file that looks like a scheme file is a task file all the same, and says so.
  WriteFileBytes(dir.Path() + "/scheme.skh", "#LastBlRow = 1\r\n#LastBlCol = 1\r\n");
  ASSERT_FALSE(LoadAnyTaskFile(dir.Path() + "/scheme.skh", task, error, &source));
  EXPECT_EQ(source, TaskSource::TaskFile);
  EXPECT_EQ(error.Fault, TaskFault::NoTaskSection);
  // A folder and a missing file get the task reader's messages.
  EXPECT_FALSE(LoadAnyTaskFile(dir.Path(), task, error));
  EXPECT_EQ(error.Fault, TaskFault::NotRegularFile);
  EXPECT_FALSE(LoadAnyTaskFile(dir.Path() + "/absent.sch", task, error));
  EXPECT_EQ(error.Fault, TaskFault::NoSuchFile);
  EXPECT_TRUE(task == expected);
}

}  // namespace
