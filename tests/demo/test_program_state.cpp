// The one program state: the names the code uses are the members of the live state, a reset
// gives a state equal to a new one, and a second state can run a whole example while the
// learner's run waits, which then goes on as if nothing had happened.
#include <memory>

#include "demo/Activation.h"
#include "demo/Engine.h"
#include "demo/Guidance.h"
#include "demo/ProcVisits.h"
#include "examples/Examples.h"
#include "expr/Expr.h"
#include "expr/StdFuncs.h"
#include "scheme/DataBlSch.h"
#include "support/TestSupport.h"
#include "EngineRecorder.h"

namespace {

// A new state. States live on the heap here: one is larger than a test's stack needs to be.
std::unique_ptr<ProgramState> NewState() { return std::make_unique<ProgramState>(); }

class ProgramStateTest : public CoreTest {
protected:
  void TearDown() override { FormClose(); }

  // " Начать " and "Исполнить алгоритм" on a built-in example.
  static void StartRun(const ExampleData& example) {
    FormActivate(example);
    StartOptClick();
    RunProgram();
  }
  // Steps until the run ends; false when a step could not move or after `limit` steps.
  static bool StepToEnd(int limit = 1000) {
    for (int i = 0; i < limit && Running; ++i)
      if (!NextBlockCommand()) return false;
    return !Running;
  }
  static long double Value(const ProgramState& s, const char* name) {
    for (int k = 1; k <= s.NVar; ++k)
      if (s.VarList[k].Name == name) return s.VarList[k].Value;
    return -1;
  }

