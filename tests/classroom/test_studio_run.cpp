// The learner's own run in the studio: while a procedure runs, the caption names the call; at
// the end the guidance says whether the run left what the task's test expects, and what
// differs, in place of the demonstrations' closing words.
#include <QLineEdit>

#include "classroom/Classroom.h"
#include "scheme/DataBlSch.h"
#include "studio/StudioFixture.h"
#include "task/Task.h"

namespace {

const std::string kGradeData = std::string(SKHEMY_SOURCE_DIR) + "/tests/grade/data/";
const std::string kAgain = "Чтобы исполнить схему ещё раз, щёлкните по кнопке \"Исполнить алгоритм\".";

class StudioRun : public StudioTest {
protected:
  // The teacher's factorial task with a learner's scheme and the test line given.
  void OpenFactorial(const char* learner, const char* test) {
    Task task, work;
    TaskError error;
    ASSERT_TRUE(ReadTaskFile(kGradeData + "factorial.skh", task, error));
    ASSERT_TRUE(ReadTaskFile(kGradeData + "class/" + learner, work, error)) << learner;
    task.Scheme = work.Scheme;
    if (test) task.Test = W(test);
    ASSERT_TRUE(WriteTaskFile(start->Path() + "/task.skh", task, error));
    if (studio) {
      CloseStudio();
      folder = std::make_unique<PrivateFolder>();
    }
    ResetAllData();
    OpenStudio("task.skh");
    ASSERT_TRUE(studio->HasTask());
    new Classroom(*studio, *settings);  // the studio's own value entry, open for typing
  }
  std::string Guidance() const { return ToUtf8(FieldPlainText(studio->MainClient()->HelpREdit())); }
};

TEST_F(StudioRun, TheEndSaysWhetherTheResultsAreThoseTheTestExpects) {
  const struct {
    const char* name;
    const char* learner;
    const char* test;   // null: the task's own
    const char* typed;  // typed into the value entry; null: the proposed value taken
    const char* said;
  } cases[] = {
      {"right", "ivanov.skh", nullptr, nullptr,
       "Результат совпадает с ожидаемым: F = 120."},
      {"a loop one pass short", "petrov.skh", nullptr, nullptr,
       "Результат не совпадает с ожидаемым: F = 24 (ожидалось 120)."},
      {"an output the scheme has not", "ivanov.skh", "N(цел) = 5; -> F(цел) = 120; G(цел) = 1;",
       nullptr, "Результат не совпадает с ожидаемым: G: нет такой переменной (ожидалось 1)."},
      {"two outputs, both right", "ivanov.skh", "N(цел) = 5; -> N(цел) = 5; F(цел) = 120;",
       nullptr, "Результат совпадает с ожидаемым: N = 5, F = 120."},
      {"other data typed in", "ivanov.skh", nullptr, "4",
       "Введены не те данные, что в тесте задачи: N = 4 (в тесте 5).  Результат с ожидаемым не "
       "сравнивается."},
      {"the test's own value typed in", "ivanov.skh", nullptr, "5",
       "Результат совпадает с ожидаемым: F = 120."},
      {"a task without a test", "ivanov.skh", "", nullptr,
       "Исполнение схемы завершено.  В тесте задачи нет ожидаемых результатов, и сравнить "
       "результат не с чем."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OpenFactorial(c.learner, c.test);
    answerer->onShown = [&c](QDialog& d) {
      auto* field = d.findChild<QLineEdit*>(QStringLiteral("EditVar"));
      if (!field) return;
      // Nothing proposed is a fault of the test line: a value typed in lets the run end.
      if (c.typed || field->text().isEmpty())
        field->setText(QString::fromUtf8(c.typed ? c.typed : "5"));
    };
    for (const bool toEnd : {false, true}) {
      toEnd ? RunToEnd() : RunStepping();
      EXPECT_EQ(Guidance(), std::string(c.said) + "\r" + kAgain) << (toEnd ? "to the end" : "");
    }
    EXPECT_TRUE(messages->Messages().empty()) << messages->Only();
  }
}

TEST_F(StudioRun, AnAbortedRunSaysItWasAborted) {
  OpenFactorial("ivanov.skh", nullptr);
  studio->Action(Ctl::StartOpt)->trigger();
  studio->Action(Ctl::RunBtn)->trigger();
  studio->Action(Ctl::NextBlBtn)->trigger();
  studio->Action(Ctl::AbortBtn)->trigger();
  EXPECT_EQ(Guidance(), "Исполнение алгоритма прервано.  Если хотите посмотреть снова, щёлкните по "
                        "кнопке \"Исполнить алгоритм\", иначе щёлкните пункт меню \"Выход\".");
}

// t7-range calls MaxMin twice, from two blocks of its main scheme.
TEST_F(StudioRun, TheCaptionNamesTheCallThatRuns) {
  OpenStudio(std::string(SKHEMY_SOURCE_DIR) + "/examples/t7-range.skh");
  ASSERT_TRUE(studio->HasTask());
  new Classroom(*studio, *settings);
  studio->Action(Ctl::StartOpt)->trigger();
  // The caption outside a call: the topic's, then the file's.
  const std::string main = studio->windowTitle().toStdString();
  ASSERT_EQ(main.rfind("  Схемы алгоритмов с процедурами  —  t7-range.skh", 0), 0u) << main;
  studio->Action(Ctl::RunBtn)->trigger();
  std::vector<std::string> captions;
  for (int n = 0; Running && n < 400; ++n) {
    studio->Action(Ctl::NextBlBtn)->trigger();
    const std::string caption = studio->windowTitle().toStdString();
    if (captions.empty() || captions.back() != caption) captions.push_back(caption);
    EXPECT_EQ(caption != main, InProc) << n;
  }
  EXPECT_EQ(captions,
            (std::vector<std::string>{
                main,
                main + "  —  Процедура MaxMin — вызов 1 из 2, из блока «MaxMin(Вход: Цел 7, A …)»",
                main,
                main + "  —  Процедура MaxMin — вызов 2 из 2, из блока «MaxMin(Вход: Цел 5, B …)»",
                main}));
  EXPECT_EQ(Guidance(), "Результат совпадает с ожидаемым: Ra = 12, Rb = 9.\r" + kAgain);
}

}  // namespace
