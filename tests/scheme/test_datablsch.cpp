/*
 * Tests the block grid and scheme state of DataBlSch through the CoreTest fixture. The tests cover
 * clearing one cell or the whole grid, and resetting a scheme together with every count, cursor
 * and table store. They also cover splitting loop texts into their fields, with and without
 * writing the Loop globals, and the titles of the topics. Each test sets the globals directly and
 * then checks them after the call.
 */
#include <string>

#include "scheme/DataBlSch.h"
#include "support/TestSupport.h"

namespace {

class DataBlSchTest : public CoreTest {
protected:
  // Fills every cell with a block whose four fields are all non-default, so any cell that a clear
  // misses fails CellEmpty.
  static void FillGrid() {
    for (int r = 1; r <= MaxBlRows; ++r)
      for (int c = 1; c <= MaxBlCols; ++c) Blocks[r][c] = {bkAssign, "a := 1", arJoin, 3};
  }
  static bool CellEmpty(int r, int c) {
    const BlockElem& b = Blocks[r][c];
    return b.BlKind == bkEmpty && b.BlText.empty() && b.BlArrow == 0 && b.BlLevel == 0;
  }
};

}  // namespace

TEST_F(DataBlSchTest, ClearCellEmptiesOneCellAndClearGridAll) {
  FillGrid();
  // The cells beside (50,10) in both directions stay filled, which shows that ClearCell touches
  // exactly one cell.
  ClearCell(50, 10);
  EXPECT_TRUE(CellEmpty(50, 10));
  EXPECT_FALSE(CellEmpty(50, 9));
  EXPECT_FALSE(CellEmpty(49, 10));
  ClearGrid();
  for (int r = 1; r <= MaxBlRows; ++r)
    for (int c = 1; c <= MaxBlCols; ++c) EXPECT_TRUE(CellEmpty(r, c)) << r << "," << c;
}

TEST_F(DataBlSchTest, ResetSchemeLeavesAnEmptySchemeAndEmptyStores) {
  // Every count, cursor and table entry is first set away from its default, so a value that
  // ResetScheme missed would show.
  FillGrid();
  LastBlRow = 18;
  LastBlCol = 3;
  CurRow = 5;
  CurCol = 2;
  NVar = 7;
  NVect = 2;
  NMatr = 1;
  NArr = 3;
  NIO = 4;
  for (int i = 1; i <= MaxArr; ++i) ArrList[i] = {"B", dmMatrix, tyReal, 16, 4};
  NFormVar = 2;
  NFormVect = 1;
  NFormMatr = 1;

  ResetScheme();

  for (int r = 1; r <= MaxBlRows; ++r)
    for (int c = 1; c <= MaxBlCols; ++c) EXPECT_TRUE(CellEmpty(r, c)) << r << "," << c;
  EXPECT_EQ(LastBlRow, 0);  // no used rows: nothing is drawn or run
  EXPECT_EQ(LastBlCol, 1);
  EXPECT_EQ(CurRow, 0);
  EXPECT_EQ(CurCol, 0);
  EXPECT_EQ(NVar + NVect + NMatr + NArr + NIO, 0);
  for (int i = 1; i <= MaxArr; ++i) {
    EXPECT_EQ(ArrList[i].Name, "");
    EXPECT_EQ(ArrList[i].Dims, dmVector);
    EXPECT_EQ(ArrList[i].ElemType, tyInteger);
    EXPECT_EQ(ArrList[i].N, 0);
    EXPECT_EQ(ArrList[i].M, 0);
  }
  EXPECT_EQ(NFormVar + NFormVect + NFormMatr, 0);
}

