// What the window of "Контрольный тест" says, from the results of the fixture class.
#include "GradeFixture.h"
#include "grade/ControlTest.h"
#include "grade/ControlTestReport.h"
#include "support/TestSupport.h"
#include "task/Task.h"

namespace {

using namespace grade_fixture;

class ControlReport : public CoreTest {
protected:
  void SetUp() override {
    CoreTest::SetUp();
    TaskError error;
    ASSERT_TRUE(ReadTaskFile(kTeacher.string(), task, error));
  }
  std::vector<TestResult> Results(const char* learner, long long maxSteps = kDefaultTestSteps) {
    LearnerScheme s;
    std::string reason;
    EXPECT_TRUE(ReadLearnerScheme((kClass / learner).string(), s, reason)) << U8(reason);
    ControlTestOptions o;
    o.MaxSteps = maxSteps;
    return RunControlTests(task, s, o);
  }

  PrivateTmp tmp;
  Task task;
};

struct RowText {
  const char *test, *inputs, *expected, *obtained, *verdict;
  bool passed;
};

void ExpectRows(const ControlTestContent& c, const std::vector<RowText>& want) {
  ASSERT_EQ(c.Rows.size(), want.size());
  for (size_t k = 0; k < want.size(); ++k) {
    SCOPED_TRACE(want[k].test);
    const ControlTestRow& r = c.Rows[k];
    EXPECT_EQ(U8(r.Test), want[k].test);
    EXPECT_EQ(U8(r.Inputs), want[k].inputs);
    EXPECT_EQ(U8(r.Expected), want[k].expected);
    EXPECT_EQ(U8(r.Obtained), want[k].obtained);
    EXPECT_EQ(U8(r.Verdict), want[k].verdict);
    EXPECT_EQ(r.Passed, want[k].passed);
  }
}

TEST_F(ControlReport, OneRowPerTestWithWhatWasExpectedAndObtained) {
  const ControlTestContent c = MakeControlTestContent(Results("petrov.skh"), true);
  EXPECT_EQ(U8(c.Title), "Контрольный тест");
  EXPECT_EQ(U8(c.Total), "Пройдено 1 из 4 тестов");
  EXPECT_FALSE(c.AllPassed);
  EXPECT_EQ(c.Note, "");
  ExpectRows(c, {{"тест задачи", "N = 5", "F = 120", "F = 24", "неверно", false},
                 {"контрольный тест 1", "N = 7", "F = 5040", "F = 720", "неверно", false},
                 {"контрольный тест 2", "N = 1", "F = 1", "F = 1", "верно", true},
                 {"контрольный тест 3", "N = 10", "F = 3628800", "F = 362880", "неверно", false}});

  const ControlTestContent right = MakeControlTestContent(Results("ivanov.skh"), true);
  EXPECT_EQ(U8(right.Total), "Пройдено 4 из 4 тестов");
  EXPECT_TRUE(right.AllPassed);
}

// A hidden control line says which it is and its verdict in a word: neither its inputs, nor its
// expected or obtained values, nor a message of its run (which could print them) reach the
// learner. The test line is never hidden, whatever the list says.
TEST_F(ControlReport, HiddenTestsShowOnlyTheirVerdict) {
  ExpectRows(MakeControlTestContent(Results("petrov.skh"), true, {0, 2, 3}),
             {{"тест задачи", "N = 5", "F = 120", "F = 24", "неверно", false},
              {"контрольный тест 1", "N = 7", "F = 5040", "F = 720", "неверно", false},
              {"скрытый тест 2", "", "", "", "верно", true},
              {"скрытый тест 3", "", "", "", "неверно", false}});
  const ControlTestContent error = MakeControlTestContent(Results("smirnov.skh"), true, {1});
  ASSERT_EQ(error.Rows.size(), 4u);
  EXPECT_FALSE(error.Rows[0].Messages.empty());
  EXPECT_TRUE(error.Rows[1].Messages.empty());
  EXPECT_EQ(U8(error.Rows[1].Verdict), "ошибка");
  EXPECT_EQ(U8(error.Total), "Пройдено 0 из 4 тестов") << "hidden tests count in the total";
  const ControlTestContent endless = MakeControlTestContent(Results("kuznetsov.skh", 50), true, {3});
  EXPECT_EQ(U8(endless.Rows[3].Verdict), "схема не завершилась");
}

// A run that does not end has nothing obtained; the expected outputs are as the test writes
// them. A run-time error lists the messages the run would have shown.
TEST_F(ControlReport, RunsThatDidNotEndOrFailedSaySo) {
  const ControlTestContent endless = MakeControlTestContent(Results("kuznetsov.skh", 50), true);
  EXPECT_EQ(U8(endless.Total), "Пройдено 0 из 4 тестов");
  ASSERT_EQ(endless.Rows.size(), 4u);
  EXPECT_EQ(U8(endless.Rows[0].Expected), "F = 120");
  EXPECT_EQ(endless.Rows[0].Obtained, "");
  EXPECT_EQ(U8(endless.Rows[0].Verdict), "схема не завершилась за 50 шагов");

  const ControlTestContent error = MakeControlTestContent(Results("smirnov.skh"), true);
  ASSERT_FALSE(error.Rows.empty());
  ASSERT_FALSE(error.Rows[0].Messages.empty());
  EXPECT_EQ(U8(error.Rows[0].Messages[0]),
            "Ошибка в формуле !\r\rОшибка в записи арафметического выражения.\rF*K? "
            "(показано 5 раз)")
      << "the message of every pass, kept once with its count";
  EXPECT_EQ(U8(error.Rows[0].Verdict).rfind("ошибка: Ошибка в формуле !", 0), 0u);
}

// Without control lines only the task's test runs, and the window says so; messages beyond
// those a result keeps are counted.
TEST_F(ControlReport, ANoteWithoutControlLinesAndMessagesBeyondTheKeptOnes) {
  task.Controls.clear();
  const ControlTestContent c = MakeControlTestContent(Results("ivanov.skh"), false);
  EXPECT_EQ(U8(c.Total), "Пройдено 1 из 1 теста");
  EXPECT_EQ(U8(c.Note), "В задаче нет контрольных тестов: схема проверена только на тесте задачи.");
  EXPECT_EQ(c.Rows.size(), 1u);

  const struct {
    long long count;
    const char* last;
  } cases[] = {{3, "second"}, {4, "и ещё 1 сообщение"}, {5, "и ещё 2 сообщения"},
               {8, "и ещё 5 сообщений"}};
  for (const auto& m : cases) {
    TestResult r;
    r.Kind = Verdict::Error;
    r.Messages = {{"first", 5, 2}, {"second", 6, 1}};  // "first" shown twice
    r.MessageCount = m.count;
    const ControlTestContent one = MakeControlTestContent({r}, true);
    EXPECT_EQ(U8(one.Rows[0].Messages.front()), "first (показано 2 раза)");
    EXPECT_EQ(U8(one.Rows[0].Messages.back()), m.last) << m.count;
    EXPECT_EQ(one.Rows[0].Messages.size(), m.count > 3 ? 3u : 2u);
  }
  EXPECT_EQ(U8(MakeControlTestContent({}, true).Total), "Пройдено 0 из 0 тестов");
  EXPECT_FALSE(MakeControlTestContent({}, true).AllPassed);
}

}  // namespace
