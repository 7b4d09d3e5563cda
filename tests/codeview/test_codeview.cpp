// The program beside the scheme in the studio: the window shows the program of the schemes as
// the editor keeps them, in the language chosen; the lines of the block being executed are
// marked at every step, a step back and the slider included, also inside a procedure; a click
// on a line selects its block in the editor and a selected block marks its lines; copy, save and
// the zoom; a teacher's setting hides it all.
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>
#include <QTextBlock>
#include <algorithm>

#include "classroom/Classroom.h"
#include "codeview/CodePane.h"
#include "platform/Platform.h"
#include "scheme/DataBlSch.h"
#include "structure/Layout.h"
#include "structure/SchemeGrid.h"
#include "studio/StudioFixture.h"
#include "task/TaskExample.h"
#include "window/Zoom.h"

namespace {

// The structure of a task's scheme lines, read apart from the editor.
Structure StructureOfLines(const std::vector<std::string>& lines, SchemeRole role) {
  SchemeGrid grid;
  EXPECT_TRUE(GridOfSchemeLines(lines, grid));
  ReadResult r = ReadStructure(grid, role);
  EXPECT_TRUE(r.Ok) << r.Message;
  return r.Scheme;
}

ProgramSchemes ProgramOfTask(const Task& task) {
  ProgramSchemes p;
  p.Title = task.Title;
  p.Main = StructureOfLines(task.Scheme, SchemeRole::Main);
  for (const TaskProcedure& proc : task.Procedures)
    p.Procedures.push_back(StructureOfLines(proc.Lines, SchemeRole::Procedure));
  return p;
}

class CodePaneTest : public StudioTest {
protected:
  void OpenTaskFile(const std::string& path) {
    ResetAllData();
    OpenStudio(path);
    ASSERT_TRUE(studio->HasTask());
    classroom = new Classroom(*studio, *settings);
    pane = new CodePane(*studio, classroom, *settings);
    answerer->Clear();
  }
  void OpenExample(const char* program) {
    TaskError error;
    ASSERT_TRUE(
        WriteTaskFile(start->Path() + "/task.skh", TaskFromExample(*FindExample(program)), error));
    OpenTaskFile("task.skh");
  }
  CodeWindow* ShowCode() {
    pane->Show(true);
    QCoreApplication::processEvents();
    return pane->Window();
  }
  void Start() {
    studio->Action(Ctl::StartOpt)->trigger();
    studio->Action(Ctl::RunBtn)->trigger();
    QCoreApplication::processEvents();
  }
  void Step() {
    studio->Action(Ctl::NextBlBtn)->trigger();
    QCoreApplication::processEvents();
  }
  // The marked lines and the block each comes from.
  std::vector<std::optional<CodeBlock>> RunBlocks() const {
    std::vector<std::optional<CodeBlock>> blocks;
    for (int line : pane->Window()->RunLines()) blocks.push_back(pane->Window()->BlockOfLine(line));
    return blocks;
  }
  std::string LineText(int line) const {
    return pane->Window()->Text()->document()->findBlockByNumber(line).text().toStdString();
  }

