// The scheme editor in the studio: schemes built by block buttons and clicks on insertion
// points, run and saved; selection, editing, deletion with its question; undo and redo; the
// question about unsaved changes; the texts checked as typed without touching the stores.
#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QClipboard>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <filesystem>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

#include "edit/BlockClipboard.h"
#include "edit/BlockDialog.h"
#include "edit/SchemeCheck.h"
#include "edit/TextCheck.h"
#include "examples/Examples.h"
#include "grade/RunState.h"
#include "scheme/DataBlSch.h"
#include "scheme/SchemeFile.h"
#include "scheme/TextFiles.h"
#include "structure/SchemeGrid.h"
#include "studio/SchemeBackup.h"
#include "studio/StudioFixture.h"
#include "task/TaskExample.h"
#include "views/ViewKit.h"

namespace {

Place P(int index) { return Place{{}, index}; }
Place In(int block, Arm arm, int index) { return Place{{{block, arm}}, index}; }

// What is typed into a block dialog: a field and its text (UTF-8), or a radio button ("").
struct Entry {
  std::string Field, Text;
};

struct Step {
  Ctl Button;
  Place At;
  std::vector<Entry> Entries;
};

// The scheme of demo_while_factorial, block by block.
const std::vector<Step>& FactorialSteps() {
  static const std::vector<Step> steps = {
      {Ctl::VarDeclBl, P(0), {{"TextEdit", "Цел  N, F, R;  Вещ  ;"}}},
      {Ctl::InputBl, P(1), {{"TextEdit", "N"}}},
      {Ctl::AssignBl, P(2), {{"TextEdit", "F := 1"}}},
      {Ctl::AssignBl, P(3), {{"TextEdit", "R := 1"}}},
      {Ctl::WhileBl, P(4), {{"NameEdit", "C1"}, {"CondEdit", "R <= N"}}},
      {Ctl::AssignBl, In(4, Arm::Body, 0), {{"TextEdit", "F := F*R"}}},
      {Ctl::AssignBl, In(4, Arm::Body, 1), {{"TextEdit", "R := R + 1"}}},
      {Ctl::OutputBl, P(5), {{"TextEdit", "F"}}},
  };
  return steps;
}

// The grid of scheme lines (a scheme file's, or an example file's first section).
SchemeGrid GridOfLines(std::vector<std::string> lines) {
  while (!lines.empty() && lines.back().rfind('!', 0) == 0) lines.pop_back();
  SeparateRunState state;
  TempWorkDir dir;
  WriteFileLines(dir.Path() + "/scheme.txt", lines);
  ResetScheme();
  ReadScheme(dir.Path() + "/scheme.txt");
  return GridFromBlocks();
}

std::string Cells(const SchemeGrid& g) {
  std::string t;
  for (int r = 1; r <= g.Rows; ++r) {
    for (int c = 1; c <= g.Cols; ++c) t += U8(CellRecord(g.At(r, c))) + " | ";
    t += "\n";
  }
  return t;
}

class StudioEdit : public StudioTest {
protected:
  // An exercise of the topic with the test (UTF-8) opened from a file; " Разработка " entered.
  void OpenExercise(int topic, const std::string& test) {
    Task t;
    t.Topic = topic;
    t.Title = U("Упражнение");
    t.Problem = U("  Составьте схему.  ");
    t.Test = U(test);
    TaskError error;
    file = start->Path() + "/exercise.skh";
    ASSERT_TRUE(WriteTaskFile(file, t, error));
    OpenStudio(file);
    ASSERT_TRUE(studio->HasTask());
    Design();
  }
  void Design() {
    QCoreApplication::processEvents();  // the commands follow the run's end
    ASSERT_TRUE(studio->IsEnabled(Ctl::DesignOpt));
    studio->Action(Ctl::DesignOpt)->trigger();
    ASSERT_TRUE(Ed().Editing());
  }
  SchemeEditor& Ed() { return studio->Editor(); }
  QWidget* Overlay() {
    return studio->MainClient()->PaintBoxL()->findChild<QWidget*>(QStringLiteral("EditOverlay"));
  }

  // The next block dialog gets the entries and OK (or "Отмена"); its check text is kept.
  void Answer(const std::vector<Entry>& entries, bool ok = true) {
    dialogs = 0;
    answerer->onShown = [this, entries, ok](QDialog& d) {
      if (d.objectName() != QLatin1String("BlockDialog") &&
          d.objectName() != QLatin1String("HeaderDialog")) {
        if (auto* box = qobject_cast<QMessageBox*>(&d); box && box->button(QMessageBox::Yes)) {
          questions.push_back(box->text().toStdString());
          if (answerCancel && box->button(QMessageBox::Cancel))
            box->button(QMessageBox::Cancel)->click();
          else
            box->button(answerYes ? QMessageBox::Yes : QMessageBox::No)->click();
        }
        return;
      }
      ++dialogs;
      for (const Entry& e : entries) {
        const QString name = QString::fromStdString(e.Field);
        if (auto* r = d.findChild<QRadioButton*>(name)) {
          r->click();
        } else {
          auto* f = d.findChild<QLineEdit*>(name);
          ASSERT_NE(f, nullptr) << e.Field;
          f->setText(QString::fromStdString(e.Text));
        }
      }
      checkText = d.findChild<QLabel*>(QStringLiteral("CheckLabel"))->text().toStdString();
      dialogTitle = d.windowTitle().toStdString();
      d.findChild<QPushButton*>(ok ? QStringLiteral("OkBtn") : QStringLiteral("CancelBtn"))
          ->click();
    };
  }

  // The point is scrolled into the view; its place in the paint box.
  QPoint Reveal(const PointMark& m) {
    QScrollBar* bar = studio->MainClient()->VertScrollBar();
    const int y = (m.Row - 1) * 70 + m.Y;
    const int shown = static_cast<int>(Overlay()->height() / studio->MainClient()->Zoom());
    if (y - bar->value() < 20 || y - bar->value() > shown - 20)
      bar->setValue(std::max(0, y - shown / 2));
    return Ed().PointPixel(m);
  }

  // The block button pressed and the insertion point at `at` clicked; the dialog answered.
  void Insert(const Step& s, bool ok = true) {
    studio->Action(s.Button)->trigger();
    ASSERT_TRUE(studio->Action(s.Button)->isChecked());
    ASSERT_NE(Ed().Inserting(), 0);
    const auto& points = Ed().Layout().Points;
    const auto it = std::find_if(points.begin(), points.end(),
                                 [&](const PointMark& m) { return m.At == s.At; });
    ASSERT_NE(it, points.end()) << PlaceText(s.At);
    Answer(s.Entries, ok);
    QTest::mouseClick(Overlay(), Qt::LeftButton, Qt::NoModifier, Reveal(*it));
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(Ed().Inserting(), 0);
    EXPECT_FALSE(studio->Action(s.Button)->isChecked());
  }

  // The steps inserted one after another; the grid after each.
  std::vector<SchemeGrid> Build(const std::vector<Step>& steps) {
    std::vector<SchemeGrid> grids{GridFromBlocks()};
    for (const Step& s : steps) {
      Insert(s);
      grids.push_back(GridFromBlocks());
    }
    return grids;
  }

  // " Отладка ", then the run stepped to its end.
  void DebugAndRun() {
    studio->Action(Ctl::DebugOpt)->trigger();
    EXPECT_FALSE(Ed().Editing());
    ASSERT_TRUE(studio->IsEnabled(Ctl::RunBtn));
    studio->seen = SeenRun{};
    studio->Action(Ctl::RunBtn)->trigger();
    for (int n = 0; Running && n < 400; ++n) studio->Action(Ctl::NextBlBtn)->trigger();
    EXPECT_FALSE(Running);
  }

  // The block at a place clicked (scrolled into view first).
  void ClickBlock(const Place& at, bool twice = false) {
    for (const BlockMark& m : Ed().Layout().BlockMarks)
      if (m.At == at) {
        PointMark top{at, m.Row, m.Col, 35};
        const QPoint p = Reveal(top);
        if (twice)
          QTest::mouseDClick(Overlay(), Qt::LeftButton, Qt::NoModifier, p);
        else
          QTest::mouseClick(Overlay(), Qt::LeftButton, Qt::NoModifier, p);
        return;
      }
    ADD_FAILURE() << "no block at " << PlaceText(at);
  }

  // A key pressed in the window, as the learner presses it.
  void Press(Qt::Key key) {
    QApplication::setActiveWindow(studio.get());
    QWidget* target = studio->focusWidget() ? studio->focusWidget() : studio.get();
    QTest::keyClick(target, key);
  }

