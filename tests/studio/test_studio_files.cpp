// The studio's files: opening from the command line, the menu's calls, the last opened files and
// a drop; a file that cannot be read; saving; the topics one after another; the private folder;
// "Примеры"; the menus and " Справка ".
#include <sys/stat.h>

#include <QApplication>
#include <algorithm>
#include <filesystem>
#include <QDropEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QUrl>
#include <map>
#include <regex>

#include "grade/Outputs.h"
#include "platform/DataDir.h"
#include "scheme/DataBlSch.h"
#include "state/ProgramState.h"
#include "studio/HelpWindow.h"
#include "studio/StudioFixture.h"
#include "task/TaskExample.h"
#include "window/RichTextField.h"

namespace {

// An exercise of a topic: no scheme, a test with one input.
Task Exercise(int topic) {
  // Builds a task for the given topic whose number appears in both the title and the problem. The
  // problem keeps its surrounding spaces, and the test has the single input A = 3 expecting B = 6.
  // The scheme is left as constructed, so the first test expects "ReadyBtn" to stay dead for every
  // such exercise.
  Task t;
  t.Topic = topic;
  t.Title = W("Упражнение " + std::to_string(topic));
  t.Problem = W("  Составьте схему для темы " + std::to_string(topic) + ".  ");
  t.Test = W("A(цел) = 3; -> B(цел) = 6;");
  return t;
}

// Writes the task to the given path and returns that path unchanged. A failed write records a
// non-fatal expectation carrying the English error text, and still returns the path, so the caller
// goes on and fails later when it opens the file.
std::string TaskFileOf(const Task& t, const std::string& path) {
  TaskError error;
  EXPECT_TRUE(WriteTaskFile(path, t, error)) << TaskErrorText(error, TaskLang::English);
  return path;
}

// What a window shows of its commands: each control shown and enabled.
std::map<std::string, std::pair<bool, bool>> CommandLooks(const WindowCommands& c) {
  // Walks every Ctl value from zero up to Count_, recording whether each control is shown and
  // whether it is enabled. Keying the map by CtlName makes two windows compare regardless of
  // order, and a mismatch names the control that differs.
  std::map<std::string, std::pair<bool, bool>> looks;
  for (int k = 0; k < static_cast<int>(Ctl::Count_); ++k) {
    const Ctl ctl = static_cast<Ctl>(k);
    // HelpOptH is skipped because the studio and the demonstrations are expected to differ on it
    // by design.
    if (ctl == Ctl::HelpOptH) continue;  // a live menu in the studio, a dead item in the others
    looks[CtlName(ctl)] = {c.IsShown(ctl), c.IsEnabled(ctl)};
  }
  return looks;
}

// The cells of the grid installed, "kind text arrow level" row by row.
std::vector<std::string> GridCells() {
  // Takes a snapshot of the global Blocks grid, rows 1 to LastBlRow and columns 1 to LastBlCol,
  // both 1-based. One string per cell lets a test compare the grid before and after a failed open.
  std::vector<std::string> cells;
  for (int r = 1; r <= LastBlRow; ++r)
    for (int c = 1; c <= LastBlCol; ++c)
      cells.push_back(std::to_string(Blocks[r][c].BlKind) + " " + ToUtf8(Blocks[r][c].BlText) +
                      " " + std::to_string(Blocks[r][c].BlArrow) + " " +
                      std::to_string(Blocks[r][c].BlLevel));
  return cells;
}

// The text of a box the answerer recorded is its Prompt.
std::string ShownText(const ShownWindow& w) { return w.Prompt; }

// The fixture inherits StudioTest's members: studio, start, answerer, messages, folder, tmp and
// settings.
class StudioFiles : public StudioTest {};

TEST_F(StudioFiles, EachTopicHasTheCaptionAndCommandsOfItsDemonstrationWhateverCameBefore) {
  // An exercise of each topic, and a task of topic 7 with a procedure (its menu items shown).
  std::vector<Task> tasks;
  // Index k holds the exercise of topic k + 1 for k from 0 to 6. Index 7 gets the topic-7 task
  // that has a procedure.
  for (int topic = 1; topic <= 7; ++topic) tasks.push_back(Exercise(topic));
  Task withProcedure;
  TaskError error;
  ASSERT_TRUE(ReadTaskFile(std::string(SKHEMY_SOURCE_DIR) + "/tests/task/data/maxmin_proc.skh",
                           withProcedure, error));
  ASSERT_EQ(withProcedure.Topic, 7);
  ASSERT_FALSE(withProcedure.Procedures.empty());
  tasks.push_back(withProcedure);

  // What the demonstration's window shows for each, first.
  std::vector<std::map<std::string, std::pair<bool, bool>>> expected;
  std::vector<std::string> captions, problems;
  for (const Task& task : tasks) {
    // The demonstrations work on global state, so each one starts from reset data.
    ResetAllData();
    // Gives each demonstration its own working folder, which goes away at the end of the
    // iteration.
    TempWorkDir work;
    const ExampleData example = ExampleFromTask(task, "demo");
    THelpFormBS w(example, QSize(1024, 768));
    w.show();
    // Pumps events until the window reports it is activated, giving up after 100 rounds so the
    // loop cannot hang.
    for (int i = 0; i < 100 && !w.Activated(); ++i) QCoreApplication::processEvents();
    expected.push_back(CommandLooks(w.Commands()));
    captions.push_back(w.windowTitle().toStdString());
    problems.push_back(ToUtf8(FieldPlainText(w.Client()->ProblREdit())));
    // The caption is the topic name with two leading spaces.
    EXPECT_EQ(captions.back(), "  " + ToUtf8(TopicName(task.Topic)));
    // An rfind starting at 0 that returns 0 is a prefix test: the problem must begin with
    // "Задача:".
    EXPECT_EQ(problems.back().rfind("Задача:", 0), 0u) << problems.back();
    w.close();
  }
  // Confirms the procedure task really exercises the procedure menu item, so the comparison below
  // tests something.
  EXPECT_TRUE(expected[7].at("Procedure1").first) << "the procedure's menu item is shown";

  OpenStudio();
  // The order mixes topics and repeats tasks 0, 6 and 7. Each topic is therefore opened after
  // different predecessors, and leftover state from an earlier topic would show up as a mismatch.
  for (size_t k : {0, 6, 1, 5, 2, 7, 0, 4, 3, 7, 6, 0}) {
    SCOPED_TRACE("task " + std::to_string(k) + ", topic " + std::to_string(tasks[k].Topic));
    // Every round overwrites the same t.skh, so only the task's content changes between opens.
    const std::string file = TaskFileOf(tasks[k], start->Path() + "/t.skh");
    ASSERT_TRUE(studio->OpenFile(QString::fromStdString(file)));
    // The demonstration's caption, then the file.
    EXPECT_EQ(studio->windowTitle().toStdString(), captions[k] + "  —  t.skh");
    // "Контрольный тест", dead in every demonstration, is live in the studio for a scheme.
    QCoreApplication::processEvents();
    auto looks = CommandLooks(studio->Commands());
    // The studio's "ReadyBtn" is expected to be live exactly when the task has a scheme.
    EXPECT_EQ(looks.at("ReadyBtn").second, !tasks[k].Scheme.empty());
    // The demonstration's value is copied in so that the whole-map comparison below can only fail
    // on other controls.
    looks.at("ReadyBtn").second = expected[k].at("ReadyBtn").second;
    // " Разработка ", dead in every demonstration, is live in the studio (the editor).
    EXPECT_TRUE(looks.at("DesignOpt").second);
    // The same neutralising step as for ReadyBtn, applied after DesignOpt has been checked to be
    // live.
    looks.at("DesignOpt").second = expected[k].at("DesignOpt").second;
    EXPECT_EQ(looks, expected[k]);
    // The studio names the results the test expects below them.
    const std::string results = ToUtf8(ExpectedResultsText(tasks[k].Test));
    // The expected results follow the problem after a single "\r". When the test expects nothing,
    // the problem stands alone. For example, an Exercise expecting B would show the
    // demonstration's problem, then "\r", then the results text.
    EXPECT_EQ(Problem(), results.empty() ? problems[k] : problems[k] + "\r" + results)
        << "the problem and its invitation";
  }
  EXPECT_TRUE(messages->Messages().empty());
}

// A task whose test or control line does not read is refused as a whole when it opens: the
// learner's control test would fail a test they cannot mend. Each broken line is named with why.
TEST_F(StudioFiles, ATaskWithATestLineThatDoesNotReadIsRefused) {
  // A good task is opened first so that each refused file can be checked against what it must
  // leave untouched.
  const std::string good = TaskFileOf(TaskFromExample(*FindExample("demo_while_factorial")),
                                      start->Path() + "/good.skh");
  OpenStudio("good.skh");
  ASSERT_TRUE(studio->HasTask());
  const Task before = studio->CurrentTask();
  const std::string problem = Problem();
  const struct {
    const char* name;
    const char* bytes;
    // Each expected fault begins with the line it names, then " | ", then the start of the reason.
    const char* fault;  // the line named, and the start of why
  } cases[] = {
      {"control.skh",
       "[task]\ntopic = 1\ntest = x(цел) = 3; -> x(цел) = 3;\ncontrol = x(цел) = 4; -> x(цел = 4;\n",
       "контрольный тест 1: x(цел) = 4; -> x(цел = 4; | Ошибка в записи типа переменной x !"},
      {"table.skh", "[task]\ntopic = 6\ntest = $V(цел)[3] = V3.arr; -> s(цел) = 15;\n",
       "тест задачи: $V(цел)[3] = V3.arr; -> s(цел) = 15; | Невозможно найти файл"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The file is written into the start folder. The bare name given to OpenFile is resolved
    // against that folder, as the expected path shows.
    WriteStartFile(c.name, c.bytes);
    // Clearing the answerer means the size check counts only the box shown by this open.
    answerer->Clear();
    EXPECT_FALSE(studio->OpenFile(QString::fromLatin1(c.name)));
    ASSERT_EQ(answerer->Shown().size(), 1u);
    const ShownWindow& box = answerer->Shown().front();
    EXPECT_EQ(box.Kind, "ErrorBox");
    const std::string head =
        "Задача не открыта.\n" + start->Path() + "/" + c.name + ": тест не читается:\n" + c.fault;
    // Only a prefix is compared, so the message may go on past the fault text.
    EXPECT_EQ(ShownText(box).rfind(head, 0), 0u) << ShownText(box);
    // A refused open must not leave part of the new task loaded.
    EXPECT_TRUE(studio->CurrentTask() == before) << "nothing half-loaded";
    EXPECT_EQ(studio->CurrentFile().toStdString(), good);
    EXPECT_EQ(Problem(), problem);
  }
  EXPECT_TRUE(messages->Messages().empty()) << messages->Only();
}

// The problem names the results the task's test expects: the names the output blocks show.
TEST_F(StudioFiles, TheProblemNamesTheExpectedResults) {
  const std::pair<const char*, const char*> cases[] = {
      {"demo_while_factorial", "Результат: F."},
      {"demo_arrays_maxmin", "Результат: MaxB."},
  };
  for (const auto& [program, results] : cases) {
    SCOPED_TRACE(program);
    TaskFileOf(TaskFromExample(*FindExample(program)), start->Path() + "/t.skh");
    OpenStudio("t.skh");
    const std::string shown = Problem();
    // The last "\r" separates the problem from the results line.
    const size_t cut = shown.rfind('\r');
    ASSERT_NE(cut, std::string::npos) << shown;
    EXPECT_EQ(shown.substr(cut + 1), results);
    // The problem text is still there before the separator; the results are added to it, not put
    // in its place.
    EXPECT_NE(shown.substr(0, cut).find("Протестируйте"), std::string::npos) << "the problem stays";
    // Closing here lets the next case open a fresh studio.
    CloseStudio();
  }
}

TEST_F(StudioFiles, AFileThatCannotBeReadIsShownWithItsLineAndTheTaskStays) {
  const std::string good = TaskFileOf(TaskFromExample(*FindExample("demo_while_factorial")),
                                      start->Path() + "/good.skh");
  OpenStudio("good.skh");
  ASSERT_TRUE(studio->HasTask());
  const Task before = studio->CurrentTask();
  const std::string caption = studio->windowTitle().toStdString();
  const std::string problem = Problem();
  // These are snapshots of the grid and its row count, taken so each refused file can be shown to
  // leave them unchanged.
  const std::vector<std::string> blocks = GridCells();
  const int rows = LastBlRow;

  struct Case {
    const char* Name;
    std::string Bytes;  // empty: the file is not there
    int Line;           // the line the message names; 0: none
  };
  const Case cases[] = {
      {"topic.skh", "[task]\ntopic = 9\ntitle = X\n", 2},
      {"key.skh", "[task]\ntopic = 1\ncolour = red\n", 3},
      {"rows.skh", "[task]\ntopic = 1\n\n[scheme]\n#LastBlRow = 3\n#LastBlCol = 1\n"
                   "1\\ \\ 0\\ 0\\\\\n2\\ \\ 0\\ 0\\\\\n", 0},
      // An example file whose procedure's section says no column count, on its line 6.
      {"example.txt", W("#LastBlRow = 2\r\n#LastBlCol = 1\r\n1\\ \\ 0\\ 0\\\\\r\n"
                        "2\\ \\ 0\\ 0\\\\\r\n#LastBlRow = 2\r\n#LastBlCol = many\r\n"
                        "17\\ P(A;B)\\ 0\\ 0\\\\\r\n18\\ \\ 0\\ 0\\\\\r\n!\r\n"), 6},
      {"absent.skh", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // An empty Bytes means the file is left missing, which is how the "absent.skh" case is
    // produced.
    if (!c.Bytes.empty()) WriteStartFile(c.Name, c.Bytes);
    answerer->Clear();
    EXPECT_FALSE(studio->OpenFile(QString::fromLatin1(c.Name)));
    ASSERT_EQ(answerer->Shown().size(), 1u);
    const ShownWindow& box = answerer->Shown().front();
    EXPECT_EQ(box.Kind, "ErrorBox");
    EXPECT_EQ(box.Title, "Ошибка");
    const std::string path = start->Path() + "/" + c.Name;
    // Every refusal starts with the same head followed by the full path of the file.
    EXPECT_EQ(ShownText(box).rfind("Задача не открыта.\n" + path + ": ", 0), 0u) << ShownText(box);
    // A Line of 0 means no line number is checked for that case.
    if (c.Line > 0) {
      EXPECT_NE(ShownText(box).find(": строка " + std::to_string(c.Line) + ": "),
                std::string::npos) << ShownText(box);
    }
    // For task files the test reads the file itself and expects the box to be exactly the reader's
    // Russian error text under the head, nothing more.
    if (c.Bytes.rfind("[task]", 0) == 0) {  // the task reader's own words
      Task t;
      TaskError error;
      ASSERT_FALSE(ReadTaskFile(path, t, error));
      EXPECT_EQ(ShownText(box), "Задача не открыта.\n" + TaskErrorText(error, TaskLang::Russian));
    }
    // Every visible part of the good task survives: the task, its file, the caption, the problem
    // and the grid.
    EXPECT_TRUE(studio->CurrentTask() == before);
    EXPECT_EQ(studio->CurrentFile().toStdString(), good);
    EXPECT_EQ(studio->windowTitle().toStdString(), caption);
    EXPECT_EQ(Problem(), problem);
    EXPECT_EQ(LastBlRow, rows);
    EXPECT_EQ(GridCells(), blocks);
  }
}

TEST_F(StudioFiles, SavingWritesTheTaskThatReadsBackWithTheSameBytes) {
  // A task that has its identity (a task without one gets it at its first save).
  Task task = TaskFromExample(*FindExample("demo_arrays_maxmin"));
  // The identity is set before writing, so saving has nothing to add and the bytes can match
  // exactly.
  task.Identity = MakeTaskIdentity(task);
  const std::string file = TaskFileOf(task, start->Path() + "/maxmin.skh");
  const std::string bytes = ReadFileBytes(file);
  OpenStudio(file);
  // Emptying the file first proves that the Save below really rewrites it.
  WriteFileBytes(file, "");  // saving writes it anew
  ASSERT_TRUE(studio->Save());
  EXPECT_EQ(ReadFileBytes(file), bytes);

  // A bare name is resolved against the start folder, and the current file switches to the new
  // path.
  ASSERT_TRUE(studio->SaveTo(QStringLiteral("again.skh")));  // against the start folder
  EXPECT_EQ(studio->CurrentFile().toStdString(), start->Path() + "/again.skh");
  EXPECT_EQ(ReadFileBytes(start->Path() + "/again.skh"), bytes);
  Task back;
  TaskError error;
  ASSERT_TRUE(ReadTaskFile(start->Path() + "/again.skh", back, error));
  // Reading the copy back gives the same task, identity included.
  EXPECT_TRUE(back == task);
}

// A task whose schemes are text opens laid out as the editor lays it out and is saved as text:
// unchanged, byte for byte (its comment kept); after an edit, the text of the edited scheme. A
// task of grids stays one of grids. A fault of the text names its line and column in Russian.
TEST_F(StudioFiles, ATaskOfTextIsSavedAsTextAndAFaultOfItsTextNamesLineAndColumn) {
  // The "# the sum of 1..N" line is a comment that an unchanged save must keep.
  const std::string text =
      "[task]\ntopic = 3\ntitle = Сумма\n\n[algorithm]\n# the sum of 1..N\nначало\n"
      "описание переменных: Цел  N, S, i;  Вещ  ;\nввод N\nS := 0\ni := 1\n"
      "цикл C1 пока i <= N\n    S := S + i\n    i := i + 1\nвывод S\nконец\n";
  WriteStartFile("sum.skh", text);
  OpenStudio("sum.skh");
  ASSERT_TRUE(studio->HasTask());
  Task read;
  TaskError error;
  // The text is read a second time, directly, to get the grid the studio should have laid out.
  ASSERT_TRUE(ReadTaskText(text, "sum.skh", read, error))
      << TaskErrorText(error, TaskLang::English);
  EXPECT_EQ(studio->CurrentTask().Scheme, read.Scheme);  // the grid the reader laid out
  // Saving adds the task's identity to [task]; the scheme's section stays as it was read.
  const std::string path = start->Path() + "/sum2.skh";
  // Returns everything from "[algorithm]" to the end of the text, or an empty string when there is
  // no such section.
  const auto section = [](const std::string& bytes) {
    const size_t at = bytes.find("[algorithm]");
    return at == std::string::npos ? std::string() : bytes.substr(at);
  };
  ASSERT_TRUE(studio->SaveTo(QStringLiteral("sum2.skh")));
  // Only the scheme section is compared, because saving adds the identity to the [task] section.
  EXPECT_EQ(section(ReadFileBytes(path)), section(text));

  // An edit: the last block of the body removed; the text saved is the edited scheme's.
  SchemeEditor& editor = studio->Editor();
  ASSERT_TRUE(editor.EnterEditing());
  // The place is inside the body arm of step 4. The checks below show that the block deleted is "i
  // := i + 1".
  editor.Select(Place{{PlaceStep{4, Arm::Body}}, 1});
  ASSERT_TRUE(editor.Selected() && BlockAt(editor.Scheme(), *editor.Selected()));
  editor.DeleteSelected();
  ASSERT_TRUE(studio->SaveTo(QStringLiteral("sum2.skh")));
  const std::string saved = ReadFileBytes(path);
  EXPECT_NE(saved.find("\n[algorithm]\n"), std::string::npos) << saved;
  EXPECT_EQ(saved.find("[scheme]"), std::string::npos) << saved;
  // After the deletion, the loop body ends with "S := S + i" and "вывод S" follows it at the outer
  // level.
  EXPECT_NE(saved.find("    S := S + i\nвывод S\n"), std::string::npos) << saved;
  EXPECT_EQ(saved.find("i := i + 1"), std::string::npos) << saved;
  Task back;
  ASSERT_TRUE(ReadTaskText(saved, "sum.skh", back, error));
  // The saved text reads back as the edited scheme.
  EXPECT_EQ(back.Scheme, studio->CurrentTask().Scheme);

  // A task of grids is saved as grids.
  const std::string grid = TaskFileOf(TaskFromExample(*FindExample("demo_while_factorial")),
                                      start->Path() + "/grid.skh");
  ASSERT_TRUE(studio->OpenFile(QString::fromStdString(grid)));
  ASSERT_TRUE(studio->SaveTo(QStringLiteral("grid2.skh")));
  const std::string grids = ReadFileBytes(start->Path() + "/grid2.skh");
  // A task read from grids keeps the [scheme] section and gains no [algorithm] section.
  EXPECT_NE(grids.find("\n[scheme]\n"), std::string::npos);
  EXPECT_EQ(grids.find("[algorithm"), std::string::npos);

  WriteStartFile("bad.skh", "[task]\ntopic = 3\ntitle = X\n\n[algorithm]\nначало\nввод N\n"
                           "    F := 1\nконец\n");
  answerer->Clear();
  EXPECT_FALSE(studio->OpenFile(QStringLiteral("bad.skh")));
  ASSERT_EQ(answerer->Shown().size(), 1u);
  EXPECT_NE(ShownText(answerer->Shown().front()).find(": строка 8, столбец 5: лишний отступ"),
            std::string::npos)
      << ShownText(answerer->Shown().front());
}

// A task is never saved through a link, into a pipe or a folder; the window says why in
// Russian, and the file the link names, the task and the file of the task stay as they were.
TEST_F(StudioFiles, SavingThroughALinkOrIntoAPipeIsRefusedAndSaysWhy) {
  const std::string file = TaskFileOf(TaskFromExample(*FindExample("demo_while_factorial")),
                                      start->Path() + "/factorial.skh");
  OpenStudio(file);
  WriteStartFile("elsewhere.skh", "kept");
  // The link points at a file that has real content, so writing through the link would be visible
  // in that file.
  std::filesystem::create_symlink(start->Path() + "/elsewhere.skh", start->Path() + "/link.skh");
  // Creates a named pipe with mode 0600; zero means it was made.
  ASSERT_EQ(mkfifo((start->Path() + "/pipe.skh").c_str(), 0600), 0);
  const struct {
    const char* name;
    const char* why;
  } cases[] = {
      {"link.skh", "это символическая ссылка, а через ссылку файл не записывается"},
      {"pipe.skh", "это не обычный файл (папка, канал или устройство)"},
      {"no folder/x.skh", "папки для него нет"},
  };
  for (const auto& c : cases) {
    answerer->Clear();
    EXPECT_FALSE(studio->SaveTo(QString::fromUtf8(c.name))) << c.name;
    ASSERT_EQ(answerer->Shown().size(), 1u) << c.name;
    EXPECT_EQ(answerer->Shown().front().Kind, "ErrorBox");
    // The whole text is compared: the full path, then the fixed head, then the reason.
    EXPECT_EQ(ShownText(answerer->Shown().front()),
              start->Path() + "/" + c.name + ": файл не удаётся записать: " + c.why);
  }
  // The file the link names keeps its bytes, and the link is still a link.
  EXPECT_EQ(ReadFileBytes(start->Path() + "/elsewhere.skh"), "kept");
  EXPECT_TRUE(std::filesystem::is_symlink(start->Path() + "/link.skh"));
  EXPECT_EQ(studio->CurrentFile().toStdString(), file) << "the task's file is still the one";
}

TEST_F(StudioFiles, TheWorkingFilesAreInThePrivateFolderAndGoWithTheWindow) {
  const std::string file = TaskFileOf(TaskFromExample(*FindExample("demo_arrays_maxmin")),
                                      start->Path() + "/maxmin.skh");
  OpenStudio(file);
  ASSERT_TRUE(studio->HasTask());
  const std::string folderPath = folder->Path();
  // The private folder lies under tmp, and its name begins with "skhemy-".
  EXPECT_EQ(folderPath.rfind(tmp->Path() + "/skhemy-", 0), 0u) << folderPath;
  // While a task is open, the process's current directory is the private folder.
  EXPECT_EQ(CurrentDir(), folderPath);
  // Running the scheme to its end produces the working files checked below.
  RunToEnd();
  const std::vector<std::string> working = FilesUnder(folderPath);
  EXPECT_NE(std::find(working.begin(), working.end(), "Arrays"), working.end());
  EXPECT_NE(std::find(working.begin(), working.end(), "$$HelpSch.txt"), working.end());
  // Nothing besides the task file appears in the start folder.
  EXPECT_EQ(FilesUnder(start->Path()), std::vector<std::string>{"maxmin.skh"});

  // Another task: the working files start anew, still only in the private folder.
  ASSERT_TRUE(studio->OpenFile(QString::fromStdString(
      TaskFileOf(Exercise(1), start->Path() + "/one.skh"))));
  // Opening another task clears the previous working files.
  EXPECT_FALSE(std::filesystem::exists(folderPath + "/Arrays"));
  EXPECT_EQ(FilesUnder(start->Path()), (std::vector<std::string>{"maxmin.skh", "one.skh"}));

  CloseStudio();
  // Closing the studio removes the private folder, so tmp is left empty, and the current directory
  // goes back to the start folder.
  EXPECT_EQ(FilesUnder(tmp->Path()), std::vector<std::string>{});
  EXPECT_EQ(FilesUnder(start->Path()), (std::vector<std::string>{"maxmin.skh", "one.skh"}));
  EXPECT_EQ(CurrentDir(), start->Path());
}

TEST_F(StudioFiles, OpeningDuringARunAsksFirstAndEndsTheRunOnlyWhenAllowed) {
  const std::string first = TaskFileOf(TaskFromExample(*FindExample("demo_while_factorial")),
                                       start->Path() + "/first.skh");
  const std::string second = TaskFileOf(Exercise(2), start->Path() + "/second.skh");
  OpenStudio(first);
  // Start, run and one step leave the scheme stopped partway through a run.
  studio->Action(Ctl::StartOpt)->trigger();
  studio->Action(Ctl::RunBtn)->trigger();
  studio->Action(Ctl::NextBlBtn)->trigger();
  ASSERT_TRUE(Running);
  // The current row is recorded so the refusal can be shown to leave the run where it was.
  const int row = CurRow;

  // The test answers "no" first, then "yes". After "no" the same run is still going, so the
  // question appears again.
  for (bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "yes" : "no");
    answerYes = yes;
    answerer->Clear();
    // OpenFile succeeds exactly when the learner agrees to end the run.
    EXPECT_EQ(studio->OpenFile(QString::fromStdString(second)), yes);
    ASSERT_EQ(answerer->Shown().size(), 1u);
    EXPECT_EQ(answerer->Shown()[0].Kind, "QuestionBox");
    EXPECT_EQ(answerer->Shown()[0].Title, "Вопрос");
    EXPECT_EQ(answerer->Shown()[0].Prompt,
              "Схема ещё исполняется. Прервать исполнение и открыть другую задачу?");
    if (!yes) {
      EXPECT_TRUE(Running);
      EXPECT_EQ(CurRow, row);
      EXPECT_EQ(studio->CurrentFile().toStdString(), first);
    }
  }
  // After the "yes" answer the run has ended and the second task is open.
  EXPECT_FALSE(Running);
  EXPECT_EQ(studio->CurrentFile().toStdString(), second);
  EXPECT_EQ(TopicCaption(studio->windowTitle().toStdString()), "  " + ToUtf8(TopicName(2)));
  // No run, no question.
  answerer->Clear();
  // With no run in progress, opening asks nothing.
  EXPECT_TRUE(studio->OpenFile(QString::fromStdString(first)));
  EXPECT_TRUE(answerer->Shown().empty());
}

TEST_F(StudioFiles, EveryExampleOpensAsACopyAndRuns) {
  const std::vector<ExampleEntry> entries = ListExamples(ExamplesDir());
  // Every built-in example must be listed from the examples folder with the same title and topic.
  for (const ExampleData* e : AllExamples())
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [&](const ExampleEntry& x) {
      return x.Title == ToUtf8(e->Title) && x.Topic == e->Topic;
    })) << ToUtf8(e->Title);
  OpenStudio();
  // The menu shows them all, under their topics, once it opens: in each topic the worked
  // examples, then the exercises under their heading.
  EXPECT_TRUE(studio->Menus().Examples->actions().isEmpty());
  // The signal is emitted directly, standing in for opening the menu.
  emit studio->Menus().Examples->aboutToShow();
  // Under each topic the worked examples, then the exercises, each kind under its heading.
  int items = 0;
  for (QAction* topic : studio->Menus().Examples->actions()) {
    ASSERT_NE(topic->menu(), nullptr);
    std::string kinds;
    for (QAction* a : topic->menu()->actions()) {
      // Separators carry the headings. They are written as "|heading|" and items as "w" or "e", so
      // one topic reads, for instance, "|Разобранные примеры|ww|Упражнение|e".
      if (a->isSeparator()) {
        kinds += "|" + a->text().toStdString() + "|";
        continue;
      }
      ++items;
      const auto entry = std::find_if(entries.begin(), entries.end(), [&](const ExampleEntry& e) {
        return e.Title == a->text().toStdString() && e.Path == a->data().toString().toStdString();
      });
      ASSERT_NE(entry, entries.end()) << a->text().toStdString();
      kinds += entry->Exercise ? "e" : "w";
    }
    // Each section is optional, and the worked section comes first. A singular heading must stand
    // over exactly one item, and a plural heading over two or more.
    EXPECT_TRUE(std::regex_match(kinds, std::regex("(\\|Разобранный пример\\|w|"
                                                   "\\|Разобранные примеры\\|ww+)?"
                                                   "(\\|Упражнение\\|e|\\|Упражнения\\|ee+)?")))
        << topic->text().toStdString() << ": " << kinds;
  }
  // Every listed entry appears as exactly as many items as there are entries.
  EXPECT_EQ(items, static_cast<int>(entries.size()));
  EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [](const ExampleEntry& e) {
    return e.Exercise;
  })) << "the course holds exercises";
  // An item opens its example.
  QAction* first = studio->Menus().Examples->actions().front()->menu()->actions()[1];
  first->trigger();
  QCoreApplication::processEvents();
  ASSERT_TRUE(studio->HasTask());
  EXPECT_EQ(ToUtf8(studio->CurrentTask().Title), first->text().toStdString());
  for (const ExampleEntry& e : entries) {
    SCOPED_TRACE(e.Title);
    ASSERT_TRUE(studio->OpenExample(e));
    // An example opens as a copy with no file behind it.
    EXPECT_TRUE(studio->CurrentFile().isEmpty()) << "a copy";
    // A copy has no file: its title stands in the caption.
    EXPECT_EQ(studio->windowTitle().toStdString(),
              "  " + ToUtf8(TopicName(e.Topic)) + "  —  «" + e.Title + "»");
    EXPECT_EQ(ToUtf8(studio->CurrentTask().Title), e.Title);
    // Each example must run to its end without any message, as the final check requires.
    RunToEnd();
  }
  EXPECT_TRUE(messages->Messages().empty()) << messages->Only();
}

