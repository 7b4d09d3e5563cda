// Predicting a step: the forecast made in a separate state agrees with the step the engine then
// makes and leaves the live run untouched; the catalogue of mistakes gives, for each mistake, the
// wrong value or block a learner making it would give; the four answers are always distinct; the
// judging, the feedback line and the score.
#include <algorithm>
#include <memory>
#include <set>

#include "demo/Engine.h"
#include "examples/Examples.h"
#include "predict/Judge.h"
#include "scheme/DataBlSch.h"
#include "state/ProgramState.h"
#include "support/TestSupport.h"

namespace {

class Predict : public CoreTest {
protected:
  void TearDown() override { FormClose(); }

  void Start(const ExampleData& example) {
    FormActivate(example);
    StartOptClick();
    RunProgram();
  }
  void StartOwn(const std::vector<std::string>& lines, const std::string& spec = "") {
    own_ = std::make_unique<ExampleData>();
    own_->ProgramName = "own";
    own_->Topic = 4;
    own_->TestSpec = U(spec);
    for (const auto& l : lines) own_->SchemeLines.push_back(U(l));
    Start(*own_);
  }
  // Steps until the block at `row` is the next one to run (the step before it made).
  StepForecast ForecastAt(int row, int pass = 1) {
    for (int k = 0; k < 500 && Running; ++k) {
      StepForecast f = ForecastStep(memory_, step_ + 1);
      if (f.Row == row && --pass == 0) return f;
      Step(f);
    }
    ADD_FAILURE() << "row " << row << " never reached";
    return {};
  }
  void Step(const StepForecast& f) {
    ++step_;
    EXPECT_TRUE(NextBlockCommand());
    if (f.AskValue) memory_.Remember(f.Proc, f.Row, f.Col, step_, f.Value);
  }