  std::string file;
  bool answerCancel = false;  // "Отмена" where a question offers it
  int dialogs = 0;
  std::string checkText;
  std::string dialogTitle;  // of the last block or header dialog answered
  std::vector<std::string> questions;
};

TEST_F(StudioEdit, TheFactorialBuiltByClicksRunsAsTheDemonstrationAndIsSavedAsItsGrid) {
  OpenExercise(3, "N(цел) = 5; -> F(цел) = 120;");
  // Editing: the topic's block buttons live, the run commands resting.
  for (Ctl c : {Ctl::VarDeclBl, Ctl::InputBl, Ctl::AssignBl, Ctl::ForkBl, Ctl::WhileBl})
    EXPECT_TRUE(studio->IsEnabled(c)) << CtlName(c);
  for (Ctl c : {Ctl::RunBtn, Ctl::NextBlBtn, Ctl::DesignOpt, Ctl::EditBtn, Ctl::DeleteBtn})
    EXPECT_FALSE(studio->IsEnabled(c)) << CtlName(c);
  EXPECT_TRUE(studio->IsEnabled(Ctl::DebugOpt));

  Build(FactorialSteps());
  const SchemeGrid demo = GridOfLines(Example_demo_while_factorial().SchemeLines);
  EXPECT_TRUE(SameGrid(GridFromBlocks(), demo)) << Cells(GridFromBlocks()) << "\n" << Cells(demo);
  EXPECT_TRUE(Ed().Modified());

  DebugAndRun();
  const SeenRun built = studio->seen;
  EXPECT_FALSE(studio->IsEnabled(Ctl::VarDeclBl));
  ASSERT_FALSE(built.Traces.empty());
  EXPECT_NE(built.Traces.back().find("F = 120"), std::string::npos) << built.Traces.back();

  // Saved: the task's [scheme] is the demonstration's grid.
  const std::string saved = start->Path() + "/built.skh";
  ASSERT_TRUE(studio->SaveTo(QString::fromStdString(saved)));
  EXPECT_FALSE(Ed().Modified());
  Task t;
  TaskError error;
  ASSERT_TRUE(ReadTaskFile(saved, t, error)) << TaskErrorText(error, TaskLang::English);
  EXPECT_TRUE(SameGrid(GridOfLines(t.Scheme), demo)) << Cells(GridOfLines(t.Scheme));

  // The demonstration's own scheme, run the same way, shows the same steps and trace.
  const std::string demoFile = start->Path() + "/demo.skh";
  ASSERT_TRUE(WriteTaskFile(demoFile, TaskFromExample(Example_demo_while_factorial()), error));
  ASSERT_TRUE(studio->OpenFile(QString::fromStdString(demoFile)));
  EXPECT_TRUE(questions.empty());
  studio->seen = SeenRun{};
  RunStepping();
  EXPECT_EQ(built.Steps, studio->seen.Steps);
  EXPECT_EQ(built.Traces, studio->seen.Traces);
}

TEST_F(StudioEdit, ABranchWithAnEmptyNoPathAndADoUntilLoopAreBuiltAndRun) {
  OpenExercise(4, "N(цел) = 5; -> S(цел) = 10;");
  Build({
      {Ctl::VarDeclBl, P(0), {{"TextEdit", "Цел  N, S;"}}},
      {Ctl::InputBl, P(1), {{"TextEdit", "N"}}},
      {Ctl::AssignBl, P(2), {{"TextEdit", "S := 0"}}},
      {Ctl::WhileBl, P(3), {{"KindUntil", ""}, {"NameEdit", "C1"}, {"CondEdit", "N <= 0"}}},
      {Ctl::AssignBl, In(3, Arm::Body, 0), {{"TextEdit", "S := S + N"}}},
      {Ctl::AssignBl, In(3, Arm::Body, 1), {{"TextEdit", "N := N - 1"}}},
      {Ctl::ForkBl, P(4), {{"TextEdit", "S > 10"}}},
      {Ctl::AssignBl, In(4, Arm::Yes, 0), {{"TextEdit", "S := 10"}}},
      {Ctl::OutputBl, P(5), {{"TextEdit", "S"}}},
  });
  LoopSpec until;
  until.Kind = lkUntil;
  until.Name = "C1";
  until.Cond = "N <= 0";
  Structure expected;
  expected.Main = {SimpleBlock(bkVarDecl, U("Цел  N, S;")), SimpleBlock(bkInput, "N"),
                   SimpleBlock(bkAssign, "S := 0"),
                   LoopBlock(until, {SimpleBlock(bkAssign, "S := S + N"),
                                     SimpleBlock(bkAssign, "N := N - 1")}),
                   BranchBlock("S > 10", {SimpleBlock(bkAssign, "S := 10")}),
                   SimpleBlock(bkOutput, "S")};
  EXPECT_EQ(Ed().Scheme(), expected);
  const LayoutResult lay = LayOut(expected);
  EXPECT_TRUE(SameGrid(GridFromBlocks(), lay.Grid)) << Cells(GridFromBlocks());

  DebugAndRun();
  ASSERT_FALSE(studio->seen.Traces.empty());
  // 5 + 4 + 3 + 2 + 1 = 15 > 10: the "да" path sets 10.
  EXPECT_NE(studio->seen.Traces.back().find("S = 10"), std::string::npos)
      << studio->seen.Traces.back();
  const int loopSteps = static_cast<int>(std::count(studio->seen.Steps.begin(),
                                                    studio->seen.Steps.end(), "6,1"));
  EXPECT_EQ(loopSteps, 5);  // the body's first block, once per pass
}

TEST_F(StudioEdit, UndoBackToTheEmptySchemeAndRedoForwardGiveTheSameGrids) {
  OpenExercise(3, "N(цел) = 5; -> F(цел) = 120;");
  const std::vector<SchemeGrid> grids = Build(FactorialSteps());
  ASSERT_EQ(grids.size(), FactorialSteps().size() + 1);
  EXPECT_EQ(Ed().UndoAction()->text().toStdString(), "Отменить вставку блока «Вывод данных»");
  for (size_t k = grids.size() - 1; k > 0; --k) {
    ASSERT_TRUE(Ed().UndoAction()->isEnabled());
    Ed().UndoAction()->trigger();
    EXPECT_TRUE(SameGrid(GridFromBlocks(), grids[k - 1])) << "undo to " << k - 1;
  }
  EXPECT_FALSE(Ed().UndoAction()->isEnabled());
  EXPECT_TRUE(studio->CurrentTask().Scheme.empty());  // an exercise again
  EXPECT_FALSE(Ed().Modified());
  for (size_t k = 1; k < grids.size(); ++k) {
    Ed().RedoAction()->trigger();
    EXPECT_TRUE(SameGrid(GridFromBlocks(), grids[k])) << "redo to " << k;
  }
  EXPECT_FALSE(Ed().RedoAction()->isEnabled());
  // Ctrl+Z and Ctrl+Y reach the same actions.
  EXPECT_EQ(Ed().UndoAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
  EXPECT_EQ(Ed().RedoAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Y));
}

TEST_F(StudioEdit, SelectionEditAndDeleteWithTheQuestionThatCountsTheBlocks) {
  OpenExercise(3, "N(цел) = 5; -> F(цел) = 120;");
  Build(FactorialSteps());
  const Structure full = Ed().Scheme();

  // A click on a block frames it; beside the blocks nothing is selected.
  ClickBlock(In(4, Arm::Body, 0));
  ASSERT_TRUE(Ed().Selected().has_value());
  EXPECT_EQ(*Ed().Selected(), In(4, Arm::Body, 0));
  EXPECT_TRUE(studio->IsEnabled(Ctl::EditBtn));
  EXPECT_TRUE(studio->IsEnabled(Ctl::DeleteBtn));
  QTest::mouseClick(Overlay(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
  EXPECT_FALSE(Ed().Selected().has_value());
  EXPECT_FALSE(studio->IsEnabled(Ctl::EditBtn));

  // A double click opens the dialog with the block's text; OK changes it.
  Answer({{"TextEdit", "F := R*F"}});
  ClickBlock(In(4, Arm::Body, 0), true);
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(BlockAt(Ed().Scheme(), In(4, Arm::Body, 0))->Text, "F := R*F");
  EXPECT_EQ(Ed().UndoAction()->text().toStdString(), "Отменить изменение блока «Присваивание»");

  // The loop: the question names the blocks that go; "Нет" keeps it, "Да" removes it.
  ClickBlock(P(4));
  ASSERT_EQ(Ed().Selected(), P(4));
  Answer({});
  answerYes = false;
  studio->Action(Ctl::DeleteBtn)->trigger();
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0], "Блок «Цикл» удаляется вместе со всеми блоками внутри него.\n"
                          "Всего будет удалено блоков: 3. Удалить?");
  EXPECT_EQ(Ed().Scheme().Main.size(), 6u);
  answerYes = true;
  Answer({});
  Press(Qt::Key_Delete);
  ASSERT_EQ(Ed().Scheme().Main.size(), 5u);
  EXPECT_EQ(Ed().Scheme().Main[4].Kind, bkOutput);

  // A simple block goes without a question.
  questions.clear();
  ClickBlock(P(0));
  Press(Qt::Key_Delete);
  EXPECT_TRUE(questions.empty());
  EXPECT_EQ(Ed().Scheme().Main.size(), 4u);
  Ed().UndoAction()->trigger();
  Ed().UndoAction()->trigger();
  Ed().UndoAction()->trigger();
  EXPECT_EQ(Ed().Scheme(), full);
}

TEST_F(StudioEdit, EscapeOrAClickBesideThePointsCancelsAnInsertion) {
  OpenExercise(3, "N(цел) = 5; -> F(цел) = 120;");
  studio->Action(Ctl::AssignBl)->trigger();
  EXPECT_TRUE(studio->Action(Ctl::AssignBl)->isChecked());
  Press(Qt::Key_Escape);
  EXPECT_EQ(Ed().Inserting(), 0);
  EXPECT_FALSE(studio->Action(Ctl::AssignBl)->isChecked());

  studio->Action(Ctl::InputBl)->trigger();
  const QPoint point = Ed().PointPixel(Ed().Layout().Points.at(0));
  QTest::mouseClick(Overlay(), Qt::LeftButton, Qt::NoModifier, point + QPoint(40, 0));
  EXPECT_EQ(Ed().Inserting(), 0);
  // A dialog cancelled inserts nothing.
  Insert({Ctl::AssignBl, P(0), {{"TextEdit", "F := 1"}}}, false);
  EXPECT_TRUE(Ed().Scheme().Main.empty());
  EXPECT_FALSE(Ed().Modified());
}

TEST_F(StudioEdit, AFaultyTextIsShownMarkedAndMayStillBeInserted) {
  OpenExercise(3, "N(цел) = 5; -> F(цел) = 120;");
  Build({{Ctl::VarDeclBl, P(0), {{"TextEdit", "Цел  N, F;"}}}});
  Insert({Ctl::AssignBl, P(1), {{"TextEdit", "F := F*"}}});
  EXPECT_NE(checkText.find('?'), std::string::npos) << checkText;
  EXPECT_EQ(BlockAt(Ed().Scheme(), P(1))->Text, "F := F*");
  EXPECT_TRUE(messages->Messages().empty());  // nothing shown while typing
}

// The example a dialog gives above its field reads as it stands: typed as shown, it brings no
// message.
TEST_F(StudioEdit, TheExampleOfADialogReadsAsItStands) {
  OpenExercise(7, "A(цел) = 3; -> B(цел) = 6;");
  int examples = 0;
  for (const int kind : {bkInput, bkOutput, bkAssign, bkVarDecl, bkTableDecl, bkCall, bkFork}) {
    BlockDraft draft;
    draft.Kind = kind;
    BlockDialog dialog(Ed().Scheme(), draft, studio.get());
    const QString mark = QStringLiteral("например:");
    QString example;
    for (QLabel* label : dialog.findChildren<QLabel*>())
      if (const qsizetype at = label->text().indexOf(mark); at >= 0)
        example = label->text().mid(at + mark.size()).trimmed();
    if (example.isEmpty()) continue;
    SCOPED_TRACE(example.toStdString());
    dialog.findChild<QLineEdit*>(QStringLiteral("TextEdit"))->setText(example);
    EXPECT_EQ(dialog.CheckText().toStdString(), "");
    ++examples;
  }
  EXPECT_EQ(examples, 3);  // the two declarations and the call
}

TEST_F(StudioEdit, EditingIsClosedDuringARunAndUnsavedChangesAreOfferedForSaving) {
  OpenExercise(3, "N(цел) = 5; -> F(цел) = 120;");
  Build({FactorialSteps()[0], FactorialSteps()[1]});
  studio->Action(Ctl::DebugOpt)->trigger();
  studio->Action(Ctl::RunBtn)->trigger();
  QCoreApplication::processEvents();
  EXPECT_TRUE(Running);
  EXPECT_FALSE(studio->IsEnabled(Ctl::DesignOpt));
  studio->Action(Ctl::AbortBtn)->trigger();
  QCoreApplication::processEvents();
  EXPECT_TRUE(studio->IsEnabled(Ctl::DesignOpt));

  // Opening another task: "Да" saves the scheme first. A solved exercise is saved where the
  // file window says (offered under the task's title), here over the exercise itself.
  Answer({});
  const std::string other = start->Path() + "/other.skh";
  TaskError error;
  ASSERT_TRUE(WriteTaskFile(other, TaskFromExample(Example_demo_while_factorial()), error));
  studio->answer = QString::fromStdString(file);
  ASSERT_TRUE(studio->OpenFile(QString::fromStdString(other)));
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0], "Схема изменена и не сохранена. Сохранить изменения?");
  EXPECT_EQ(studio->offered.back(), start->Path() + "/Упражнение.skh");
  Task t;
  ASSERT_TRUE(ReadTaskFile(file, t, error));
  ASSERT_FALSE(t.Scheme.empty());
  EXPECT_NE(t.Scheme[3].find("7\\ "), std::string::npos) << t.Scheme[3];

  // "Отмена": the window stays with its changes; "Нет": the changes are given up, it closes.
  Design();
  Insert(FactorialSteps()[0]);
  questions.clear();
  answerCancel = true;
  studio->close();
  EXPECT_EQ(questions.size(), 1u);
  EXPECT_FALSE(studio->Closed());
  EXPECT_TRUE(Ed().Modified());
  answerCancel = false;
  answerYes = false;
  studio->close();
  EXPECT_EQ(questions.size(), 2u);
  EXPECT_TRUE(studio->Closed());
}