TEST_F(DataBlSchTest, LoopTextSplitsIntoItsFields) {
  struct Case {
    std::string text;
    int kind;
    const char *name, *cond, *param, *from, *to, *step;
  };
  // Fields are split at ";" and trimmed. After kind 1 come name and condition, and the condition
  // keeps any later ";"; after kind 3 come name, parameter, from, to and step. When fields are
  // missing, the last one present becomes the condition for kinds 2 and 0 and the step for kind 3;
  // for example "3;L;i;1;10" leaves To empty and sets Step to "10".
  const Case cases[] = {
      {"3;Cycle1;i;2;16;1", 3, "Cycle1", "", "i", "2", "16", "1"},
      {"1;C1;R <= N", 1, "C1", "R <= N", "", "", "", ""},
      {"1;C1;R < N; x", 1, "C1", "R < N; x", "", "", "", ""},  // a condition keeps its ";"
      {"2;C2", 2, "", "C2", "", "", "", ""},  // a field without its ";" is empty
      {"3;L;i;1;10", 3, "L", "", "i", "1", "", "10"},
      {" 3 ; L1 ; k ; 1 ; N - 1 ; 2 ", 3, "L1", "", "k", "1", "N - 1", "2"},
      {"2;C2;", 2, "C2", "", "", "", "", ""},
      {"3;L", 3, "", "", "", "", "", "L"},
      // A kind that is no integer gives kind 0, which is no loop at all.
      {"", 0, "", "", "", "", "", ""},
      {"x;C;R > 0", 0, "C", "R > 0", "", "", "", ""},
      {"R > 0", 0, "", "R > 0", "", "", "", ""},
  };
  for (const auto& c : cases) {
    // The sentinels -5 and "old" show that SplitLoopText leaves the Loop globals alone while
    // ParseLoopText overwrites every one of them.
    LoopKind = -5;
    LoopName = LoopCond = LoopParam = LoopFrom = LoopTo = LoopStep = "old";
    // The split alone gives the fields and changes nothing (a picture of a loop cell uses it).
    const LoopText split = SplitLoopText(c.text);
    EXPECT_EQ(split.Kind, c.kind) << c.text;
    EXPECT_EQ(split.Name, c.name) << c.text;
    EXPECT_EQ(split.Cond, c.cond) << c.text;
    EXPECT_EQ(split.Param, c.param) << c.text;
    EXPECT_EQ(split.From, c.from) << c.text;
    EXPECT_EQ(split.To, c.to) << c.text;
    EXPECT_EQ(split.Step, c.step) << c.text;
    EXPECT_EQ(LoopKind, -5) << c.text;
    for (const std::string* field : {&LoopName, &LoopCond, &LoopParam, &LoopFrom, &LoopTo,
                                     &LoopStep})
      EXPECT_EQ(*field, "old") << c.text;
    // Parsing leaves them for the step.
    ParseLoopText(c.text);
    EXPECT_EQ(LoopKind, c.kind) << c.text;
    EXPECT_EQ(LoopName, c.name) << c.text;
    EXPECT_EQ(LoopCond, c.cond) << c.text;
    EXPECT_EQ(LoopParam, c.param) << c.text;
    EXPECT_EQ(LoopFrom, c.from) << c.text;
    EXPECT_EQ(LoopTo, c.to) << c.text;
    EXPECT_EQ(LoopStep, c.step) << c.text;
  }
}

TEST_F(DataBlSchTest, TopicNamesAreTheWindowTitles) {
  struct Case {
    int topic;
    const char* title;
  };
  const Case cases[] = {
      {1, "Схемы линейных алгоритмов"},
      {2, "Схемы алгоритмов с ветвлениями"},
      {3, "Схемы алгоритмов с циклами \"ПОКА\""},
      {4, "Схемы алгоритмов с циклами \"ДО\""},
      {5, "Схемы алгоритмов с циклами \"ДЛЯ\""},
      {6, "Схемы алгоритмов с массивами"},
      {7, "Схемы алгоритмов с процедурами"},
      {0, ""},
      {8, ""},
  };
  // Topics 1 to 7 have titles; 0 and 8 lie outside that range and give an empty string.
  for (const auto& c : cases) EXPECT_EQ(U8(TopicName(c.topic)), c.title) << c.topic;
}