  TempWorkDir dir;
  std::unique_ptr<ExampleData> own_;
  PassMemory memory_;
  int step_ = 0;
};

// A scheme of one column for the value cases: every value set by an assignment.
const std::vector<std::string> kValues = {
    "#LastBlRow = 9",
    "#LastBlCol = 1",
    "1\\ \\ 0\\ 0\\\\",
    "7\\ Цел  i, x;  Вещ  y, z;\\ 0\\ 0\\\\",
    "5\\ i := 7\\ 0\\ 0\\\\",
    "5\\ y := i / 2\\ 0\\ 0\\\\",
    "5\\ x := i DIV 2\\ 0\\ 0\\\\",
    "5\\ z := i * 0.5 + 1\\ 0\\ 0\\\\",
    "5\\ y := x\\ 0\\ 0\\\\",
    "5\\ i := i + 1\\ 0\\ 0\\\\",
    "2\\ \\ 0\\ 0\\\\",
    "!"};

// A loop whose body sets x twice: the value one pass earlier is not the value before the step.
const std::vector<std::string> kTwice = {
    "#LastBlRow = 9",
    "#LastBlCol = 1",
    "1\\ \\ 0\\ 0\\\\",
    "7\\ Цел  k, x;  Вещ  ;\\ 0\\ 0\\\\",
    "5\\ k := 1\\ 0\\ 0\\\\",
    "15\\ 1;L;k <= 3\\ 0\\ 1\\\\",
    "5\\ x := k*10\\ 0\\ 1\\\\",
    "5\\ x := x + 1\\ 0\\ 1\\\\",
    "5\\ k := k + 1\\ 0\\ 1\\\\",
    "16\\ 1;L;k <= 3\\ 0\\ 1\\\\",
    "2\\ \\ 0\\ 0\\\\",
    "!"};

const std::vector<std::string> kUntil = {
    "#LastBlRow = 7",
    "#LastBlCol = 1",
    "1\\ \\ 0\\ 0\\\\",
    "7\\ Цел  k;  Вещ  ;\\ 0\\ 0\\\\",
    "5\\ k := 5\\ 0\\ 0\\\\",
    "15\\ 2;D1;k >= 2\\ 0\\ 1\\\\",
    "5\\ k := k + 1\\ 0\\ 1\\\\",
    "16\\ 2;D1;k >= 2\\ 0\\ 1\\\\",
    "2\\ \\ 0\\ 0\\\\",
    "!"};

struct ValueCase {
  const char* what;
  int scheme;  // 0 kValues, 1 kTwice, 2 the factorial, 3 max and min
  int row, pass;
  const char* right;
  const char* wrong;
  Mistake why;
};

TEST_F(Predict, EachMistakeOfTheCatalogueGivesItsWrongValueAmongFourDistinctAnswers) {
  const ValueCase cases[] = {
      {"F := F*R, third pass: F one pass earlier", 2, 7, 3, "6", "2", Mistake::PassEarlier},
      {"F := 1, first pass: nothing earlier, F undefined before", 2, 4, 1, "1", "2", Mistake::None},
      {"R := R + 1: the step taken once more", 2, 8, 2, "3", "4", Mistake::PassLater},
      {"x := k*10, second pass: what it gave last time", 1, 5, 2, "20", "10", Mistake::PassEarlier},
      {"y := i / 2 into a real: / read as DIV", 0, 4, 1, "3.5", "3", Mistake::SlashAsDiv},
      {"x := i DIV 2: DIV read as /", 0, 5, 1, "3", "3.5", Mistake::DivAsSlash},
      {"z := i * 0.5 + 1: the fraction dropped", 0, 6, 1, "4.5", "4", Mistake::IntegerPart},
      {"y := x: read right to left, y stays", 0, 7, 1, "3", "3.5", Mistake::RightToLeft},
      {"i := i + 1: i before", 0, 8, 1, "8", "7", Mistake::Before},
      {"for i from 2: the parameter one pass later", 3, 9, 2, "3", "4", Mistake::PassLater},
      {"for i, third pass: counted from the start anew", 3, 9, 3, "4", "2", Mistake::CountRestarted},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.what);
    FormClose();
    memory_.Clear();
    step_ = 0;
    switch (c.scheme) {
      case 0: StartOwn(kValues); break;
      case 1: StartOwn(kTwice); break;
      case 2: Start(Example_demo_while_factorial()); break;
      default: Start(Example_demo_arrays_maxmin()); break;
    }
    const StepForecast f = ForecastAt(c.row, c.pass);
    ASSERT_TRUE(f.AskValue);
    EXPECT_EQ(ValueText(f.Value), c.right);
    const long double wrong = *ReadAnswer(c.wrong);
    EXPECT_EQ(JudgeValue(f, wrong).Why, c.why) << MistakeId(JudgeValue(f, wrong).Why);
    EXPECT_FALSE(JudgeValue(f, wrong).Correct);
    // Offered among the four, with its mistake, whatever the seed.
    for (uint32_t seed : {0u, 1u, 7u, 12345u}) {
      const auto four = FourAnswers(f.Value, f.Variants, seed);
      ASSERT_EQ(four.size(), 4u);
      std::set<std::string> texts;
      for (const ValueChoice& a : four) texts.insert(ValueText(a.Value));
      EXPECT_EQ(texts.size(), 4u);
      EXPECT_TRUE(texts.count(c.right));
      const auto it = std::find_if(four.begin(), four.end(),
                                   [&](const ValueChoice& a) { return ValueText(a.Value) == c.wrong; });
      ASSERT_NE(it, four.end());
      EXPECT_EQ(it->Why, c.why);
    }
  }
}