TEST_F(StudioEdit, AProcedureIsMadeEditedCalledAndSavedAtMostFour) {
  OpenExercise(7, "A(цел) = 3; -> B(цел) = 6;");
  // "Новая процедура ": the header joined from its three fields.
  Answer({{"NameEdit", "Dbl"}, {"InEdit", "Цел  x"}, {"OutEdit", "Цел  y"}});
  ASSERT_TRUE(studio->IsEnabled(Ctl::NewProc));
  studio->Action(Ctl::NewProc)->trigger();
  ASSERT_EQ(dialogs, 1);
  EXPECT_EQ(checkText, "");
  EXPECT_EQ(dialogTitle, "Новая процедура");
  EXPECT_EQ(Ed().UndoAction()->text().toStdString(), "Отменить создание процедуры Dbl");
  ASSERT_EQ(Ed().Current(), 1);
  EXPECT_TRUE(Ed().Scheme().Procedure);
  EXPECT_EQ(U8(Ed().Scheme().Header), "Dbl(Вход: Цел  x Выход: Цел  y)");
  EXPECT_EQ(Blocks[1][1].BlKind, bkProcBegin);
  EXPECT_EQ(Blocks[2][1].BlKind, bkProcEnd);
  EXPECT_TRUE(studio->IsShown(Ctl::Procedure1));
  EXPECT_EQ(studio->Action(Ctl::Procedure1)->text().toStdString(), "Dbl");
  EXPECT_TRUE(studio->Action(Ctl::Procedure1)->isChecked());
  Insert({Ctl::AssignBl, P(0), {{"TextEdit", "y := 2*x"}}});

  // "Главный алгоритм" switches back; the main scheme calls the procedure.
  QAction* mainItem = studio->ProcOptMenu()->findChild<QAction*>(QStringLiteral("MainSchemeItem"));
  ASSERT_NE(mainItem, nullptr);
  ASSERT_TRUE(mainItem->isVisible());
  mainItem->trigger();
  ASSERT_EQ(Ed().Current(), 0);
  EXPECT_EQ(Blocks[1][1].BlKind, bkBegin);
  Build({{Ctl::VarDeclBl, P(0), {{"TextEdit", "Цел  A, B;  Вещ  ;"}}},
         {Ctl::InputBl, P(1), {{"TextEdit", "A"}}},
         {Ctl::ProcBl, P(2), {{"TextEdit", "Dbl(Вход: Цел A Выход: Цел B)"}}},
         {Ctl::OutputBl, P(3), {{"TextEdit", "B"}}}});
  ASSERT_EQ(studio->CurrentTask().Procedures.size(), 1u);
  EXPECT_EQ(studio->CurrentTask().Procedures[0].Name, "Dbl");

  // The run calls the procedure as it was edited; the history stays.
  DebugAndRun();
  ASSERT_FALSE(studio->seen.Traces.empty());
  EXPECT_NE(studio->seen.Traces.back().find("B = 6"), std::string::npos)
      << studio->seen.Traces.back();
  Design();
  EXPECT_EQ(Ed().UndoAction()->text().toStdString(), "Отменить вставку блока «Вывод данных»");

  // At most four: the fifth is refused with a message; a name taken is refused too.
  for (const char* name : {"P2", "P3", "P4"}) EXPECT_TRUE(Ed().AddProcedure(name)) << name;
  EXPECT_FALSE(Ed().AddProcedure("P5"));
  EXPECT_EQ(answerer->Shown().back().Prompt, "В задаче не может быть больше четырёх процедур.");
  Ed().Show(4);
  Answer({});
  EXPECT_TRUE(Ed().DeleteProcedure());
  EXPECT_FALSE(Ed().AddProcedure("Dbl(Вход: Цел  z)"));
  EXPECT_EQ(answerer->Shown().back().Prompt, "Процедура с этим именем в задаче уже есть.");
  // The header of the procedure shown is edited from its begin block.
  Ed().Show(1);
  ClickBlock(P(-1));
  EXPECT_TRUE(studio->IsEnabled(Ctl::EditBtn));
  EXPECT_FALSE(studio->IsEnabled(Ctl::DeleteBtn));
  Answer({{"OutEdit", "Цел  y;  Вещ  t"}});
  studio->Action(Ctl::EditBtn)->trigger();
  EXPECT_EQ(dialogTitle, "Заголовок процедуры");
  EXPECT_EQ(U8(Ed().Scheme().Header), "Dbl(Вход: Цел  x Выход: Цел  y;  Вещ  t)");

  // A procedure from a task file; "Сохранить процедуру" writes the scheme file of the one shown.
  // Each file window is titled as its menu item.
  studio->answer = QStringLiteral(SKHEMY_SOURCE_DIR "/tests/task/data/maxmin_proc.skh");
  studio->Action(Ctl::FileProc)->trigger();
  EXPECT_EQ(studio->titles.back(), "Процедура из файла");
  EXPECT_EQ(Ed().UndoAction()->text().toStdString(), "Отменить добавление процедур из файла");
  ASSERT_EQ(Ed().Current(), 4);
  ASSERT_NE(BlockAt(Ed().Scheme(), P(2)), nullptr);
  EXPECT_EQ(BlockAt(Ed().Scheme(), P(2))->Loop.Name, "C1");
  const std::string procFile = start->Path() + "/maxmin.txt";
  studio->answer = QString::fromStdString(procFile);
  ASSERT_TRUE(studio->IsEnabled(Ctl::SaveProc));
  studio->Action(Ctl::SaveProc)->trigger();
  EXPECT_EQ(studio->offered.back(), start->Path() + "/MaxMin.txt");
  EXPECT_EQ(studio->titles.back(), "Сохранить процедуру");
  EXPECT_TRUE(SameGrid(GridOfLines(FileLines(procFile)), *Ed().Edited().Schemes[4].Grid));
  // Never through a link: the file it names stays as it was, and the window says why.
  WriteStartFile("elsewhere.txt", "kept");
  std::filesystem::create_symlink(start->Path() + "/elsewhere.txt", start->Path() + "/link.txt");
  studio->answer = QString::fromStdString(start->Path() + "/link.txt");
  answerer->Clear();
  studio->Action(Ctl::SaveProc)->trigger();
  ASSERT_EQ(answerer->Shown().size(), 1u);
  EXPECT_EQ(answerer->Shown().front().Prompt,
            "Процедура не сохранена: файл «" + start->Path() +
                "/link.txt» не записан.\nэто символическая ссылка, а через ссылку файл не "
                "записывается");
  EXPECT_EQ(ReadFileBytes(start->Path() + "/elsewhere.txt"), "kept");

  // Saved with the task: a [procedure] section each.
  const std::string saved = start->Path() + "/with_procs.skh";
  ASSERT_TRUE(studio->SaveTo(QString::fromStdString(saved)));
  Task t;
  TaskError error;
  ASSERT_TRUE(ReadTaskFile(saved, t, error)) << TaskErrorText(error, TaskLang::English);
  std::vector<std::string> names;
  for (const TaskProcedure& p : t.Procedures) names.push_back(p.Name);
  EXPECT_EQ(names, (std::vector<std::string>{"Dbl", "P2", "P3", "MaxMin"}));
  EXPECT_EQ(t.Procedures[0].Lines, Ed().Edited().Schemes[1].Lines);
}