TEST_F(StudioFiles, TheLastOpenedFilesAreKeptNewestFirstAndAMissingOneIsDropped) {
  // This object shares settings with the studio, so it sees every file the studio adds.
  RecentFiles recent(*settings);
  for (int k = 1; k <= 10; ++k) recent.Add(QStringLiteral("/x/%1.skh").arg(k));
  // Re-adding 5 moves it to the front. Eleven adds of ten distinct names keep eight, so the oldest
  // two, 1 and 2, are dropped.
  recent.Add(QStringLiteral("/x/5.skh"));
  EXPECT_EQ(recent.Files(), (QStringList{"/x/5.skh", "/x/10.skh", "/x/9.skh", "/x/8.skh",
                                          "/x/7.skh", "/x/6.skh", "/x/4.skh", "/x/3.skh"}));
  // Empties the list so the studio's own opens start from nothing.
  for (const QString& f : recent.Files()) recent.Remove(f);

  const std::string a = TaskFileOf(Exercise(1), start->Path() + "/a.skh");
  const std::string b = TaskFileOf(Exercise(2), start->Path() + "/b.skh");
  OpenStudio(a);
  // The folder x is made so the path through it exists.
  std::filesystem::create_directory(start->Path() + "/x");
  // "./x/../b.skh" resolves against the start folder to the same file as b.
  ASSERT_TRUE(studio->OpenFile(QStringLiteral("./x/../b.skh")));  // kept as one clean path
  EXPECT_EQ(studio->CurrentFile().toStdString(), b);
  // The newest file comes first.
  EXPECT_EQ(recent.Files(), (QStringList{QString::fromStdString(b), QString::fromStdString(a)}));
  // The menu lists them, and its item opens the file.
  emit studio->Menus().File->aboutToShow();
  std::vector<QAction*> items;
  // Only the items that carry a file path in their data count as recent files.
  for (QAction* x : studio->Menus().File->actions())
    if (x->data().isValid() && !x->data().toString().isEmpty()) items.push_back(x);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0]->data().toString().toStdString(), b);
  // Each item shows its number as an accelerator, two spaces, then the file's name without its
  // folder.
  EXPECT_EQ(items[1]->text().toStdString(), "&2  a.skh");
  items[1]->trigger();
  QCoreApplication::processEvents();
  EXPECT_EQ(studio->CurrentFile().toStdString(), a);

  // The file is removed, and then its menu item is triggered.
  std::filesystem::remove(b);
  emit studio->Menus().File->aboutToShow();
  answerer->Clear();
  for (QAction* x : studio->Menus().File->actions())
    if (x->data().toString().toStdString() == b) x->trigger();
  QCoreApplication::processEvents();
  ASSERT_EQ(answerer->Shown().size(), 1u);
  EXPECT_EQ(answerer->Shown()[0].Prompt,
            "Файл «" + b + "» не найден.\nОн убран из списка последних файлов.");
  // The missing file is dropped from the list, and the open task stays as it was.
  EXPECT_EQ(recent.Files(), QStringList{QString::fromStdString(a)});
  EXPECT_EQ(studio->CurrentFile().toStdString(), a);
}

