// The loop text of the structure: split exactly as the run splits it, and built so that the
// split gives the same parts back.
#include "scheme/DataBlSch.h"
#include "structure/Structure.h"
#include "support/TestSupport.h"

namespace {

class LoopTextSplit : public CoreTest, public ::testing::WithParamInterface<const char*> {};

// ParseLoopText fills the globals LoopKind, LoopName and the rest. SplitLoopSpec must give the
// same fields for every input, malformed ones included.
TEST_P(LoopTextSplit, AgreesWithTheRun) {
  const std::string text = U(GetParam());
  // Must run before the comparisons below, since they read the globals it sets.
  ParseLoopText(text);
  const LoopSpec l = SplitLoopSpec(text);
  EXPECT_EQ(l.Kind, LoopKind);
  EXPECT_EQ(l.Name, LoopName);
  EXPECT_EQ(l.Cond, LoopCond);
  EXPECT_EQ(l.Param, LoopParam);
  EXPECT_EQ(l.From, LoopFrom);
  EXPECT_EQ(l.To, LoopTo);
  EXPECT_EQ(l.Step, LoopStep);
}

// The inputs cover spaces around separators, empty fields, extra ";" parts, unknown kind 7, a text
// with no separator, and an empty text.
INSTANTIATE_TEST_SUITE_P(Structure, LoopTextSplit,
                         ::testing::Values("3;Cycle1;i;2;16;1", "1;C1;R <= N", "2;C2",
                                           "3;L;i;1;10", " 2 ; N ; a < b; c ", "3;;;;;",
                                           "3 ; L ; i ; 1 ; n ; 2;3", "7;Z;q", "1;C1;", "x",
                                           "", "abc;d;e", "1;Цикл;Сумма < 10"));

// Join and then Split must give the spec back, even when a ";" sits inside the condition ("x > 3;
// y") or inside the step ("2;3").
TEST(LoopText, BuiltTextSplitsIntoTheSameParts) {
  const LoopSpec cases[] = {
      {lkWhile, "C1", "R <= N", "", "", "", ""},
      {lkUntil, "", "x > 3; y", "", "", "", ""},
      {lkWhile, "W", "", "", "", "", ""},
      {lkFor, "Cycle1", "", "i", "2", "16", "1"},
      {lkFor, "", "", "", "", "", ""},
      {lkFor, "F", "", "j", "a + 1", "n", "2;3"},
  };
  for (const LoopSpec& l : cases) EXPECT_EQ(SplitLoopSpec(JoinLoopSpec(l)), l) << JoinLoopSpec(l);
  EXPECT_EQ(JoinLoopSpec(cases[0]), "1;C1;R <= N");
  EXPECT_EQ(JoinLoopSpec(cases[3]), "3;Cycle1;i;2;16;1");
  // An all-empty for-loop spec still writes every separator, so it splits back into six fields.
  EXPECT_EQ(JoinLoopSpec(cases[4]), "3;;;;;");
}

}  // namespace
