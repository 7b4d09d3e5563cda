// Writing tasks and handing work in: a new task, its properties (tests read as they are typed,
// a fault shown and mended, control lines added and moved), undone and redone, saved and
// reopened byte for byte; a task saved as an exercise; a topic the scheme goes beyond refused;
// the learner's name in the caption, the file and the file name; Qt's own windows in Russian.
#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

#include "edit/BlockDialog.h"
#include "scheme/DataBlSch.h"
#include "studio/LearnerDialog.h"
#include "studio/NewTaskDialog.h"
#include "studio/QtTranslations.h"
#include "studio/StatusNote.h"
#include "studio/StudioFixture.h"
#include "studio/TaskPropertiesDialog.h"
#include "task/TaskExample.h"
#include "task/TopicRules.h"

namespace {

std::string TextOf(const QLabel* label) { return label->text().toStdString(); }

// The caption as the studio writes it: two blanks, then the topic and what follows it.
std::string Caption(const std::string& topicAndRest) { return "  " + topicAndRest; }

class StudioTasks : public StudioTest {
protected:
  // The next properties dialog is handed to `fill`, then OK is clicked (when it is live).
  void AnswerProperties(std::function<void(TaskPropertiesDialog&)> fill) {
    answerer->onShown = [this, fill](QDialog& d) {
      if (auto* p = qobject_cast<TaskPropertiesDialog*>(&d)) {
        fill(*p);
        if (!p->isVisible()) return;
        if (p->OkButton()->isEnabled())
          p->OkButton()->click();
        else
          p->findChild<QPushButton*>(QStringLiteral("CancelBtn"))->click();
        return;
      }
      if (auto* box = qobject_cast<QMessageBox*>(&d); box && box->button(QMessageBox::Yes))
        box->button(answerYes ? QMessageBox::Yes : QMessageBox::No)->click();
    };
  }
  std::string SaveFile(const Task& t, const std::string& name) {
    TaskError error;
    const std::string path = start->Path() + "/" + name;
    EXPECT_TRUE(WriteTaskFile(path, t, error)) << TaskErrorText(error, TaskLang::English);
    return path;
  }
  std::string TopicPart(int topic) { return ToUtf8(TopicName(topic)); }
};

TEST_F(StudioTasks, ANewTaskIsWrittenTestedUndoneSavedAndReopenedByteForByte) {
  OpenStudio();
  ASSERT_TRUE(studio->NewTask(3));
  // A begin block above an end block, in the editor.
  EXPECT_TRUE(studio->Editor().Editing());
  EXPECT_EQ(studio->CurrentTask().Scheme, ExerciseSchemeLines());
  EXPECT_EQ(studio->CurrentTask().Topic, 3);
  EXPECT_EQ(studio->windowTitle().toStdString(), Caption(TopicPart(3) + "  —  новая задача"));

  std::vector<std::string> seen;
  AnswerProperties([&](TaskPropertiesDialog& p) {
    p.TitleEdit()->setText(QStringLiteral("Сумма"));
    p.ProblemEdit()->setPlainText(QStringLiteral("Найти сумму\n1+2+...+N."));
    // A fault: the reader's message, the line marked before the item it refused.
    p.TestEdit()->setText(QStringLiteral("N(цел) = 5; -> S(цел) = 1x5;"));
    const std::string fault = TextOf(p.TestCheck());
    seen.push_back(fault.substr(fault.rfind('\n') + 1));
    EXPECT_GT(std::count(fault.begin(), fault.end(), '\n'), 0) << fault;
    EXPECT_TRUE(p.OkButton()->isEnabled()) << "a fault in a test does not stop OK";
    // Mended: it reads, and names what the scheme does not declare yet.
    p.TestEdit()->setText(QStringLiteral("N(цел) = 5; -> S(цел) = 15;"));
    seen.push_back(TextOf(p.TestCheck()));
    // The preview is the problem field with the test's invitation.
    seen.push_back(p.Preview()->toPlainText().toStdString());
    // Control lines: added (each starts as the test line), edited, moved, removed.
    QPushButton* add = p.Button("AddControl");
    for (const char* line : {"N(цел) = 1; -> S(цел) = 1;", "N(цел) = 2; -> S(цел) = 3;", "x"}) {
      add->click();
      EXPECT_EQ(p.ControlEdit()->text(), p.TestEdit()->text());
      p.ControlEdit()->setText(QString::fromUtf8(line));
    }
    seen.push_back(TextOf(p.ControlCheck()).substr(0, TextOf(p.ControlCheck()).find('\n')));
    EXPECT_EQ(p.ControlList()->item(2)->foreground().color(), TkColor(clRed));
    p.Button("RemoveControl")->click();
    p.ControlList()->setCurrentRow(1);
    p.Button("ControlUp")->click();
    EXPECT_EQ(p.ControlList()->currentRow(), 0);
  });
  studio->Menus().Properties->trigger();
  EXPECT_EQ(seen[0], "N(цел) = 5; -> ?S(цел) = 1x5;");
  EXPECT_EQ(seen[1], "Внимание!\nСхема не описывает входные данные N и результаты S. Тест пройдёт, "
                     "когда схема их опишет.");
  EXPECT_NE(seen[2].find("Задача:"), std::string::npos) << seen[2];
  EXPECT_NE(seen[2].find("Найти сумму 1+2+...+N."), std::string::npos) << seen[2];
  EXPECT_NE(seen[2].find("Протестируйте схему с данными: N = 5 ."), std::string::npos) << seen[2];
  EXPECT_EQ(seen[3], "Ошибка в файле заданий.") << "a line without \"->\"";

  const Task written = studio->CurrentTask();
  EXPECT_EQ(U8(written.Title), "Сумма");
  EXPECT_EQ(U8(written.Problem), "Найти сумму 1+2+...+N.");
  EXPECT_EQ(U8(written.Test), "N(цел) = 5; -> S(цел) = 15;");
  ASSERT_EQ(written.Controls.size(), 2u);
  EXPECT_EQ(U8(written.Controls[0]), "N(цел) = 2; -> S(цел) = 3;");
  EXPECT_EQ(U8(written.Controls[1]), "N(цел) = 1; -> S(цел) = 1;");
  EXPECT_EQ(written.Scheme, ExerciseSchemeLines()) << "the scheme is the editor's";
  EXPECT_EQ(studio->windowTitle().toStdString(), Caption(TopicPart(3) + "  —  «Сумма»*"));
  EXPECT_NE(Problem().find("Найти сумму 1+2+...+N."), std::string::npos) << "installed anew";
  EXPECT_TRUE(studio->Editor().Editing()) << "editing goes on";

  // Undone and redone as an edit of the scheme is.
  studio->Editor().UndoAction()->trigger();
  EXPECT_TRUE(studio->CurrentTask().Title.empty());
  EXPECT_TRUE(studio->CurrentTask().Controls.empty());
  EXPECT_EQ(studio->windowTitle().toStdString(), Caption(TopicPart(3) + "  —  новая задача"));
  studio->Editor().RedoAction()->trigger();
  EXPECT_TRUE(studio->CurrentTask() == written);
  EXPECT_TRUE(studio->Editor().Editing());

  // Saved: a new task has no file yet; the file offered is named after the title.
  studio->answer = QString::fromStdString(start->Path() + "/sum.skh");
  ASSERT_TRUE(studio->Save());
  EXPECT_EQ(studio->offered.back(), start->Path() + "/Сумма.skh");
  EXPECT_EQ(studio->windowTitle().toStdString(), Caption(TopicPart(3) + "  —  sum.skh"));
  auto* note = studio->findChild<StatusNote*>();
  ASSERT_NE(note, nullptr);
  EXPECT_TRUE(note->isVisible());
  EXPECT_EQ(note->text().toStdString(), "Задача сохранена: sum.skh");
  const std::string bytes = ReadFileBytes(start->Path() + "/sum.skh");
  Task back;
  TaskError error;
  ASSERT_TRUE(ReadTaskFile(start->Path() + "/sum.skh", back, error));
  EXPECT_EQ(back.Identity, MakeTaskIdentity(written)) << "made at the first save";
  EXPECT_TRUE(back.Learner.empty()) << "a teacher gave no name";
  Task expected = written;
  expected.Identity = back.Identity;
  EXPECT_TRUE(back == expected);

  // Reopened and saved again: the same bytes, without a file window.
  ASSERT_TRUE(studio->OpenFile(QStringLiteral("sum.skh")));
  EXPECT_TRUE(studio->CurrentTask() == back);
  const size_t offers = studio->offered.size();
  ASSERT_TRUE(studio->Save());
  EXPECT_EQ(studio->offered.size(), offers);
  EXPECT_EQ(ReadFileBytes(start->Path() + "/sum.skh"), bytes);
  EXPECT_TRUE(messages->Messages().empty()) << messages->Only();
}

TEST_F(StudioTasks, TheTestsAreReadWithTheTasksTablesAndTheSchemesDeclarations) {
  const Task maxmin = TaskFromExample(*FindExample("demo_arrays_maxmin"));
  OpenStudio(SaveFile(maxmin, "maxmin.skh"));
  std::vector<std::string> seen;
  AnswerProperties([&](TaskPropertiesDialog& p) {
    const auto check = [&](const char* line) {
      p.TestEdit()->setText(QString::fromUtf8(line));
      seen.push_back(TextOf(p.TestCheck()));
    };
    // The task's own test reads, with its table, and names what the scheme declares.
    check(U8(maxmin.Test).c_str());
    // A result the scheme does not declare.
    check("$B(цел)[16] = B16.arr; -> MaxB(цел) = 59; Sum(цел) = 1;");
    // A table the task does not have: named as the test names it.
    check("$B(цел)[16] = C.arr; -> MaxB(цел) = 59;");
    // The table given in the dialog reads.
    p.Button("AddTable")->click();
    p.TableNameEdit()->setText(QStringLiteral("C.arr"));
    std::string lines = "@";
    for (int k = 1; k <= 16; ++k) lines += "\n" + std::to_string(k);
    p.TableLinesEdit()->setPlainText(QString::fromStdString(lines + "\n@"));
    check("$B(цел)[16] = C.arr; -> MaxB(цел) = 59;");
    // A table name that no file may have holds OK back.
    p.TableNameEdit()->setText(QStringLiteral("a/b.arr"));
    seen.push_back(TextOf(p.TableCheck()));
    seen.push_back(p.OkButton()->isEnabled() ? "ok live" : "ok dead");
  });
  studio->Menus().Properties->trigger();
  ASSERT_EQ(seen.size(), 6u);
  EXPECT_EQ(seen[0], "");
  EXPECT_EQ(seen[1], "Внимание!\nСхема не описывает результаты Sum. Тест пройдёт, когда схема их "
                     "опишет.");
  EXPECT_EQ(seen[2], "Невозможно найти файл\nC.arr !\nУбедитесь в правильности пути и имени "
                     "файла.\n?$B(цел)[16] = C.arr; -> MaxB(цел) = 59;");
  EXPECT_EQ(seen[3], "");
  EXPECT_NE(seen[4].find("«a/b.arr»"), std::string::npos) << seen[4];
  EXPECT_EQ(seen[5], "ok dead");
  EXPECT_TRUE(studio->CurrentTask() == maxmin) << "cancelled: nothing changed";
}

TEST_F(StudioTasks, ATopicTheSchemeGoesBeyondIsRefusedWithItsBlocks) {
  Task squares;
  TaskError error;
  ASSERT_TRUE(ReadTaskFile(std::string(SKHEMY_SOURCE_DIR) + "/examples/t5-squares.skh", squares,
                           error));
  ASSERT_EQ(squares.Topic, 5);
  OpenStudio(SaveFile(squares, "squares.skh"));
  std::vector<std::string> seen;
  AnswerProperties([&](TaskPropertiesDialog& p) {
    p.TopicBox()->setCurrentIndex(2);  // topic 3: no counting loops
    seen.push_back(TextOf(p.TopicCheck()));
    seen.push_back(p.OkButton()->isEnabled() ? "ok live" : "ok dead");
    p.TopicBox()->setCurrentIndex(5);  // topic 6 allows them
    seen.push_back(TextOf(p.TopicCheck()));
    seen.push_back(p.OkButton()->isEnabled() ? "ok live" : "ok dead");
    p.TopicBox()->setCurrentIndex(2);
  });
  studio->Menus().Properties->trigger();
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "В схеме есть блоки, которых нет в этой теме: Цикл ДЛЯ.\nТема не сменится, "
                      "пока они в схеме.",
                      "ok dead", "", "ok live"}));
  EXPECT_EQ(studio->CurrentTask().Topic, 5);

  // The same refusal without the dialog; another topic that allows the blocks is taken.
  Task edited = studio->CurrentTask();
  edited.Topic = 2;
  answerer->Clear();
  EXPECT_FALSE(studio->ChangeProperties(edited));
  ASSERT_EQ(answerer->Shown().size(), 1u);
  EXPECT_EQ(answerer->Shown()[0].Prompt,
            "Тема не изменена: в схеме есть блоки, которых в ней нет: Цикл ДЛЯ.");
  edited.Topic = 6;
  ASSERT_TRUE(studio->ChangeProperties(edited));
  EXPECT_EQ(TopicNo, 6);
  EXPECT_EQ(TopicCaption(studio->windowTitle().toStdString()), Caption(TopicPart(6)));
  EXPECT_TRUE(studio->CurrentTask().Identity.empty()) << "another topic, another task";

  // The loop dialog offers the kinds the topic teaches, and the kind a loop already has.
  struct Row {
    int topic, kind;
    const char* enabled;  // ПОКА, ДО, ДЛЯ
  };
  for (const Row& r : {Row{3, lkWhile, "100"}, Row{4, lkWhile, "110"}, Row{5, lkUntil, "111"},
                       Row{7, lkWhile, "111"}, Row{3, lkFor, "101"}}) {
    TopicNo = r.topic;
    BlockDraft draft;
    draft.Kind = bkLoopHead;
    draft.Loop.Kind = r.kind;
    BlockDialog d(Structure{}, draft, nullptr);
    std::string enabled;
    for (const char* name : {"KindWhile", "KindUntil", "KindFor"})
      enabled += d.findChild<QRadioButton*>(QString::fromLatin1(name))->isEnabled() ? "1" : "0";
    EXPECT_EQ(enabled, r.enabled) << "topic " << r.topic;
  }
}