TEST_F(StudioEdit, TheProcedureItemsSwitchTheSchemeWhileEditingAndVisitOtherwise) {
  OpenStudio(std::string(SKHEMY_SOURCE_DIR) + "/tests/task/data/maxmin_proc.skh");
  ASSERT_TRUE(studio->HasTask());
  Design();
  studio->Action(Ctl::Procedure1)->trigger();
  EXPECT_EQ(Ed().Current(), 1);
  EXPECT_FALSE(InProc);
  EXPECT_EQ(Blocks[1][1].BlKind, bkProcBegin);
  EXPECT_EQ(BackColor, clProcBack);
  // Nothing changed: " Отладка " shows the main scheme and the run commands, the task as it was.
  studio->Action(Ctl::DebugOpt)->trigger();
  EXPECT_EQ(Blocks[1][1].BlKind, bkBegin);
  EXPECT_EQ(BackColor, clSchemeBack);
  EXPECT_FALSE(Ed().Modified());
  EXPECT_TRUE(studio->IsEnabled(Ctl::RunBtn));
  studio->Action(Ctl::Procedure1)->trigger();
  EXPECT_TRUE(InProc);  // a visit, as in the demonstrations
  studio->Action(Ctl::ReturnOpt)->trigger();
  EXPECT_FALSE(InProc);

  // Another task opened while editing: the items visit again.
  Design();
  const std::string again = start->Path() + "/again.skh";
  Task t;
  TaskError error;
  ASSERT_TRUE(ReadTaskFile(std::string(SKHEMY_SOURCE_DIR) + "/tests/task/data/maxmin_proc.skh",
                           t, error));
  ASSERT_TRUE(WriteTaskFile(again, t, error));
  ASSERT_TRUE(studio->OpenFile(QString::fromStdString(again)));
  EXPECT_FALSE(Ed().Editing());
  studio->Action(Ctl::StartOpt)->trigger();
  studio->Action(Ctl::Procedure1)->trigger();
  EXPECT_TRUE(InProc);
  studio->Action(Ctl::ReturnOpt)->trigger();
}

TEST_F(StudioEdit, EachTopicInsertsTheBlocksItsButtonsAllow) {
  const std::vector<Ctl> all = {Ctl::VarDeclBl, Ctl::DimArBl, Ctl::InputBl, Ctl::OutputBl,
                                Ctl::AssignBl,  Ctl::ForkBl,  Ctl::WhileBl, Ctl::ProcBl};
  const std::map<int, std::vector<Ctl>> allowed = {
      {1, {Ctl::VarDeclBl, Ctl::InputBl, Ctl::OutputBl, Ctl::AssignBl}},
      {2, {Ctl::VarDeclBl, Ctl::InputBl, Ctl::OutputBl, Ctl::AssignBl, Ctl::ForkBl}},
      {3, {Ctl::VarDeclBl, Ctl::DimArBl, Ctl::InputBl, Ctl::OutputBl, Ctl::AssignBl, Ctl::ForkBl,
           Ctl::WhileBl}},
      {7, all},
  };
  for (const auto& [topic, buttons] : allowed) {
    SCOPED_TRACE("topic " + std::to_string(topic));
    if (studio) {
      CloseStudio();
      folder = std::make_unique<PrivateFolder>();
    }
    OpenExercise(topic, "A(цел) = 3; -> B(цел) = 6;");
    for (Ctl c : all) {
      const bool live = std::find(buttons.begin(), buttons.end(), c) != buttons.end();
      EXPECT_EQ(studio->IsEnabled(c), live) << CtlName(c);
      studio->Action(c)->trigger();
      EXPECT_EQ(Ed().Inserting() != 0, live) << CtlName(c);
      Ed().CancelInsert();
    }
    // The scheme has its begin block: the begin buttons rest.
    EXPECT_FALSE(studio->IsEnabled(Ctl::BeginBl));
    EXPECT_FALSE(studio->IsEnabled(Ctl::BegPrBl));
  }
}

TEST_F(StudioEdit, ASchemeDrawnByHandIsLaidOutWhenEditingStartsAndThatCanBeUndone) {
  // The factorial without the exit line beside its loop body: its flow reads, its layout not.
  Task t = TaskFromExample(Example_demo_while_factorial());
  std::vector<std::string> hand = t.Scheme;
  for (std::string& line : hand)
    if (line.find("21\\ ") != std::string::npos) line.replace(line.find("21\\ "), 3, "0\\ ");
  ASSERT_NE(hand, t.Scheme);
  t.Scheme = hand;
  TaskError error;
  file = start->Path() + "/hand.skh";
  ASSERT_TRUE(WriteTaskFile(file, t, error)) << TaskErrorText(error, TaskLang::English);
  OpenStudio(file);
  ASSERT_FALSE(ReadStructure(GridFromBlocks(), SchemeRole::Main).Ok);
  Design();
  const SchemeGrid demo = GridOfLines(Example_demo_while_factorial().SchemeLines);
  EXPECT_TRUE(SameGrid(GridFromBlocks(), demo)) << Cells(GridFromBlocks());
  EXPECT_EQ(Ed().UndoAction()->text().toStdString(), "Отменить перестроение схемы");
  Ed().UndoAction()->trigger();
  EXPECT_EQ(studio->CurrentTask().Scheme, hand);
  EXPECT_FALSE(Ed().Modified());
  // Nothing can be inserted into the grid as it was drawn; redo brings the layout back.
  studio->Action(Ctl::AssignBl)->trigger();
  EXPECT_EQ(Ed().Inserting(), 0);
  EXPECT_FALSE(studio->Action(Ctl::AssignBl)->isChecked());
  QTest::mouseClick(Overlay(), Qt::LeftButton, Qt::NoModifier,
                    Ed().PointPixel(Ed().Layout().Points.at(0)));
  EXPECT_EQ(dialogs, 0);
  Ed().RedoAction()->trigger();
  EXPECT_TRUE(SameGrid(GridFromBlocks(), demo));
}

