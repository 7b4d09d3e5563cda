// Assignment targets, loop parameters, element references, item lists and index values.
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "scheme/DataBlSch.h"
#include "scheme/ElemRefs.h"
#include "scheme/Names.h"
#include "support/TestSupport.h"

namespace {

using Msgs = std::vector<std::string>;

// Variables a, i, j, k (integer) and x (real); vector B[1..5], matrix A[1..3,1..4].
class ElemRefsTest : public CoreTest {
protected:
  // Declaration order fixes the indices the cases expect: a, i, j and k are variables 1 to 4, x is
  // 5, B is vector 1 and A is matrix 1. BuildTables runs after all the declarations and must raise
  // no message.
  void SetUp() override {
    CoreTest::SetUp();
    bool error = false;
    AddVarList("a, i, j, k", tyInteger, VarList, NVar, VectList, NVect, MatrList, NMatr, error);
    ASSERT_FALSE(error);
    AddVarList("x", tyReal, VarList, NVar, VectList, NVect, MatrList, NMatr, error);
    ASSERT_FALSE(error);
    AddTableList("B[1..5]", tyInteger, error);
    ASSERT_FALSE(error);
    AddTableList("A[1..3,1..4]", tyReal, error);
    ASSERT_FALSE(error);
    BuildTables();
    ASSERT_TRUE(messages.Messages().empty());
  }
  // Sets a declared variable's value by name; the index tests use it to give k its value after an
  // element reference has been parsed.
  void Set(const std::string& name, long double v) {
    VarList[FindVar(VarList, NVar, name, false)].Value = v;
  }
  // "kind:idx:ind1:ind2" of each IOList entry, separated by blanks.
  static std::string DescribeIOList() {
    // For example x gives "1:5::" and A[1,j+1] gives "3:1:1:j+1"; an empty list gives an empty
    // string.
    std::string s;
    for (int k = 1; k <= NIO; ++k) {
      if (k > 1) s += " ";
      s += std::to_string(IOList[k].IOKind) + ":" + std::to_string(IOList[k].Idx) + ":" +
           U8(IOList[k].Ind1) + ":" + U8(IOList[k].Ind2);
    }
    return s;
  }
};

// ---- assignment targets --------------------------------------------------------------------

struct TargetCase {
  std::string text;
  bool error;
  std::string place;  // "kind:idx:ind1:ind2" when resolved
  Msgs messages;
};
void PrintTo(const TargetCase& c, std::ostream* os) { *os << "\"" << c.text << "\""; }

class TargetCases : public ElemRefsTest, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(TargetCases, ResolveTarget) {
  // Every output starts at a value the call must overwrite, and error starts opposite to the
  // expected result, so the test sees that ResolveTarget set it. The place is compared only when
  // resolving succeeds; in the cases kind 1 is a variable, 2 a vector element and 3 a matrix
  // element.
  uint8_t kind = 9;
  int idx = -1;
  std::string ind1 = "junk", ind2 = "junk";
  bool error = !GetParam().error;
  ResolveTarget(U(GetParam().text), kind, idx, ind1, ind2, error);
  EXPECT_EQ(error, GetParam().error);
  if (!error) {
    EXPECT_EQ(std::to_string(kind) + ":" + std::to_string(idx) + ":" + ind1 + ":" + ind2,
              GetParam().place);
  }
  EXPECT_EQ(messages.MessagesUtf8(), GetParam().messages);
}

// Surrounding blanks are trimmed. Names match exactly, so "X" is refused while " x " resolves to
// variable 5, and an index on the variable x is reported as a missing array.
INSTANTIATE_TEST_SUITE_P(
    ElemRefs, TargetCases,
    ::testing::Values(
        TargetCase{" x ", false, "1:5::", {}},
        TargetCase{"a", false, "1:1::", {}},
        TargetCase{"B[i+1]", false, "2:1:i+1:", {}},
        TargetCase{"A[i,j]", false, "3:1:i:j", {}},
        TargetCase{"  ", true, "", {"Ошибка!\r\rНе задано имя переменной."}},
        TargetCase{"Max", true, "", {"Ошибка !\r\rНет описания переменной\rс именем Max."}},
        // A whole table is not a variable.
        TargetCase{"B", true, "", {"Ошибка !\r\rНет описания переменной\rс именем B."}},
        TargetCase{"X", true, "", {"Ошибка !\r\rНет описания переменной\rс именем X."}},
        TargetCase{"2x", true, "", {"Ошибка!\r\rСтрока  2x  не является\rименем переменной."}},
        TargetCase{"B[i", true, "", {"Ощибка в записи переменной с индексом!"}},
        TargetCase{"C[1]", true, "", {"Ошибка !\r\rНет описания массива с именем C."}},
        TargetCase{"A[i]", true, "",
                   {"Ошибка !\r\rПропущен разделитель индексов в записи\rэлемента матрицы "
                    "A[i]."}},
        TargetCase{"x[1]", true, "", {"Ошибка !\r\rНет описания массива с именем x."}}));

// ---- loop parameters -----------------------------------------------------------------------

struct LoopParamCase {
  std::string text;
  int idx;  // 0 on error
  Msgs messages;
};
void PrintTo(const LoopParamCase& c, std::ostream* os) { *os << "\"" << c.text << "\""; }

class LoopParamCases : public ElemRefsTest, public ::testing::WithParamInterface<LoopParamCase> {
};

TEST_P(LoopParamCases, CheckLoopParam) {
  // idx starts at -1 and the cases expect 0 on every error, so CheckLoopParam must write 0 when it
  // refuses; error must be set exactly when idx is 0.
  int idx = -1;
  bool error = false;
  CheckLoopParam(U(GetParam().text), idx, error);
  EXPECT_EQ(error, GetParam().idx == 0);
  EXPECT_EQ(idx, GetParam().idx);
  EXPECT_EQ(messages.MessagesUtf8(), GetParam().messages);
}

// Only an integer variable may be a loop parameter: the real x is refused, and a Cyrillic letter
// gets its own note.
INSTANTIATE_TEST_SUITE_P(
    ElemRefs, LoopParamCases,
    ::testing::Values(
        LoopParamCase{"i", 2, {}},
        LoopParamCase{" k ", 4, {}},
        LoopParamCase{"", 0, {"Ошибка!\r\rНе задано имя параметра цикла."}},
        LoopParamCase{"n", 0, {"Ошибка !\r\rНет описания переменной\rс именем n."}},
        LoopParamCase{"B", 0, {"Ошибка !\r\rНет описания переменной\rс именем B."}},
        LoopParamCase{"x", 0,
                      {"Ошибка !\r\rПараметр цикла должен быть\rпеременной целого типа."}},
        LoopParamCase{"и", 0,
                      {"Ошибка!\r\rСтрока  и  не является\rименем переменной (русская буква "
                       "и)."}}));

// ---- item lists ----------------------------------------------------------------------------

struct ListCase {
  std::string list;
  bool constsAllowed;
  bool error;
  std::string entries;
  Msgs messages;
};
void PrintTo(const ListCase& c, std::ostream* os) { *os << "\"" << c.list << "\""; }

class ListCases : public ElemRefsTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(ListCases, ParseIOList) {
  // Stale counts of 7 and 3 show that ParseIOList starts both lists again at 0 on every call.
  NIO = 7;  // both counts start again at 0
  NActConst = 3;
  bool error = !GetParam().error;
  ParseIOList(U(GetParam().list), GetParam().constsAllowed, error);
  EXPECT_EQ(error, GetParam().error);
  EXPECT_EQ(DescribeIOList(), GetParam().entries);
  EXPECT_EQ(messages.MessagesUtf8(), GetParam().messages);
}

// Whole tables may be listed (B gives "2:1::"), an empty index becomes "0", an item may follow "]"
// without a comma, and an empty list is no error. On an error the entries parsed before it stay,
// as "1:1::" for a in "a, q, x". Constants are refused unless allowed; when allowed they get kind
// 0, and Idx counts the constants.
INSTANTIATE_TEST_SUITE_P(
    ElemRefs, ListCases,
    ::testing::Values(
        ListCase{"a, B[i], A[1,j+1], x", false, false, "1:1:: 2:1:i: 3:1:1:j+1 1:5::", {}},
        ListCase{"B", false, false, "2:1::", {}},
        ListCase{"A, B", false, false, "3:1:: 2:1::", {}},
        ListCase{"B[]", false, false, "2:1:0:", {}},
        ListCase{"B[k],A[k,1]x", false, false, "2:1:k: 3:1:k:1 1:5::", {}},
        ListCase{"", false, false, "", {}},
        ListCase{"B[i", false, true, "",
                 {"Ошибка в записи элемента массива!\r\rНет закрывающей скобки \"]\"."}},
        ListCase{"a, A[i]", false, true, "1:1::",
                 {"Ошибка !\r\rПропущен разделитель индексов в записи\rэлемента матрицы  "
                  "A[i]."}},
        ListCase{"C[1]", false, true, "", {"Ошибка !\r\rНет описания массива с именем C."}},
        ListCase{"a, q, x", false, true, "1:1::",
                 {"Ошибка !\r\rНет описания переменной или массива\rс именем q."}},
        ListCase{"a, x,", false, true, "1:1::",
                 {"Ошибка!\r\rСтрока  x,  не является\rименем переменной (русская буква ,)."}},
        ListCase{"2.5", false, true, "",
                 {"Ошибка!\r\rСтрока  2.5  не является\rименем переменной."}},
        ListCase{"2.5, x", true, false, "0:1:: 1:5::", {}},
        ListCase{"x, -4, 1e2", true, false, "1:5:: 0:1:: 0:2::", {}}));

// Constants are stored in order in ActConst, and a constant's Idx in IOList points there: 7 is
// list item 3 but constant 2.
TEST_F(ElemRefsTest, ConstantsGoToTheirOwnList) {
  bool error = true;
  ParseIOList("2.5, x, 7", true, error);
  ASSERT_FALSE(error);
  ASSERT_EQ(NActConst, 2);
  EXPECT_EQ(ActConst[1], 2.5L);
  EXPECT_EQ(ActConst[2], 7.0L);
  EXPECT_EQ(IOList[3].IOKind, pkConst);
  EXPECT_EQ(IOList[3].Idx, 2);
}

// Joins count copies of item with ", "; for example Items("a", 3) gives "a, a, a".
std::string Items(const std::string& item, int count) {
  std::string s;
  for (int k = 1; k <= count; ++k) s += (k > 1 ? ", " : "") + item;
  return s;
}

// A list one item over the limit is refused, and NIO stops at MaxIO rather than going past it.
// With constants allowed, each constant is also a list entry, so the constant limit stops NIO at
// MaxActConst first; the messages give the ranges 1 to 21 and 1 to 20.
TEST_F(ElemRefsTest, ListCapacityIsRefusedNotOverrun) {
  bool error = true;
  ParseIOList(Items("a", MaxIO), false, error);
  EXPECT_FALSE(error);
  EXPECT_EQ(NIO, MaxIO);

  ParseIOList(Items("B[1]", MaxIO + 1), false, error);
  EXPECT_TRUE(error);
  EXPECT_EQ(NIO, MaxIO);

  ParseIOList(Items("1", MaxActConst), true, error);
  EXPECT_FALSE(error);
  EXPECT_EQ(NActConst, MaxActConst);

  ParseIOList(Items("1", MaxActConst + 1), true, error);
  EXPECT_TRUE(error);
  EXPECT_EQ(NActConst, MaxActConst);
  EXPECT_EQ(NIO, MaxActConst);

  EXPECT_EQ(messages.MessagesUtf8(),
            (Msgs{"Ошибка:  слишком много элементов списка!\r\rЧисло элементов списка должно "
                  "быть\rв пределах от  1  до  21.",
                  "Ошибка:  слишком много констант в списке!\r\rЧисло констант в списке должно "
                  "быть\rв пределах от  1  до  20."}));
}

// ---- index values --------------------------------------------------------------------------

struct IndexCase {
  std::string ref;
  long double k;
  bool error;
  int i, j;
  Msgs messages;
};
void PrintTo(const IndexCase& c, std::ostream* os) { *os << "\"" << c.ref << "\""; }

class IndexCases : public ElemRefsTest, public ::testing::WithParamInterface<IndexCase> {};

// The reference is parsed before k gets its value, so the index texts are kept and evaluated
// afterwards against the current k; i and j start at -1 and are compared only on success.
TEST_P(IndexCases, EvalElemIndex) {
  uint8_t kind = 0;
  int idx = 0;
  std::string ind1, ind2;
  bool error = true;
  ParseElemRef(U(GetParam().ref), kind, idx, ind1, ind2, error);
  ASSERT_FALSE(error);
  Set("k", GetParam().k);
  int32_t i = -1, j = -1;
  EvalElemIndex(kind, idx, ind1, ind2, i, j, error);
  EXPECT_EQ(error, GetParam().error);
  if (!error) {
    EXPECT_EQ(i, GetParam().i);
    EXPECT_EQ(j, GetParam().j);
  }
  EXPECT_EQ(messages.MessagesUtf8(), GetParam().messages);
}

// Index values are rounded half to even: 2.5 gives 2, 3.5 gives 4, and k+0.4 with k = 4.7 is 5.1,
// which gives 5. Values that round to 0 or below, like 0.5 or -6, fall outside [1..5], and k*k
// with k = 3e9 is 9e18, reported in full. For A, A[k,1/0] reports only the bad row.
INSTANTIATE_TEST_SUITE_P(
    ElemRefs, IndexCases,
    ::testing::Values(
        IndexCase{"B[k]", 2.5L, false, 2, 0, {}},
        IndexCase{"B[k]", 3.5L, false, 4, 0, {}},
        IndexCase{"B[k+0.4]", 4.7L, false, 5, 0, {}},
        IndexCase{"B[k]", 0, true, 0, 0,
                  {"Ошибка !\r\rЗначение индекса массива = 0\rвне допустимых пределов [1..5]."}},
        IndexCase{"B[k]", 0.5L, true, 0, 0,
                  {"Ошибка !\r\rЗначение индекса массива = 0\rвне допустимых пределов [1..5]."}},
        IndexCase{"B[k]", -6, true, 0, 0,
                  {"Ошибка !\r\rЗначение индекса массива = -6\rвне допустимых пределов [1..5]."}},
        IndexCase{"B[]", 1, true, 0, 0,
                  {"Ошибка !\r\rЗначение индекса массива = 0\rвне допустимых пределов [1..5]."}},
        // Far beyond any 32-bit index: refused, never cut to a small one.
        IndexCase{"B[k*k]", 3e9L, true, 0, 0,
                  {"Ошибка !\r\rЗначение индекса массива = 9000000000000000000\rвне "
                   "допустимых пределов [1..5]."}},
        IndexCase{"A[k,4]", 3, false, 3, 4, {}},
        IndexCase{"A[k,k]", 4, true, 0, 0,
                  {"Ошибка !\r\rЗначение 1-го индекса массива = 4\rвне допустимых пределов "
                   "[1..3,...]."}},
        IndexCase{"A[1,k]", 5, true, 0, 0,
                  {"Ошибка !\r\rЗначение 2-го индекса массива = 5\rвне допустимых пределов "
                   "[...,1..4]."}},
        // The row is checked before the column is evaluated.
        IndexCase{"A[k,1/0]", 0, true, 0, 0,
                  {"Ошибка !\r\rЗначение 1-го индекса массива = 0\rвне допустимых пределов "
                   "[1..3,...]."}}));

// k is declared but never given a value, so evaluating B[k] stops with the evaluator's message
// about an undefined variable.
TEST_F(ElemRefsTest, IndexOfAnUndefinedVariableStopsWithTheEvaluatorsMessage) {
  int32_t i = -1, j = -1;
  bool error = false;
  EvalElemIndex(pkVect, 1, "k", "", i, j, error);
  EXPECT_TRUE(error);
  EXPECT_EQ(messages.Only(), "Ошибка !\r\rНе определено значение переменной k.");
}

// The kinds pkVar and pkConst take no index, and each call clears an error flag that starts true.
TEST_F(ElemRefsTest, VariablesAndConstantsHaveNoIndex) {
  int32_t i = -1, j = -1;
  bool error = true;
  EvalElemIndex(pkVar, 1, "", "", i, j, error);
  EXPECT_FALSE(error);
  EvalElemIndex(pkConst, 1, "", "", i, j, error);
  EXPECT_FALSE(error);
  EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(ElemRefsTest, IndexIsEvaluatedAgainstTheGivenStoreSet) {
  // A caller's store set with its own k and its own B of length 2.
  VarElem vars[MaxVars + 1];
  VectElem vects[MaxVects + 1];
  MatrElem matrs[MaxMatrs + 1];
  vars[1] = VarList[1];
  vars[2] = VarList[2];
  vars[3] = VarList[3];
  vars[4] = VarList[4];
  vars[4].Value = 2;
  vects[1] = VectList[1];
  vects[1].Len = 2;
  const StoreSet caller{vars, 4, vects, 1, matrs, 0};
  Set("k", 3);
  int32_t i = -1, j = -1;
  bool error = true;
  EvalElemIndex(pkVect, 1, "k", "", caller, i, j, error);
  EXPECT_FALSE(error);
  EXPECT_EQ(i, 2);
  vars[4].Value = 3;
  EvalElemIndex(pkVect, 1, "k", "", caller, i, j, error);
  EXPECT_TRUE(error);
  EXPECT_EQ(messages.Only(),
            "Ошибка !\r\rЗначение индекса массива = 3\rвне допустимых пределов [1..2].");
}

// RoundedIntText rounds half to even, never prints "-0", and writes large whole numbers with every
// digit: 1e19 has 20 digits and 1e70 gives 71 characters.
TEST(RoundedIntTextTest, HalfToEvenAndNoNegativeZero) {
  EXPECT_EQ(RoundedIntText(2.5L), "2");
  EXPECT_EQ(RoundedIntText(3.5L), "4");
  EXPECT_EQ(RoundedIntText(-0.4L), "0");
  EXPECT_EQ(RoundedIntText(-2.5L), "-2");
  EXPECT_EQ(RoundedIntText(1e19L), "10000000000000000000");
  // Every digit of a whole number beyond 63 digits: 2^233 has 71.
  EXPECT_EQ(RoundedIntText(ldexpl(1.0L, 233)),
            "13803492693581127574869511724554050904902217944340773110325048447598592");
  EXPECT_EQ(RoundedIntText(1e70L).size(), 71u);
}

}  // namespace
