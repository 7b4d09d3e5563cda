// Names, the store lookups, the declaration splits, variable and table declarations, and the
// checked number conversions.
#include <ostream>
#include <string>
#include <vector>

#include "scheme/DataBlSch.h"
#include "scheme/Names.h"
#include "support/TestSupport.h"

namespace {

using Msgs = std::vector<std::string>;

// Helpers in this fixture write straight into the global stores and their counters. Each counter
// is pre-incremented before the entry is filled, so entries start at index 1. This matches the
// 1-based loops that read them back, and it lets a test occupy names before it calls the code
// under test.
class NamesTest : public CoreTest {
protected:
  // Only Name and Len are set. The other fields of the entry keep whatever state the fixture
  // started with.
  void AddVectorToStore(const std::string& name, int len) {
    VectElem& v = VectList[++NVect];
    v.Name = U(name);
    v.Len = len;
  }
  // Rows and Cols are narrowed to uint8_t by the casts, so only sizes up to 255 keep their value.
  // The tests pass 2 by 2 only.
  void AddMatrixToStore(const std::string& name, int rows, int cols) {
    MatrElem& m = MatrList[++NMatr];
    m.Name = U(name);
    m.Rows = static_cast<uint8_t>(rows);
    m.Cols = static_cast<uint8_t>(cols);
  }
  // The flag starts false, so a true result means AddVarList raised it during this call. The
  // vector and matrix stores are passed too, which lets names already in them count as taken.
  bool DeclareVars(const std::string& list, uint8_t type) {
    bool error = false;
    AddVarList(U(list), type, VarList, NVar, VectList, NVect, MatrList, NMatr, error);
    return error;
  }
  // Accepted tables end up in ArrList and NArr. DescribeArrList reads them back from there.
  bool DeclareTables(const std::string& list, uint8_t type) {
    bool error = false;
    AddTableList(U(list), type, error);
    return error;
  }
};

// ---- CheckName -----------------------------------------------------------------------------

struct NameCase {
  std::string input;
  // One of the nk constants. The cases show it choosing the noun used in the message.
  int kind;
  // The error flag CheckName is expected to leave.
  bool error;
  std::string name;  // the caller's name afterwards
  Msgs messages;
};
// Lets gtest name a failing case by its quoted input instead of dumping the whole struct with its
// Cyrillic messages.
void PrintTo(const NameCase& c, std::ostream* os) { *os << "\"" << c.input << "\""; }

class CheckNameCases : public NamesTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(CheckNameCases, MessageAndResultingName) {
  const NameCase& c = GetParam();
  std::string name = U(c.input);
  // The flag starts as the opposite of the expected value. The check therefore passes only if
  // CheckName assigns the flag itself rather than leaving it untouched.
  bool error = !c.error;
  CheckName(name, c.kind, error);
  EXPECT_EQ(error, c.error);
  EXPECT_EQ(U8(name), c.name);
  EXPECT_EQ(messages.MessagesUtf8(), c.messages);
}

// Blanks, tabs and CR around the input are trimmed before the check, and an empty result is an
// error. An invalid name keeps its trimmed text, and some messages quote the offending character,
// such as the blank in "ab c". A name longer than 8 characters is not an error: it is cut to 8
// with a warning, so "Counter12345" becomes "Counter1".
INSTANTIATE_TEST_SUITE_P(
    Names, CheckNameCases,
    ::testing::Values(
        NameCase{"MaxB", nkVariable, false, "MaxB", {}},
        NameCase{" \t _x9 \r", nkVariable, false, "_x9", {}},
        NameCase{"abcdefgh", nkVariable, false, "abcdefgh", {}},
        NameCase{"", nkVariable, true, "", {"Ошибка!\r\rНе задано имя переменной."}},
        NameCase{"   ", nkTable, true, "", {"Ошибка!\r\rНе задано имя массива."}},
        NameCase{"", nkProcedure, true, "", {"Ошибка!\r\rНе задано имя процедуры."}},
        NameCase{"", nkLoop, true, "", {"Ошибка!\r\rНе задано имя цикла."}},
        NameCase{"1a", nkVariable, true, "1a",
                 {"Ошибка!\r\rСтрока  1a  не является\rименем переменной."}},
        NameCase{" ab c ", nkVariable, true, "ab c",
                 {"Ошибка!\r\rСтрока  ab c  не является\rименем переменной (русская буква  )."}},
        NameCase{"Сумма", nkVariable, true, "Сумма",
                 {"Ошибка!\r\rСтрока  Сумма  не является\rименем переменной (русская буква С)."}},
        NameCase{"xЯ", nkTable, true, "xЯ",
                 {"Ошибка!\r\rСтрока  xЯ  не является\rименем массива (русская буква Я)."}},
        NameCase{"a,b", nkVariable, true, "a,b",
                 {"Ошибка!\r\rСтрока  a,b  не является\rименем переменной (русская буква ,)."}},
        NameCase{"a-b", nkLoop, true, "a-b",
                 {"Ошибка!\r\rСтрока  a-b  не является\rименем цикла."}},
        // "Ё" lies outside the Russian-letter class of the name rule.
        NameCase{"Ёж", nkVariable, true, "Ёж",
                 {"Ошибка!\r\rСтрока  Ёж  не является\rименем переменной."}},
        NameCase{"B[1]", nkProcedure, true, "B[1]",
                 {"Ошибка!\r\rСтрока  B[1]  не является\rименем процедуры."}},
        NameCase{"abcdefghi", nkVariable, false, "abcdefgh",
                 {"Слишком длинное имя !\r\rЧисло символов в имени переменной\rне длжно быть "
                  "больше 8."}},
        NameCase{"Counter12345", nkLoop, false, "Counter1",
                 {"Слишком длинное имя !\r\rЧисло символов в имени цикла\rне длжно быть больше "
                  "8."}}));

// ---- lookups -------------------------------------------------------------------------------

TEST_F(NamesTest, LookupsFindFirstExactMatchAndReportOnlyWhenAsked) {
  // a, A and b take VarList entries 1 to 3, so the lookups can show case-sensitive matching: "A"
  // finds 2 while "B" finds nothing.
  ASSERT_FALSE(DeclareVars("a, A, b", tyInteger));
  AddVectorToStore("B", 5);
  AddVectorToStore("V", 3);
  AddMatrixToStore("M", 2, 2);

  // With the report flag false, a hit returns its index silently, as the empty message list
  // checked below shows.
  EXPECT_EQ(FindVar(VarList, NVar, "A", false), 2);
  EXPECT_EQ(FindVar(VarList, NVar, "b", false), 3);
  EXPECT_EQ(FindVar(VarList, NVar, "B", false), 0);  // exact case
  EXPECT_EQ(FindVar(VarList, 1, "b", false), 0);     // only the used entries
  EXPECT_EQ(FindVect(VectList, NVect, "V", false), 2);
  EXPECT_EQ(FindMatr(MatrList, NMatr, "m", false), 0);
  EXPECT_TRUE(messages.Messages().empty());

  // With the report flag true, each hit also adds one "already used" message naming the store. A
  // miss such as "Q" returns 0 and adds nothing.
  EXPECT_EQ(FindVar(VarList, NVar, "a", true), 1);
  EXPECT_EQ(FindVect(VectList, NVect, "B", true), 1);
  EXPECT_EQ(FindMatr(MatrList, NMatr, "M", true), 1);
  EXPECT_EQ(FindMatr(MatrList, NMatr, "Q", true), 0);
  EXPECT_EQ(messages.MessagesUtf8(),
            (Msgs{"Ошибка !\r\rИмя a уже использовано\rдля описания переменной.",
                  "Ошибка !\r\rИмя B уже использовано для\rописания одномерного массива "
                  "(вектора).",
                  "Ошибка !\r\rИмя M уже использовано для\rописания двумерного массива "
                  "(матрицы)."}));
}

// ---- splits --------------------------------------------------------------------------------

struct SplitCase {
  // text is split into first and second. For SplitVarDecl these are the parts after "Цел" and
  // after "Вещ"; for SplitProcHeader, the parts after "Вход:" and after "Выход:".
  std::string text, first, second;
};
void PrintTo(const SplitCase& c, std::ostream* os) { *os << "\"" << c.text << "\""; }

class SplitVarDeclCases : public NamesTest, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(SplitVarDeclCases, Parts) {
  // Both outputs start as "junk", so every case also proves that the split overwrites them,
  // including with an empty string.
  std::string a = "junk", b = "junk";
  SplitVarDecl(U(GetParam().text), a, b);
  EXPECT_EQ(U8(a), GetParam().first);
  EXPECT_EQ(U8(b), GetParam().second);
}

// The first part is the trimmed text between "Цел " and "Вещ", with one trailing ";" removed: "Цел
// a;;" gives "a;". The second part is everything after "Вещ ", treated the same way. Text that
// does not start with "Цел " gives an empty first part, so when "Вещ" comes first the rest, "Цел
// a" included, lands in the second part.
INSTANTIATE_TEST_SUITE_P(
    Names, SplitVarDeclCases,
    ::testing::Values(SplitCase{"Цел a, b; Вещ x", "a, b", "x"},
                      SplitCase{"Вещ x", "", "x"},
                      SplitCase{"Цел a, b;", "a, b", ""},
                      SplitCase{"Цел  MaxB, Nmax, MinB, Nmin, i;  Вещ  ;",
                                "MaxB, Nmax, MinB, Nmin, i", ""},
                      SplitCase{"Цел  B[1..16];", "B[1..16]", ""},
                      SplitCase{"Цел a;;", "a;", ""},  // only one ";" goes
                      SplitCase{"   ", "", ""},
                      SplitCase{"a, b", "", ""},
                      SplitCase{"Цел", "", ""},        // the word needs its blank
                      SplitCase{"цел a", "", ""},      // exact case
                      SplitCase{"Вещ x; Цел a", "", "x; Цел a"}));

class SplitProcHeaderCases : public NamesTest, public ::testing::WithParamInterface<SplitCase> {};

// The input part runs from after "Вход:" to "Выход:", and the output part to the end of the
// trimmed header. Inner blanks stay: "Вход: a, b Выход: c" gives " a, b " and " c".
TEST_P(SplitProcHeaderCases, PartsKeepTheirBlanks) {
  std::string a = "junk", b = "junk";
  SplitProcHeader(U(GetParam().text), a, b);
  EXPECT_EQ(U8(a), GetParam().first);
  EXPECT_EQ(U8(b), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(
    Names, SplitProcHeaderCases,
    ::testing::Values(SplitCase{"Вход: a, b Выход: c", " a, b ", " c"},
                      SplitCase{"  MaxMin(Вход: Цел n; Вещ A[1..n]  Выход: Вещ m)  ",
                                " Цел n; Вещ A[1..n]  ", " Вещ m)"},
                      SplitCase{"Вход:x", "x", ""},
                      SplitCase{"Выход: y ", "", " y"},  // the header text itself is trimmed
                      SplitCase{"", "", ""},
                      SplitCase{"P", "", ""}));

// ---- variable declarations -----------------------------------------------------------------

TEST_F(NamesTest, VariableListsAppendUndefinedVariablesOfTheirType) {
  // Follows the real path. SplitVarDecl cuts the line, then each part goes through AddVarList with
  // its own type. The entries appear in declaration order, each with Value set to Undefined.
  std::string ints, reals;
  SplitVarDecl(U("Цел a, b; Вещ x"), ints, reals);
  ASSERT_FALSE(DeclareVars(U8(ints), tyInteger));
  ASSERT_FALSE(DeclareVars(U8(reals), tyReal));
  ASSERT_EQ(NVar, 3);
  const std::vector<std::pair<std::string, uint8_t>> expected = {
      {"a", tyInteger}, {"b", tyInteger}, {"x", tyReal}};
  for (int k = 1; k <= NVar; ++k) {
    EXPECT_EQ(VarList[k].Name, expected[k - 1].first);
    EXPECT_EQ(VarList[k].VarType, expected[k - 1].second);
    EXPECT_EQ(VarList[k].Value, Undefined);
  }
  EXPECT_FALSE(DeclareVars("   ", tyReal));  // an empty list declares nothing
  EXPECT_EQ(NVar, 3);
  EXPECT_TRUE(messages.Messages().empty());
}

// Each list is declared as integers after vector B and matrix M are in the stores, so those two
// names are already taken.
struct VarListCase {
  std::string list;
  int declared;  // variables in the store afterwards
  Msgs messages;
};
void PrintTo(const VarListCase& c, std::ostream* os) { *os << "\"" << c.list << "\""; }

class VarListFaults : public NamesTest, public ::testing::WithParamInterface<VarListCase> {};

// The first fault ends the list with one message, and the names before it stay declared. "a, b, a,
// c" keeps a and b, refuses the second a and never reaches c. "a; b" shows that ";" is no
// separator here: the whole text is checked as one name.
TEST_P(VarListFaults, FirstFaultStopsTheListAndKeepsWhatWasAdded) {
  AddVectorToStore("B", 4);
  AddMatrixToStore("M", 2, 2);
  EXPECT_TRUE(DeclareVars(GetParam().list, tyInteger));
  EXPECT_EQ(NVar, GetParam().declared);
  EXPECT_EQ(messages.MessagesUtf8(), GetParam().messages);
}

INSTANTIATE_TEST_SUITE_P(
    Names, VarListFaults,
    ::testing::Values(
        VarListCase{"a, b, a, c", 2,
                    {"Ошибка !\r\rИмя a уже использовано\rдля описания переменной."}},
        VarListCase{"a, B", 1,
                    {"Ошибка !\r\rИмя B уже использовано для\rописания одномерного массива "
                     "(вектора)."}},
        VarListCase{"M", 0,
                    {"Ошибка !\r\rИмя M уже использовано для\rописания двумерного массива "
                     "(матрицы)."}},
        VarListCase{"a, 2b, c", 1, {"Ошибка!\r\rСтрока  2b  не является\rименем переменной."}},
        VarListCase{"a, , c", 1, {"Ошибка!\r\rНе задано имя переменной."}},
        VarListCase{"a, b,", 2, {"Ошибка!\r\rНе задано имя переменной."}},
        VarListCase{"a; b", 0,
                    {"Ошибка!\r\rСтрока  a; b  не является\rименем переменной."}}));

// "Counter12" is stored as "Counter1" with only a warning. The duplicate check then runs on the
// cut name, so declaring "Counter1" again fails, giving a second message.
TEST_F(NamesTest, LongNameIsCutAndThenCheckedForDuplicates) {
  EXPECT_FALSE(DeclareVars("Counter12", tyInteger));
  EXPECT_TRUE(DeclareVars("Counter1", tyReal));
  EXPECT_EQ(NVar, 1);
  EXPECT_EQ(VarList[1].Name, "Counter1");
  ASSERT_EQ(messages.Messages().size(), 2u);
  EXPECT_EQ(messages.MessagesUtf8()[1],
            "Ошибка !\r\rИмя Counter1 уже использовано\rдля описания переменной.");
}

TEST_F(NamesTest, FiftyVariablesFitTheFiftyFirstIsRefused) {
  std::string list;
  // Builds "v1, v2, ..., v50": the separator is added before every item except the first.
  for (int k = 1; k <= 50; ++k) list += (k > 1 ? ", v" : "v") + std::to_string(k);
  ASSERT_FALSE(DeclareVars(list, tyInteger));
  ASSERT_EQ(NVar, 50);
  // The 51st variable, declared in a separate call, is refused. NVar stays at 50 and the last
  // entry is left as it was.
  EXPECT_TRUE(DeclareVars("w", tyReal));
  EXPECT_EQ(NVar, 50);
  EXPECT_EQ(messages.Only(),
            "Ошибка:  слишком много переменных!\r\rЧисло переменных должно быть\rв пределах от  "
            "1  до  50.");
  EXPECT_TRUE(VarList[MaxVars].Name == "v50");
}

// ---- table declarations --------------------------------------------------------------------

struct TableCase {
  std::string list;
  bool error;
  std::string tables;  // "name:dims:n:m" of each ArrList entry, separated by blanks
  Msgs messages;
};
void PrintTo(const TableCase& c, std::ostream* os) { *os << "\"" << c.list << "\""; }

// Renders ArrList[1..NArr] in the form of TableCase.tables. In the cases a vector shows Dims 2 and
// M 0, and a matrix Dims 3, so "A[1..10,1..10]" reads "A:3:10:10".
std::string DescribeArrList() {
  std::string s;
  for (int k = 1; k <= NArr; ++k) {
    if (k > 1) s += " ";
    s += U8(ArrList[k].Name) + ":" + std::to_string(ArrList[k].Dims) + ":" +
         std::to_string(ArrList[k].N) + ":" + std::to_string(ArrList[k].M);
  }
  return s;
}

class TableListCases : public NamesTest, public ::testing::WithParamInterface<TableCase> {};

TEST_P(TableListCases, DeclarationsAndMessages) {
  // x is declared as a variable first, so a table named x collides with it.
  ASSERT_FALSE(DeclareVars("x", tyInteger));
  EXPECT_EQ(DeclareTables(GetParam().list, tyInteger), GetParam().error);
  EXPECT_EQ(DescribeArrList(), GetParam().tables);
  EXPECT_EQ(messages.MessagesUtf8(), GetParam().messages);
}

// The message the cases expect when a lower bound is not 1.
const char* kBadDim = "Ошибка в записи размерности таблицы!";

// Vectors take 1 to 20 elements and matrices 1 to 10 per dimension. ArrList holds at most 4
// tables, so F is refused once E is in. Tables may be separated by "," or ";", and a trailing
// separator is accepted. A fault keeps the tables accepted before it, as in "B[1..5], C". Bounds
// go through the checked number conversion, so "B[1..16 ]" fails at position 3.
INSTANTIATE_TEST_SUITE_P(
    Names, TableListCases,
    ::testing::Values(
        TableCase{"B[1..20]", false, "B:2:20:0", {}},
        TableCase{"  B[1..16], A[1..10,1..10]; C[1..1]  ", false,
                  "B:2:16:0 A:3:10:10 C:2:1:0", {}},
        TableCase{"B[11..16]", false, "B:2:16:0", {}},  // cut after the first "1.."
        TableCase{"A[1..3, 1..4]", false, "A:3:3:4", {}},
        TableCase{"", false, "", {}},
        TableCase{"B[1..5],", false, "B:2:5:0", {}},
        TableCase{"B[1..21]", true, "",
                  {"Ошибка:   N = 21 !\r\rЧисло элементов вектора должно быть\rв пределах от  "
                   "1  до  20."}},
        TableCase{"B[1..0]", true, "",
                  {"Ошибка:   N = 0 !\r\rЧисло элементов вектора должно быть\rв пределах от  1 "
                   " до  20."}},
        TableCase{"A[1..11,1..2]", true, "",
                  {"Ошибка:   N = 11 !\r\rЧисло строк матрицы должно быть\rв пределах от  1  "
                   "до  10."}},
        TableCase{"A[1..3,1..11]", true, "",
                  {"Ошибка:   M = 11 !\r\rЧисло строк матрицы должно быть\rв пределах от  1  "
                   "до  10."}},
        TableCase{"B[0..5]", true, "", {kBadDim}},
        TableCase{"A[1..3,0..2]", true, "", {kBadDim}},
        TableCase{"B[1..x]", true, "", {"Ошибка ввода в позиции:  1"}},
        TableCase{"B[1..N]", true, "", {"Ошибка ввода в позиции:  1"}},
        TableCase{"B[1..16 ]", true, "", {"Ошибка ввода в позиции:  3"}},
        TableCase{"B[1..]", true, "", {"Ошибка ввода в позиции:  1"}},
        TableCase{"B[1..5] A[1..2,1..2]", true, "B:2:5:0",
                  {"Ошибка в записи разделителя таблиц!"}},
        TableCase{"B[1..5], C", true, "B:2:5:0",
                  {"Ошибка !\r\rСтрока  Cне является\rописанием таблицы."}},
        TableCase{"C", true, "", {"Ошибка !\r\rСтрока Cне является\rописанием таблицы."}},
        TableCase{"B1..5]", true, "", {"Ошибка в записи таблицы!"}},
        TableCase{"[1..5]", true, "", {"Ошибка!\r\rНе задано имя массива."}},
        TableCase{"Таб[1..5]", true, "",
                  {"Ошибка!\r\rСтрока  Таб  не является\rименем массива (русская буква Т)."}},
        TableCase{"B[1..5], B[1..2,1..2]", true, "B:2:5:0",
                  {"Ошибка !\r\rИмя B уже использовано\rдля описания таблицы."}},
        TableCase{"x[1..5]", true, "",
                  {"Ошибка !\r\rИмя x уже использовано\rдля описания переменной."}},
        TableCase{"B[1..2], C[1..2], D[1..2], E[1..2,1..2], F[1..3]", true,
                  "B:2:2:0 C:2:2:0 D:2:2:0 E:3:2:2",
                  {"Ошибка:  слишком много таблиц!\r\rЧисло таблиц должно быть\rв пределах от  "
                   "1  до  4."}}));

TEST_F(NamesTest, TablesAreBuiltUndefinedWithTheirTypesAfterTheFormalOnes) {
  // NFormVect 1 marks VectList[1] as a formal table that BuildTables must keep. The local vectors
  // therefore start at index 2, and F keeps its element 7.
  NFormVect = 1;
  AddVectorToStore("F", 3);
  VectList[1].Elems[1] = 7;
  ASSERT_FALSE(DeclareTables("B[1..3]", tyInteger));
  ASSERT_FALSE(DeclareTables("A[1..2,1..3]", tyReal));
  // Each declared table gets its type, its size and elements all set to Undefined.
  BuildTables();
  ASSERT_EQ(NVect, 2);
  ASSERT_EQ(NMatr, 1);
  EXPECT_EQ(VectList[1].Name, "F");
  EXPECT_EQ(VectList[1].Elems[1], 7);
  EXPECT_EQ(VectList[2].Name, "B");
  EXPECT_EQ(VectList[2].ElemType, tyInteger);
  EXPECT_EQ(VectList[2].Len, 3);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(VectList[2].Elems[i], Undefined);
  EXPECT_EQ(MatrList[1].Name, "A");
  EXPECT_EQ(MatrList[1].ElemType, tyReal);
  EXPECT_EQ(MatrList[1].Rows, 2);
  EXPECT_EQ(MatrList[1].Cols, 3);
  for (int i = 1; i <= 2; ++i)
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(MatrList[1].Elems[i][j], Undefined);

  // Built again, the same declarations replace the local tables, not append to them.
  VectList[2].Elems[2] = 5;
  BuildTables();
  EXPECT_EQ(NVect, 2);
  EXPECT_EQ(VectList[2].Elems[2], Undefined);
  EXPECT_TRUE(messages.Messages().empty());
}

// With 3 formal vectors and 4 formal matrices, a store of four places has one vector place left
// and no matrix place. B fits, while C and the matrix A are refused, each with its own message.
// BuildTables then puts B at index 4 and leaves M4 last in the matrix store.
TEST_F(NamesTest, FormalAndDeclaredTablesShareTheFourPlacesOfAStore) {
  NFormVect = 3;
  NFormMatr = 4;
  for (const char* n : {"P", "Q", "R"}) AddVectorToStore(n, 2);
  for (const char* n : {"M1", "M2", "M3", "M4"}) AddMatrixToStore(n, 2, 2);
  EXPECT_TRUE(DeclareTables("B[1..3], C[1..3]", tyInteger));
  EXPECT_EQ(DescribeArrList(), "B:2:3:0");
  EXPECT_TRUE(DeclareTables("A[1..2,1..2]", tyReal));
  EXPECT_EQ(DescribeArrList(), "B:2:3:0");
  EXPECT_EQ(messages.MessagesUtf8(),
            (Msgs{"Ошибка:  слишком много таблиц!\r\rЧисло векторов вместе с "
                  "параметрами\rпроцедуры должно быть не больше  4.",
                  "Ошибка:  слишком много таблиц!\r\rЧисло матриц вместе с параметрами\rпроцедуры "
                  "должно быть не больше  4."}));
  BuildTables();
  EXPECT_EQ(NVect, 4);
  EXPECT_EQ(VectList[4].Name, "B");
  EXPECT_EQ(NMatr, 4);
  EXPECT_EQ(MatrList[4].Name, "M4");
}

// ---- numbers -------------------------------------------------------------------------------

TEST_F(NamesTest, CheckedConversionsGiveThePositionOfTheFirstBadCharacter) {
  // Both outputs start at -1, so the success cases show that the value was written.
  int32_t i = -1;
  long double r = -1;
  EXPECT_EQ(StrToIntChecked("16", i), 0);
  EXPECT_EQ(i, 16);
  // A leading blank and an exponent are accepted by the real conversion.
  EXPECT_EQ(StrToRealChecked(" -2.5e1", r), 0);
  EXPECT_EQ(r, -25.0L);
  EXPECT_TRUE(messages.Messages().empty());

  // On failure the result is the 1-based position of the first bad character, and a message with
  // that position is added. "12a" gives 3, "2.5" stops at the point, giving 2, and an empty string
  // gives 1.
  EXPECT_EQ(StrToIntChecked("12a", i), 3);
  EXPECT_EQ(StrToIntChecked("2.5", i), 2);
  EXPECT_EQ(StrToRealChecked("1,5", r), 2);
  EXPECT_EQ(StrToRealChecked("", r), 1);
  EXPECT_EQ(messages.MessagesUtf8(),
            (Msgs{"Ошибка ввода в позиции:  3", "Ошибка ввода в позиции:  2",
                  "Ошибка ввода в позиции:  2", "Ошибка ввода в позиции:  1"}));
}

}  // namespace
