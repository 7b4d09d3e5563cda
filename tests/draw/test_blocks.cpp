// The pictures of the block kinds in a 180 x 70 cell: arrowheads and stems, the exit of each
// arrow code, the return lines of enclosing loops, the fill colours, the placement and cutting
// of texts, and the cells that stay blank.
#include "DrawFixture.h"

namespace {

// ---- arrowheads ----------------------------------------------------------------------------

struct ArrowCase {
  // Passed to DrawArrow with the tip at (90, 35). In the cases, 1 puts the corners 9 rows above
  // the tip and runs the stem up to y 15. 2 mirrors that downward to y 55. 3 puts the corners at x
  // 81 with the stem back to x 79. 4 puts them at x 99 with the stem out to x 111.
  int direction;
  Points black;       // tip, corners, inside of the head and the whole stem
  Points background;  // just past the stem's far end and beside the head
};

TEST_F(DrawTest, ArrowheadHasItsTipCornersAndStem) {
  const ArrowCase cases[] = {
      {1, Points{{90, 35}, {88, 26}, {92, 26}, {89, 28}, {91, 28}} + Col(90, 15, 35),
       {{90, 14}, {87, 26}, {93, 26}, {90, 36}}},
      {2, Points{{90, 35}, {88, 44}, {92, 44}, {89, 42}, {91, 42}} + Col(90, 35, 55),
       {{90, 56}, {87, 44}, {93, 44}, {90, 34}}},
      {3, Points{{90, 35}, {81, 33}, {81, 37}, {83, 34}, {83, 36}} + Row(35, 79, 90),
       {{78, 35}, {81, 32}, {81, 38}, {91, 35}}},
      {4, Points{{90, 35}, {99, 33}, {99, 37}, {97, 34}, {97, 36}} + Row(35, 90, 111),
       {{112, 35}, {99, 32}, {99, 38}, {89, 35}}},
  };
  for (const auto& c : cases) {
    // Called again for each case because the fixture runs SetUp only once per test. It resets the
    // globals and repaints the cell with kBack, so no arrow from an earlier case is left to
    // satisfy or spoil the checks.
    SetUp();
    // The brush is lime before the call, yet the head must come out black and the brush must end
    // up white. So no lime may appear anywhere in the cell afterwards.
    cell.SetBrushColor(clLime);
    DrawArrow(cell, c.direction, 90, 35);
    std::string what = "direction " + std::to_string(c.direction);
    ExpectColour(cell, c.black, clBlack, what);
    ExpectColour(cell, c.background, kBack, what);
    EXPECT_EQ(cell.BrushColor(), clWhite) << what;
    EXPECT_EQ(CountColour(cell, QRect(0, 0, 180, 70), clLime), 0) << what;
  }
}

// ---- exits by arrow code -------------------------------------------------------------------

struct ExitCase {
  // Passed to DrawBlockExit. arDown, arJoin and arTurnLeft each draw a different exit, while
  // arPassLeft and the codes 4 and 200 draw nothing.
  int arrow;
  Points black;
  Points background;
};

TEST_F(DrawTest, ExitOfEachArrowCode) {
  // The downward arrowhead at the foot of the cell has its corners at y 61, eight rows above the
  // last row 69, and two inside pixels at y 64.
  const Points head = {{88, 61}, {92, 61}, {89, 64}, {91, 64}};
  const ExitCase cases[] = {
      // straight down into the next row
      {arDown, Col(90, 50, 69) + head, Points{{90, 49}, {95, 60}, {40, 60}, {120, 60}}},
      // down, with the right-hand path coming in at y 60 through a small arrowhead
      {arJoin,
       Col(90, 50, 69) + head + Row(60, 90, 179) + Points{{99, 58}, {99, 62}, {95, 59}},
       Points{{90, 49}, {89, 60}, {40, 60}, {100, 58}}},
      // down out of the block, then left into the left neighbour; no arrowhead
      {arTurnLeft, Col(90, 51, 60) + Row(60, 0, 89),
       Points{{90, 50}, {91, 60}, {120, 60}, {88, 61}, {92, 61}} + Col(90, 61, 69)},
  };
  for (const auto& c : cases) {
    SetUp();
    DrawBlockExit(cell, c.arrow);
    std::string what = "arrow code " + std::to_string(c.arrow);
    ExpectColour(cell, c.black, clBlack, what);
    ExpectColour(cell, c.background, kBack, what);
  }
  // These codes must leave the cell exactly as cleared. CountInk counts every pixel that is not
  // kBack, so any line, head or anti-aliased pixel would show up.
  for (int arrow : {int(arPassLeft), 4, 200}) {
    SetUp();
    DrawBlockExit(cell, arrow);
    EXPECT_EQ(CountInk(cell, QRect(0, 0, 180, 70), kBack), 0) << "arrow code " << arrow;
  }
}

// Every block that takes an arrow code leaves by it; the while/for loop foot ignores it.
struct BlockExitCase {
  BlockKind kind;
  const char* text;
  // False for the while foot (first text field 1) and the for foot (3), whose exit looks the same
  // whatever BlArrow holds. The do-until foot (2) follows its arrow code like the other kinds.
  bool usesArrow;
};

TEST_F(DrawTest, BlocksLeaveByTheirArrowCode) {
  const BlockExitCase cases[] = {
      {bkInput, "a", true},           {bkOutput, "a", true},
      {bkAssign, "x := 1", true},     {bkTableDecl, "Цел  B[1..3];", true},
      {bkVarDecl, "Цел  a;", true},   {bkCall, "P", true},
      {bkLoopFoot, "2;C;x > 0", true}, {bkLoopFoot, "1;C;x > 0", false},
      {bkLoopFoot, "3;L;i;1;5;1", false},
  };
  for (const auto& c : cases) {
    // arPassLeft is included so that, for the blocks that obey it, all three checks below must
    // find background.
    for (int arrow : {int(arDown), int(arJoin), int(arTurnLeft), int(arPassLeft)}) {
      SetUp();
      BlockElem b;
      b.BlKind = c.kind;
      b.BlText = U(c.text);
      b.BlArrow = static_cast<ArrowCode>(arrow);
      b.BlLevel = 1;
      DrawBlock(cell, b, clWhite, kBack, std::string());
      std::string what = "kind " + std::to_string(c.kind) + " \"" + c.text + "\" arrow " +
                         std::to_string(arrow);
      // -1 matches no arrow code, so for a while/for foot the expectations come only from
      // !usesArrow: stem and join present, turn absent. For example, the while foot with
      // arTurnLeft still expects (90, 65) black and (40, 60) background.
      int shown = c.usesArrow ? arrow : -1;
      // the stem below the block: arrow codes 0 and 1, and always for the while/for foot
      bool stem = shown == arDown || shown == arJoin || !c.usesArrow;
      // (90, 65) lies on the stem between the block's bottom at y 50 and the cell's last row 69.
      EXPECT_EQ(cell.Pixel(90, 65), stem ? clBlack : kBack) << what;
      // the join line from the right: arrow code 1, and always for the while/for foot
      bool join = shown == arJoin || !c.usesArrow;
      // (130, 60) lies on the join row y 60, well to the right of the stem at x 90.
      EXPECT_EQ(cell.Pixel(130, 60), join ? clBlack : kBack) << what;
      // the turn to the left: arrow code 2 only
      EXPECT_EQ(cell.Pixel(40, 60), shown == arTurnLeft ? clBlack : kBack) << what;
    }
  }
}

// ---- return lines of enclosing loops -------------------------------------------------------

TEST_F(DrawTest, LoopLineXStopsAtTheThirdLevel) {
  // Pairs of level and expected x. The rule is 3 * level - 1 up to level 3, so level 1 gives 2 and
  // level 3 gives 8; every deeper level, up to 20 here, stays at 8.
  const int expected[][2] = {{1, 2}, {2, 5}, {3, 8}, {4, 8}, {5, 8}, {20, 8}};
  for (const auto& e : expected) EXPECT_EQ(LoopLineX(e[0]), e[1]) << "level " << e[0];
}

TEST_F(DrawTest, ReturnLinesAtTwoFiveAndEightOnly) {
  // count 0 draws no line, and counts 4 to 6 must add nothing beyond the third line at x 8.
  for (int count = 0; count <= 6; ++count) {
    SetUp();
    DrawLoopLines(cell, count);
    std::string what = "count " + std::to_string(count);
    for (int x = 0; x <= 12; ++x) {
      bool line = (x == 2 && count >= 1) || (x == 5 && count >= 2) || (x == 8 && count >= 3);
      ExpectColour(cell, Col(x, 0, 69), line ? clBlack : kBack, what + " x " + std::to_string(x));
    }
    // The band from x 13 to the right edge, 167 columns wide, must stay background for every
    // count.
    EXPECT_EQ(CountInk(cell, QRect(13, 0, 167, 70), kBack), 0) << what;
  }
}

// A loop's own return line starts at y 25 in its head and ends at y 15 in its while/for foot;
// the lines of the loops around it run through the whole cell. Level 4 and deeper put the own
// line on x 8, on top of the third enclosing loop's line.
TEST_F(DrawTest, LoopHeadAndFootReturnLinesByLevel) {
  for (int level = 1; level <= 5; ++level) {
    int x = LoopLineX(level);
    // At most three enclosing loops get a line of their own. Level 5 has four loops around it, but
    // only x 2, 5 and 8 exist.
    int enclosing = std::min(level - 1, 3);
    for (bool head : {true, false}) {
      SetUp();
      BlockElem b;
      b.BlKind = head ? bkLoopHead : bkLoopFoot;
      b.BlText = U("1;C1;R <= N");
      b.BlLevel = static_cast<uint8_t>(level);
      DrawBlock(cell, b, clWhite, kBack, std::string());
      std::string what = std::string(head ? "head" : "foot") + " level " + std::to_string(level);
      for (int i = 1; i <= 3; ++i) {
        // xi runs 2, 5, 8, the same columns LoopLineX yields for levels 1 to 3.
        int xi = 3 * i - 1;
        if (i <= enclosing) {
          ExpectColour(cell, Col(xi, 0, 69), clBlack, what + " enclosing line");
        } else if (xi != x) {
          // crossed only by the loop's own line towards the block
          int crossing = head ? 25 : 15;
          ExpectColour(cell, Col(xi, 0, crossing - 1) + Col(xi, crossing + 1, 69), kBack,
                       what + " no line");
        }
      }
      if (head) {
        // In a head the own line starts at y 25, runs down to the last row, and also runs along y
        // 25 to x 9.
        ExpectColour(cell, Col(x, 25, 69) + Row(25, x, 9), clBlack, what + " own line");
        // Skipped when x is also an enclosing loop's column. At level 4, x 8 equals 3 * 3 - 1, and
        // the third enclosing loop's line fills x 8 from top to bottom. At level 1 enclosing is 0,
        // so the limit is -1 and the check always runs.
        if (x > enclosing * 3 - 1) ExpectColour(cell, Col(x, 0, 24), kBack, what + " above");
      } else {
        // In a foot the own line comes down from the top to y 15 and runs along y 15 to x 74,
        // where the circle begins.
        ExpectColour(cell, Col(x, 0, 15) + Row(15, x, 74), clBlack, what + " own line");
        if (x > enclosing * 3 - 1) ExpectColour(cell, Col(x, 16, 69), kBack, what + " below");
      }
    }
  }
}

// ---- loop heads and feet -------------------------------------------------------------------

TEST_F(DrawTest, WhileAndForFootEraseTheUpperStem) {
  // One while text and one for text, because their feet share the picture checked below.
  for (const char* text : {"1;C1;R <= N", "3;Cycle1;i;2;16;1"}) {
    // arJoin is not tried, and the three codes that are tried must all give the same foot, since a
    // while/for foot ignores its arrow code.
    for (int arrow : {int(arDown), int(arTurnLeft), int(arPassLeft)}) {
      SetUp();
      DrawLoopEnd(cell, arrow, 1, U(text), clLime, kBack);
      std::string what = std::string(text) + " arrow " + std::to_string(arrow);
      // The stem from the block's bottom down to y 61 is repainted with the background. Only the
      // arrowhead at y 61 and the stem below it remain.
      ExpectColour(cell, Col(90, 50, 61), kBack, what + " erased stem");
      ExpectColour(cell, Col(90, 62, 69) + Points{{88, 61}, {92, 61}}, clBlack,
                   what + " arrowhead");
      ExpectColour(cell, Row(60, 91, 179), clBlack, what + " exit path back from the right");
      // The circle's centre column x 90 reaches from y 0 to y 29, and the return line meets the
      // circle on y 15.
      ExpectColour(cell, Row(15, 20, 74) + Points{{90, 0}, {90, 29}}, clBlack,
                   what + " circle and return line");
      EXPECT_GT(CountColour(cell, QRect(75, 8, 1, 14), clBlack), 0) << what << " circle left";
      EXPECT_GT(CountColour(cell, QRect(104, 8, 1, 14), clBlack), 0) << what << " circle right";
      // Nothing may lie to the right of the circle, which ends at x 104, anywhere above y 59.
      EXPECT_EQ(CountInk(cell, QRect(105, 0, 75, 59), kBack), 0) << what;
      ExpectColour(cell, Points{{90, 15}}, clLime, what + " circle filled");
      ExpectColour(cell, Col(90, 30, 49) + Row(60, 0, 89), kBack, what + " nothing else");
      EXPECT_EQ(cell.PenColor(), clBlack) << what;
      // Background and black are both ignored here. The only other pixels, the lime fill and its
      // blended edges, must all lie in the circle's 30 x 30 box, so text anywhere else would raise
      // the first count.
      EXPECT_EQ(CountInk(cell, QRect(0, 0, 180, 70), kBack, clBlack), 
                CountInk(cell, QRect(75, 0, 30, 30), kBack, clBlack))
          << what << ": no text, only the filled circle";
    }
  }
}

// The until foot with arDown: the diamond's four corners and its stem, the return line leaving the
// left corner along y 25 and climbing x 2, and the labels below the left corner and beside the
// stem.
TEST_F(DrawTest, UntilFootIsADiamondWithItsExit) {
  DrawLoopEnd(cell, arDown, 1, U("2;C2;x > 5"), clWhite, kBack);
  ExpectColour(cell, Col(90, 50, 69) + Points{{20, 25}, {90, 0}, {160, 25}, {90, 50}},
               clBlack, "diamond and stem");
  ExpectColour(cell, Row(25, 2, 19) + Col(2, 0, 25), clBlack, "return line at y 25");
  // The return line turns upward at y 25, so x 2 below it stays background. In a loop head, by
  // contrast, the line runs down.
  ExpectColour(cell, Col(2, 26, 69), kBack, "nothing below the return line");
  EXPECT_GT(CountInk(cell, QRect(10, 29, 20, 12), kBack), 0) << "\"нет\" at (10, 29)";
  EXPECT_GT(CountInk(cell, QRect(100, 51, 20, 12), kBack), 0) << "\"да\" at (100, 50)";
}

TEST_F(DrawTest, LoopHeadShapesByKind) {
  // do-until: a circle on the line, the return line enters it from the left; no exit path
  DrawLoopBeg(cell, 1, U("2;C2"), clLime, kBack);
  ExpectColour(cell, Col(90, 0, 9) + Col(90, 40, 69) + Row(25, 2, 75) + Col(2, 25, 69),
               clBlack, "until head");
  // (170, 25) stays background because the do-until head has no exit path to the right. x 2 above
  // y 25 is empty because the line only runs down from there.
  ExpectColour(cell, Points{{170, 25}} + Col(2, 0, 24), kBack, "until head");
  ExpectColour(cell, Points{{90, 25}}, clLime, "until head circle");
  // With black and background excluded, every remaining pixel must be the lime fill inside the
  // circle's box, which leaves no room for text.
  EXPECT_EQ(CountInk(cell, QRect(0, 0, 180, 70), kBack, clBlack),
            CountColour(cell, QRect(75, 10, 30, 30), clLime))
      << "no text in a do-until head";

  // while: the diamond, the return line enters at its left corner, the exit path to the right
  for (const char* text : {"1;C1;R <= N", "3;Cycle1;i;2;16;1"}) {
    SetUp();
    DrawLoopBeg(cell, 1, U(text), clWhite, kBack);
    // Shared by while and for: the return line into the left corner at x 20, the exit from x 160
    // to the right edge, the stem below y 50 and the line down x 2.
    ExpectColour(cell, Row(25, 2, 20) + Row(25, 160, 179) + Col(90, 50, 69) + Col(2, 25, 69),
                 clBlack, text);
  }
  SetUp();
  DrawLoopBeg(cell, 1, U("1;C1;R <= N"), clWhite, kBack);
  ExpectColour(cell, Points{{90, 0}, {20, 25}, {160, 25}, {90, 50}}, clBlack, "while diamond");
  SetUp();
  DrawLoopBeg(cell, 1, U("3;Cycle1;i;2;16;1"), clWhite, kBack);
  // The for head's hexagon has flat top and bottom edges from x 35 to 145, and side points at x 20
  // and 160 on y 25.
  ExpectColour(cell, Points{{35, 0}, {145, 0}, {35, 50}, {145, 50}, {20, 25}, {160, 25}} +
                         Row(0, 35, 145) + Row(50, 35, 145),
               clBlack, "for hexagon");
}

// ---- blank cells, begin and end ------------------------------------------------------------

TEST_F(DrawTest, KindNineAndKindsAbove21StayBlank) {
  // Kind 0, kind 9 and kinds from 22 upward draw nothing, even with a text, the arJoin code and
  // level 2 all set.
  for (int kind : {0, 9, 22, 23, 100, 255}) {
    SetUp();
    BlockElem b;
    b.BlKind = static_cast<BlockKind>(kind);
    b.BlText = U("x := 1");
    b.BlArrow = arJoin;
    b.BlLevel = 2;
    DrawBlock(cell, b, clLime, kBack, std::string());
    EXPECT_EQ(CountInk(cell, QRect(0, 0, 180, 70), kBack), 0) << "kind " << kind;
  }
}

// End blocks stop at their outline: the bottom at (90, 49) and the left end at (20, 24) are black,
// and no stem leaves below y 50. Begin blocks instead go on down x 90 into the arrowhead at y 61.
TEST_F(DrawTest, EndBlocksDrawNothingBelowY50) {
  for (int kind : {int(bkEnd), int(bkProcEnd)}) {
    SetUp();
    BlockElem b;
    b.BlKind = static_cast<BlockKind>(kind);
    DrawBlock(cell, b, clWhite, kBack, std::string());
    EXPECT_EQ(CountInk(cell, QRect(0, 50, 180, 20), kBack), 0) << "kind " << kind;
    EXPECT_EQ(cell.Pixel(90, 49), clBlack) << "kind " << kind;
    EXPECT_EQ(cell.Pixel(20, 24), clBlack) << "kind " << kind;
  }
  for (int kind : {int(bkBegin), int(bkProcBegin)}) {
    SetUp();
    BlockElem b;
    b.BlKind = static_cast<BlockKind>(kind);
    DrawBlock(cell, b, clWhite, kBack, std::string());
    ExpectColour(cell, Col(90, 49, 69) + Points{{88, 61}, {92, 61}}, clBlack,
                 "begin kind " + std::to_string(kind));
  }
}

TEST_F(DrawTest, PlaceholderIsAPlainLine) {
  // arDown at level 0 draws exactly the 70 pixels of x 90, so neither an arrowhead nor an outline
  // is added.
  DrawEmpty(cell, arDown, 0);
  ExpectColour(cell, Col(90, 0, 69), clBlack, "line through the cell");
  EXPECT_EQ(CountColour(cell, QRect(0, 0, 180, 70), clBlack), 70) << "no arrowhead, no frame";

  SetUp();
  // arTurnLeft at level 1 goes down to y 60 and left to the edge. It also draws the enclosing
  // loop's return line on x 2 through the whole height.
  DrawEmpty(cell, arTurnLeft, 1);
  ExpectColour(cell, Col(90, 0, 60) + Row(60, 0, 89) + Col(2, 0, 69), clBlack, "turn left");
  ExpectColour(cell, Col(90, 61, 69), kBack, "turn left, nothing below");

  SetUp();
  // arPassLeft ends the line at y 50, leaving the lower part of the cell empty.
  DrawEmpty(cell, arPassLeft, 0);
  ExpectColour(cell, Col(90, 0, 50), clBlack, "pass left");
  ExpectColour(cell, Col(90, 51, 69), kBack, "pass left");
}

struct PathCase {
  BlockKind kind;
  Points black;
  Points background;
};

// Each path kind draws only lines. The down branch of a fork comes in along y 25 and turns down x
// 90 into an arrowhead. The pass kinds cross the cell on y 25 or y 60. The loop exit kinds use x
// 10. The background points sit just past each end or corner.
TEST_F(DrawTest, BranchPathsAndLoopExitPaths) {
  const PathCase cases[] = {
      {bkForkDown, Row(25, 0, 89) + Col(90, 25, 69) + Points{{88, 61}, {92, 61}},
       {{91, 24}, {90, 24}, {120, 25}}},
      {bkForkPass, Row(25, 0, 179), {{90, 24}, {90, 26}, {90, 60}}},
      {bkJoinPass, Row(60, 0, 179), {{90, 59}, {90, 61}, {90, 25}}},
      {bkExitDown, Row(25, 0, 9) + Col(10, 25, 69), {{11, 25}, {10, 24}, {90, 25}}},
      {bkExitPass, Col(10, 0, 69), {{9, 30}, {11, 30}, {50, 25}}},
      {bkExitBack, Row(60, 0, 9) + Col(10, 0, 59), {{11, 60}, {10, 61}, {50, 60}}},
  };
  for (const auto& c : cases) {
    SetUp();
    BlockElem b;
    b.BlKind = c.kind;
    DrawBlock(cell, b, clWhite, kBack, std::string());
    ExpectColour(cell, c.black, clBlack, "kind " + std::to_string(c.kind));
    ExpectColour(cell, c.background, kBack, "kind " + std::to_string(c.kind));
  }
}

// Levels 0 and 2 draw the same diamond, the exit from its right corner and the stem. Only level 2
// adds the loop line at x 5, probed at (5, 30).
TEST_F(DrawTest, BranchDiamondWithItsNoPathAndArrow) {
  for (int level : {0, 2}) {
    SetUp();
    DrawFork(cell, level, U("B[i] > MaxB"), clLime, kBack);
    ExpectColour(cell,
                 Points{{20, 25}, {90, 0}, {160, 25}, {90, 50}} + Row(25, 160, 179) +
                     Col(90, 50, 69),
                 clBlack, "branch level " + std::to_string(level));
    // "да" and "нет" stand on the background, not on the fill colour
    EXPECT_EQ(CountColour(cell, QRect(0, 51, 180, 19), clLime), 0);
    EXPECT_EQ(CountColour(cell, QRect(161, 0, 19, 25), clLime), 0);
    EXPECT_GT(CountInk(cell, QRect(100, 51, 25, 12), kBack), 0) << "\"да\"";
    EXPECT_GT(CountInk(cell, QRect(162, 10, 18, 12), kBack), 0) << "\"нет\"";
    EXPECT_EQ(cell.Pixel(5, 30), level >= 2 ? clBlack : kBack);
  }
}

// ---- fill colours --------------------------------------------------------------------------

struct FillCase {
  BlockKind kind;
  const char* text;
  QPoint inside;  // a pixel inside the shape, away from texts and lines
};

TEST_F(DrawTest, ShapesAreFilledWithTheFillColour) {
  const FillCase cases[] = {
      {bkBegin, "", {90, 45}},         {bkEnd, "", {90, 45}},
      {bkInput, "a", {45, 45}},        {bkOutput, "a", {45, 45}},
      {bkAssign, "x := 1", {25, 45}},  {bkTableDecl, "Цел  B[1..3];", {30, 46}},
      {bkVarDecl, "Цел  a;", {30, 46}}, {bkCall, "P", {23, 40}},
      {bkFork, "x > 0", {90, 45}},     {bkLoopHead, "1;C;x > 0", {90, 45}},
      {bkLoopHead, "2;C;x > 0", {85, 30}}, {bkLoopHead, "3;L;i;1;5;1", {40, 45}},
      {bkLoopFoot, "1;C;x > 0", {85, 8}},  {bkLoopFoot, "2;C;x > 0", {90, 45}},
      {bkProcBegin, "", {90, 47}},     {bkProcEnd, "", {90, 45}},
  };
  // Two fill colours are used, so a pixel that merely kept some fixed colour cannot pass for both.
  for (uint32_t fill : {clWhite, clLime}) {
    for (const auto& c : cases) {
      SetUp();
      BlockElem b;
      b.BlKind = c.kind;
      b.BlText = U(c.text);
      DrawBlock(cell, b, fill, kBack, std::string());
      // On failure, Dump shows the 11 x 7 pixels around the probe point.
      EXPECT_EQ(cell.Pixel(c.inside.x(), c.inside.y()), fill)
          << "kind " << int(c.kind) << " \"" << c.text << "\""
          << Dump(cell, c.inside.x() - 5, c.inside.y() - 3, c.inside.x() + 5, c.inside.y() + 3);
    }
  }
}

// The table declaration leaves row 0 empty, even at the stem's x 90, and frames rows 1 and 49. The
// variable declaration below frames rows 0 and 49.
TEST_F(DrawTest, DimArRectangleStartsOneRowLower) {
  DrawDimAr(cell, arDown, 0, U("Цел  B[1..3];"), clWhite);
  EXPECT_EQ(cell.Pixel(90, 0), kBack);
  ExpectColour(cell, Row(1, 20, 159) + Row(49, 20, 159), clBlack, "table declaration frame");
  SetUp();
  DrawVarDecl(cell, arDown, 0, U("Цел  a;"), clWhite);
  ExpectColour(cell, Row(0, 20, 159) + Row(49, 20, 159), clBlack, "variable declaration frame");
}

// The call block has an outer frame on rows 0 and 48 from x 20 to 159, with inner side lines at x
// 27 and 153 from y 0 to 47.
TEST_F(DrawTest, CallBlockFrame) {
  DrawProcCall(cell, arDown, 0, U("MaxMin"), clWhite);
  ExpectColour(cell, Row(0, 20, 159) + Row(48, 20, 159) + Col(27, 0, 47) + Col(153, 0, 47),
               clBlack, "call frame");
  // Drawing the call must not add any message to the shared message list.
  EXPECT_TRUE(messages.Messages().empty());
}

}  // namespace