// The checks of the dialogs: as the run's readers read, the live stores untouched, nothing
// shown; a name only a declaration makes known is no fault.
TEST(EditTextCheck, TextsAreReadAsTheRunReadsThemWithoutTouchingTheStores) {
  MessageRecorder messages;
  ResetAllData();
  Structure s;
  s.Main = {SimpleBlock(bkVarDecl, U("Цел  N, F, R;  Вещ  X;")),
            SimpleBlock(bkTableDecl, U("Цел  B[1..16]"))};
  struct Case {
    int Kind;
    const char* Text;
    bool Ok;
    bool Marked;
  };
  const Case cases[] = {
      {bkAssign, "F := F*R", true, false},    {bkAssign, "F := F*", false, true},
      {bkAssign, "G := 1", false, false},     {bkAssign, "X := B[2] + 1", true, false},
      {bkFork, "R <= N", true, false},        {bkFork, "R <= N +", false, true},
      {bkInput, "N, B", true, false},         {bkOutput, "F, Q", false, false},
      {bkVarDecl, "Цел  A, C", true, false},  {bkVarDecl, "Цел  A,, C", false, false},
      {bkTableDecl, "Вещ  A[1..3]", true, false},
  };
  const ProgramState before = LiveState;
  for (const Case& c : cases) {
    const TextCheck r = CheckBlockText(s, c.Kind, U(c.Text));
    EXPECT_EQ(r.Ok, c.Ok) << c.Text << ": " << U8(r.Message);
    EXPECT_EQ(r.Ok, r.Message.empty()) << c.Text;
    EXPECT_EQ(!r.Marked.empty(), c.Marked) << c.Text << ": " << U8(r.Marked);
    if (c.Marked) {
      EXPECT_NE(r.Marked.find('?'), std::string::npos) << c.Text;
    }
  }
  LoopSpec loop;
  loop.Kind = lkFor;
  loop.Name = "C1";
  loop.Param = "R";
  loop.From = "1";
  loop.To = "N";
  loop.Step = "1";
  EXPECT_TRUE(CheckLoop(s, loop).Ok);
  loop.To = "N +";
  EXPECT_FALSE(CheckLoop(s, loop).Ok);
  loop.Kind = lkWhile;
  loop.Cond = "R <= N";
  EXPECT_TRUE(CheckLoop(s, loop).Ok);
  // In a procedure the formal parameters of its header are known too.
  Structure proc;
  proc.Procedure = true;
  proc.Header = U("Dbl(Вход: Цел  x Выход: Цел  y)");
  proc.Main = {SimpleBlock(bkVarDecl, U("Цел  k;"))};
  EXPECT_TRUE(CheckBlockText(proc, bkAssign, "y := 2*x + k").Ok);
  EXPECT_FALSE(CheckBlockText(proc, bkAssign, "y := 2*z").Ok);
  EXPECT_TRUE(CheckHeader(proc.Header).Ok);
  EXPECT_FALSE(CheckHeader(U("Dbl(Вход: Цел  x, x)")).Ok);
  EXPECT_TRUE(LiveState == before);
  EXPECT_TRUE(messages.Messages().empty());
}

// A counting loop goes on while its parameter is not greater than its end value, whatever its
// step: a constant step not above zero is warned of once the loop reads (the run is unchanged,
// so the check stays Ok), a step that names a store is not judged.
TEST(EditTextCheck, ACountingLoopWhoseStepIsNotAboveZeroIsWarnedOf) {
  MessageRecorder messages;
  ResetAllData();
  Structure s;
  s.Main = {SimpleBlock(bkVarDecl, U("Цел  N, R, K;  Вещ  X;")),
            SimpleBlock(bkTableDecl, U("Цел  B[1..16]"))};
  const std::string never =
      " цикл ДЛЯ не выполнится ни разу: он повторяется, пока параметр не больше конечного "
      "значения.";
  const std::string endless =
      " цикл ДЛЯ не закончится никогда: он повторяется, пока параметр не больше конечного "
      "значения, а с этим шагом параметр не растёт.";
  const std::string either =
      " цикл ДЛЯ либо не выполнится ни разу, либо не закончится никогда: он повторяется, пока "
      "параметр не больше конечного значения, а с этим шагом параметр не растёт.";
  struct Case {
    const char* From;
    const char* To;
    const char* Step;
    std::string Warning;  // UTF-8; "" for none
    bool Ok = true;
  };
  const Case cases[] = {
      {"4", "2", "-1",
       "При шаге -1 цикл ДЛЯ не выполнится ни разу: он повторяется, пока параметр не больше "
       "конечного значения."},
      {"2", "4", "-1", "При шаге -1" + endless},
      {"3", "3", "-2", "При шаге -2" + endless},            // the start at the end: one pass, on
      {"1.000000001", "1", "-1", "При шаге -1" + endless},  // within the run's tolerance
      {"1.1", "1", "-1", "При шаге -1" + never},
      {"1", "5", "0", "При шаге 0" + endless},
      {"5", "1", "0", "При шаге 0" + never},
      {"4", "2", " -(1) ", "При шаге -(1)" + never},  // the step as written, trimmed
      {"1", "3", "1-2", "При шаге 1-2" + endless},
      {"2*5", "ABS(-3)", "-0.5*2", "При шаге -0.5*2" + never},
      {"1", "N", "-1", "При шаге -1" + either},
      {"N", "1", "-1", "При шаге -1" + either},
      {"B[1]", "B[2]", "0", "При шаге 0" + either},
      {"", "5", "-1", "При шаге -1" + either},  // the run will say the start is missing
      {"4", "2", "1", ""},
      {"1", "5", "0.25", ""},
      {"5", "1", "K", ""},   // a variable may change while the loop runs
      {"5", "1", "-K", ""},
      {"5", "1", "B[1]", ""},
      {"5", "1", "RND(1)-1", ""},
      {"5", "1", "", ""},     // no step: the run says so at the foot
      {"5", "1", "1/0", ""},  // does not compute: the run says so at the foot
      {"4", "2", "-", "", false},  // the reader's message, not the warning
      {"4", "2", "-1)", "", false},
      {"4", "2 +", "-1", "", false},
  };
  const ProgramState before = LiveState;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.From) + " .. " + c.To + " step " + c.Step);
    LoopSpec loop;
    loop.Kind = lkFor;
    loop.Name = "C1";
    loop.Param = "R";
    loop.From = c.From;
    loop.To = c.To;
    loop.Step = c.Step;
    const TextCheck r = CheckLoop(s, loop);
    EXPECT_EQ(r.Ok, c.Ok) << U8(r.Message);
    EXPECT_EQ(r.Message.empty(), c.Ok);
    EXPECT_EQ(U8(r.Warning), c.Warning);
    if (!c.Ok) {
      EXPECT_NE(r.Marked.find('?'), std::string::npos) << U8(r.Marked);
    }
  }
  EXPECT_TRUE(LiveState == before);
  EXPECT_TRUE(messages.Messages().empty());
}

// The warning stands under the fields where a reader's message stands, in a colour and under a
// heading of its own; it gives way to a reader's message and OK still inserts the loop.
TEST_F(StudioEdit, ACountingLoopThatCannotRunIsWarnedOfAndMayStillBeInserted) {
  OpenExercise(5, "N(цел) = 5; -> F(цел) = 120;");  // the topic of the counting loop
  Build({{Ctl::VarDeclBl, P(0), {{"TextEdit", "Цел  N, F, R;"}}}});
  struct Shown {
    std::string Text;
    std::string Colour;
  };
  std::vector<Shown> shown;
  answerer->onShown = [&](QDialog& d) {
    if (d.objectName() != QLatin1String("BlockDialog")) return;
    auto* label = d.findChild<QLabel*>(QStringLiteral("CheckLabel"));
    auto see = [&] {
      shown.push_back({label->text().toStdString(),
                       label->palette().color(QPalette::WindowText).name().toStdString()});
    };
    d.findChild<QRadioButton*>(QStringLiteral("KindFor"))->click();
    const std::pair<const char*, const char*> typed[] = {
        {"NameEdit", "C1"}, {"ParamEdit", "R"}, {"FromEdit", "4"}, {"ToEdit", "2"},
        {"StepEdit", "-1)"}};
    for (const auto& [field, text] : typed)
      d.findChild<QLineEdit*>(QString::fromLatin1(field))->setText(QString::fromUtf8(text));
    see();
    d.findChild<QLineEdit*>(QStringLiteral("StepEdit"))->setText(QStringLiteral("-1"));
    see();
    d.findChild<QLineEdit*>(QStringLiteral("StepEdit"))->setText(QStringLiteral("1"));
    see();
    d.findChild<QLineEdit*>(QStringLiteral("StepEdit"))->setText(QStringLiteral("-1"));
    d.findChild<QPushButton*>(QStringLiteral("OkBtn"))->click();
  };
  studio->Action(Ctl::WhileBl)->trigger();
  const auto& points = Ed().Layout().Points;
  const auto it = std::find_if(points.begin(), points.end(),
                               [&](const PointMark& m) { return m.At == P(1); });
  ASSERT_NE(it, points.end());
  QTest::mouseClick(Overlay(), Qt::LeftButton, Qt::NoModifier, Reveal(*it));
  Answer({});  // the questions that follow (the unsaved scheme at the end) answered as usual
  ASSERT_EQ(shown.size(), 3u);
  // A step that does not read: the reader's message with its marker, in red.
  EXPECT_NE(shown[0].Text.find("?"), std::string::npos) << shown[0].Text;
  EXPECT_EQ(shown[0].Text.find("Внимание!"), std::string::npos) << shown[0].Text;
  // It reads: the warning in its place, in another colour.
  EXPECT_EQ(shown[1].Text,
            "Внимание!\nПри шаге -1 цикл ДЛЯ не выполнится ни разу: он повторяется, пока "
            "параметр не больше конечного значения.");
  EXPECT_NE(shown[1].Colour, shown[0].Colour);
  EXPECT_EQ(shown[2].Text, "");
  // OK inserts the loop as it was typed.
  const StructBlock* loop = BlockAt(Ed().Scheme(), P(1));
  ASSERT_NE(loop, nullptr);
  EXPECT_EQ(loop->Shape, BlockShape::Loop);
  EXPECT_EQ(loop->Loop.Kind, lkFor);
  EXPECT_EQ(loop->Loop.From, "4");
  EXPECT_EQ(loop->Loop.To, "2");
  EXPECT_EQ(loop->Loop.Step, "-1");
  EXPECT_TRUE(messages->Messages().empty());
}