  Classroom* classroom = nullptr;
  CodePane* pane = nullptr;
};

TEST_F(CodePaneTest, ShowsTheProgramOfTheSchemesInTheLanguageChosenAndKeepsTheChoice) {
  OpenTaskFile(std::string(SKHEMY_SOURCE_DIR) + "/examples/t7-range.skh");
  ASSERT_TRUE(pane->Available());
  EXPECT_EQ(studio->menuBar()->findChild<QMenu*>(QStringLiteral("ViewOpt")), pane->Menu());
  EXPECT_EQ(pane->Menu(), studio->Menus().View) << "one \" Вид \" for the studio and the code";
  CodeWindow* w = ShowCode();
  ASSERT_TRUE(w->isVisible());
  EXPECT_TRUE(pane->ShowAction()->isChecked());
  const ProgramSchemes program = ProgramOfTask(studio->CurrentTask());
  ASSERT_EQ(program.Procedures.size(), 1u);
  for (CodeLang lang : {CodeLang::Pascal, CodeLang::Python, CodeLang::Cpp, CodeLang::School}) {
    SCOPED_TRACE(CodeLangName(lang));
    w->SetLanguage(lang);
    emit w->languageChosen(lang);
    EXPECT_EQ(w->ProgramText().toStdString(), ToUtf8(GenerateCode(program, lang).Text()));
    EXPECT_EQ(w->Text()->toPlainText(), w->ProgramText());
    EXPECT_EQ(settings->value(QStringLiteral("code/language")).toString().toStdString(),
              CodeLangName(lang));
  }
  // A studio opened anew starts in the language last chosen.
  CloseStudio();
  OpenTaskFile(std::string(SKHEMY_SOURCE_DIR) + "/examples/t7-range.skh");
  EXPECT_EQ(ShowCode()->Language(), CodeLang::School);
}

// Every step of runs marks lines of the block at the run's cell, and only of it; a step back and
// the slider mark what the step marked when it was first reached. The factorial's loop has a
// foot of its own; the range task steps into its procedure.
TEST_F(CodePaneTest, EveryStepMarksTheLinesOfTheBlockBeingExecutedAndAStepBackMarksThemAgain) {
  struct Case {
    std::string file;
    CodeLang lang;
  };
  const Case cases[] = {{std::string(SKHEMY_SOURCE_DIR) + "/examples/t3-factorial.skh",
                         CodeLang::Python},
                        {std::string(SKHEMY_SOURCE_DIR) + "/examples/t7-range.skh",
                         CodeLang::Pascal},
                        {std::string(SKHEMY_SOURCE_DIR) + "/examples/t7-range.skh",
                         CodeLang::Cpp}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + " " + CodeLangName(c.lang));
    OpenTaskFile(c.file);
    settings->setValue(QStringLiteral("code/language"), QString::fromLatin1(CodeLangName(c.lang)));
    CodeWindow* w = ShowCode();
    w->SetLanguage(c.lang);
    emit w->languageChosen(c.lang);
    EXPECT_TRUE(w->RunLines().empty()) << "no run yet";
    Start();
    std::vector<std::vector<int>> seen{w->RunLines()};
    bool inProc = false, assignments = false;
    while (Running) {
      Step();
      if (!Running) break;
      SCOPED_TRACE("step at " + std::to_string(CurRow) + "," + std::to_string(CurCol));
      ASSERT_FALSE(w->RunLines().empty());
      bool foot = false;
      const auto block = pane->RunBlock(foot);
      ASSERT_TRUE(block);
      EXPECT_EQ(block->Scheme, InProc ? CurProc : 0);
      inProc = inProc || InProc;
      for (const auto& b : RunBlocks()) EXPECT_TRUE(b && *b == *block);
      // An assignment's line names the variable it assigns.
      const BlockElem& cell = Blocks[CurRow][CurCol];
      if (cell.BlKind == bkAssign) {
        const std::string name = ToUtf8(cell.BlText.substr(0, cell.BlText.find(':')));
        const std::string trimmed = name.substr(0, name.find_last_not_of(' ') + 1);
        bool named = false;
        for (int line : w->RunLines())
          named = named || LineText(line).find(trimmed) != std::string::npos;
        EXPECT_TRUE(named) << trimmed;
        assignments = true;
      }
      seen.push_back(w->RunLines());
    }
    EXPECT_TRUE(assignments);
    EXPECT_EQ(inProc, c.file.find("t7-") != std::string::npos);
    const int last = classroom->Log().Reached();
    ASSERT_GT(last, 3);
    for (int step : {last - 1, 2, last - 2, 1}) {
      ASSERT_TRUE(classroom->GoToStep(step));
      QCoreApplication::processEvents();
      EXPECT_EQ(w->RunLines(), seen[static_cast<size_t>(step)]) << "step " << step;
    }
    CloseStudio();
  }
}

TEST_F(CodePaneTest, StepBackMarksTheLinesTheStepMarked) {
  OpenTaskFile(std::string(SKHEMY_SOURCE_DIR) + "/examples/t7-range.skh");
  CodeWindow* w = ShowCode();
  Start();
  std::vector<std::vector<int>> seen{w->RunLines()};
  for (int k = 1; k <= 14 && Running; ++k) {
    Step();
    seen.push_back(w->RunLines());
  }
  ASSERT_TRUE(Running);
  const int reached = classroom->Log().Reached();
  ASSERT_EQ(reached + 1, static_cast<int>(seen.size()));
  for (int step = reached - 1; step >= 1; --step) {
    ASSERT_TRUE(classroom->StepBack());
    QCoreApplication::processEvents();
    EXPECT_EQ(w->RunLines(), seen[static_cast<size_t>(step)]) << "step " << step;
    EXPECT_FALSE(w->RunLines().empty()) << "step " << step;
  }
  studio->Action(Ctl::AbortBtn)->trigger();
  QCoreApplication::processEvents();
  EXPECT_TRUE(w->RunLines().empty());
}