TEST_F(StudioTasks, AnExerciseIsSavedWithoutItsScheme) {
  const Task factorial = TaskFromExample(*FindExample("demo_while_factorial"));
  const std::string file = SaveFile(factorial, "factorial.skh");
  OpenStudio(file);
  studio->answer = QString::fromStdString(start->Path() + "/exercise.skh");
  answerYes = false;
  EXPECT_FALSE(studio->SaveAsExercise());
  EXPECT_FALSE(std::filesystem::exists(start->Path() + "/exercise.skh"));
  answerYes = true;
  answerer->Clear();
  ASSERT_TRUE(studio->SaveAsExercise());
  ASSERT_EQ(answerer->Shown().size(), 1u);
  EXPECT_EQ(answerer->Shown()[0].Prompt,
            "Упражнение сохраняется без схемы и процедур: ученик начнёт с блоков «Начало» и "
            "«Конец». Сохранить?");
  EXPECT_EQ(studio->offered.back(), start->Path() + "/Факториал.skh");
  Task exercise;
  TaskError error;
  ASSERT_TRUE(ReadTaskFile(start->Path() + "/exercise.skh", exercise, error));
  EXPECT_TRUE(exercise.IsExercise());
  EXPECT_TRUE(exercise.Procedures.empty());
  EXPECT_EQ(exercise.Identity, MakeTaskIdentity(factorial));
  Task rest = exercise;
  rest.Scheme = factorial.Scheme;
  rest.Identity.clear();
  EXPECT_TRUE(rest == factorial) << "everything but the scheme as the task has it";
  // The teacher's task stays the current file, with its scheme.
  EXPECT_EQ(studio->CurrentFile().toStdString(), file);
  EXPECT_FALSE(studio->CurrentTask().Scheme.empty());
}