// The view shows the scheme at the zoom: the insertion points stand on the flow lines drawn there,
// and a click selects the block drawn under the pointer.
TEST_F(StudioEdit, AtAZoomThePointsStandOnTheDrawnLinesAndAClickSelectsTheBlockDrawn) {
  Task t = TaskFromExample(Example_demo_while_factorial());
  file = start->Path() + "/factorial.skh";
  TaskError error;
  ASSERT_TRUE(WriteTaskFile(file, t, error));
  OpenStudio(file);
  ASSERT_TRUE(studio->HasTask());
  TMainClient* client = studio->MainClient();
  for (double zoom : {1.0, 2.0, 1.5}) {
    SCOPED_TRACE(zoom);
    client->SetZoom(zoom);
    Design();
    studio->Action(Ctl::AssignBl)->trigger();
    ASSERT_NE(Ed().Inserting(), 0);
    int seen = 0;
    for (const PointMark& m : Ed().Layout().Points) {
      const QPoint p = Reveal(m);
      QCoreApplication::processEvents();
      const QImage picture = client->ShownSchemePicture();
      const QPoint at = p - QPoint(client->ShownSchemeX(), 0);
      bool dark = false;
      for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
          const QPoint q = at + QPoint(dx, dy);
          if (picture.rect().contains(q) && qGray(picture.pixel(q)) < 80) dark = true;
        }
      EXPECT_TRUE(dark) << PlaceText(m.At) << " at " << at.x() << "," << at.y();
      ++seen;
    }
    EXPECT_GT(seen, 5);
    Ed().CancelInsert();
    const Place second{{}, 1};  // the input block after the declarations
    ClickBlock(second);
    ASSERT_TRUE(Ed().Selected().has_value());
    EXPECT_EQ(*Ed().Selected(), second);
    studio->Action(Ctl::DebugOpt)->trigger();
  }
}


// The editor's own action in " Правка ", by its object name.
QAction* EditItem(QMainWindow& w, const char* name) {
  for (QAction* a : w.findChildren<QAction*>(QString::fromLatin1(name))) return a;
  return nullptr;
}

TEST_F(StudioEdit, ALoopWithItsBodyIsCutCopiedPastedAndMovedAndEachIsUndone) {
  OpenExercise(3, "N(цел) = 5; -> F(цел) = 120;");
  Build(FactorialSteps());
  const Structure full = Ed().Scheme();
  const StructBlock loop = full.Main[4];
  ASSERT_EQ(loop.Body.size(), 2u);
  QAction* cut = EditItem(*studio, "CutBlock");
  QAction* copy = EditItem(*studio, "CopyBlock");
  QAction* paste = EditItem(*studio, "PasteBlock");
  QAction* up = EditItem(*studio, "MoveBlockUp");
  QAction* down = EditItem(*studio, "MoveBlockDown");
  for (QAction* a : {cut, copy, paste, up, down}) ASSERT_NE(a, nullptr);
  EXPECT_EQ(cut->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_X));
  EXPECT_EQ(up->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Up));
  QApplication::clipboard()->clear();
  Ed().Select(std::nullopt);
  EXPECT_FALSE(cut->isEnabled()) << "nothing selected";
  EXPECT_FALSE(up->isEnabled());
  EXPECT_FALSE(paste->isEnabled()) << "nothing on the clipboard";

  // Copied, then pasted at the end by a click on an insertion point: the body comes along, the
  // copy's loop takes a name of its own.
  ClickBlock(P(4));
  ASSERT_TRUE(copy->isEnabled());
  copy->trigger();
  ASSERT_TRUE(BlockOnClipboard().has_value());
  EXPECT_EQ(*BlockOnClipboard(), loop);
  ASSERT_TRUE(paste->isEnabled());
  paste->trigger();
  ASSERT_TRUE(Ed().Pasting());
  const auto& points = Ed().Layout().Points;
  const auto end = std::find_if(points.begin(), points.end(),
                                [](const PointMark& m) { return m.At == P(6); });
  ASSERT_NE(end, points.end());
  QTest::mouseClick(Overlay(), Qt::LeftButton, Qt::NoModifier, Reveal(*end));
  EXPECT_FALSE(Ed().Pasting());
  ASSERT_EQ(Ed().Scheme().Main.size(), 7u);
  StructBlock renamed = loop;
  renamed.Loop.Name = "C2";
  EXPECT_EQ(Ed().Scheme().Main[6], renamed);
  EXPECT_EQ(Ed().Scheme().Main[4], loop);
  EXPECT_EQ(Ed().UndoAction()->text().toStdString(), "Отменить вставку блока «Цикл»");
  Ed().UndoAction()->trigger();
  EXPECT_EQ(Ed().Scheme(), full);

  // Cut: the loop and its body leave, and come back at another place under their own name.
  ClickBlock(P(4));
  cut->trigger();
  ASSERT_EQ(Ed().Scheme().Main.size(), 5u);
  EXPECT_EQ(*BlockOnClipboard(), loop);
  EXPECT_EQ(Ed().UndoAction()->text().toStdString(), "Отменить вырезание блока «Цикл»");
  ASSERT_TRUE(Ed().PasteAt(P(1)));
  EXPECT_EQ(Ed().Scheme().Main[1], loop);
  Ed().UndoAction()->trigger();
  Ed().UndoAction()->trigger();
  EXPECT_EQ(Ed().Scheme(), full);
  Ed().RedoAction()->trigger();
  EXPECT_EQ(Ed().Scheme().Main.size(), 5u);
  Ed().UndoAction()->trigger();

  // Alt+Up and Alt+Down move it past its neighbours, the selection going with it.
  ClickBlock(P(4));
  up->trigger();
  EXPECT_EQ(Ed().Scheme().Main[3], loop);
  EXPECT_EQ(Ed().Selected(), P(3));
  EXPECT_EQ(Ed().UndoAction()->text().toStdString(), "Отменить перемещение блока «Цикл»");
  down->trigger();
  down->trigger();
  EXPECT_EQ(Ed().Scheme().Main[5], loop);
  EXPECT_EQ(Ed().Scheme().Main[4].Kind, bkOutput);
  down->trigger();  // the last block before the end stays where it is
  EXPECT_EQ(Ed().Scheme().Main[5], loop);
  for (int k = 0; k < 3; ++k) Ed().UndoAction()->trigger();
  EXPECT_EQ(Ed().Scheme(), full);

  // Dragged onto the point before the input: moved there; dropped beside the points: not moved.
  ClickBlock(P(4));
  const auto dragTo = [&](const Place& to, QPoint offset) {
    const BlockMark* mark = nullptr;
    for (const BlockMark& m : Ed().Layout().BlockMarks)
      if (m.At == P(4)) mark = &m;
    ASSERT_NE(mark, nullptr);
    const QPoint from = Reveal(PointMark{P(4), mark->Row, mark->Col, 35});
    QTest::mousePress(Overlay(), Qt::LeftButton, Qt::NoModifier, from);
    QMouseEvent move(QEvent::MouseMove, from + QPoint(0, 30), Overlay()->mapToGlobal(from + QPoint(0, 30)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Overlay(), &move);
    ASSERT_TRUE(Ed().Dragging());
    const auto& pts = Ed().Layout().Points;
    const auto it = std::find_if(pts.begin(), pts.end(), [&](const PointMark& m) { return m.At == to; });
    ASSERT_NE(it, pts.end());
    QTest::mouseRelease(Overlay(), Qt::LeftButton, Qt::NoModifier, Ed().PointPixel(*it) + offset);
    EXPECT_FALSE(Ed().Dragging());
  };
  dragTo(P(1), QPoint(60, 0));
  EXPECT_EQ(Ed().Scheme(), full) << "dropped beside the points";
  ClickBlock(P(4));
  dragTo(P(1), QPoint(0, 0));
  EXPECT_EQ(Ed().Scheme().Main[1], loop);
  Ed().UndoAction()->trigger();
  EXPECT_EQ(Ed().Scheme(), full);
}

