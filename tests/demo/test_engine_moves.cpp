// The move of a step: from the current cell to the next executable one, by the kind, arrow code
// and level of the cells and the result of the last condition.
#include <functional>

#include "demo/Engine.h"
#include "demo/ViewControl.h"
#include "scheme/DataBlSch.h"
#include "support/TestSupport.h"
#include "EngineRecorder.h"

namespace {

void Cell(int r, int c, BlockKind kind, ArrowCode arrow = arDown, uint8_t level = 0,
          const std::string& text = "") {
  Blocks[r][c].BlKind = kind;
  Blocks[r][c].BlArrow = arrow;
  Blocks[r][c].BlLevel = level;
  Blocks[r][c].BlText = text;
}

void Size(int rows, int cols) {
  LastBlRow = rows;
  LastBlCol = cols;
}

// A branch whose "нет" path is two placeholders rejoining from column 2, as in the worked
// example: begin; branch; two blocks on the "да" path; output; end.
void BranchGrid() {
  Size(6, 2);
  Cell(1, 1, bkBegin);
  Cell(2, 1, bkFork, arDown, 0, "x > 0");
  Cell(2, 2, bkForkDown);
  Cell(3, 1, bkAssign, arDown, 0, "x := 1");
  Cell(3, 2, bkPlaceholder);
  Cell(4, 1, bkAssign, arJoin, 0, "x := 2");
  Cell(4, 2, bkPlaceholder, arTurnLeft);
  Cell(5, 1, bkOutput, arDown, 0, "x");
  Cell(6, 1, bkEnd);
}

// A loop around one block with its exit lines in column 2, then an output and the end.
void LoopGrid() {
  Size(6, 2);
  Cell(1, 1, bkBegin);
  Cell(2, 1, bkLoopHead, arDown, 1, "1;C1;x < 3");
  Cell(2, 2, bkExitDown);
  Cell(3, 1, bkAssign, arDown, 1, "x := x + 1");
  Cell(3, 2, bkExitPass);
  Cell(4, 1, bkLoopFoot, arDown, 1, "1;C1;x < 3");
  Cell(4, 2, bkExitBack);
  Cell(5, 1, bkOutput, arDown, 0, "x");
  Cell(6, 1, bkEnd);
}

// Two loops in one column: the outer one (level 1) around the inner one (level 2).
void NestedLoopGrid() {
  Size(8, 1);
  Cell(1, 1, bkBegin);
  Cell(2, 1, bkLoopHead, arDown, 1, "3;A;i;1;2;1");
  Cell(3, 1, bkLoopHead, arDown, 2, "3;B;j;1;2;1");
  Cell(4, 1, bkAssign, arDown, 2, "s := s + 1");
  Cell(5, 1, bkLoopFoot, arDown, 2, "3;B;j;1;2;1");
  Cell(6, 1, bkLoopFoot, arDown, 1, "3;A;i;1;2;1");
  Cell(7, 1, bkOutput, arDown, 0, "s");
  Cell(8, 1, bkEnd);
}

struct MoveCase {
  const char* name;
  std::function<void()> grid;
  int row, col;       // the current block
  bool cond;          // CondResult left by the last condition
  int loopKind;       // LoopKind left by the last loop block
  bool moves;
  int toRow, toCol;   // where the move ends (when it moves)
  int prevKind = -1;  // PrevKind after the move; -1: the kind of the start cell
};

void PrintTo(const MoveCase& m, std::ostream* os) { *os << m.name; }

class MoveTest : public CoreTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MoveTest, EndsAtTheNextExecutableCell) {
  const MoveCase& m = GetParam();
  m.grid();
  CurRow = m.row;
  CurCol = m.col;
  CondResult = m.cond;
  LoopKind = m.loopKind;
  PrevKind = 99;
  const bool moved = MoveToNextBlock();
  EXPECT_EQ(moved, m.moves);
  if (m.moves) {
    EXPECT_EQ(CurRow, m.toRow);
    EXPECT_EQ(CurCol, m.toCol);
    EXPECT_EQ(PrevKind, m.prevKind >= 0 ? m.prevKind : Blocks[m.row][m.col].BlKind)
        << "the kind of the last cell the move left";
  } else {
    // A step whose move cannot be made does nothing at all.
    EXPECT_EQ(CurRow, m.row);
    EXPECT_EQ(CurCol, m.col);
    EXPECT_EQ(PrevKind, 99);
  }
}