TEST_F(StudioTasks, TheLearnersNameIsInTheCaptionTheFileAndTheFileName) {
  Task exercise = TaskFromExample(*FindExample("demo_while_factorial"));
  exercise.Scheme.clear();
  exercise.Identity = MakeTaskIdentity(exercise);
  const std::string teachers = SaveFile(exercise, "Факториал.skh");
  const std::string teacherBytes = ReadFileBytes(teachers);
  OpenStudio(teachers);
  EXPECT_EQ(studio->windowTitle().toStdString(), Caption(TopicPart(3) + "  —  Факториал.skh"));

  // Asked once, at the first save; the teacher's exercise is not written over.
  studio->learner = QStringLiteral("Иванова Анна");
  const std::string mine = start->Path() + "/Иванова Анна — Факториал.skh";
  studio->answer = QString::fromStdString(mine);
  ASSERT_TRUE(studio->Save());
  EXPECT_EQ(studio->learnerAsked, 1);
  EXPECT_EQ(studio->offered.back(), mine);
  EXPECT_EQ(ReadFileBytes(teachers), teacherBytes);
  Task handed;
  TaskError error;
  ASSERT_TRUE(ReadTaskFile(mine, handed, error));
  EXPECT_EQ(U8(handed.Learner), "Иванова Анна");
  EXPECT_EQ(handed.Identity, exercise.Identity) << "the task it was made from";
  EXPECT_EQ(studio->windowTitle().toStdString(),
            Caption(TopicPart(3) + "  —  Иванова Анна — Факториал.skh  —  Иванова Анна"));
  EXPECT_EQ(LearnerName(*settings).toStdString(), "Иванова Анна");

  // Her own file is saved where it is, without a question.
  const size_t offers = studio->offered.size();
  ASSERT_TRUE(studio->Save());
  EXPECT_EQ(studio->offered.size(), offers);
  EXPECT_EQ(studio->learnerAsked, 1);

  // Another learner at the same computer: her file is not written over either.
  studio->learner = QStringLiteral("Петров Пётр");
  studio->Menus().Learner->trigger();
  EXPECT_EQ(studio->learnerAsked, 2);
  EXPECT_EQ(studio->windowTitle().toStdString(),
            Caption(TopicPart(3) + "  —  Иванова Анна — Факториал.skh  —  Иванова Анна"))
      << "the file's learner";
  studio->answer.clear();
  EXPECT_FALSE(studio->Save());
  EXPECT_EQ(studio->offered.back(), start->Path() + "/Петров Пётр — Факториал.skh");

  // The dialog itself: blanks tidied, a character the task file cannot hold refused.
  LearnerDialog dialog(QString(), nullptr);
  dialog.NameEdit()->setText(QStringLiteral("  Иванова   Анна "));
  EXPECT_EQ(dialog.Name().toStdString(), "Иванова Анна");
  EXPECT_TRUE(dialog.OkButton()->isEnabled());
  dialog.NameEdit()->setText(QStringLiteral("Zoë"));
  EXPECT_FALSE(dialog.OkButton()->isEnabled());
  EXPECT_EQ(TextOf(dialog.Check()),
            "Символа «ë» нет в кодировке Windows-1251: имя с ним нельзя записать в задачу.");
  EXPECT_EQ(LearnerFileName(QStringLiteral("Иванова Анна"), QStringLiteral("a/b: c")).toStdString(),
            "Иванова Анна — a_b_ c.skh");
  EXPECT_EQ(LearnerFileName(QString(), QString()).toStdString(), "задача.skh");
}