TEST_F(StudioEdit, ABlockCopiedInOneTaskIsPastedInAnotherThatItsTopicAllows) {
  OpenExercise(3, "N(цел) = 5; -> F(цел) = 120;");
  Build(FactorialSteps());
  const StructBlock loop = Ed().Scheme().Main[4];
  ClickBlock(P(4));
  EditItem(*studio, "CopyBlock")->trigger();
  answerYes = false;  // the changes are not saved
  Answer({});
  CloseStudio();
  folder = std::make_unique<PrivateFolder>();

  // Topic 2 has no loops: refused, with the reason.
  OpenExercise(2, "A(цел) = 3; -> B(цел) = 6;");
  answerer->Clear();
  EXPECT_FALSE(Ed().PasteAt(P(0)));
  EXPECT_TRUE(Ed().Scheme().Main.empty());
  ASSERT_EQ(answerer->Shown().size(), 1u);
  EXPECT_EQ(answerer->Shown().back().Prompt,
            "Блок не вставлен: в схемах этой темы нет блока «Цикл».");
  CloseStudio();
  folder = std::make_unique<PrivateFolder>();

  OpenExercise(4, "A(цел) = 3; -> B(цел) = 6;");
  ASSERT_TRUE(EditItem(*studio, "PasteBlock")->isEnabled());
  ASSERT_TRUE(Ed().PasteAt(P(0)));
  ASSERT_EQ(Ed().Scheme().Main.size(), 1u);
  EXPECT_EQ(Ed().Scheme().Main[0], loop);
  Ed().UndoAction()->trigger();
  EXPECT_TRUE(Ed().Scheme().Main.empty());
}

TEST_F(StudioEdit, AButtonKeptDownInsertsAgainUntilEscape) {
  OpenExercise(3, "N(цел) = 5; -> F(цел) = 120;");
  Ed().KeepButtonDownAction()->setChecked(true);
  studio->Action(Ctl::AssignBl)->trigger();
  ASSERT_TRUE(Ed().KeepsButtonDown());
  for (int k = 0; k < 3; ++k) {
    Answer({{"TextEdit", "F := " + std::to_string(k)}});
    const PointMark at = Ed().Layout().Points.back();
    QTest::mouseClick(Overlay(), Qt::LeftButton, Qt::NoModifier, Reveal(at));
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(Ed().Inserting(), bkAssign) << k;
    EXPECT_TRUE(studio->Action(Ctl::AssignBl)->isChecked()) << k;
  }
  EXPECT_EQ(Ed().Scheme().Main.size(), 3u);
  // A dialog cancelled keeps the button down too.
  Answer({}, false);
  QTest::mouseClick(Overlay(), Qt::LeftButton, Qt::NoModifier, Reveal(Ed().Layout().Points[0]));
  EXPECT_EQ(Ed().Inserting(), bkAssign);
  Press(Qt::Key_Escape);
  EXPECT_EQ(Ed().Inserting(), 0);
  EXPECT_FALSE(studio->Action(Ctl::AssignBl)->isChecked());
  // The setting is kept for the next session.
  EXPECT_TRUE(settings->value(QStringLiteral("edit/keepButtonDown")).toBool());

  // Without the setting the button comes up after one insertion, unless pressed with Shift.
  Ed().KeepButtonDownAction()->setChecked(false);
  Ed().PressBlockButton(Ctl::AssignBl, true);
  Answer({{"TextEdit", "F := 9"}});
  QTest::mouseClick(Overlay(), Qt::LeftButton, Qt::NoModifier, Reveal(Ed().Layout().Points[0]));
  EXPECT_EQ(Ed().Inserting(), bkAssign);
  Press(Qt::Key_Escape);
  Insert({Ctl::AssignBl, P(0), {{"TextEdit", "F := 8"}}});
  EXPECT_EQ(Ed().Scheme().Main.size(), 5u);
}

TEST_F(StudioEdit, TheLoopDialogOffersTheTopicsKindsStartsOnItsKindAndStandsBesideThePoint) {
  struct Row {
    int topic;
    const char* chosenBefore;  // a loop inserted first with this kind; null: none
    const char* enabled;       // ПОКА, ДО, ДЛЯ
    const char* startsOn;
  };
  for (const Row& r : {Row{3, nullptr, "100", "KindWhile"}, Row{4, nullptr, "110", "KindUntil"},
                       Row{5, nullptr, "111", "KindFor"}, Row{5, "KindUntil", "111", "KindFor"},
                       Row{6, nullptr, "111", "KindWhile"}, Row{6, "KindUntil", "111", "KindUntil"},
                       Row{7, "KindFor", "111", "KindFor"}}) {
    SCOPED_TRACE("topic " + std::to_string(r.topic) + (r.chosenBefore ? " after " : "") +
                 (r.chosenBefore ? r.chosenBefore : ""));
    if (studio) {
      CloseStudio();
      folder = std::make_unique<PrivateFolder>();
      answerYes = true;
    }
    OpenExercise(r.topic, "A(цел) = 3; -> B(цел) = 6;");
    if (r.chosenBefore)
      Insert({Ctl::WhileBl, P(0),
              {{r.chosenBefore, ""}, {"CondEdit", "A > 0"}, {"ParamEdit", "I"}, {"FromEdit", "1"},
               {"ToEdit", "3"}, {"StepEdit", "1"}}});
    std::string enabled, checked;
    QRect dialog, point;
    studio->Action(Ctl::WhileBl)->trigger();
    const PointMark at = Ed().Layout().Points.back();
    const QPoint p = Reveal(at);
    answerer->onShown = [&](QDialog& d) {
      if (d.objectName() != QLatin1String("BlockDialog")) {
        ADD_FAILURE() << "a window other than the loop's: " << d.objectName().toStdString() << " "
                      << (qobject_cast<QMessageBox*>(&d) ? qobject_cast<QMessageBox*>(&d)->text().toStdString() : "");
        d.reject();
        return;
      }
      for (const char* name : {"KindWhile", "KindUntil", "KindFor"}) {
        auto* b = d.findChild<QRadioButton*>(QString::fromLatin1(name));
        enabled += b->isEnabled() ? "1" : "0";
        if (b->isChecked()) checked = name;
      }
      dialog = d.frameGeometry();
      d.reject();
    };
    QTest::mouseClick(Overlay(), Qt::LeftButton, Qt::NoModifier, p);
    EXPECT_EQ(enabled, r.enabled);
    EXPECT_EQ(checked, r.startsOn);
    // Placed by PlaceBeside (below), on the screen.
    EXPECT_TRUE(studio->screen()->availableGeometry().contains(dialog));
    // The scheme changed is left unsaved.
    answerYes = false;
    Answer({});
  }
}

// A window beside a block: to its right where the screen has room, else to its left, else
// against the edge of the side with more room; its top level with the block's, kept on the
// screen.
TEST_F(StudioEdit, ABlockDialogStandsBesideItsBlockWhereTheScreenHasRoom) {
  const QRect s = QGuiApplication::primaryScreen()->availableGeometry();
  QDialog window;
  window.resize(200, 100);
  const QSize whole = window.size() + LastFrameExtra();
  const struct {
    const char* name;
    QRect block;
    QPoint at;
  } cases[] = {
      {"room on the right", QRect(s.left() + 100, s.top() + 100, 90, 70),
       QPoint(s.left() + 100 + 90 + 12, s.top() + 100)},
      {"at the right edge: to the left", QRect(s.right() - 150, s.top() + 50, 90, 70),
       QPoint(s.right() - 150 - 12 - whole.width(), s.top() + 50)},
      {"no room either side, more on the right",
       QRect(s.left() + 40, s.top() + 200, s.width() - 100, 70),
       QPoint(s.right() + 1 - whole.width(), s.top() + 200)},
      {"no room either side, more on the left",
       QRect(s.left() + 60, s.top() + 200, s.width() - 100, 70),
       QPoint(s.left(), s.top() + 200)},
      {"at the foot: raised onto the screen", QRect(s.left() + 100, s.bottom() - 20, 90, 70),
       QPoint(s.left() + 100 + 90 + 12, s.bottom() + 1 - whole.height())},
  };
  for (const auto& c : cases) {
    PlaceBeside(window, c.block);
    EXPECT_EQ(window.pos(), c.at) << c.name;
    const QRect placed(window.pos(), whole);
    EXPECT_TRUE(s.contains(placed)) << c.name;
    if (std::string(c.name).rfind("no room", 0) != 0) EXPECT_FALSE(placed.intersects(c.block)) << c.name;
  }
}


// The clipboard's bytes come from anywhere: what is not a block of ours is no block, whatever
// its size or depth, and a block survives the way there and back.
TEST(BlockClipboardBytes, ABlockComesBackAndAnythingElseIsNoBlock) {
  LoopSpec spec;
  spec.Kind = lkFor;
  spec.Name = "C1";
  spec.Param = "I";
  spec.From = "1";
  spec.To = "N";
  spec.Step = "1";
  const StructBlock loop =
      LoopBlock(spec, {BranchBlock("I > 2", {SimpleBlock(bkAssign, "S := S + I")}, {}),
                       SimpleBlock(bkOutput, "S")});
  const QByteArray bytes = BlockBytes(loop);
  ASSERT_TRUE(BlockFromBytes(bytes).has_value());
  EXPECT_EQ(*BlockFromBytes(bytes), loop);

  // Nested deeper than any scheme goes.
  StructBlock deep = SimpleBlock(bkAssign, "X := 1");
  for (int k = 0; k < 70; ++k) deep = BranchBlock("X > 0", {deep}, {});
  QByteArray wrongMagic = bytes, wrongVersion = bytes;
  wrongMagic[0] = 'x';
  wrongVersion[4] = 9;
  const struct {
    const char* name;
    QByteArray bytes;
  } refused[] = {
      {"empty", QByteArray()},
      {"cut short", bytes.left(bytes.size() - 3)},
      {"cut after the header", bytes.left(5)},
      {"something after the block", bytes + QByteArray("\0", 1)},
      {"another magic", wrongMagic},
      {"another version", wrongVersion},
      {"too deep", BlockBytes(deep)},
      {"text", QByteArray("Присваивание: F := 1")},
  };
  for (const auto& r : refused) EXPECT_FALSE(BlockFromBytes(r.bytes).has_value()) << r.name;
}