TEST_F(Predict, FourAnswersStayDistinctWhenTheVariantsCoincideOrAreMissing) {
  ValueVariants same;
  same.Before = 5;
  same.PassEarlier = 5;
  same.PassLater = 5.00000000001L;  // the same as the trace shows it
  same.SlashAsDiv = 6;
  const struct {
    long double right;
    ValueVariants v;
  } cases[] = {{5, same}, {6, same}, {0, {}}, {-1e30L, {}}, {0.1L, {}}, {1e-9L, same}};
  for (const auto& c : cases)
    for (uint32_t seed = 0; seed < 20; ++seed) {
      const auto four = FourAnswers(c.right, c.v, seed);
      std::set<std::string> texts;
      int right = 0;
      for (const ValueChoice& a : four) {
        texts.insert(ValueText(a.Value));
        right += ValueText(a.Value) == ValueText(c.right);
      }
      EXPECT_EQ(texts.size(), 4u) << ValueText(c.right);
      EXPECT_EQ(right, 1);
    }
  // The right answer does not always stand at one place.
  std::set<size_t> places;
  for (uint32_t seed = 0; seed < 20; ++seed) {
    const auto four = FourAnswers(5, same, seed);
    for (size_t k = 0; k < 4; ++k)
      if (ValueText(four[k].Value) == "5") places.insert(k);
  }
  EXPECT_GE(places.size(), 3u);
}

struct NextCase {
  const char* what;
  int scheme;  // 1 kTwice, 2 the factorial, 3 max and min, 4 kUntil
  int from, pass;  // the step whose next block is asked: the one after the block at `from`
  int rightRow, wrongRow;
  Mistake why;
};

TEST_F(Predict, AMoveThatIsNotStraightDownIsAskedAndItsMistakesNamed) {
  const NextCase cases[] = {
      {"maxmin: B[2] > MaxB, the other path taken", 3, 10, 1, 11, 13, Mistake::OtherBranch},
      {"factorial: R <= N true, the exit taken", 2, 6, 1, 7, 10, Mistake::OtherBranch},
      {"factorial: the foot taken as the end of the loop", 2, 9, 1, 6, 10,
       Mistake::LoopBackForgotten},
      {"do-until head: the body taken as skipped", 4, 4, 1, 5, 7, Mistake::UntilAsWhile},
      {"do-until foot: k >= 2 true, the way back taken", 4, 6, 1, 7, 4, Mistake::OtherBranch},
  };
  for (const NextCase& c : cases) {
    SCOPED_TRACE(c.what);
    FormClose();
    memory_.Clear();
    step_ = 0;
    switch (c.scheme) {
      case 1: StartOwn(kTwice); break;
      case 2: Start(Example_demo_while_factorial()); break;
      case 3: Start(Example_demo_arrays_maxmin()); break;
      default: StartOwn(kUntil); break;
    }
    ForecastAt(c.from, c.pass);
    Step(ForecastStep(memory_, step_ + 1));  // the block at `from` runs
    const StepForecast f = ForecastStep(memory_, step_ + 1);
    ASSERT_TRUE(f.AskNext);
    EXPECT_EQ(f.Row, c.rightRow);
    EXPECT_TRUE(JudgeNext(f, f.Row, f.Col).Correct);
    const Verdict v = JudgeNext(f, c.wrongRow, f.Col);
    EXPECT_FALSE(v.Correct);
    EXPECT_EQ(v.Why, c.why) << MistakeId(v.Why);
    EXPECT_EQ(JudgeNext(f, 1, 1).Why, Mistake::None);
  }
}

