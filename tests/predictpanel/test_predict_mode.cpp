// The prediction mode in the studio: a learner who answers everything right gets the full score
// on the factorial and on max and min; a wrong value, a wrong condition and a wrong next block
// are told with the right answer and the mistake; a step gone back over is asked again and the
// first answer kept; the keys answer; the trace table and its CSV get the answers; the log holds
// exactly what was answered; a task chooses what is asked or turns the mode off.
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "classroom/Classroom.h"
#include "classroom/TraceTable.h"
#include "predictpanel/PredictMode.h"
#include "scheme/DataBlSch.h"
#include "studio/StudioFixture.h"
#include "task/TaskExample.h"
#include "window/PresenterKeys.h"
#include "window/Zoom.h"

namespace {

class PredictModeTest : public StudioTest {
protected:
  void Open(const char* program, const std::string& predict = "") {
    const ExampleData* example = FindExample(program);
    ASSERT_NE(example, nullptr);
    Task task = TaskFromExample(*example);
    task.Predict = predict;
    TaskError error;
    ASSERT_TRUE(WriteTaskFile(start->Path() + "/task.skh", task, error));
    ResetAllData();
    OpenStudio("task.skh");
    ASSERT_TRUE(studio->HasTask());
    classroom = new Classroom(*studio, *settings);
    mode = new PredictMode(*studio, *classroom, *settings);
    answerer->Clear();
  }
  void Start() {
    studio->Action(Ctl::StartOpt)->trigger();
    studio->Action(Ctl::RunBtn)->trigger();
  }
  void Next() { studio->Action(Ctl::NextBlBtn)->trigger(); }
  // The right answer to the question asked now.
  void AnswerRight() {
    const StepForecast& f = mode->Forecast();
    switch (*mode->Question()) {
      case AskKind::Next: ASSERT_TRUE(mode->AnswerNext(f.Row, f.Col)); break;
      case AskKind::Condition: ASSERT_TRUE(mode->AnswerCondition(f.Condition)); break;
      case AskKind::Value: {
        const auto& four = mode->Offered();
        int right = -1;
        for (int k = 0; k < 4; ++k)
          if (ValueText(four[static_cast<size_t>(k)].Value) == ValueText(f.Value)) right = k;
        ASSERT_GE(right, 0);
        ASSERT_TRUE(mode->AnswerChoice(right));
        break;
      }
    }
  }
  // Steps, answering every question right, until the block at `row` is asked about (it is then
  // asked and not yet answered) or the run ends.
  bool StepUntilAsked(int row, AskKind kind, int pass = 1) {
    for (int k = 0; k < 2000 && Running; ++k) {
      if (!mode->Asking()) Next();
      while (mode->Asking()) {
        if (mode->Forecast().Row == row && mode->Question() == kind && --pass == 0) return true;
        AnswerRight();
      }
    }
    return false;
  }
  QString Feedback() const { return mode->Panel()->Feedback()->text(); }