TEST_F(StudioFiles, AFileDroppedOnTheWindowOpens) {
  const std::string file = TaskFileOf(Exercise(5), start->Path() + "/dropped.skh");
  OpenStudio();
  ASSERT_FALSE(studio->HasTask());
  EXPECT_TRUE(studio->acceptDrops());
  // The mime data outlives both events and is deleted once at the end.
  auto* data = new QMimeData;
  data->setUrls({QUrl::fromLocalFile(QString::fromStdString(file))});
  // A drop is accepted only if the enter event was accepted first.
  QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(studio.get(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(50, 50), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(studio.get(), &drop);
  QCoreApplication::processEvents();
  EXPECT_EQ(studio->CurrentFile().toStdString(), file);
  EXPECT_EQ(studio->windowTitle().toStdString(), "  " + ToUtf8(TopicName(5)) + "  —  dropped.skh");
  delete data;
}

TEST_F(StudioFiles, TheMenusComeInOrderWithTheirKeysAndHelpIsLive) {
  OpenStudio();
  std::vector<std::string> top;
  for (QAction* a : studio->menuBar()->actions()) top.push_back(a->text().toStdString());
  // Each menu title is padded with a space on both sides.
  EXPECT_EQ(top, (std::vector<std::string>{" Файл ", " Правка ", " Начать ", " Разработка ", " Отладка ",
                                           " Процедуры ", " Вид ", " Справка ", " Выход "}));
  const StudioMenus& m = studio->Menus();
  EXPECT_EQ(m.Open->text().toStdString(), "Открыть…");
  EXPECT_EQ(m.Save->text().toStdString(), "Сохранить");
  EXPECT_EQ(m.SaveAs->text().toStdString(), "Сохранить как…");
  EXPECT_EQ(m.Examples->title().toStdString(), "Примеры");
  EXPECT_EQ(m.HelpWindow->text().toStdString(), "Справка");
  EXPECT_EQ(m.About->text().toStdString(), "О программе");
  EXPECT_EQ(m.Open->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
  EXPECT_EQ(m.Save->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
  EXPECT_EQ(m.SaveAs->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  EXPECT_EQ(m.HelpWindow->shortcut(), QKeySequence(Qt::Key_F1));
  // Without a task: how to open one, and nothing to run or save.
  EXPECT_EQ(Problem(),
            "Чтобы открыть задачу, выберите в меню «Файл» пункт «Открыть…» или «Примеры».");
  // Without a task, ReturnOpt is the only enabled control.
  for (int k = 0; k < static_cast<int>(Ctl::Count_); ++k)
    EXPECT_EQ(studio->IsEnabled(static_cast<Ctl>(k)), static_cast<Ctl>(k) == Ctl::ReturnOpt)
        << CtlName(static_cast<Ctl>(k));
  EXPECT_FALSE(m.Save->isEnabled()) << "nothing to save yet";
  EXPECT_FALSE(m.SaveAs->isEnabled());

  m.HelpWindow->trigger();
  // The help window is created as a child of the studio.
  auto* help = studio->findChild<HelpWindow*>();
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(help->isVisible());
  help->close();
  answerer->Clear();
  m.About->trigger();
  // "О программе" shows a single window of kind TAboutForm.
  EXPECT_EQ(answerer->Kinds(), std::vector<std::string>{"TAboutForm"});
}

TEST_F(StudioFiles, TheSchemeIsCentredOnWhatItDraws) {
  // The exercise is checked along with every built-in example.
  std::vector<Task> tasks = {Exercise(1)};
  for (const ExampleData* e : AllExamples()) tasks.push_back(TaskFromExample(*e));
  // The view is tall enough to show every scheme whole, so no scheme is clipped.
  OpenStudio(std::string(), QSize(1600, 4200));  // a view that shows every scheme whole
  for (const Task& t : tasks) {
    SCOPED_TRACE(ToUtf8(t.Title));
    ASSERT_TRUE(studio->OpenFile(QString::fromStdString(TaskFileOf(t, start->Path() + "/c.skh"))));
    studio->Action(Ctl::StartOpt)->trigger();
    const QImage shown = studio->MainClient()->PaintBoxL()->grab().toImage().convertToFormat(
        QImage::Format_RGB32);
    // The top-left pixel is taken as the background.
    const QRgb back = shown.pixel(0, 0);
    // The starting values are width and -1. If no pixel differs from the background, right stays
    // below left, and the next assertion catches it.
    int left = shown.width(), right = -1;
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x)
        if (shown.pixel(x, y) != back) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
    ASSERT_GE(right, left) << "nothing drawn";
    // The left and right margins may differ by at most one pixel. For example, with a width of
    // 1600, left 700 and right 898, the margins are 700 and 701.
    EXPECT_LE(std::abs(left - (shown.width() - 1 - right)), 1)
        << "margins " << left << " and " << shown.width() - 1 - right;
  }
}

TEST_F(StudioFiles, ACopyOfAnExampleIsSavedWhereTheLearnerSays) {
  OpenStudio();
  const std::vector<ExampleEntry> entries = ListExamples(std::string());
  const auto factorial = std::find_if(entries.begin(), entries.end(), [](const ExampleEntry& e) {
    // The factorial entry is found by its built-in pointer rather than by its title.
    return e.BuiltIn == FindExample("demo_while_factorial");
  });
  ASSERT_NE(factorial, entries.end());
  ASSERT_TRUE(studio->OpenExample(*factorial));
  EXPECT_TRUE(studio->Menus().Save->isEnabled()) << "Ctrl+S works at once";
  EXPECT_TRUE(studio->Menus().SaveAs->isEnabled());

  // Cancelled: nothing written, still a copy.
  studio->answer.clear();
  EXPECT_FALSE(studio->Save());
  // The dialog offers the start folder with the example's title and ".skh".
  EXPECT_EQ(studio->offered, std::vector<std::string>{start->Path() + "/Факториал.skh"});
  EXPECT_EQ(studio->titles, std::vector<std::string>{"Сохранить задачу"});
  EXPECT_TRUE(studio->CurrentFile().isEmpty());
  EXPECT_EQ(FilesUnder(start->Path()), std::vector<std::string>{});

  // A name without an ending gets ".skh"; then "Сохранить" asks no more.
  studio->answer = QString::fromStdString(start->Path() + "/мой факториал");
  ASSERT_TRUE(studio->Save());
  const std::string saved = start->Path() + "/мой факториал.skh";
  EXPECT_EQ(studio->CurrentFile().toStdString(), saved);
  // Saving gives the task its identity.
  Task copy = TaskFromExample(*FindExample("demo_while_factorial"));
  copy.Identity = MakeTaskIdentity(copy);
  // The saved bytes are the task's text with the identity that the save gave it.
  EXPECT_EQ(ReadFileBytes(saved), TaskText(copy));
  studio->offered.clear();
  // The file is removed so that it must be written again without the dialog appearing.
  std::filesystem::remove(saved);
  ASSERT_TRUE(studio->Save());
  EXPECT_TRUE(studio->offered.empty());
  EXPECT_TRUE(std::filesystem::exists(saved));

  // "Открыть…" offers the folder of the current file.
  studio->answer.clear();
  studio->titles.clear();
  studio->Menus().Open->trigger();
  EXPECT_EQ(studio->offered, std::vector<std::string>{start->Path()});
  EXPECT_EQ(studio->titles, std::vector<std::string>{"Открыть задачу"});
}

TEST_F(StudioFiles, AnExampleFileAsTheDemonstrationsWriteItOpensAndRuns) {
  std::string bytes;
  // Demonstration files are the scheme's lines, each ended by CRLF.
  for (const std::string& line : FindExample("demo_while_factorial")->SchemeLines)
    bytes += line + "\r\n";
  const std::string file = WriteStartFile("factorial.txt", bytes);
  OpenStudio("factorial.txt");
  ASSERT_TRUE(studio->HasTask());
  EXPECT_TRUE(messages->Messages().empty()) << "no test data is no fault";
  EXPECT_EQ(studio->CurrentFile().toStdString(), file);
  EXPECT_EQ(studio->windowTitle().toStdString(), "  " + ToUtf8(TopicName(3)) + "  —  factorial.txt");
  // The title is the file name without its ending.
  EXPECT_EQ(ToUtf8(studio->CurrentTask().Title), "factorial");
  EXPECT_TRUE(studio->CurrentTask().Test.empty());
  EXPECT_EQ(studio->CurrentTask().Scheme,
            TaskFromExample(*FindExample("demo_while_factorial")).Scheme);
  // Nothing is proposed at the input block: the run stops there, as the engine says.
  RunStepping();
  ASSERT_FALSE(answerer->Shown().empty());
  const auto entry = std::find_if(answerer->Shown().begin(), answerer->Shown().end(),
                                  [](const ShownWindow& w) { return w.Kind == "TInputForm"; });
  ASSERT_NE(entry, answerer->Shown().end());
  // The input form opens with an empty field, and running on gives the engine's message about N.
  EXPECT_EQ(entry->Field, "");
  EXPECT_EQ(messages->MessagesUtf8(),
            std::vector<std::string>{"Ошибка !\r\rНе определено значение переменной N."});
  // Saved, it is a task file.
  ASSERT_TRUE(studio->SaveTo(QStringLiteral("factorial.skh")));
  Task back;
  TaskError error;
  ASSERT_TRUE(ReadTaskFile(start->Path() + "/factorial.skh", back, error));
  EXPECT_TRUE(back == studio->CurrentTask());
}

TEST_F(StudioFiles, TheWindowIsLaidOutAsTheDemonstrationsWindowOnEveryScreen) {
  const ExampleData example = ExampleFromTask(Exercise(7), "demo");
  for (QSize screen : {QSize(640, 480), QSize(1024, 768), QSize(1280, 1024)}) {
    SCOPED_TRACE(std::to_string(screen.width()) + "x" + std::to_string(screen.height()));
    std::vector<std::string> demo;
    // Records the menu bar, the client and each direct child of the client as name, position in
    // window coordinates and size, then adds the outer frame size.
    auto layout = [](QMainWindow& w, TMainClient* client) {
      std::vector<std::string> places;
      auto place = [&](const char* name, const QWidget* x) {
        const QRect r(x->mapTo(&w, QPoint(0, 0)), x->size());
        places.push_back(std::string(name) + " " + std::to_string(r.x()) + "," +
                         std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
                         std::to_string(r.height()));
      };
      place("menu", w.menuBar());
      place("client", client);
      for (QWidget* x : client->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        place(x->objectName().toLatin1().constData(), x);
      places.push_back("outer " + std::to_string(w.frameGeometry().width()) + "x" +
                       std::to_string(w.frameGeometry().height()));
      return places;
    };
    {
      // This block ends the demonstration window and its working folder before the studio opens.
      ResetAllData();
      TempWorkDir work;
      THelpFormBS w(example, screen);
      w.show();
      // The loop waits until the window is both activated and on screen, so positions are final.
      for (int i = 0; i < 100 && !(w.Activated() && w.OnScreen()); ++i)
        QCoreApplication::processEvents();
      demo = layout(w, w.Client());
      w.close();
    }
    OpenStudio(std::string(), screen);
    ASSERT_TRUE(studio->OpenFile(
        QString::fromStdString(TaskFileOf(Exercise(7), start->Path() + "/seven.skh"))));
    EXPECT_EQ(layout(*studio, studio->MainClient()), demo);
    CloseStudio();
    // Closing the studio removes the private folder, so a fresh one is made for the next screen
    // size.
    folder = std::make_unique<PrivateFolder>();
  }
}

}  // namespace