// Over whole runs of the worked examples: every forecast is the step the engine then makes,
// and making it changes nothing of the live run.
TEST_F(Predict, TheForecastIsTheStepTheEngineMakesAndLeavesTheRunAsItWas) {
  for (const ExampleData* example : AllExamples()) {
    SCOPED_TRACE(example->ProgramName);
    FormClose();
    Start(*example);
    int asked = 0;
    for (int k = 0; k < 2000 && Running; ++k) {
      const ProgramState before = LiveState;
      const StepForecast f = ForecastStep(memory_, k + 1);
      EXPECT_TRUE(LiveState == before) << "step " << k + 1;
      const uint8_t fromKind = Blocks[CurRow][CurCol].BlKind;
      ASSERT_TRUE(f.Moves);
      ASSERT_TRUE(NextBlockCommand());
      // A call and a return end their steps in another scheme, at the block they came from.
      if (f.Kind == bkCall || f.Kind == bkProcEnd) continue;
      EXPECT_EQ(f.Row, CurRow);
      EXPECT_EQ(f.Col, CurCol);
      EXPECT_EQ(f.AskNext, fromKind == bkFork || fromKind == bkLoopHead || fromKind == bkLoopFoot);
      if (f.AskCondition) {
        EXPECT_EQ(f.Condition, CondResult);
      }
      if (f.Kind == bkAssign) {
        ASSERT_TRUE(f.AskValue);
        EXPECT_EQ(ValueText(f.Value), ValueText(AssignResult));
        EXPECT_EQ(f.Name, CurName);
      }
      if (f.Kind == bkFork) {
        EXPECT_TRUE(f.AskCondition);
      }
      asked += f.AskNext + f.AskCondition + f.AskValue;
    }
    EXPECT_FALSE(Running);
    EXPECT_GT(asked, 0);
    EXPECT_TRUE(messages.Messages().empty());
  }
}

TEST_F(Predict, TheFeedbackNamesTheRightAnswerAndTheMistake) {
  Start(Example_demo_while_factorial());
  const StepForecast f = ForecastAt(7, 3);  // F := F*R with R = 3
  EXPECT_EQ(U8(FeedbackLine(f, AskKind::Value, JudgeValue(f, 6), "")), "Верно.");
  EXPECT_EQ(U8(FeedbackLine(f, AskKind::Value, JudgeValue(f, 2), "")),
            "Неверно: F = 6. Похоже, взято значение F на проход раньше.");
  EXPECT_EQ(U8(FeedbackLine(f, AskKind::Value, JudgeValue(f, 100), "")), "Неверно: F = 6.");
  const StepForecast c = ForecastAt(6, 1);  // R <= N, R = 4
  EXPECT_EQ(U8(FeedbackLine(c, AskKind::Condition, JudgeCondition(c, false), "")),
            "Неверно: условие R <= N выполнено (4 <= 5).");
  EXPECT_EQ(U8(RightAnswerText(c, AskKind::Condition, "")), "да");
}

TEST_F(Predict, TheScoreCountsTheFirstAnswerToEachQuestion) {
  PredictionScore s;
  EXPECT_EQ(U8(s.Text()), "Предсказано верно 0 из 0");
  EXPECT_TRUE(s.Add(1, AskKind::Value, false));
  EXPECT_FALSE(s.Add(1, AskKind::Value, true)) << "asked again after a step back";
  EXPECT_TRUE(s.Add(1, AskKind::Next, true));
  EXPECT_TRUE(s.Add(2, AskKind::Value, true));
  EXPECT_TRUE(s.Add(3, AskKind::Condition, true));
  EXPECT_EQ(U8(s.Text()), "Предсказано верно 3 из 4: переходы 1 из 1, условия 1 из 1, значения 1 из 2");
  s.Clear();
  EXPECT_EQ(s.Asked(), 0);
  EXPECT_TRUE(s.Add(1, AskKind::Value, true));
}

TEST_F(Predict, ATypedAnswerIsReadWithEitherDecimalPoint) {
  EXPECT_EQ(ValueText(*ReadAnswer(" 3,5 ")), "3.5");
  EXPECT_EQ(ValueText(*ReadAnswer("-2.25")), "-2.25");
  for (const char* bad : {"", "  ", "abc", "1,2,3", "1e", "--1"}) EXPECT_FALSE(ReadAnswer(bad)) << bad;
  for (Mistake m : {Mistake::Before, Mistake::OtherBranch, Mistake::CountRestarted})
    EXPECT_EQ(MistakeFromId(MistakeId(m)), m);
  EXPECT_EQ(MistakeFromId("nonsense"), Mistake::None);
}

}  // namespace
