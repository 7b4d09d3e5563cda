// "Контрольный тест" in the studio: live only while a task with a scheme is installed and no
// run goes on; it grades the installed scheme on the task's test and control lines, shows one
// window with the verdicts and no message box, and leaves the learner's state as it was.
#include <QTest>
#include <memory>

#include "studio/StudioFixture.h"
#include "state/ProgramState.h"
#include "studio/ControlTestWindow.h"
#include "task/Task.h"

namespace {

const std::string kGradeData = std::string(SKHEMY_SOURCE_DIR) + "/tests/grade/data/";

class StudioControl : public StudioTest {
protected:
  bool ReadyEnabled() {
    QCoreApplication::processEvents();  // the button follows once the engine's call returned
    return studio->MainClient()->ReadyBtn()->isEnabled();
  }
  // Presses the button; the totals of the control test windows shown.
  std::vector<std::string> PressReady() {
    std::vector<std::string> totals;
    auto before = answerer->onShown;
    answerer->onShown = [&](QDialog& d) {
      if (auto* f = qobject_cast<TControlTestForm*>(&d)) {
        totals.push_back(f->Total()->text().toStdString());
        tableText = f->Table()->toPlainText().toStdString();
      }
      before(d);
    };
    QTest::mouseClick(studio->MainClient()->ReadyBtn(), Qt::LeftButton);
    answerer->onShown = before;
    return totals;
  }
  // The teacher's factorial task with the scheme of a learner's file of the grading fixture.
  Task FactorialWith(const char* learner) {
    Task task, work;
    TaskError error;
    EXPECT_TRUE(ReadTaskFile(kGradeData + "factorial.skh", task, error));
    EXPECT_TRUE(ReadTaskFile(kGradeData + "class/" + learner, work, error)) << learner;
    task.Scheme = work.Scheme;
    task.Procedures = work.Procedures;
    return task;
  }
  void Install(Task task) {
    studio->CurrentTask() = std::move(task);
    studio->InstallScheme();
  }

  std::string tableText;
};

TEST_F(StudioControl, LiveOnlyWithASchemeAndNoRun) {
  OpenStudio();
  EXPECT_FALSE(ReadyEnabled()) << "no task";
  OpenStudio(kGradeData + "factorial.skh");
  ASSERT_TRUE(studio->HasTask());
  EXPECT_TRUE(ReadyEnabled()) << "a task with its scheme";
  studio->Action(Ctl::StartOpt)->trigger();
  EXPECT_TRUE(ReadyEnabled()) << "started, not yet running";
  studio->Action(Ctl::RunBtn)->trigger();
  EXPECT_FALSE(ReadyEnabled()) << "a run goes on";
  studio->Action(Ctl::NextBlBtn)->trigger();
  EXPECT_FALSE(ReadyEnabled()) << "a run goes on";
  studio->Action(Ctl::AbortBtn)->trigger();
  EXPECT_TRUE(ReadyEnabled()) << "the run was aborted";
  RunToEnd();
  EXPECT_TRUE(ReadyEnabled()) << "the run ended";
  Task exercise = studio->CurrentTask();
  exercise.Scheme.clear();
  Install(exercise);
  EXPECT_FALSE(ReadyEnabled()) << "an exercise without a scheme";
}

// One window per press with the verdicts of the installed scheme; the learner's state is the
// same before and after, and no message box of the runs is shown.
TEST_F(StudioControl, GradesTheInstalledSchemeAndLeavesTheLearnersStateAlone) {
  const struct {
    const char* learner;
    const char* total;
    const char* inTable;
  } cases[] = {
      {"ivanov.skh", "Пройдено 4 из 4 тестов", "F = 3628800"},
      {"petrov.skh", "Пройдено 1 из 4 тестов", "неверно"},
      {"smirnov.skh", "Пройдено 0 из 4 тестов", "Ошибка в формуле !"},
  };
  OpenStudio();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.learner);
    Install(FactorialWith(c.learner));
    studio->Action(Ctl::StartOpt)->trigger();
    answerer->Clear();
    const auto before = std::make_unique<ProgramState>(LiveState);
    EXPECT_EQ(PressReady(), std::vector<std::string>{c.total});
    EXPECT_NE(tableText.find(c.inTable), std::string::npos) << tableText;
    EXPECT_EQ(answerer->Kinds(), std::vector<std::string>{"TControlTestForm"});
    EXPECT_TRUE(LiveState == *before) << "the learner's state changed";
    EXPECT_EQ(CurrentFrontend(), studio.get());
  }
  // The learner's own run still goes as before.
  RunToEnd();
}

// Without control lines only the test runs, and the window says so; the limits are settings.
TEST_F(StudioControl, ATaskWithoutControlLinesAndTheStepLimitSetting) {
  OpenStudio();
  Task task = FactorialWith("ivanov.skh");
  task.Controls.clear();
  Install(task);
  std::string note;
  answerer->onShown = [&, before = answerer->onShown](QDialog& d) {
    if (auto* f = qobject_cast<TControlTestForm*>(&d)) note = f->Note()->text().toStdString();
    before(d);
  };
  EXPECT_EQ(PressReady(), std::vector<std::string>{"Пройдено 1 из 1 теста"});
  EXPECT_EQ(note, "В задаче нет контрольных тестов: схема проверена только на тесте задачи.");

  settings->setValue("controlTest/maxSteps", 10);
  EXPECT_EQ(PressReady(), std::vector<std::string>{"Пройдено 0 из 1 теста"});
  EXPECT_NE(tableText.find("схема не завершилась за 10 шагов"), std::string::npos) << tableText;
}

// The task's hidden control lines show only their verdicts in the window; its limits come
// before the settings.
TEST_F(StudioControl, HiddenTestsAndTheTasksLimits) {
  OpenStudio();
  Task task = FactorialWith("petrov.skh");
  task.Hidden = {2, 3};
  Install(task);
  EXPECT_EQ(PressReady(), std::vector<std::string>{"Пройдено 1 из 4 тестов"});
  for (const char* shown : {"N = 7", "F = 5040", "F = 720", "скрытый тест 2", "скрытый тест 3"})
    EXPECT_NE(tableText.find(shown), std::string::npos) << shown << "\n" << tableText;
  for (const char* kept : {"N = 1", "N = 10", "3628800", "362880", "контрольный тест 2",
                           "контрольный тест 3"})
    EXPECT_EQ(tableText.find(kept), std::string::npos) << kept << "\n" << tableText;

  settings->setValue("controlTest/maxSteps", 10);
  task.MaxSteps = 12;
  Install(task);
  PressReady();
  EXPECT_NE(tableText.find("схема не завершилась за 12 шагов"), std::string::npos) << tableText;
}

}  // namespace
