// Reading the structure of a grid: the message naming the first cell that breaks the layout
// rules, for faults of the flow (found also by the loose reading) and for cells that the flow
// does not need but the layout does (found by the strict reading only); a scheme written by
// hand and laid out anew.
#include <algorithm>

#include "examples/Examples.h"
#include "structure/Layout.h"
#include "support/TestSupport.h"
#include "StructureTesting.h"

namespace {

struct ReadCase {
  const char* name;
  int cols;
  std::vector<std::string> rows;  // GridOf notation
  bool looseOk;                   // the flow can be followed
  int row, col;                   // the cell named
  const char* reason;             // the message after its first lines, UTF-8
};
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class ReadTable : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadTable, NamesTheFirstCellThatBreaksTheRules) {
  const ReadCase& c = GetParam();
  const SchemeGrid g = GridOf(c.cols, c.rows);
  const std::string message = "Ошибка в расположении блока Blocks[" + std::to_string(c.row) +
                              "," + std::to_string(c.col) + "] !\r\r" + c.reason;
  const ReadResult strict = ReadStructure(g);
  EXPECT_FALSE(strict.Ok);
  EXPECT_EQ(U8(strict.Message), message);
  EXPECT_EQ(strict.Row, c.row);
  EXPECT_EQ(strict.Col, c.col);
  EXPECT_EQ(strict.Scheme, Structure{}) << "nothing half read";
  const ReadResult loose = ReadStructureLoosely(g);
  EXPECT_EQ(loose.Ok, c.looseOk);
  if (!c.looseOk) {
    EXPECT_EQ(U8(loose.Message), message);
  }
}