const MoveCase kMoves[] = {
    {"BeginGoesDown", BranchGrid, 1, 1, false, 0, true, 2, 1},
    {"BranchTrueTakesTheYesPath", BranchGrid, 2, 1, true, 0, true, 3, 1},
    {"BranchFalseSkipsThePlaceholders", BranchGrid, 2, 1, false, 0, true, 5, 1, bkPlaceholder},
    {"JoinArrowGoesDown", BranchGrid, 4, 1, false, 0, true, 5, 1},
    {"PlaceholderTurnsLeftThenDown", BranchGrid, 3, 2, true, 0, true, 5, 1},
    {"EndBlockDoesNotMove", BranchGrid, 6, 1, false, 0, false, 0, 0},
    {"NoCurrentBlock", BranchGrid, 0, 0, false, 0, false, 0, 0},
    {"CellBelowTheUsedGrid", BranchGrid, 7, 1, false, 0, false, 0, 0},
    {"ForkDownCarriesNoFlow", BranchGrid, 2, 2, false, 0, false, 0, 0},
    {"WhileHeadTrueEntersTheBody", LoopGrid, 2, 1, true, lkWhile, true, 3, 1},
    {"WhileHeadFalseGoesBelowTheFoot", LoopGrid, 2, 1, false, lkWhile, true, 5, 1},
    {"CountingHeadFalseGoesBelowTheFoot", LoopGrid, 2, 1, false, lkFor, true, 5, 1},
    {"UntilHeadAlwaysEntersTheBody", LoopGrid, 2, 1, false, lkUntil, true, 3, 1},
    {"WhileFootReturnsToTheHead", LoopGrid, 4, 1, false, lkWhile, true, 2, 1},
    {"CountingFootReturnsToTheHead", LoopGrid, 4, 1, true, lkFor, true, 2, 1},
    {"UntilFootTrueEndsTheLoop", LoopGrid, 4, 1, true, lkUntil, true, 5, 1},
    {"UntilFootFalseReturnsToTheHead", LoopGrid, 4, 1, false, lkUntil, true, 2, 1},
    {"FootOfAnotherLoopKindStays", LoopGrid, 4, 1, false, 0, true, 4, 1},
    {"ExitLinesCarryNoFlow", LoopGrid, 3, 2, false, lkWhile, false, 0, 0},
    {"InnerFootFindsTheInnerHead", NestedLoopGrid, 5, 1, true, lkFor, true, 3, 1},
    {"OuterFootFindsTheOuterHead", NestedLoopGrid, 6, 1, true, lkFor, true, 2, 1},
    {"InnerHeadFalseGoesBelowTheInnerFoot", NestedLoopGrid, 3, 1, false, lkFor, true, 6, 1},
    {"OuterHeadFalseGoesBelowTheOuterFoot", NestedLoopGrid, 2, 1, false, lkFor, true, 7, 1},
};

INSTANTIATE_TEST_SUITE_P(Walk, MoveTest, ::testing::ValuesIn(kMoves),
                         [](const auto& info) { return std::string(info.param.name); });

// A join line passed on the way left: the flow goes on over kind 14 and arrow 3 cells.
TEST_F(CoreTest, TurnLeftPassesJoinLinesAndPassCells) {
  Size(4, 4);
  Cell(1, 1, bkBegin);
  Cell(2, 1, bkAssign, arJoin);
  Cell(2, 2, bkJoinPass);
  Cell(2, 3, bkAssign, arPassLeft);
  Cell(2, 4, bkPlaceholder, arTurnLeft);
  Cell(3, 1, bkEnd);
  CurRow = 2;
  CurCol = 4;
  ASSERT_TRUE(MoveToNextBlock());
  EXPECT_EQ(CurRow, 3);
  EXPECT_EQ(CurCol, 1);
}