  Classroom* classroom = nullptr;
  PredictMode* mode = nullptr;
};

TEST_F(PredictModeTest, AnsweringEverythingRightGivesTheFullScore) {
  for (const char* program : {"demo_while_factorial", "demo_arrays_maxmin"}) {
    SCOPED_TRACE(program);
    Open(program);
    mode->Action()->trigger();
    ASSERT_TRUE(mode->Asks());
    EXPECT_TRUE(mode->Dock()->isVisible());
    Start();
    ASSERT_FALSE(StepUntilAsked(-1, AskKind::Value));  // to the end
    EXPECT_FALSE(Running);
    const PredictionScore& s = mode->Score();
    for (AskKind k : {AskKind::Next, AskKind::Condition, AskKind::Value}) {
      EXPECT_GT(s.Asked(k), 0) << AskKindId(k);
      EXPECT_EQ(s.Right(k), s.Asked(k)) << AskKindId(k);
    }
    const QString score = mode->Panel()->Score()->text();
    EXPECT_TRUE(score.startsWith(QStringLiteral("Предсказано верно %1 из %1: переходы ").arg(s.Asked())))
        << score.toStdString();
    EXPECT_TRUE(score.endsWith(QStringLiteral("Исполнение закончено."))) << score.toStdString();
    EXPECT_EQ(Feedback().toStdString().find("Неверно"), std::string::npos);
    CloseStudio();
  }
}

TEST_F(PredictModeTest, AValueOfThePreviousPassNamesThatMistake) {
  Open("demo_while_factorial");
  mode->SetOn(true);
  Start();
  ASSERT_TRUE(StepUntilAsked(7, AskKind::Value, 3));  // F := F*R with R = 3
  EXPECT_EQ(mode->Panel()->Question()->text(), QStringLiteral("Какое значение получит F?"));
  // Typed, with a blank and a decimal comma: it reads as 2.
  ASSERT_TRUE(mode->AnswerTyped(QStringLiteral(" 2,0")));
  EXPECT_FALSE(mode->Asking());
  // The step also asked which block follows the loop's head, answered right: one line for both.
  EXPECT_EQ(Feedback(),
            QStringLiteral("Верно. Неверно: F = 6. Похоже, взято значение F на проход раньше."));
  EXPECT_EQ(CurRow, 7) << "the step was made and shown";
  EXPECT_EQ(mode->Score().Asked(AskKind::Value) - mode->Score().Right(AskKind::Value), 1);
  // Something that is no number is refused with a word and the question stays.
  ASSERT_TRUE(StepUntilAsked(8, AskKind::Value, 1));
  EXPECT_FALSE(mode->AnswerTyped(QStringLiteral("три")));
  EXPECT_TRUE(mode->Asking());
  EXPECT_EQ(mode->Panel()->Hint()->text(), QStringLiteral("Введите число, например  24  или  3,5."));
}

TEST_F(PredictModeTest, AConditionAnsweredWrongShowsTheRightSide) {
  Open("demo_arrays_maxmin");
  mode->SetOn(true);
  Start();
  ASSERT_TRUE(StepUntilAsked(10, AskKind::Condition));  // B[i] > MaxB, i = 2
  const bool right = mode->Forecast().Condition;
  ASSERT_TRUE(mode->AnswerCondition(!right));
  const QString expected = QStringLiteral("Верно. Неверно: условие B[i] > MaxB %1 (")
                               .arg(right ? QStringLiteral("выполнено") : QStringLiteral("не выполнено"));
  EXPECT_TRUE(Feedback().startsWith(expected)) << Feedback().toStdString();
  EXPECT_EQ(CondResult, right);
  // The next block is asked: a click on the other side's first block names the mistake.
  Next();
  ASSERT_EQ(mode->Question(), AskKind::Next);
  const StepForecast f = mode->Forecast();
  ASSERT_FALSE(f.Others.empty());
  EXPECT_FALSE(mode->AnswerNext(10, 2)) << "a line is no block";
  EXPECT_TRUE(mode->Asking());
  ASSERT_TRUE(mode->AnswerNext(f.Others[0].Row, f.Others[0].Col));
  ASSERT_TRUE(mode->Asking()) << "the block that follows is asked about too";
  AnswerRight();
  EXPECT_TRUE(Feedback().startsWith(QStringLiteral("Неверно: следующим исполняется блок «")))
      << Feedback().toStdString();
  EXPECT_TRUE(Feedback().contains(QStringLiteral("». Похоже, взят выход другого ответа условия. Верно.")))
      << Feedback().toStdString();
  EXPECT_EQ(std::make_pair(CurRow, CurCol), std::make_pair(f.Row, f.Col));
}

TEST_F(PredictModeTest, StepBackAsksAgainAndTheScoreKeepsTheFirstAnswer) {
  Open("demo_while_factorial");
  mode->SetOn(true);
  Start();
  ASSERT_TRUE(StepUntilAsked(4, AskKind::Value));  // F := 1
  ASSERT_TRUE(mode->AnswerTyped(QStringLiteral("5")));
  EXPECT_EQ(mode->Score().Right(), 0);
  EXPECT_EQ(mode->Score().Asked(), 1);
  const int step = classroom->Log().Current();
  ASSERT_TRUE(classroom->StepBack());
  EXPECT_EQ(classroom->Log().Current(), step - 1);
  Next();
  ASSERT_TRUE(mode->Asking()) << "asked again";
  EXPECT_EQ(mode->Forecast().Row, 4);
  AnswerRight();
  EXPECT_EQ(Feedback(), QStringLiteral("Верно."));
  EXPECT_EQ(mode->Score().Right(), 0) << "the first answer counts";
  EXPECT_EQ(mode->Score().Asked(), 1);
  ASSERT_EQ(mode->Records().size(), 2u);
  EXPECT_TRUE(mode->Records()[0].First);
  EXPECT_FALSE(mode->Records()[1].First);
  EXPECT_TRUE(mode->Records()[1].Correct);
}

TEST_F(PredictModeTest, TheKeysAnswer) {
  Open("demo_arrays_maxmin");
  mode->SetOn(true);
  Start();
  QWidget* window = studio.get();
  ASSERT_TRUE(StepUntilAsked(5, AskKind::Value));  // MaxB := B[1]
  const auto four = mode->Offered();
  QTest::keyClick(window, Qt::Key_3);
  EXPECT_FALSE(mode->Asking());
  ASSERT_FALSE(mode->Records().empty());
  EXPECT_EQ(mode->Records().back().Answer, ValueText(four[2].Value));
  ASSERT_TRUE(StepUntilAsked(10, AskKind::Condition));
  const bool yes = mode->Forecast().Condition;
  QTest::keyClicks(window, yes ? QStringLiteral("y") : QStringLiteral("н"));
  EXPECT_TRUE(mode->Records().back().Correct);
  EXPECT_EQ(mode->Records().back().Answer, yes ? "да" : "нет");
  // The next block: the arrows from the condition to the block below it, then Enter.
  Next();
  ASSERT_EQ(mode->Question(), AskKind::Next);
  EXPECT_EQ(mode->Chosen(), std::make_pair(10, 1));
  QTest::keyClick(window, Qt::Key_Down);
  EXPECT_EQ(mode->Chosen(), std::make_pair(11, 1));
  QTest::keyClick(window, Qt::Key_Up);
  QTest::keyClick(window, Qt::Key_Down);
  QTest::keyClick(window, Qt::Key_Return);
  ASSERT_TRUE(mode->Asking()) << "the block itself is asked about next";
  AnswerRight();
  const PredictionRecord& next = mode->Records()[mode->Records().size() - 2];
  EXPECT_EQ(next.Kind, AskKind::Next);
  EXPECT_EQ(next.Correct, yes);
  EXPECT_EQ(next.Row, yes ? 11 : 13);
}

TEST_F(PredictModeTest, ThePresenterKeysAskAndTheZoomReachesThePanel) {
  Open("demo_while_factorial");
  EXPECT_EQ(mode->Action()->shortcut(), QKeySequence(Qt::Key_F9));
  mode->Action()->trigger();
  ASSERT_TRUE(mode->On());
  Start();
  // The presenter's keys press "Исполнить следующий блок" until the first question stands; a
  // press then makes no step.
  auto* keys = studio->findChild<PresenterKeys*>();
  ASSERT_NE(keys, nullptr);
  for (int k = 0; k < 10 && !mode->Asking(); ++k) {
    ASSERT_EQ(keys->NextCommand(), Ctl::NextBlBtn);
    studio->Action(keys->NextCommand())->trigger();
  }
  ASSERT_TRUE(mode->Asking());
  const int step = classroom->Log().Current();
  ASSERT_EQ(keys->NextCommand(), Ctl::NextBlBtn);
  studio->Action(Ctl::NextBlBtn)->trigger();
  EXPECT_EQ(classroom->Log().Current(), step) << "no step past an open question";
  EXPECT_TRUE(mode->Asking());
  const qreal size = mode->Panel()->Question()->font().pointSizeF();
  studio->findChild<WindowZoom*>()->StepUp();
  EXPECT_GT(mode->Panel()->Question()->font().pointSizeF(), size);
  AnswerRight();
  EXPECT_EQ(classroom->Log().Current(), step + 1);
}

TEST_F(PredictModeTest, TheTraceTableAndTheLogHoldTheAnswers) {
  Open("demo_while_factorial");
  mode->SetOn(true);
  Start();
  ASSERT_TRUE(StepUntilAsked(6, AskKind::Condition));
  ASSERT_TRUE(mode->AnswerCondition(false));  // wrong: 1 <= 5
  ASSERT_TRUE(StepUntilAsked(7, AskKind::Value));
  ASSERT_TRUE(mode->AnswerTyped(QStringLiteral("7")));
  const RunLog& log = classroom->Log();
  ASSERT_TRUE(log.HasPredictions());
  const QStringList headers = TraceTableHeaders() + ExtraTraceHeaders(log);
  EXPECT_EQ(headers.back(), QStringLiteral("Предсказание"));
  const StepRecord& last = log.Steps()[static_cast<size_t>(log.Current() - 1)];
  EXPECT_EQ(ExtraTraceCells(log, last).value(0), QStringLiteral("переход: верно; значение: 7, неверно"));
  const QString csv = TraceTableCsv(log);
  EXPECT_TRUE(csv.startsWith(QStringLiteral("№,Блок,Что произошло,Изменённые значения,Предсказание\r\n")));
  EXPECT_TRUE(csv.contains(QStringLiteral("условие: нет, неверно")));
  // The table's window shows the column too.
  TraceTableModel* model = classroom->TableWindow()->Model();
  ASSERT_EQ(model->columnCount(), 5);
  EXPECT_EQ(model->headerData(4, Qt::Horizontal, Qt::DisplayRole).toString(),
            QStringLiteral("Предсказание"));
  EXPECT_EQ(model->data(model->index(log.Current() - 1, 4), Qt::DisplayRole).toString(),
            QStringLiteral("переход: верно; значение: 7, неверно"));

  // The log beside the task: one line per answer, what was answered.
  EXPECT_EQ(mode->LogPath(), QString::fromStdString(start->Path() + "/task.predictions.jsonl"));
  const LogReading read = ReadPredictionLog(ReadFileBytes(start->Path() + "/task.predictions.jsonl"));
  EXPECT_EQ(read.Skipped, 0);
  ASSERT_EQ(read.Records.size(), mode->Records().size());
  for (size_t k = 0; k < read.Records.size(); ++k)
    EXPECT_EQ(PredictionLine(read.Records[k]), PredictionLine(mode->Records()[k]));
  const PredictionRecord& cond = *std::find_if(read.Records.begin(), read.Records.end(),
                                               [](const auto& r) { return r.Kind == AskKind::Condition; });
  EXPECT_EQ(cond.Answer, "нет");
  EXPECT_EQ(cond.Right, "да");
  EXPECT_FALSE(cond.Correct);
  EXPECT_EQ(cond.Row, 6);
  EXPECT_EQ(cond.Block, "Начало цикла: пока R <= N");
  const PredictionRecord& value = read.Records.back();
  EXPECT_EQ(value.Kind, AskKind::Value);
  EXPECT_EQ(value.Answer, "7");
  EXPECT_EQ(value.Right, "1");
  EXPECT_EQ(value.Block, "Присваивание: F := F*R");
  EXPECT_GE(value.Ms, 0);
  EXPECT_EQ(value.Task, ToUtf8(studio->CurrentTask().Identity.empty() ? studio->CurrentTask().Title
                                                                       : studio->CurrentTask().Identity));
}

TEST_F(PredictModeTest, ATaskChoosesWhatIsAskedOrTurnsTheModeOff) {
  Open("demo_while_factorial", "value");
  mode->SetOn(true);
  Start();
  ASSERT_FALSE(StepUntilAsked(-1, AskKind::Value));
  EXPECT_GT(mode->Score().Asked(AskKind::Value), 0);
  EXPECT_EQ(mode->Score().Asked(AskKind::Condition), 0);
  EXPECT_EQ(mode->Score().Asked(AskKind::Next), 0);
  CloseStudio();

  Open("demo_while_factorial", "off");
  EXPECT_FALSE(mode->Action()->isEnabled());
  mode->SetOn(true);
  EXPECT_FALSE(mode->Asks());
  Start();
  Next();
  EXPECT_FALSE(mode->Asking());
  EXPECT_EQ(classroom->Log().Current(), 1) << "the step is made at once";
}

TEST_F(PredictModeTest, OffTheStepIsMadeAndLoggedAsWithoutTheMode) {
  Open("demo_while_factorial");
  Start();
  for (int k = 0; k < 3; ++k) Next();
  EXPECT_FALSE(mode->Asking());
  ASSERT_EQ(classroom->Log().Current(), 3);
  EXPECT_TRUE(classroom->Log().Steps()[2].Done) << "the step's changes are written at once";
  EXPECT_FALSE(classroom->Log().HasPredictions());
  // Automatic stepping is stopped as soon as the mode asks.
  mode->SetOn(true);
  classroom->AutoAction()->trigger();
  EXPECT_FALSE(classroom->Playing());
}

}  // namespace
