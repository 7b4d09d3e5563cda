// Laying structures out: the shipped schemes read and laid out again cell by cell, a table of
// layouts (empty paths, a longer path on either side, branches and loops of every kind nested
// and in sequence), the limits of the grid, and where blocks and insertion points stand.
#include <set>
#include <tuple>

#include "examples/Examples.h"
#include "structure/Layout.h"
#include "support/TestSupport.h"
#include "StructureTesting.h"

namespace {

// ---- the shipped schemes -------------------------------------------------------------------

struct Shipped {
  // Shown in the test name, and given to PrintTo so a failure prints the name rather than the
  // whole file.
  const char* name;
  std::vector<std::string> lines;  // the example file
  // The number of schemes SchemesOfExample must return: 1 for each shipped example, 2 for
  // MaxMinProc, whose second scheme is the procedure.
  size_t schemes;                  // the main scheme and the procedures
};
// Keeps gtest from printing the scheme lines of a failing case.
void PrintTo(const Shipped& s, std::ostream* os) { *os << s.name; }

std::vector<Shipped> ShippedSchemes() {
  std::vector<Shipped> all;
  for (const ExampleData* e : AllExamples())
    all.push_back({e->ProgramName.c_str(), e->SchemeLines, 1});
  all.push_back({"MaxMinProc", TestDataLines("proc/data/MaxMinProc.txt"), 2});
  return all;
}

// Each instance reads every scheme of one example file and checks that the read and the layout are
// inverse to each other.
class ShippedScheme : public CoreTest, public ::testing::WithParamInterface<Shipped> {
protected:
  // Built before each test body, like the local TempWorkDir that the single tests below create
  // before calling SchemesOfExample.
  TempWorkDir dir;
};

TEST_P(ShippedScheme, ReadAndLaidOutAgainGivesTheSameGrid) {
  const std::vector<SchemeGrid> grids = SchemesOfExample(GetParam().lines);
  ASSERT_EQ(grids.size(), GetParam().schemes);
  // Splitting the example into grids must raise no message, even when every grid is well formed.
  EXPECT_TRUE(messages.Messages().empty());
  for (const SchemeGrid& g : grids) {
    const ReadResult read = ReadStructure(g);
    ASSERT_TRUE(read.Ok) << U8(read.Message) << "\n" << GridText(g);
    // The Procedure flag of the read structure must follow the block in cell (1,1) alone.
    EXPECT_EQ(read.Scheme.Procedure, g.At(1, 1).BlKind == bkProcBegin);
    const LayoutResult again = LayOut(read.Scheme);
    ASSERT_TRUE(again.Ok) << U8(again.Message);
    // The comparison is cell by cell, so a layout that differs from the shipped drawing in any
    // single cell fails here, even when it would still read back to the same structure.
    EXPECT_TRUE(SameGrid(again.Grid, g)) << "read:\n" << GridText(g) << "laid out:\n"
                                         << GridText(again.Grid);
    // Loosely read, the same structure.
    EXPECT_EQ(ReadStructureLoosely(g).Scheme, read.Scheme);
  }
}

INSTANTIATE_TEST_SUITE_P(Structure, ShippedScheme, ::testing::ValuesIn(ShippedSchemes()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CoreTest, TheFactorialSchemeReadsAsItsFlowchart) {
  TempWorkDir dir;
  const SchemeGrid g = SchemesOfExample(Example_demo_while_factorial().SchemeLines).at(0);
  const ReadResult read = ReadStructure(g);
  ASSERT_TRUE(read.Ok) << U8(read.Message);
  LoopSpec loop;
  loop.Kind = lkWhile;
  loop.Name = "C1";
  loop.Cond = "R <= N";
  // The declaration text is expected exactly as drawn, double spaces included, so reading must not
  // normalise block text.
  const Structure want = Main({SimpleBlock(bkVarDecl, U("Цел  N, F, R;  Вещ  ;")),
                               SimpleBlock(bkInput, "N"), A("F := 1"), A("R := 1"),
                               LoopBlock(loop, {A("F := F*R"), A("R := R + 1")}),
                               SimpleBlock(bkOutput, "F")});
  EXPECT_EQ(read.Scheme, want);
}

TEST_F(CoreTest, TheProcedureOfTheProcedureExampleKeepsItsHeader) {
  TempWorkDir dir;
  // Scheme 0 is the main scheme and scheme 1 is the procedure.
  const SchemeGrid g = SchemesOfExample(TestDataLines("proc/data/MaxMinProc.txt")).at(1);
  const ReadResult read = ReadStructure(g);
  ASSERT_TRUE(read.Ok) << U8(read.Message);
  EXPECT_TRUE(read.Scheme.Procedure);
  EXPECT_EQ(U8(read.Scheme.Header), "MaxMin(Вход: Цел n; B[1..n] Выход: Цел Max)");
  ASSERT_EQ(read.Scheme.Main.size(), 3u);
  const StructBlock& loop = read.Scheme.Main[2];
  ASSERT_EQ(loop.Shape, BlockShape::Loop);
  // The loop text splits as kind 3, name C1, parameter i, from 2, to n, step 1.
  EXPECT_EQ(JoinLoopSpec(loop.Loop), "3;C1;i;2;n;1");
  ASSERT_EQ(loop.Body.size(), 1u);
  EXPECT_EQ(loop.Body[0].Shape, BlockShape::Branch);
  // The branch has "Max := B[i]" on its "да" path and nothing on its "нет" path.
  EXPECT_EQ(loop.Body[0].Yes, BlockSeq{A("Max := B[i]")});
  EXPECT_TRUE(loop.Body[0].No.empty());
}

// ---- a table of layouts --------------------------------------------------------------------

struct LayoutCase {
  const char* name;
  Structure scheme;
  int cols;
  // Each string is one grid row with cells separated by "|". A row may list fewer cells than cols,
  // as "11 c | 12" does in the three-column BranchInTheNoPath case.
  std::vector<std::string> rows;  // GridOf notation
};
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

// Loop text of kind 2 named U with condition x>3.
const char* kU = "2;U;x>3";
// Loop text of kind 3 named F, with parameter i running from 1 to n in steps of 1.
const char* kF = "3;F;i;1;n;1";

std::vector<LayoutCase> LayoutCases() {
  // Built by hand because the Main helper takes only blocks, and this case needs Procedure and
  // Header set.
  Structure proc;
  proc.Procedure = true;
  proc.Header = "P";
  proc.Main = {SimpleBlock(bkCall, "Q")};
  // The expected widths show what each shape costs. A lone branch needs 2 columns. A branch in the
  // "да" path needs 3, because its "нет" path takes column 2 and pushes the outer "нет" path to
  // column 3. A loop adds a column whether or not its body is empty.
  return {
      {"EmptyMainScheme", Main({}), 1, {"1", "2"}},
      {"ProcedureWithACall", proc, 1, {"17 P", "8 Q", "18"}},
      {"BranchWithBothPathsEmpty",
       Main({BranchBlock("c")}),
       2,
       {"1", "11 c | 12", "10 ,1 | 10 ,2", "2"}},
      {"YesPathLonger",
       Main({BranchBlock("c", {A("a"), A("b")})}),
       2,
       {"1", "11 c | 12", "5 a | 10", "5 b ,1 | 10 ,2", "2"}},
      {"NoPathLonger",
       Main({BranchBlock("c", {}, {A("a"), A("b")})}),
       2,
       {"1", "11 c | 12", "10 | 5 a", "10 ,1 | 5 b ,2", "2"}},
      {"PathsOfEqualLength",
       Main({A("x"), BranchBlock("c", {A("a")}, {A("b")}), A("y")}),
       2,
       {"1", "5 x", "11 c | 12", "5 a ,1 | 5 b ,2", "5 y", "2"}},
      {"BranchInTheYesPath",
       Main({BranchBlock("c", {BranchBlock("d", {A("a")})})}),
       3,
       {"1", "11 c | 13 | 12", "11 d | 12 | 10", "5 a ,1 | 10 ,2 | 10", "10 ,1 | 14 | 10 ,2",
        "2"}},
      {"BranchInTheNoPath",
       Main({BranchBlock("c", {}, {BranchBlock("d", {}, {A("b")})})}),
       3,
       {"1", "11 c | 12", "10 | 11 d | 12", "10 | 10 ,1 | 5 b ,2", "10 ,1 | 10 ,2", "2"}},
      {"WhileLoopWithAnEmptyBody",
       Main({Loop(kW)}),
       2,
       {"1", "15 1;W;x<3 @1 | 19", "10 @1 | 21", "16 1;W;x<3 @1 | 20", "2"}},
      {"DoUntilLoopDrawsNoExit",
       Main({Loop(kU, {A("a")})}),
       1,
       {"1", "15 2;U;x>3 @1", "5 a @1", "16 2;U;x>3 @1", "2"}},
      {"LoopsOfEveryKindNestedInOneColumn",
       Main({Loop(kF, {Loop(kW, {Loop(kU, {A("a")})})})}),
       3,
       {"1", "15 3;F;i;1;n;1 @1 | 13 | 19", "15 1;W;x<3 @2 | 19 | 21", "15 2;U;x>3 @3 | 21 | 21",
        "5 a @3 | 21 | 21", "16 2;U;x>3 @3 | 21 | 21", "16 1;W;x<3 @2 | 20 | 21",
        "16 3;F;i;1;n;1 @1 | 14 | 20", "2"}},
      {"LoopsInSequence",
       Main({Loop(kW, {A("a")}), Loop(kU, {A("b")}), Loop(kF, {A("c")})}),
       2,
       {"1", "15 1;W;x<3 @1 | 19", "5 a @1 | 21", "16 1;W;x<3 @1 | 20", "15 2;U;x>3 @1",
        "5 b @1", "16 2;U;x>3 @1", "15 3;F;i;1;n;1 @1 | 19", "5 c @1 | 21",
        "16 3;F;i;1;n;1 @1 | 20", "2"}},
      {"LoopEndingTheYesPathIsFollowedByAPlaceholder",
       Main({BranchBlock("c", {Loop(kW, {A("a")})}, {A("b")})}),
       3,
       {"1", "11 c | 13 | 12", "15 1;W;x<3 @1 | 19 | 5 b", "5 a @1 | 21 | 10",
        "16 1;W;x<3 @1 | 20 | 10", "10 ,1 | 14 | 10 ,2", "2"}},
      {"LoopInTheNoPathOfABranchInALoop",
       Main({Loop(kW, {BranchBlock("c", {A("a")}, {Loop(kU, {A("b")})})})}),
       3,
       {"1", "15 1;W;x<3 @1 | 13 | 19", "11 c @1 | 12 | 21", "5 a @1 | 15 2;U;x>3 @1 | 21",
        "10 @1 | 5 b @1 | 21", "10 @1 | 16 2;U;x>3 @1 | 21", "10 ,1 @1 | 10 ,2 | 21",
        "16 1;W;x<3 @1 | 14 | 20", "2"}},
  };
}

class LayoutTable : public CoreTest, public ::testing::WithParamInterface<LayoutCase> {};

// Each case is checked in both directions: the layout must equal the expected grid and keep the
// level rule, and reading the expected grid must give the case's structure back.
TEST_P(LayoutTable, LaysOutAndReadsBack) {
  const LayoutCase& c = GetParam();
  const LayoutResult lay = LayOut(c.scheme);
  ASSERT_TRUE(lay.Ok) << U8(lay.Message);
  const SchemeGrid want = GridOf(c.cols, c.rows);
  EXPECT_TRUE(SameGrid(lay.Grid, want)) << "laid out:\n" << GridText(lay.Grid) << "expected:\n"
                                        << GridText(want);
  EXPECT_FALSE(LevelRuleBreak(lay.Grid)) << GridText(lay.Grid);
  // Reads want and not lay.Grid, so a reader fault is still caught when the layout already failed
  // the comparison above.
  const ReadResult read = ReadStructure(want);
  ASSERT_TRUE(read.Ok) << U8(read.Message);
  EXPECT_EQ(read.Scheme, c.scheme);
}

INSTANTIATE_TEST_SUITE_P(Structure, LayoutTable, ::testing::ValuesIn(LayoutCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the limits of the grid ----------------------------------------------------------------

// n simple blocks one below the other: n + 2 rows.
Structure NumberedColumn(int n) {
  Structure s;
  // Each block gets a different text, so a dropped or reordered block changes the structure.
  for (int i = 0; i < n; ++i) s.Main.push_back(A("x := " + std::to_string(i)));
  return s;
}

// Branches nested in their "нет" paths: each one column more.
Structure Wide(int branches) {
  // The innermost branch has both paths empty. Each pass wraps the branch built so far as the
  // "нет" path of a new one, so Wide(b) is b branches nested b deep, taking b + 1 columns.
  StructBlock b = BranchBlock("c");
  for (int i = 1; i < branches; ++i) b = BranchBlock("c", {}, {b});
  return Main({b});
}

// Both sizes sit exactly on the limits: 48 blocks plus begin and end give 50 rows, and Wide(9)
// gives 10 columns. LimitTable refuses one more of each.
TEST(StructureLimits, FiftyRowsAndTenColumnsFit) {
  const LayoutResult tall = LayOut(NumberedColumn(48));
  ASSERT_TRUE(tall.Ok) << U8(tall.Message);
  EXPECT_EQ(tall.Grid.Rows, 50);
  const LayoutResult wide = LayOut(Wide(9));
  ASSERT_TRUE(wide.Ok) << U8(wide.Message);
  EXPECT_EQ(wide.Grid.Cols, 10);
}

struct LimitCase {
  const char* name;
  Structure scheme;
  // The exact expected text, compared after U8 conversion. It uses "\r" between its lines.
  const char* message;
};
void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class LimitTable : public ::testing::TestWithParam<LimitCase> {};

// A refusal must name the broken limit or the bad block and leave the grid empty.
TEST_P(LimitTable, IsRefusedNamingTheLimit) {
  const LayoutResult lay = LayOut(GetParam().scheme);
  EXPECT_FALSE(lay.Ok);
  EXPECT_EQ(U8(lay.Message), GetParam().message);
  EXPECT_EQ(lay.Grid.Rows, 0) << "nothing is laid out";
}

// Wide(10) followed by 30 simple blocks. The message below expects 52 rows, so the nested branches
// and begin and end take the other 22 rows, and the 11 columns break the width limit as well.
Structure TallAndWide() {
  Structure s = Wide(10);
  for (const StructBlock& b : NumberedColumn(30).Main) s.Main.push_back(b);
  return s;
}

// When both limits break, one message names the rows first and then the columns. The last two
// cases are refused for their content and not their size: a simple block of the branch kind
// bkFork, and loop kind 4, which is outside 1 to 3.
INSTANTIATE_TEST_SUITE_P(
    Structure, LimitTable,
    ::testing::Values(
        LimitCase{"FiftyOneRows", NumberedColumn(49),
                  "Схема не помещается в сетку блоков:\rчисло рядов блоков 51\rбольше "
                  "допустимого (50)."},
        LimitCase{"ElevenColumns", Wide(10),
                  "Схема не помещается в сетку блоков:\rчисло столбцов блоков 11\rбольше "
                  "допустимого (10)."},
        LimitCase{"Both", TallAndWide(),
                  "Схема не помещается в сетку блоков:\rчисло рядов блоков 52\rбольше "
                  "допустимого (50).\rчисло столбцов блоков 11\rбольше допустимого (10)."},
        LimitCase{"ASimpleBlockOfAKindNoGridShows", Main({SimpleBlock(bkFork, "x")}),
                  "Блок вида 11 нельзя поставить в схему."},
        LimitCase{"ALoopOfAnUnknownKind", Main({Loop("4;L;x")}),
                  "Вид цикла должен быть 1 (ПОКА), 2 (ДО) или 3 (ДЛЯ)."}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- where blocks and insertion points stand -------------------------------------------------

TEST(StructureMarks, BlocksAndInsertionPointsOfABranchInALoop) {
  // Begin; while loop around a branch with an empty "нет" path; end.
  const Structure s = Main({Loop(kW, {BranchBlock("c", {A("a")})})});
  // LastRow is the row where a block ends: the foot row for the loop (5) and row 4 for the branch,
  // where its paths end. A simple block and the begin and end stand on one row.
  const LayoutResult lay = LayOut(s);
  ASSERT_TRUE(lay.Ok);
  using M = std::tuple<std::string, int, int, int>;
  std::vector<M> blocks, points;
  for (const BlockMark& m : lay.BlockMarks)
    blocks.emplace_back(PlaceText(m.At), m.Row, m.Col, m.LastRow);
  // Y separates points that share a cell: at (4,1) the start of the "да" path has Y 0, and the
  // join below "a" has kJoinPointY.
  for (const PointMark& p : lay.Points) points.emplace_back(PlaceText(p.At), p.Row, p.Col, p.Y);
  EXPECT_EQ(blocks, (std::vector<M>{{"-1", 1, 1, 1},
                                    {"0", 2, 1, 5},
                                    {"0.тело.0", 3, 1, 4},
                                    {"0.тело.0.да.0", 4, 1, 4},
                                    {"1", 6, 1, 6}}));
  // Before the loop, at the start of its body (before the branch), at the start of the "да"
  // path, below "a" where the paths join, into the empty "нет" path, at the end of the body,
  // after the loop.
  EXPECT_EQ(points, (std::vector<M>{{"0", 2, 1, 0},
                                    {"0.тело.0", 3, 1, 0},
                                    {"0.тело.0.да.0", 4, 1, 0},
                                    {"0.тело.0.да.1", 4, 1, kJoinPointY},
                                    {"0.тело.0.нет.0", 4, 2, 0},
                                    {"0.тело.1", 5, 1, 0},
                                    {"1", 6, 1, 0}}));
}

}  // namespace