// Moves that would leave the used grid, and searches without a partner, stay inside it.
struct BoundCase {
  const char* name;
  std::function<void()> grid;
  int row, col;
  bool cond;
  int loopKind;
  bool moves;
  int toRow, toCol;
};

void PrintTo(const BoundCase& b, std::ostream* os) { *os << b.name; }

class BoundTest : public CoreTest, public ::testing::WithParamInterface<BoundCase> {};

TEST_P(BoundTest, StaysInsideTheUsedGrid) {
  const BoundCase& b = GetParam();
  b.grid();
  CurRow = b.row;
  CurCol = b.col;
  CondResult = b.cond;
  LoopKind = b.loopKind;
  EXPECT_EQ(MoveToNextBlock(), b.moves);
  EXPECT_EQ(CurRow, b.moves ? b.toRow : b.row);
  EXPECT_EQ(CurCol, b.moves ? b.toCol : b.col);
  EXPECT_GE(CurRow, 1);
  EXPECT_LE(CurRow, LastBlRow);
  EXPECT_GE(CurCol, 1);
  EXPECT_LE(CurCol, LastBlCol);
}

const BoundCase kBounds[] = {
    // The last row holds a block with no end below it.
    {"BlockInTheLastRow",
     [] {
       Size(2, 1);
       Cell(1, 1, bkBegin);
       Cell(2, 1, bkAssign);
     },
     2, 1, false, 0, false, 0, 0},
    // A branch whose "нет" path has no turn down: the search ends at the last column.
    {"BranchWithoutForkDownStopsAtTheLastColumn",
     [] {
       Size(3, 3);
       Cell(1, 1, bkBegin);
       Cell(2, 1, bkFork);
       Cell(2, 2, bkForkPass);
       Cell(2, 3, bkForkPass);
       Cell(3, 1, bkEnd);
       Cell(3, 3, bkOutput);
     },
     2, 1, false, 0, true, 3, 3},
    {"BranchInTheLastColumn",
     [] {
       Size(3, 2);
       Cell(1, 1, bkBegin);
       Cell(2, 2, bkFork);
       Cell(3, 2, bkEnd);
     },
     2, 2, false, 0, false, 0, 0},
    // A loop head without its foot: the search ends one row above the last.
    {"HeadWithoutFoot",
     [] {
       Size(5, 1);
       Cell(1, 1, bkBegin);
       Cell(2, 1, bkLoopHead, arDown, 1);
       Cell(3, 1, bkAssign, arDown, 1);
       Cell(4, 1, bkAssign, arDown, 1);
       Cell(5, 1, bkEnd);
     },
     2, 1, false, lkWhile, true, 5, 1},
    {"HeadInTheLastRow",
     [] {
       Size(2, 1);
       Cell(1, 1, bkBegin);
       Cell(2, 1, bkLoopHead, arDown, 1);
     },
     2, 1, false, lkWhile, false, 0, 0},
    // A loop foot without its head: the search ends at row 1.
    {"FootWithoutHead",
     [] {
       Size(3, 1);
       Cell(1, 1, bkAssign);
       Cell(2, 1, bkAssign, arDown, 1);
       Cell(3, 1, bkLoopFoot, arDown, 1);
     },
     3, 1, false, lkWhile, true, 1, 1},
    {"FootInTheFirstRow",
     [] {
       Size(2, 1);
       Cell(1, 1, bkLoopFoot, arDown, 1);
       Cell(2, 1, bkEnd);
     },
     1, 1, false, lkWhile, false, 0, 0},
    {"TurnLeftFromTheFirstColumn",
     [] {
       Size(3, 1);
       Cell(1, 1, bkBegin);
       Cell(2, 1, bkAssign, arTurnLeft);
       Cell(3, 1, bkEnd);
     },
     2, 1, false, 0, false, 0, 0},
    {"PassCellsUpToTheFirstColumn",
     [] {
       Size(3, 3);
       Cell(1, 1, bkBegin);
       Cell(2, 1, bkJoinPass);
       Cell(2, 2, bkAssign, arPassLeft);
       Cell(2, 3, bkAssign, arTurnLeft);
       Cell(3, 1, bkEnd);
     },
     2, 3, false, 0, false, 0, 0},
    // Placeholders down to the bottom of the grid.
    {"PlaceholdersRunOffTheGrid",
     [] {
       Size(3, 1);
       Cell(1, 1, bkBegin);
       Cell(2, 1, bkPlaceholder);
       Cell(3, 1, bkPlaceholder);
     },
     1, 1, false, 0, false, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Walk, BoundTest, ::testing::ValuesIn(kBounds),
                         [](const auto& info) { return std::string(info.param.name); });

// Keeping the current block in view: the top (left) edge test first, then the bottom (right)
// edge test with the offset the first may have set, each bar change clamped to its range.
struct ScrollCase {
  const char* name;
  int row, col;
  int vertPos, horzPos;  // the offsets before
  int height, width;     // the scheme view
  int toVert, toHorz;    // the offsets after
};

void PrintTo(const ScrollCase& s, std::ostream* os) { *os << s.name; }

class PositionTest : public CoreTest, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(PositionTest, ScrollsTheCurrentBlockIntoView) {
  const ScrollCase& s = GetParam();
  EngineRecorder fe;
  fe.ViewHeight = s.height;
  fe.ViewWidth = s.width;
  VertPos = s.vertPos;
  HorzPos = s.horzPos;
  CurRow = s.row;
  CurCol = s.col;
  PositionBlock();
  EXPECT_EQ(VertPos, s.toVert);
  EXPECT_EQ(HorzPos, s.toHorz);
  EXPECT_EQ(fe.Log.back(), "redraw " + std::to_string(s.row) + "," + std::to_string(s.col))
      << "the scheme is redrawn last";
  if (s.toVert != s.vertPos) {
    EXPECT_EQ(fe.VertBar, s.toVert);
  }
  if (s.toHorz != s.horzPos) {
    EXPECT_EQ(fe.HorzBar, s.toHorz);
  }
}

const ScrollCase kScrolls[] = {
    {"AlreadyInView", 3, 1, 0, 0, 514, 770, 0, 0},
    {"BelowTheView", 9, 1, 0, 0, 300, 770, 561 - 300 + 70, 0},
    {"AboveTheView", 2, 1, 561, 0, 300, 770, 71, 0},
    // A view lower than one row: after the bar went up to the block's top, its bottom edge is
    // still below the view, so the bar comes down again by the difference.
    {"AboveALowView", 2, 1, 561, 0, 50, 770, 71 - 50 + 70, 0},
    {"BelowALowView", 3, 1, 0, 0, 50, 770, 141 - 50 + 70, 0},
    {"RightOfTheView", 1, 5, 0, 0, 514, 400, 0, 721 - 400 + 180},
    {"LeftOfTheView", 1, 2, 0, 500, 514, 400, 0, 181},
    {"LeftOfANarrowView", 1, 2, 0, 500, 514, 100, 0, 181 - 100 + 180},
    {"BeyondTheRangeOfTheBar", 50, 8, 0, 0, 300, 100, VertScrollMax, HorzScrollMax},
};

INSTANTIATE_TEST_SUITE_P(View, PositionTest, ::testing::ValuesIn(kScrolls),
                         [](const auto& info) { return std::string(info.param.name); });

// A move onto an empty cell inside the grid leaves the run standing there: that step executes
// nothing, and every further step does nothing at all.
TEST_F(CoreTest, EmptyCellLeavesTheRunStanding) {
  EngineRecorder fe;
  Size(4, 1);
  Cell(1, 1, bkBegin);
  Cell(2, 1, bkOutput, arDown, 0, "");
  Cell(4, 1, bkEnd);
  CurRow = 2;
  CurCol = 1;
  Running = true;
  EXPECT_TRUE(NextBlockCommand());
  EXPECT_EQ(CurRow, 3);
  EXPECT_TRUE(fe.Traces.empty());
  fe.ClearRecords();
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(NextBlockCommand());
  EXPECT_TRUE(fe.Log.empty()) << "a step that cannot move shows nothing";
  EXPECT_EQ(CurRow, 3);
  EXPECT_TRUE(messages.Messages().empty());
}

}  // namespace