// ---- faults seen before the run --------------------------------------------------------------

// A block the run's readers refuse is accepted by OK, then framed by a red dashed line in the
// view (in the editor and out of it) with its message as its tool tip, and listed by
// "Проверить схему", whose line selects it; mended, the frame goes.
TEST_F(StudioEdit, AFaultyBlockIsFramedAndListedBeforeTheRun) {
  OpenExercise(3, "N(цел) = 5; -> F(цел) = 120;");
  Insert(FactorialSteps()[0]);
  Insert({Ctl::AssignBl, P(1), {{"TextEdit", "F := (N"}}});
  SchemeCheck* check = Ed().Check();
  ASSERT_NE(check, nullptr);
  ASSERT_EQ(check->Faults().size(), 1u);
  const BlockFault fault = check->Faults()[0];
  EXPECT_EQ(U8(fault.Text), "F := (N");
  const TextCheck read = CheckBlockText(Ed().Scheme(), bkAssign, fault.Text);
  ASSERT_FALSE(read.Ok);
  EXPECT_EQ(fault.Message, read.Message);
  const auto dashedRed = [this] {
    QCoreApplication::processEvents();
    const QImage view = studio->MainClient()->PaintBoxL()->grab().toImage();
    int n = 0;
    for (int y = 0; y < view.height(); ++y)
      for (int x = 0; x < view.width(); ++x) n += view.pixelColor(x, y) == QColor(230, 0, 0);
    return n;
  };
  for (const bool editing : {true, false}) {
    SCOPED_TRACE(editing ? "editing" : "out of the editor");
    if (!editing) studio->Action(Ctl::DebugOpt)->trigger();
    ASSERT_EQ(Ed().Editing(), editing);
    EXPECT_GT(dashedRed(), 40);
    const QPoint inside = Ed().BlockRect(fault.Mark).center();
    ASSERT_NE(check->FaultAt(inside), nullptr);
    EXPECT_EQ(check->FaultAt(inside)->Message, fault.Message);
    EXPECT_EQ(check->FaultAt(QPoint(1, 1)), nullptr) << "beside the block: no tip of ours";
  }

  QStringList listed;
  answerer->onShown = [&listed](QDialog& d) {
    if (d.objectName() != QLatin1String("SchemeCheckDialog")) return;
    auto* list = d.findChild<QListWidget*>(QStringLiteral("FaultList"));
    ASSERT_NE(list, nullptr);
    for (int k = 0; k < list->count(); ++k) listed << list->item(k)->text();
    if (list->count() > 0) emit list->itemClicked(list->item(0));
    if (d.isVisible()) d.accept();
  };
  check->CheckAction()->trigger();
  ASSERT_EQ(listed.size(), 1);
  const QString message = QString::fromStdString(U8(fault.Message)).replace(QChar(u'\r'), QChar(u' '));
  EXPECT_EQ(listed[0], QStringLiteral("Ряд 3: F := (N — ") + message.simplified());
  EXPECT_TRUE(Ed().Editing()) << "the click enters the editor";
  ASSERT_TRUE(Ed().Selected().has_value());
  EXPECT_EQ(*Ed().Selected(), fault.At);

  // Mended: nothing is framed or listed.
  Answer({{"TextEdit", "F := (N)"}});
  Ed().EditSelected();
  EXPECT_TRUE(check->Faults().empty());
  EXPECT_EQ(dashedRed(), 0);
  EXPECT_TRUE(check->ListLines().isEmpty());
}

// ---- no scheme is lost ---------------------------------------------------------------------

// Enter on the question before unsaved changes go saves them, as Enter does everywhere else;
// until then a backup of the edits waits in the user's data folder, and it goes with the save.
TEST_F(StudioEdit, EnterOnTheUnsavedQuestionSavesAndTheBackupGoesWithTheSave) {
  OpenExercise(3, "N(цел) = 5; -> F(цел) = 120;");
  Insert(FactorialSteps()[0]);
  ASSERT_TRUE(Ed().Modified());
  auto* backup = studio->findChild<SchemeBackup*>();
  ASSERT_NE(backup, nullptr);
  const QString kept = backup->File();
  EXPECT_TRUE(kept.startsWith(QString::fromStdString(dataHome))) << kept.toStdString();
  // Written once the edits rest for a moment, the task with the block just inserted.
  ASSERT_TRUE(QTest::qWaitFor([&kept] { return QFileInfo::exists(kept); }, 4 * kBackupDelayMs));
  Task backed;
  TaskError error;
  std::string bytes;
  ASSERT_TRUE(ReadBoundedFile(kept.toStdString(), bytes, error));
  EXPECT_EQ(bytes.substr(0, bytes.find('\n')), "# file = " + file);
  ASSERT_TRUE(ReadTaskText(bytes.substr(bytes.find('\n') + 1), "backup", backed, error));
  EXPECT_EQ(backed.Scheme, studio->CurrentTask().Scheme);
  EXPECT_NE(backed.Scheme.size(), 0u);

  std::vector<std::string> buttons;
  answerer->onShown = [&buttons](QDialog& d) {
    auto* box = qobject_cast<QMessageBox*>(&d);
    if (!box || d.objectName() != QLatin1String("QuestionBox")) return;
    for (QAbstractButton* b : box->buttons()) buttons.push_back(b->text().toStdString());
    EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Yes));
    EXPECT_EQ(box->defaultButton()->text().toStdString(), "Сохранить");
    QTest::keyClick(box, Qt::Key_Return);
  };
  const std::string saved = start->Path() + "/solved.skh";
  studio->answer = QString::fromStdString(saved);  // an exercise's solution goes to a new file
  studio->close();
  EXPECT_TRUE(studio->Closed());
  std::sort(buttons.begin(), buttons.end());
  EXPECT_EQ(buttons, (std::vector<std::string>{"Не сохранять", "Отмена", "Сохранить"}));
  Task t;
  ASSERT_TRUE(ReadTaskFile(saved, t, error)) << "Enter saved the scheme";
  EXPECT_EQ(t.Scheme, backed.Scheme);
  EXPECT_FALSE(QFileInfo::exists(kept)) << "saved: no backup is left";
}

// A studio killed with unsaved edits leaves its backup; the next studio offers it and, asked
// to, puts the task back as it was, unsaved, under its own file.
TEST_F(StudioEdit, AKilledStudiosBackupIsOfferedAndRestored) {
  // The process that wrote the backup has ended.
  const pid_t dead = fork();
  ASSERT_GE(dead, 0);
  if (dead == 0) _exit(0);
  ASSERT_EQ(waitpid(dead, nullptr, 0), dead);

  Task edited = TaskFromExample(Example_demo_while_factorial());
  for (std::string& line : edited.Scheme)
    if (size_t p = line.find("F*R"); p != std::string::npos) line.replace(p, 3, "R*F");
  const std::string own = start->Path() + "/factorial.skh";
  for (const bool restore : {false, true}) {
    SCOPED_TRACE(restore ? "restored" : "declined");
    {
      SchemeBackup left([&edited]() -> const Task& { return edited; }, nullptr, dead);
      ASSERT_TRUE(left.WriteNow(QString::fromStdString(own)));
      // A studio that still runs (this one) keeps its backup to itself.
      SchemeBackup mine([&edited]() -> const Task& { return edited; }, nullptr);
      ASSERT_TRUE(mine.WriteNow(QString()));
      ASSERT_EQ(SchemeBackup::Abandoned().size(), 1u);
      mine.Remove();
    }
    answerYes = restore;
    answerer->Clear();
    OpenStudio();
    ASSERT_EQ(answerer->Shown().size(), 1u);
    EXPECT_EQ(answerer->Shown()[0].Kind, "QuestionBox");
    EXPECT_NE(answerer->Shown()[0].Prompt.find("Программа закрылась, не сохранив изменения схемы "
                                                "(factorial.skh, "),
              std::string::npos)
        << answerer->Shown()[0].Prompt;
    EXPECT_TRUE(SchemeBackup::Abandoned().empty()) << "offered once";
    EXPECT_EQ(studio->HasTask(), restore);
    if (restore) {
      EXPECT_EQ(studio->CurrentTask().Scheme, edited.Scheme);
      EXPECT_EQ(studio->CurrentFile().toStdString(), own);
      EXPECT_TRUE(Ed().Modified()) << "restored, not saved";
      EXPECT_NE(studio->windowTitle().toStdString().find("factorial.skh*"), std::string::npos);
      answerYes = false;  // the restored edits given up on closing
    }
    CloseStudio();
  }
}

}  // namespace
