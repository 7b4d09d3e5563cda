// What the modal windows show: the value entry of one item, the variables view, the tables view
// and the single-table view, with their sizes.
#include "demo/ViewContent.h"
#include "scheme/DataBlSch.h"
#include "support/TestSupport.h"

namespace {

// Each helper adds an entry at the next index by pre-incrementing the matching global count, so
// the first entry lands at index 1. The index it returns is the one the I/O items and views refer
// to.
class ViewContentTest : public CoreTest {
protected:
  int AddVar(const std::string& name, uint8_t type, long double value) {
    ++NVar;
    VarList[NVar].Name = U(name);
    VarList[NVar].VarType = type;
    VarList[NVar].Value = value;
    return NVar;
  }
  // Element i is set to i*10, so B[3] is 30 and B[16] is 160. The single-table view's last row and
  // the bad-index test's unchanged Elems[1] == 10 rely on these values.
  int AddVector(const std::string& name, uint8_t type, int len) {
    ++NVect;
    VectList[NVect].Name = name;
    VectList[NVect].ElemType = type;
    VectList[NVect].Len = len;
    for (int i = 1; i <= len; ++i) VectList[NVect].Elems[i] = i * 10;
    return NVect;
  }
  // Element [i][j] is set to i + j/10, so A[2,5] is 2.5 and A[3,2] is 3.2. The matrix view's
  // Cells[2][5] == "2.5" relies on this.
  int AddMatrix(const std::string& name, uint8_t type, int rows, int cols) {
    ++NMatr;
    MatrList[NMatr].Name = name;
    MatrList[NMatr].ElemType = type;
    MatrList[NMatr].Rows = rows;
    MatrList[NMatr].Cols = cols;
    for (int i = 1; i <= rows; ++i)
      for (int j = 1; j <= cols; ++j) MatrList[NMatr].Elems[i][j] = i + j / 10.0L;
    return NMatr;
  }
  // The indices are kept as text, as an item holds them. NIO is raised to cover k, so items may be
  // filled in any order.
  void Item(int k, uint8_t kind, int idx, const std::string& ind1 = "",
            const std::string& ind2 = "") {
    IOList[k] = InOutElem{kind, static_cast<uint8_t>(idx), ind1, ind2};
    NIO = std::max(NIO, k);
  }
};

// ---- value texts ----------------------------------------------------------------------------

TEST(ViewValueText, FollowsTheTypeOfThePlace) {
  // Both Undefined and 9.99e19 show as "...". Integer places round half to even: 2.5 gives 2, 3.5
  // gives 4 and -2.5 gives -2. Reals show six significant digits and switch to an E exponent above
  // that: 1234567.8 gives "1.23457E6", while 123456.4 gives "123456".
  struct Case {
    long double value;
    uint8_t type;
    const char* text;
  } cases[] = {
      {Undefined, tyInteger, "..."},   {9.99e19L, tyReal, "..."},
      {2.5L, tyInteger, "2"},          {3.5L, tyInteger, "4"},
      {-2.5L, tyInteger, "-2"},        {2.5583333333L, tyReal, "2.55833"},
      {1234567.8L, tyReal, "1.23457E6"}, {123456.4L, tyReal, "123456"},
      {0, tyReal, "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(ViewValueText(c.value, c.type), c.text) << c.text;
}

// ---- value entry ----------------------------------------------------------------------------

TEST_F(ViewContentTest, EntryNamesThePlaceAndProposesTheValue) {
  const int n = AddVar("n", tyInteger, Undefined);
  const int b = AddVector("B", tyInteger, 5);
  const int a = AddMatrix("A", tyReal, 3, 3);
  Item(1, pkVar, n);
  Item(2, pkVect, b, "3");
  Item(3, pkMatr, a, "2", "1");
  // The prompt names either the variable or the table element with its indices. The field shows
  // the proposed value, and stays empty when the proposal is Undefined.
  struct Case {
    int item;
    long double proposed;
    const char* prompt;
    const char* field;
  } cases[] = {
      {1, 7, "Введите значение переменной n:", "7"},
      {2, 2.5L, "Введите значение элемента таблицы B[3]:", "2.5"},
      {3, 0.125L, "Введите значение элемента таблицы A[2,1]:", "0.125"},
      {1, Undefined, "Введите значение переменной n:", ""},
  };
  for (const auto& c : cases) {
    EntryPlace place;
    const ValueEntryContent e = BuildValueEntry(c.item, c.proposed, place);
    EXPECT_EQ(U8(e.Title), "   Ввод данных");
    EXPECT_EQ(U8(e.Prompt), c.prompt);
    EXPECT_EQ(e.FieldText, c.field);
    EXPECT_TRUE(e.FieldEnabled);
    EXPECT_TRUE(place.Valid);
  }
  // Inside a procedure the title changes to the one for entering the procedure's input parameters.
  InProc = true;
  EntryPlace place;
  EXPECT_EQ(U8(BuildValueEntry(1, 7, place).Title), "Ввод значений входных параметров процедуры");
  EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(ViewContentTest, OkStoresTheFieldRoundedForAnIntegerPlace) {
  const int n = AddVar("n", tyInteger, Undefined);
  const int x = AddVar("x", tyReal, Undefined);
  const int b = AddVector("B", tyInteger, 5);
  const int a = AddMatrix("A", tyReal, 3, 3);
  Item(1, pkVar, n);
  Item(2, pkVar, x);
  Item(3, pkVect, b, "4");
  Item(4, pkMatr, a, "3", "2");
  struct Case {
    int item;
    long double proposed;
    long double stored;
  } cases[] = {{1, 2.5L, 2}, {1, 3.5L, 4}, {2, 2.5L, 2.5L}, {3, 6.5L, 6}, {4, 0.75L, 0.75L}};
  for (const auto& c : cases) {
    EntryPlace place;
    const ValueEntryContent e = BuildValueEntry(c.item, c.proposed, place);
    long double value = 0;
    ASSERT_TRUE(StoreEntryValue(place, e.FieldText, value));
    EXPECT_EQ(value, c.stored);
  }
  EXPECT_EQ(VarList[n].Value, 4);
  EXPECT_EQ(VarList[x].Value, 2.5L);
  EXPECT_EQ(VectList[b].Elems[4], 6);
  EXPECT_EQ(MatrList[a].Elems[3][2], 0.75L);
  // An empty field (nothing proposed) stores nothing and shows nothing.
  EntryPlace place;
  long double value = -1;
  // An Undefined proposal leaves the field empty, so the store is refused and leaves both the
  // output value and VarList untouched.
  EXPECT_FALSE(StoreEntryValue(place, BuildValueEntry(1, Undefined, place).FieldText, value));
  EXPECT_EQ(value, -1);
  EXPECT_EQ(VarList[n].Value, 4);
  EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(ViewContentTest, EntryReadsTheFieldWithTheLocaleSeparator) {
  const int x = AddVar("x", tyReal, Undefined);
  Item(1, pkVar, x);
  // The separator is used both ways: 2.75 is shown as "2,75" and "2,75" is read back as 2.75.
  SetDecimalSeparator(',');
  EntryPlace place;
  const ValueEntryContent e = BuildValueEntry(1, 2.75L, place);
  EXPECT_EQ(e.FieldText, "2,75");
  long double value = 0;
  EXPECT_TRUE(StoreEntryValue(place, e.FieldText, value));
  EXPECT_EQ(value, 2.75L);
  // The separator goes back to '.' once the round trip is done. The stored value checked next does
  // not depend on it.
  SetDecimalSeparator('.');
  EXPECT_EQ(VarList[x].Value, 2.75L);
  EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(ViewContentTest, EntryWithABadIndexIsDisabledAndStoresNothing) {
  const int b = AddVector("B", tyInteger, 3);
  // Index "0" lies outside the vector's range [1..3]. The entry reports it once, clears the prompt
  // and field, disables the field, and the later store is refused.
  Item(1, pkVect, b, "0");
  CurName = "before";
  EntryPlace place;
  const ValueEntryContent e = BuildValueEntry(1, 5, place);
  EXPECT_EQ(messages.Only(),
            "Ошибка !\r\rЗначение индекса массива = 0\rвне допустимых пределов [1..3].");
  EXPECT_FALSE(e.FieldEnabled);
  EXPECT_EQ(e.Prompt, "");
  EXPECT_EQ(e.FieldText, "");
  long double value = 0;
  EXPECT_FALSE(StoreEntryValue(place, "5", value));
  EXPECT_EQ(VectList[b].Elems[1], 10);
}

// ---- the variables view ---------------------------------------------------------------------

TEST_F(ViewContentTest, VariablesViewSplitsIntegersAndReals) {
  // The integer grid shows a = 3.5 rounded to "4" and the undefined b as "...". The real goes to a
  // separate grid with six significant digits.
  AddVar("a", tyInteger, 3.5L);
  AddVar("r", tyReal, 2.5583333333L);
  AddVar("b", tyInteger, Undefined);
  VariablesViewContent v = BuildVariablesView(vmResults);
  EXPECT_EQ(U8(v.Title), " Переменные программы. Выходные значения");
  EXPECT_EQ(U8(v.IntLabel), "Целые");
  EXPECT_EQ(U8(v.RealLabel), "Вещественные");
  EXPECT_EQ(v.IntGrid.Cells, (std::vector<std::vector<std::string>>{
                                 {U("Имя"), U("Значение")}, {"a", "4"}, {"b", "..."}}));
  EXPECT_EQ(v.RealGrid.Cells,
            (std::vector<std::vector<std::string>>{{U("Имя"), U("Значение")}, {"r", "2.55833"}}));
  // The width is both grid widths plus 62. The height is the taller grid's row count (two
  // integers) times 25 plus 137.
  EXPECT_EQ(v.WindowWidth, 186 + 186 + 62);
  EXPECT_EQ(v.WindowHeight, 2 * 25 + 137);
  EXPECT_EQ(v.IntGrid.Height, 2 * 25 + 29);
  EXPECT_EQ(v.RealGridLeft, 22 + 186 + 14);
  EXPECT_EQ(v.RealLabelLeft, v.RealGridLeft + 32);
  EXPECT_EQ(v.IntLabelLeft, 80);
  EXPECT_EQ(v.PanelHeight, 79 + 38);
  // For the OK button: (186 + 186 + 40 - 53) / 2 = 179.
  EXPECT_EQ(v.OkLeft, (186 + 186 + 40 - 53) / 2);
  // Just allocated: every value "...".
  InProc = true;
  // Under allocation every cell reads "..." whatever value the variables hold, and InProc switches
  // the title to the procedure's.
  v = BuildVariablesView(vmAllocation);
  EXPECT_EQ(U8(v.Title), " Переменные процедуры. Выделение памяти");
  EXPECT_EQ(v.IntGrid.Cells[1][1], "...");
  EXPECT_EQ(v.RealGrid.Cells[1][1], "...");
}

TEST_F(ViewContentTest, VariablesViewOfRealsOnlyHidesTheIntegerGrid) {
  // With no integers the integer grid is hidden, but its label text stays. Six reals make the real
  // grid scroll, and it widens from 186 to 202.
  for (int i = 0; i < 6; ++i) AddVar("x" + std::to_string(i), tyReal, i);
  const VariablesViewContent v = BuildVariablesView(vmResults);
  EXPECT_FALSE(v.IntGridVisible);
  EXPECT_TRUE(v.RealGridVisible);
  EXPECT_EQ(U8(v.IntLabel), "Целые");
  EXPECT_EQ(v.RealGrid.Width, 202) << "six rows: room for the scroll bar";
  EXPECT_EQ(v.WindowWidth, 186 + 202 + 62);
  EXPECT_EQ(v.WindowHeight, 5 * 25 + 137);
}

// A grid shows five rows; from the sixth on it scrolls and takes the scroll bar's room. Five is
// what the first example declares (MaxB, Nmax, MinB, Nmin, i).
TEST_F(ViewContentTest, VariablesViewScrollsFromTheSixthVariableOn) {
  // With 4 or 5 rows the grid is 186 wide and rows*25 + 29 high. At 6 rows it widens to 202 while
  // its height stays at five rows, so the window height stops growing too.
  const struct {
    int count;
    int gridWidth, gridHeight, windowHeight;
  } cases[] = {
      {4, 186, 4 * 25 + 29, 4 * 25 + 137},
      {5, 186, 5 * 25 + 29, 5 * 25 + 137},
      {6, 202, 5 * 25 + 29, 5 * 25 + 137},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    // Each count starts from empty tables, so the variables of earlier cases don't add up.
    ResetAllData();
    for (int i = 0; i < c.count; ++i) AddVar("n" + std::to_string(i), tyInteger, i);
    const VariablesViewContent v = BuildVariablesView(vmResults);
    EXPECT_EQ(v.IntGrid.RowCount(), c.count + 1);
    EXPECT_EQ(v.IntGrid.Width, c.gridWidth);
    EXPECT_EQ(v.IntGrid.Height, c.gridHeight);
    EXPECT_EQ(v.WindowWidth, c.gridWidth + 186 + 62);
    EXPECT_EQ(v.WindowHeight, c.windowHeight);
    EXPECT_EQ(v.PanelWidth, c.gridWidth + 186 + 40);
    EXPECT_EQ(v.RealGridLeft, 22 + c.gridWidth + 14);
  }
}

// ---- tables ---------------------------------------------------------------------------------

TEST_F(ViewContentTest, SingleTableViewOfSixteenIntegers) {
  const int b = AddVector("B", tyInteger, 16);
  Item(1, pkVar, 1);
  Item(2, pkVect, b);
  // The title gets the table's name appended in quotes, and CurName is set to it. Sixteen rows
  // scroll, so the grid is 202 wide and five rows high; the header row is blank.
  const TableViewContent t = BuildSingleTableView(2, U("Вывод.  Таблица  "));
  EXPECT_EQ(U8(t.Title), "Вывод.  Таблица  \"B\"");
  EXPECT_EQ(U8(t.Label), "Целый вектор  B[1..16]");
  EXPECT_EQ(CurName, "B");
  EXPECT_EQ(t.Grid.Width, 202);
  EXPECT_EQ(t.Grid.Height, 5 * 25 + 29);
  EXPECT_EQ(t.Grid.ColWidths, (std::vector<int>{90, 90}));
  ASSERT_EQ(t.Grid.RowCount(), 17);
  EXPECT_EQ(t.Grid.Cells[0], (std::vector<std::string>{"", ""}));
  EXPECT_EQ(t.Grid.Cells[16], (std::vector<std::string>{"16", "160"}));
  // With a label width of 150 the window is 202 + 62 = 264 wide and grid height 154 + 113 high. OK
  // sits at (264 - 75) / 2 = 94.
  const TableLayout l = LayoutSingleTableView(t, 150);
  EXPECT_EQ(l.WindowWidth, 202 + 62);
  EXPECT_EQ(l.WindowHeight, 154 + 113);
  EXPECT_EQ(l.PanelWidth, 242);
  EXPECT_EQ(l.GridLeft, 20);
  EXPECT_EQ(l.LabelLeft, 46);
  EXPECT_EQ(l.OkTop, 154 + 56);
  EXPECT_EQ(l.OkLeft, (264 - 75) / 2);
}

TEST_F(ViewContentTest, TablesViewOfARealMatrixThreeBySeven) {
  AddVector("V", tyInteger, 2);
  const int a = AddMatrix("A", tyReal, 3, 7);
  // The header row numbers the columns and column 0 numbers the rows. Cell [2][5] holds 2 + 5/10,
  // shown as "2.5"; under allocation it shows "...".
  TableViewContent t = BuildTablesView(pkMatr, a, vmResults);
  EXPECT_EQ(U8(t.Title), " Таблицы программы. Выходные значения");
  EXPECT_EQ(U8(t.Label), "Вещественная матрица  A[1..3,1..7]");
  EXPECT_EQ(t.Grid.ColWidths, (std::vector<int>{50, 64, 64, 64, 64, 64, 64, 64}));
  EXPECT_EQ(t.Grid.Width, 380);
  EXPECT_EQ(t.Grid.Height, 120);
  EXPECT_EQ(t.Grid.Cells[0], (std::vector<std::string>{"", "1", "2", "3", "4", "5", "6", "7"}));
  EXPECT_EQ(t.Grid.Cells[2][0], "2");
  EXPECT_EQ(t.Grid.Cells[2][5], "2.5");
  t = BuildTablesView(pkMatr, a, vmAllocation);
  EXPECT_EQ(U8(t.Title), " Таблицы программы. Выделение памяти");
  EXPECT_EQ(t.Grid.Cells[2][5], "...");
}

TEST_F(ViewContentTest, TablesViewIsAtLeast320Wide) {
  const int v = AddVector("T", tyReal, 3);
  const TableViewContent t = BuildTablesView(pkVect, v, vmResults);
  EXPECT_EQ(U8(t.Label), "Вещественный вектор  T[1..3]");
  EXPECT_EQ(t.Grid.Width, 186);
  EXPECT_EQ(t.Grid.Height, 3 * 25 + 29);
  // A 186-wide grid still gets a 320 window and a 298 panel, with the grid centred at (298 - 186)
  // / 2 = 56. A label width of 300 gives 300 + 62 = 362.
  const TableLayout l = LayoutTablesView(t, 120);
  EXPECT_EQ(l.WindowWidth, 320);
  EXPECT_EQ(l.PanelWidth, 298);
  EXPECT_EQ(l.GridLeft, (298 - 186) / 2);
  EXPECT_EQ(l.OkTop, 5 + (104 + 45) + 5);
  EXPECT_EQ(l.OkLeft, (298 - 53) / 2);
  // A wide label widens the window past the minimum.
  EXPECT_EQ(LayoutTablesView(t, 300).WindowWidth, 362);
}

}  // namespace