// The topics' rules are the block buttons the editor offers for each topic.
TEST_F(StudioTasks, ANewTaskOfEachTopicOffersTheBlocksItsTopicAllows) {
  OpenStudio();
  const std::pair<Ctl, int> buttons[] = {
      {Ctl::VarDeclBl, bkVarDecl}, {Ctl::InputBl, bkInput},     {Ctl::OutputBl, bkOutput},
      {Ctl::AssignBl, bkAssign},   {Ctl::ForkBl, bkFork},       {Ctl::DimArBl, bkTableDecl},
      {Ctl::WhileBl, bkLoopHead},  {Ctl::ProcBl, bkCall}};
  for (int topic = 1; topic <= 7; ++topic) {
    ASSERT_TRUE(studio->NewTask(topic));
    ASSERT_TRUE(studio->Editor().Editing());
    for (const auto& [button, kind] : buttons)
      EXPECT_EQ(studio->IsEnabled(button) && studio->IsShown(button),
                TopicAllowsBlock(topic, kind))
          << "topic " << topic << ", " << CtlName(button);
  }
}

TEST_F(StudioTasks, TheNewTaskDialogOffersTheSevenTopics) {
  NewTaskDialog dialog(4, nullptr);
  EXPECT_EQ(dialog.Topic(), 4);
  for (int t = 1; t <= 7; ++t)
    EXPECT_EQ(dialog.TopicButton(t)->text().toStdString(),
              std::to_string(t) + ".  " + ToUtf8(TopicName(t)));
  dialog.TopicButton(7)->click();
  EXPECT_EQ(dialog.Topic(), 7);
}

// Qt's own windows speak Russian once the translations are loaded (as the studio does at its
// start).
TEST_F(StudioTasks, QtsFileWindowSpeaksRussian) {
  ASSERT_TRUE(InstallQtTranslations(*QCoreApplication::instance()))
      << "qt6-translations-l10n is not installed";
  {
    QFileDialog dialog(nullptr, QStringLiteral("Открыть задачу"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    auto* box = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(box, nullptr);
    std::vector<std::string> texts;
    for (QAbstractButton* b : box->buttons()) texts.push_back(b->text().remove('&').toStdString());
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"Открыть", "Отмена"}));
  }
  RemoveQtTranslations();
  QDialogButtonBox english(QDialogButtonBox::Cancel);
  EXPECT_EQ(english.button(QDialogButtonBox::Cancel)->text().toStdString(), "Cancel")
      << "the other tests see Qt as it was";
}

}  // namespace