  TempWorkDir dir;
  EngineRecorder fe;
};

TEST_F(ProgramStateTest, TheNamesAreTheMembersOfTheLiveState) {
  const struct {
    const void* name;
    const void* member;
    const char* what;
  } names[] = {
      {&Blocks, &LiveState.Blocks, "Blocks"},
      {&CallerBlocks, &LiveState.CallerBlocks, "CallerBlocks"},
      {&LastBlRow, &LiveState.LastBlRow, "LastBlRow"},
      {&CurCol, &LiveState.CurCol, "CurCol"},
      {&VertPos, &LiveState.VertPos, "VertPos"},
      {&BackColor, &LiveState.BackColor, "BackColor"},
      {&TopicNo, &LiveState.TopicNo, "TopicNo"},
      {&VarList, &LiveState.VarList, "VarList"},
      {&NMatr, &LiveState.NMatr, "NMatr"},
      {&IOList, &LiveState.IOList, "IOList"},
      {&TaskInVects, &LiveState.TaskInVects, "TaskInVects"},
      {&TestInvitation, &LiveState.TestInvitation, "TestInvitation"},
      {&FormOutList, &LiveState.FormOutList, "FormOutList"},
      {&ProcList, &LiveState.ProcList, "ProcList"},
      {&CallerNVect, &LiveState.CallerNVect, "CallerNVect"},
      {&ParValue, &LiveState.ParValue, "ParValue"},
      {&LoopKind, &LiveState.LoopKind, "LoopKind"},
      {&LoopStep, &LiveState.LoopStep, "LoopStep"},
      {&CondResult, &LiveState.CondResult, "CondResult"},
      {&LastLoopName, &LiveState.LastLoopName, "LastLoopName"},
      {&BmpFile, &LiveState.BmpFile, "BmpFile"},
      {&FormulaErrMsg, &LiveState.FormulaErrMsg, "FormulaErrMsg"},
      {&CondTraceText, &LiveState.CondTraceText, "CondTraceText"},
      {&GuideField, &LiveState.GuideField, "GuideField"},
      {&ProblemField, &LiveState.ProblemField, "ProblemField"},
      {&CurMenuProc, &LiveState.CurMenuProc, "CurMenuProc"},
  };
  for (const auto& n : names) EXPECT_EQ(n.name, n.member) << n.what;
  // What is kept behind functions is in the live state as well.
  ResetRandom(7);
  EXPECT_EQ(LiveState.RandomState, 7u);
  NextRandom();
  EXPECT_EQ(RandomState(), LiveState.RandomState);
  SetExprMessagesQuiet(true);
  EXPECT_TRUE(LiveState.ExprQuiet);
  SetExprMessagesQuiet(false);
  SelectExample(Example_demo_arrays_mean());
  EXPECT_EQ(LiveState.Example, &Example_demo_arrays_mean());
  EXPECT_FALSE(NextBlockCommand());  // no scheme: asked, not moved
  EXPECT_EQ(LiveState.StepsAsked, 1);
  EXPECT_EQ(LiveState.StepsMoved, 0);
}

// Every part of the state is marked (a table example run to the end, a procedure menu item, the
// formula language's random numbers, quiet flag and last error), then reset.
TEST_F(ProgramStateTest, AResetStateEqualsANewOne) {
  EXPECT_TRUE(LiveState == *NewState()) << "every test starts from a new state";
  StartRun(Example_demo_arrays_maxmin());
  ASSERT_TRUE(StepToEnd());
  NextRandom();
  std::string formula = "1 +";
  ExprTree tree;
  ParseArith(formula, tree, CurrentStores());
  EXPECT_FALSE(FormulaErrMsg.empty());
  SetExprMessagesQuiet(true);
  CurMenuProc = 5;
  CallerBlocks[50][10].BlText = "x";
  EXPECT_FALSE(LiveState == *NewState());

  FormClose();
  ResetAllData();
  EXPECT_TRUE(LiveState == *NewState());
  EXPECT_EQ(Blocks[1][1].BlKind, bkEmpty);
  EXPECT_EQ(LastBlCol, 1);
  EXPECT_EQ(BackColor, clSchemeBack);
  EXPECT_EQ(TopicNo, 1);
  EXPECT_EQ(SelectedExample(), nullptr);
  EXPECT_EQ(StepsAsked(), 0);
  EXPECT_TRUE(GuideField.Paragraphs.empty());
  EXPECT_FALSE(ExprMessagesQuiet());
}

// The studio's control test: while the learner's run of demo_while_factorial waits in the
// middle of its loop, demo_linear_fraction runs from activation to its end in a state of its
// own (and a folder of its own); switched back, the learner's state is exactly as it was and its
// run ends as a run that never waited.
TEST_F(ProgramStateTest, ASecondStateRunsWhileTheFirstWaits) {
  StartRun(Example_demo_while_factorial());
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(NextBlockCommand());
  ASSERT_TRUE(Running);
  const auto waiting = std::make_unique<ProgramState>(LiveState);

  auto control = NewState();
  SwapProgramState(*control);
  EXPECT_TRUE(LiveState == *NewState());
  {
    TempWorkDir controlDir;
    EngineRecorder controlFront;
    StartRun(Example_demo_linear_fraction());
    ASSERT_TRUE(StepToEnd());
    FormClose();
  }
  SetFrontend(&fe);
  SwapProgramState(*control);

  EXPECT_TRUE(LiveState == *waiting) << "the learner's state changed while it waited";
  EXPECT_FALSE(control->Running);
  EXPECT_EQ(control->Example, &Example_demo_linear_fraction());
  EXPECT_EQ(Value(*control, "m"), 65);
  EXPECT_EQ(Value(*control, "n"), 63);

  ASSERT_TRUE(StepToEnd());
  EXPECT_EQ(Value(LiveState, "F"), 120);
  const auto interrupted = fe.Steps;
  const auto traces = fe.Traces;

  // The same run without the control run in between.
  FormClose();
  ResetAllData();
  fe.ClearRecords();
  StartRun(Example_demo_while_factorial());
  ASSERT_TRUE(StepToEnd());
  EXPECT_EQ(interrupted, fe.Steps);
  EXPECT_EQ(traces, fe.Traces);
}

}  // namespace