const ReadCase kReadCases[] = {
    // The flow cannot be followed.
    {"NoBeginBlock", 1, {"5 a", "2"}, false, 1, 1, "Схема должна начинаться блоком начала."},
    {"EmptyCellInTheFlow", 1, {"1", "5 a", "0", "2"}, false, 3, 1,
     "Поток обрывается: здесь нет блока."},
    {"FlowLeavesTheUsedGrid", 1, {"1", "5 a"}, false, 3, 1,
     "Поток обрывается: здесь нет блока."},
    {"BlankKindInTheFlow", 1, {"1", "9", "2"}, false, 2, 1,
     "Поток обрывается: здесь нет блока."},
    {"LinePieceInTheFlow", 1, {"1", "13", "2"}, false, 2, 1,
     "Поток приходит на линию, а не на блок."},
    {"EndInsideABranch", 2, {"1", "11 c | 12", "2 ,1 | 10 ,2", "2"}, false, 3, 1,
     "Блок конца стоит внутри развилки или цикла."},
    {"EndOfAProcedureInAMainScheme", 1, {"1", "18"}, false, 2, 1,
     "Этот блок конца не подходит к блоку начала."},
    {"EndOfAMainSchemeInAProcedure", 1, {"17 P", "2"}, false, 2, 1,
     "Этот блок конца не подходит к блоку начала."},
    {"BeginInsideTheScheme", 1, {"1", "17 P", "2"}, false, 2, 1,
     "Блок начала стоит внутри схемы."},
    {"LoopFootWithoutItsHead", 1, {"1", "16 1;W;x", "2"}, false, 2, 1,
     "Конец цикла стоит не на своем месте."},
    {"BranchPathCrossesTheLoopFoot", 2,
     {"1", "15 2;U;x", "11 c | 12", "10 ,1 | 10", "16 2;U;x | 10", "10 | 10 ,2", "2"}, false, 5,
     1, "Конец цикла стоит не на своем месте."},
    {"TurnLeftOutsideANoPath", 1, {"1", "5 a ,2", "2"}, false, 2, 1,
     "Поток поворачивает влево не в конце пути \"нет\"."},
    {"PassLeftOutsideANoPath", 1, {"1", "10 ,3", "2"}, false, 2, 1,
     "Поток поворачивает влево не в конце пути \"нет\"."},
    {"BranchWithoutAForkDownCell", 2, {"1", "11 c | 13", "10 ,1 | 10 ,2", "2"}, false, 2, 1,
     "У развилки нет пути \"нет\": справа в ее ряду\rнет клетки, где он поворачивает вниз."},
    {"NoPathJoinsElsewhere", 3, {"1", "11 c | 13 | 12", "10 ,1 | 5 a | 10 ,2", "2"}, false, 3, 3,
     "Путь \"нет\" развилки Blocks[2,1]\rсливается не с ее путем \"да\"."},
    {"NoPathNeverTurnsLeft", 2, {"1", "11 c | 12", "10 ,1 | 10", "2"}, false, 4, 2,
     "Поток обрывается: здесь нет блока."},
    {"YesPathLoopEndsBelowTheJoin", 2,
     {"1", "11 c | 12", "15 2;U;x | 10 ,2", "5 a", "16 2;U;x", "2"}, false, 3, 1,
     "Этот блок не кончается до слияния путей развилки."},
    {"LoopOfAnUnknownKind", 1, {"1", "15 7;L;x", "16 7;L;x", "2"}, false, 2, 1,
     "Вид цикла должен быть 1 (ПОКА), 2 (ДО) или 3 (ДЛЯ)."},
    {"LoopTextWithoutAKind", 1, {"1", "15 W", "16 W", "2"}, false, 2, 1,
     "Вид цикла должен быть 1 (ПОКА), 2 (ДО) или 3 (ДЛЯ)."},
    {"LoopWithoutAFoot", 1, {"1", "15 1;W;x @1", "5 a @1", "2"}, false, 2, 1,
     "У цикла нет конца ниже в том же столбце."},
    // The flow can be followed; the cells are not as the layout puts them.
    {"WrongLevel", 2, {"1", "15 1;W;x @1 | 19", "5 a | 21", "16 1;W;x @1 | 20", "2"}, true, 3,
     1, "Здесь ожидается уровень 1, а записан 0."},
    {"WrongJoinArrow", 2, {"1", "11 c | 12", "5 a | 10 ,2", "2"}, true, 3, 1,
     "Здесь ожидается стрелка 1, а записана 0."},
    {"MissingExitLine", 2, {"1", "15 1;W;x @1 | 19", "5 a @1", "16 1;W;x @1 | 20", "2"}, true, 3,
     2, "Здесь ожидается клетка вида 21, а записан вид 0."},
    {"ExitLineOfADoUntilLoop", 2, {"1", "15 2;U;x @1 | 19", "5 a @1 | 21", "16 2;U;x @1 | 20", "2"},
     true, 2, 2, "Здесь ожидается клетка вида 0, а записан вид 19."},
    {"FootTextDiffersFromTheHead", 2,
     {"1", "15 1;W;x @1 | 19", "5 a @1 | 21", "16 1;W;y @1 | 20", "2"}, true, 4, 1,
     "Здесь ожидается текст \"1;W;x\",\rа записан \"1;W;y\"."},
    {"LoopTextNotAsTheLoopWritesIt", 1, {"1", "15 01;W;x @1", "5 a @1", "16 1;W;x @1", "2"}, true,
     2, 1, "Здесь ожидается текст \"1;W;x\",\rа записан \"01;W;x\"."},
    {"TextOnTheBeginBlock", 1, {"1 x", "2"}, true, 1, 1,
     "Здесь ожидается текст \"\",\rа записан \"x\"."},
    {"PlaceholderInTheMainPath", 1, {"1", "10", "2"}, true, 2, 1,
     "Здесь ожидается клетка вида 2, а записан вид 10."},
    {"SomethingOffTheFlow", 2, {"1", "5 a | 5 b", "2"}, true, 2, 2,
     "Здесь ожидается клетка вида 0, а записан вид 5."},
    {"EmptyRowAfterTheEnd", 1, {"1", "2", "0"}, true, 3, 1,
     "Схема кончается в ряду 2:\rLastBlRow должно быть 2."},
    {"EmptyColumnBesideTheScheme", 2, {"1", "2"}, true, 1, 2,
     "Схема занимает столбцы 1..1:\rLastBlCol должно быть 1."},
    {"GridSmallerThanTheLayout", 1, {"1", "15 1;W;x @1", "5 a @1", "16 1;W;x @1", "2"}, true, 2,
     2, "Здесь ожидается клетка вида 19, а записан вид 0."},
};