TEST_F(CodePaneTest, AClickOnALineSelectsItsBlockAndASelectedBlockMarksItsLines) {
  OpenTaskFile(std::string(SKHEMY_SOURCE_DIR) + "/examples/t7-range.skh");
  CodeWindow* w = ShowCode();
  SchemeEditor& editor = studio->Editor();
  ASSERT_FALSE(editor.Editing());
  // The first line of each of a block of the main scheme and one of the procedure.
  int mainLine = -1, procLine = -1;
  for (int k = 0; k < w->Text()->document()->blockCount(); ++k) {
    const auto b = w->BlockOfLine(k);
    if (!b || b->At.Index < 0 || !b->At.Seq.empty()) continue;
    if (b->Scheme == 0 && mainLine < 0 && b->At.Index == 1) mainLine = k;
    if (b->Scheme == 1 && procLine < 0 && b->At.Index == 1) procLine = k;
  }
  ASSERT_GE(mainLine, 0);
  ASSERT_GE(procLine, 0);
  for (int line : {procLine, mainLine}) {
    SCOPED_TRACE(line);
    const CodeBlock block = *w->BlockOfLine(line);
    // A real click in the text, not the function behind it.
    w->Text()->setTextCursor(QTextCursor(w->Text()->document()->findBlockByNumber(line)));
    w->Text()->ensureCursorVisible();
    const QRect r = w->Text()->cursorRect();
    QTest::mouseClick(w->Text()->viewport(), Qt::LeftButton, {}, r.center() + QPoint(4, 0));
    QCoreApplication::processEvents();
    ASSERT_TRUE(editor.Editing());
    EXPECT_EQ(editor.Current(), block.Scheme);
    ASSERT_TRUE(editor.Selected());
    EXPECT_EQ(*editor.Selected(), block.At);
    // The selection marks every line of its block, and none of another.
    ASSERT_FALSE(w->SelectedLines().empty());
    EXPECT_NE(std::find(w->SelectedLines().begin(), w->SelectedLines().end(), line),
              w->SelectedLines().end());
    for (int l : w->SelectedLines()) EXPECT_TRUE(w->BlockOfLine(l) == block);
  }
  editor.Select(std::nullopt);
  EXPECT_TRUE(w->SelectedLines().empty());
  // The prelude and blank lines choose nothing.
  editor.Select(Place{{}, 0});
  const auto before = editor.Selected();
  w->ClickLine(-1);
  EXPECT_EQ(editor.Selected(), before);
}

TEST_F(CodePaneTest, AnEditAndItsUndoChangeTheProgram) {
  OpenTaskFile(std::string(SKHEMY_SOURCE_DIR) + "/examples/t3-factorial.skh");
  CodeWindow* w = ShowCode();
  const QString before = w->ProgramText();
  SchemeEditor& editor = studio->Editor();
  ASSERT_TRUE(editor.EnterEditing());
  editor.Select(Place{{}, static_cast<int>(editor.Scheme().Main.size()) - 1});
  answerYes = true;
  editor.DeleteSelected();
  QCoreApplication::processEvents();
  ProgramSchemes now;
  now.Title = studio->CurrentTask().Title;
  now.Main = editor.Edited().Schemes[0].Scheme;
  EXPECT_NE(w->ProgramText(), before);
  EXPECT_EQ(w->ProgramText().toStdString(), ToUtf8(GenerateCode(now, w->Language()).Text()));
  // An undo while the window is closed: shown again, it has the program of the scheme as it is.
  pane->Show(false);
  editor.History().undo();
  QCoreApplication::processEvents();
  pane->Show(true);
  EXPECT_EQ(w->ProgramText(), before);
}

TEST_F(CodePaneTest, CopySaveAndTheZoom) {
  OpenTaskFile(std::string(SKHEMY_SOURCE_DIR) + "/examples/t3-factorial.skh");
  CodeWindow* w = ShowCode();
  w->CopyToClipboard();
  EXPECT_EQ(QApplication::clipboard()->text(), w->ProgramText());
  const QString path = QString::fromStdString(start->Path() + "/program.pas");
  w->askSavePath = [&](const QString& suggested) {
    EXPECT_TRUE(suggested.endsWith(QStringLiteral(".pas"))) << suggested.toStdString();
    return path;
  };
  ASSERT_TRUE(w->SaveProgram());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(f.readAll()), w->ProgramText());
  // A folder cannot be written over: the window says so and names the file.
  answerer->Clear();
  EXPECT_FALSE(w->WriteProgram(QString::fromStdString(start->Path())));
  ASSERT_EQ(answerer->Shown().size(), 1u);
  EXPECT_EQ(answerer->Shown().front().Prompt.rfind(
                "Программа не сохранена в файл «" + start->Path() + "».\n", 0),
            0u)
      << answerer->Shown().front().Prompt;

  auto* zoom = studio->findChild<WindowZoom*>();
  ASSERT_NE(zoom, nullptr);
  const double base = w->Text()->font().pointSizeF();
  zoom->SetPercent(200);
  EXPECT_EQ(w->Zoom(), 200);
  EXPECT_NEAR(w->Text()->font().pointSizeF(), 2 * base, 0.01);
  zoom->Reset();
  EXPECT_NEAR(w->Text()->font().pointSizeF(), base, 0.01);
}

TEST_F(CodePaneTest, ATeacherHidesTheProgram) {
  settings->setValue(QStringLiteral("code/hidden"), true);
  OpenTaskFile(std::string(SKHEMY_SOURCE_DIR) + "/examples/t3-factorial.skh");
  EXPECT_FALSE(pane->Available());
  EXPECT_EQ(pane->Window(), nullptr);
  EXPECT_EQ(studio->findChild<QAction*>(QStringLiteral("CodeOpt")), nullptr);
  // " Вид " keeps the studio's own items, and only one " Вид " stands in the menu bar.
  int views = 0;
  for (QAction* a : studio->menuBar()->actions()) views += a->text() == QStringLiteral(" Вид ");
  EXPECT_EQ(views, 1);
  settings->remove(QStringLiteral("code/hidden"));
}

}  // namespace