INSTANTIATE_TEST_SUITE_P(Structure, ReadTable, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StructureRead, TheBeginBlockTellsAMainSchemeFromAProcedure) {
  const SchemeGrid main = GridOf(1, {"1", "2"}), proc = GridOf(1, {"17 P", "18"});
  struct Case {
    const SchemeGrid& grid;
    SchemeRole role;
    const char* reason;  // empty: read
  };
  const Case cases[] = {
      {main, SchemeRole::Any, ""},
      {main, SchemeRole::Main, ""},
      {main, SchemeRole::Procedure,
       "Схема процедуры должна начинаться\rблоком начала процедуры."},
      {proc, SchemeRole::Any, ""},
      {proc, SchemeRole::Procedure, ""},
      {proc, SchemeRole::Main, "Главная схема должна начинаться\rблоком начала схемы алгоритма."},
  };
  for (const Case& c : cases) {
    const ReadResult r = ReadStructure(c.grid, c.role);
    EXPECT_EQ(r.Ok, !*c.reason) << c.reason;
    EXPECT_EQ(U8(r.Message),
              *c.reason ? std::string("Ошибка в расположении блока Blocks[1,1] !\r\r") + c.reason
                        : "");
    if (r.Ok) {
      EXPECT_EQ(r.Scheme.Procedure, &c.grid == &proc);
    }
  }
}

// A scheme that fits the grid as written but not as laid out: a "да" path that ends with a
// do-until loop on whose foot the paths join needs a placeholder row more.
TEST(StructureRead, AGridWhoseLayoutNeedsMoreRowsIsRefusedNamingTheLimit) {
  std::vector<std::string> rows = {"1"};
  for (int i = 0; i < 44; ++i) rows.push_back("5 x");
  for (const char* r : {"11 c | 12", "15 2;U;x @1 | 5 a", "5 b @1 | 5 b", "16 2;U;x @1 | 5 c ,2",
                        "2"})
    rows.push_back(r);
  const SchemeGrid g = GridOf(2, rows);
  ASSERT_EQ(g.Rows, 50);
  ASSERT_TRUE(ReadStructureLoosely(g).Ok);
  const ReadResult strict = ReadStructure(g);
  EXPECT_FALSE(strict.Ok);
  EXPECT_EQ(U8(strict.Message),
            "Схема не помещается в сетку блоков:\rчисло рядов блоков 51\rбольше допустимого (50).");
}

// The factorial scheme as a teacher might write it by hand: no exit lines, every level 0, a
// placeholder too many. Read as its flow goes and laid out anew it is the shipped grid.
TEST_F(CoreTest, AHandWrittenSchemeLaidOutAnewIsTheShippedGrid) {
  TempWorkDir dir;
  const SchemeGrid shipped = SchemesOfExample(Example_demo_while_factorial().SchemeLines).at(0);
  const SchemeGrid hand =
      GridOf(1, {"1", "7 Цел__N,_F,_R;__Вещ__;", "3 N", "5 F_:=_1", "10", "5 R_:=_1",
                 "15 1;C1;R_<=_N", "5 F_:=_F*R", "5 R_:=_R_+_1", "16 1;C1;R_<=_N", "4 F", "2"});
  // GridOf takes one word per text: "_" stands for a blank here.
  SchemeGrid handWithBlanks = hand;
  for (int r = 1; r <= hand.Rows; ++r)
    std::replace(handWithBlanks.Cell(r, 1).BlText.begin(), handWithBlanks.Cell(r, 1).BlText.end(),
                 '_', ' ');
  EXPECT_FALSE(ReadStructure(handWithBlanks).Ok);
  const ReadResult loose = ReadStructureLoosely(handWithBlanks);
  ASSERT_TRUE(loose.Ok) << U8(loose.Message);
  const LayoutResult again = LayOut(loose.Scheme);
  ASSERT_TRUE(again.Ok);
  EXPECT_TRUE(SameGrid(again.Grid, shipped)) << GridText(again.Grid);
}

}  // namespace
