// The statements of the executable blocks, one by one and in small scheme fragments run in the
// order a learner steps through them.
#include <ostream>
#include <string>
#include <vector>

#include "expr/Expr.h"
#include "scheme/DataBlSch.h"
#include "scheme/ElemRefs.h"
#include "scheme/Names.h"
#include "stmt/Statements.h"
#include "support/TestSupport.h"

namespace {

using Msgs = std::vector<std::string>;

// The statement functions work on shared global tables (VarList, VectList, MatrList, IOList with
// their counts) and leave their results in globals such as CurName, AssignResult, CondResult and
// CondTraceText; the tests read and set these directly. Lookups return an index above 0 when the
// name is found.
class StatementsTest : public CoreTest {
protected:
  // Runs a declaration block and expects it to pass without a message.
  void Declare(const std::string& varDecl, const std::string& tableDecl = "") {
    bool error = true;
    if (!tableDecl.empty()) {
      TableDeclBlock(U(tableDecl), error);
      ASSERT_FALSE(error) << tableDecl;
    }
    VarDeclBlock(U(varDecl), error);
    ASSERT_FALSE(error) << varDecl;
    ASSERT_TRUE(messages.Messages().empty());
  }
  // Returns a reference into the live table so tests can set values before running a block and
  // read them after.
  static VarElem& Var(const std::string& name) {
    const int k = FindVar(VarList, NVar, U(name), false);
    EXPECT_GT(k, 0) << name;
    return VarList[k];
  }
  static VectElem& Vect(const std::string& name) {
    const int k = FindVect(VectList, NVect, U(name), false);
    EXPECT_GT(k, 0) << name;
    return VectList[k];
  }
  static MatrElem& Matr(const std::string& name) {
    const int k = FindMatr(MatrList, NMatr, U(name), false);
    EXPECT_GT(k, 0) << name;
    return MatrList[k];
  }
  // What the trace shows after an assignment block.
  static std::string Assign(const std::string& text) {
    bool error = false;
    AssignBlock(U(text), error);
    return U8(CurName) + " = " + U8(FormatGeneral(AssignResult, 8));
  }
  // The lines an output block writes, one per item that yields one.
  static std::vector<std::string> Output(const std::string& text) {
    bool error = true;
    ParseIOBlock(U(text), error);
    EXPECT_FALSE(error) << text;
    std::vector<std::string> lines;
    for (int k = 1; k <= NIO; ++k) {
      const std::string line = OutItemText(k);
      if (!line.empty()) lines.push_back(U8(line));
    }
    return lines;
  }
  // An input block whose values the learner confirms by hand: each scalar item or element
  // receives the next value. Returns the trace lines.
  static std::vector<std::string> Input(const std::string& text,
                                        const std::vector<long double>& values) {
    bool error = true;
    ParseIOBlock(U(text), error);
    EXPECT_FALSE(error) << text;
    std::vector<std::string> lines;
    for (int k = 1; k <= NIO && k <= static_cast<int>(values.size()); ++k) {
      const InOutElem& e = IOList[k];
      int32_t i = 0, j = 0;
      EvalElemIndex(e.IOKind, e.Idx, e.Ind1, e.Ind2, i, j, error);
      EXPECT_FALSE(error);
      std::string name;
      if (e.IOKind == pkVar) {
        VarList[e.Idx].Value = values[k - 1];
        name = VarList[e.Idx].Name;
      } else if (e.IOKind == pkVect) {
        VectList[e.Idx].Elems[i] = values[k - 1];
        name = VectList[e.Idx].Name + "[" + std::to_string(i) + "]";
      }
      lines.push_back(U8(name) + " = " + U8(FormatGeneral(values[k - 1], 8)));
    }
    return lines;
  }
};

// ---- assignment ----------------------------------------------------------------------------

TEST_F(StatementsTest, AssignmentToVariablesAndElements) {
  // Indices are expressions and blanks around the text are trimmed: with i = 3, "A[i, i-1]" is
  // A[3,2], and 1/4 stores 0.25.
  Declare("Цел  MaxB, i;  Вещ  x;", "Цел  B[1..16]; Вещ A[1..3,1..4]");
  Vect("B").Elems[1] = 46;
  EXPECT_EQ(Assign("MaxB := B[1]"), "MaxB = 46");
  EXPECT_EQ(Var("MaxB").Value, 46);
  EXPECT_EQ(Assign("i := 3"), "i = 3");
  EXPECT_EQ(Assign("B[i] := MaxB + 1"), "B[3] = 47");
  EXPECT_EQ(Vect("B").Elems[3], 47);
  EXPECT_EQ(Assign("  A[i, i-1] := 1/4  "), "A[3,2] = 0.25");
  EXPECT_EQ(Matr("A").Elems[3][2], 0.25L);
  EXPECT_EQ(Assign("x := A[3,2] * 2"), "x = 0.5");
  EXPECT_TRUE(messages.Messages().empty());
}

// The assignment text, the target name expected in CurName after the fault, and the expected
// messages.
struct AssignFault {
  std::string text;
  std::string curName;
  Msgs messages;
};
// Lets gtest show a case by its text in failure output.
void PrintTo(const AssignFault& c, std::ostream* os) { *os << "\"" << c.text << "\""; }

class AssignFaults : public StatementsTest, public ::testing::WithParamInterface<AssignFault> {};

// MaxB = 10, k = 9 and AssignResult = 123 are set beforehand so any write made before the fault
// would show.
TEST_P(AssignFaults, TargetAndLastResultStayUnchanged) {
  Declare("Цел  MaxB, k;", "Цел  B[1..4]");
  Var("MaxB").Value = 10;
  Var("k").Value = 9;
  AssignResult = 123;
  bool error = false;
  AssignBlock(U(GetParam().text), error);
  EXPECT_TRUE(error);
  EXPECT_EQ(U8(CurName), GetParam().curName);
  EXPECT_EQ(messages.MessagesUtf8(), GetParam().messages);
  EXPECT_EQ(AssignResult, 123);
  EXPECT_EQ(Var("MaxB").Value, 10);
  // The B elements start Undefined and must stay so; in "B[k-8] := B[2]" the target B[1] is
  // already named while the undefined B[2] stops the block.
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(Vect("B").Elems[i], Undefined);
}

INSTANTIATE_TEST_SUITE_P(
    Statements, AssignFaults,
    ::testing::Values(
        // Without the blank before ":=" the target loses its last character.
        AssignFault{"MaxB:=5", "Max", {"Ошибка !\r\rНет описания переменной\rс именем Max."}},
        AssignFault{"x:=5", "", {"Ошибка!\r\rНе задано имя переменной."}},
        AssignFault{"MaxB 5", "", {"Ошибка!\r\rНе задано имя переменной."}},
        AssignFault{"   ", "", {"Ошибка!\r\rНе задан оператор присваивания."}},
        // ... and the expression its first character when the blank after ":=" is missing.
        AssignFault{"MaxB :=5", "MaxB",
                    {"Ошибка!\r\rНе задано арифметическое выражение\rв операторе присваивания."}},
        AssignFault{"MaxB := ", "MaxB",
                    {"Ошибка!\r\rНе задано арифметическое выражение\rв операторе присваивания."}},
        AssignFault{"B := 1", "B", {"Ошибка !\r\rНет описания переменной\rс именем B."}},
        AssignFault{"B[k] := 1", "B[k]",
                    {"Ошибка !\r\rЗначение индекса массива = 9\rвне допустимых пределов "
                     "[1..4]."}},
        AssignFault{"B[k-8] := B[2]", "B[1]",
                    {"Ошибка !\r\rНе определено значение элемента вектора B[2]."}},
        AssignFault{"MaxB := MaxB / (k - 9)", "MaxB",
                    {"Ошибка времени исполнения !\r\rДеление на нуль\r."}}));

// The integer variable stores 3.5 itself; output rounds halves to the even neighbour, 3.5 -> 4 and
// 2.5 -> 2, and n * 2 uses the stored 2.5 and gives 5.
TEST_F(StatementsTest, IntegerVariableKeepsTheFractionAndIsShownRounded) {
  Declare("Цел  n;");
  EXPECT_EQ(Assign("n := 7/2"), "n = 3.5");
  EXPECT_EQ(Var("n").Value, 3.5L);
  EXPECT_EQ(Output("n"), (std::vector<std::string>{"n = 4"}));
  EXPECT_EQ(Assign("n := 5/2"), "n = 2.5");
  EXPECT_EQ(Output("n"), (std::vector<std::string>{"n = 2"}));
  EXPECT_EQ(Assign("n := n * 2"), "n = 5");  // read back as stored, not rounded
  EXPECT_TRUE(messages.Messages().empty());
}

// ---- input and output ----------------------------------------------------------------------

TEST_F(StatementsTest, InputAndOutputListsAreResolvedInOrder) {
  Declare("Цел  MaxB, Nmax, MinB, Nmin;", "Цел  B[1..16]");
  bool error = true;
  // The four names were declared in this order, so item k refers to variable k.
  ParseIOBlock(U("MaxB, Nmax, MinB, Nmin"), error);
  EXPECT_FALSE(error);
  ASSERT_EQ(NIO, 4);
  for (int k = 1; k <= 4; ++k) {
    EXPECT_EQ(IOList[k].IOKind, pkVar);
    EXPECT_EQ(IOList[k].Idx, k);
  }
  // A vector name without brackets is an item of the whole vector, with no index expression.
  ParseIOBlock(U("B"), error);
  EXPECT_FALSE(error);
  ASSERT_EQ(NIO, 1);
  EXPECT_EQ(IOList[1].IOKind, pkVect);
  EXPECT_TRUE(IOList[1].Ind1.empty());
  // Input and output lists hold no numeric constants.
  ParseIOBlock(U("MaxB, 5"), error);
  EXPECT_TRUE(error);
  EXPECT_EQ(messages.Only(), "Ошибка!\r\rСтрока  5  не является\rименем переменной.");
}

TEST_F(StatementsTest, OutputLines) {
  Declare("Цел  n, u;  Вещ  x, big;", "Цел  B[1..3]; Вещ A[1..2,1..2]");
  Var("n").Value = -7;
  // 1/3 prints with 8 significant digits; 123456789012 has 12 digits and prints in exponent form
  // as 1.2345679E11; with n = -7, B[n+9] is B[2].
  Var("x").Value = 1.0L / 3;
  Var("big").Value = 123456789012.0L;
  Vect("B").Elems[2] = 8;
  Matr("A").Elems[2][1] = 2.5;
  EXPECT_EQ(Output("n, x, big, B[n+9], A[2,1]"),
            (std::vector<std::string>{"n = -7", "x = 0.33333333", "big = 1.2345679E11",
                                      "B[2] = 8", "A[2,1] = 2.5"}));
  EXPECT_TRUE(messages.Messages().empty());

  // An undefined value is reported, and the line is still written, empty after " = ".
  EXPECT_EQ(Output("u, B[1]"), (std::vector<std::string>{"u = ", "B[1] = "}));
  EXPECT_EQ(messages.MessagesUtf8(),
            (Msgs{"Ошибка!\r\rНе определено значение переменной u.",
                  "Ошибка!\r\rНе определено значение переменной B[1]."}));
  messages.Clear();

  // An element outside its table gives the index message only, and no line.
  EXPECT_EQ(Output("B[n], A[1,3], n"), (std::vector<std::string>{"n = -7"}));
  EXPECT_EQ(messages.MessagesUtf8(),
            (Msgs{"Ошибка !\r\rЗначение индекса массива = -7\rвне допустимых пределов [1..3].",
                  "Ошибка !\r\rЗначение 2-го индекса массива = 3\rвне допустимых пределов "
                  "[...,1..2]."}));
  // Indices outside 1..NIO give an empty text.
  EXPECT_EQ(OutItemText(0), "");
  EXPECT_EQ(OutItemText(NIO + 1), "");
}

// ---- declarations --------------------------------------------------------------------------

TEST_F(StatementsTest, VariableDeclarationIsMadeAnewEachTime) {
  // The empty real part "Вещ  ;" declares nothing, so only the five integers are counted.
  Declare("Цел  MaxB, Nmax, MinB, Nmin, i;  Вещ  ;");
  ASSERT_EQ(NVar, 5);
  EXPECT_EQ(Assign("MaxB := 3"), "MaxB = 3");
  // Executed again (as in a loop body), the block drops the values.
  Declare("Цел  MaxB, Nmax, MinB, Nmin, i;  Вещ  ;");
  EXPECT_EQ(NVar, 5);
  EXPECT_EQ(Var("MaxB").Value, Undefined);
  // A new declaration replaces the whole list: only s is left.
  Declare("Вещ  s");
  ASSERT_EQ(NVar, 1);
  EXPECT_EQ(VarList[1].VarType, tyReal);
}

TEST_F(StatementsTest, VariableDeclarationStopsAtTheFirstFault) {
  Declare("", "Цел  B[1..3]");
  bool error = false;
  // a is declared before B clashes with the vector B; c and the real part are never reached.
  VarDeclBlock(U("Цел  a, B, c;  Вещ  x"), error);
  EXPECT_TRUE(error);
  EXPECT_EQ(NVar, 1);  // a stays; the real part is not analysed
  EXPECT_EQ(messages.Only(),
            "Ошибка !\r\rИмя B уже использовано для\rописания одномерного массива (вектора).");
}

TEST_F(StatementsTest, DeclarationsInAProcedureKeepTheFormalParameters) {
  // Two formal scalars and one formal vector, placed by the call.
  NFormVar = 2;
  NFormVect = 1;
  VarList[1] = VarElem{"n", tyInteger, 16};
  VarList[2] = VarElem{"s", tyReal, 2.5};
  NVar = 2;
  VectList[1].Name = "V";
  VectList[1].Len = 2;
  VectList[1].Elems[1] = 4;
  NVect = 1;
  Declare("Цел  i, k;", "Вещ  T[1..3]");
  ASSERT_EQ(NVar, 4);
  EXPECT_EQ(VarList[1].Value, 16);
  EXPECT_EQ(VarList[2].Value, 2.5L);
  EXPECT_EQ(VarList[3].Name, "i");
  Declare("Цел  j;", "Цел  W[1..2]");
  ASSERT_EQ(NVar, 3);
  EXPECT_EQ(VarList[3].Name, "j");
  ASSERT_EQ(NVect, 2);
  EXPECT_EQ(VectList[1].Elems[1], 4);
  EXPECT_EQ(VectList[2].Name, "W");
}

TEST_F(StatementsTest, TableDeclaration) {
  Declare("Цел  n;", "Цел  B[1..16];");
  ASSERT_EQ(NVect, 1);
  EXPECT_EQ(Vect("B").Len, 16);
  Vect("B").Elems[16] = 1;

  bool error = true;
  TableDeclBlock(U("   "), error);  // an empty block changes nothing
  EXPECT_FALSE(error);
  EXPECT_EQ(NVect, 1);
  // With one vector and no matrix the table count is 1, the same as before the empty block.
  EXPECT_EQ(NArr, 1);
  EXPECT_EQ(Vect("B").Elems[16], 1);

  // The real part is analysed although the integer part failed; both report.
  TableDeclBlock(U("Цел  C[1..21], D[1..2];  Вещ  n[1..2], T[1..12], A[1..2,1..3]"), error);
  EXPECT_TRUE(error);
  EXPECT_EQ(messages.MessagesUtf8(),
            (Msgs{"Ошибка:   N = 21 !\r\rЧисло элементов вектора должно быть\rв пределах от  1  "
                  "до  20.",
                  "Ошибка !\r\rИмя n уже использовано\rдля описания переменной."}));
  // Nothing of the failed lists was declared; the earlier table B is gone.
  EXPECT_EQ(NArr, 0);
  EXPECT_EQ(NVect, 0);
  EXPECT_EQ(NMatr, 0);

  messages.Clear();
  // The fault is at D in the integer part, after C; the real part still declares T, giving 2
  // vectors.
  TableDeclBlock(U("Цел  C[1..2], D[1..21];  Вещ  T[1..12]"), error);
  EXPECT_TRUE(error);
  ASSERT_EQ(NVect, 2);  // C, declared before the fault, and T
  EXPECT_EQ(VectList[1].Name, "C");
  EXPECT_EQ(VectList[2].Name, "T");
  EXPECT_EQ(VectList[2].ElemType, tyReal);
  EXPECT_EQ(VectList[2].Len, 12);
}

// ---- branch and loop conditions ------------------------------------------------------------

TEST_F(StatementsTest, BranchAndLoopConditions) {
  // Both blocks leave the result in CondResult and the condition with every name replaced by its
  // value in CondTraceText: "B[i] > MaxB" with i = 2 becomes "50 > 46".
  Declare("Цел  MaxB, i;", "Цел  B[1..3]");
  Var("MaxB").Value = 46;
  Var("i").Value = 2;
  Vect("B").Elems[2] = 50;
  bool error = true;
  BranchBlock(U("B[i] > MaxB"), error);
  EXPECT_FALSE(error);
  EXPECT_TRUE(CondResult);
  EXPECT_EQ(U8(CondTraceText), "50 > 46");
  LoopCondBlock(U("(i < 2) or (MaxB = 46)"), error);
  EXPECT_FALSE(error);
  EXPECT_TRUE(CondResult);
  EXPECT_EQ(U8(CondTraceText), "(2 < 2) or (46 = 46)");
  LoopCondBlock(U("i >= 2.5"), error);
  EXPECT_FALSE(error);
  EXPECT_FALSE(CondResult);
  EXPECT_EQ(U8(CondTraceText), "2 >= 2.5");
  EXPECT_TRUE(messages.Messages().empty());

  // An empty condition gives a message of its own for each block and does not touch CondTraceText.
  BranchBlock("", error);
  EXPECT_TRUE(error);
  LoopCondBlock("", error);
  EXPECT_TRUE(error);
  EXPECT_EQ(messages.MessagesUtf8(),
            (Msgs{"Ошибка!\r\rНе задано логическое выражение\rв операторе ветвления.",
                  "Ошибка!\r\rНе задано условие завершения\rв операторе цикла."}));
  EXPECT_EQ(U8(CondTraceText), "2 >= 2.5");  // a missing condition leaves the last trace
}

// ---- counting loop -------------------------------------------------------------------------

// One pass over a counting-loop head, as the step execution makes it.
struct LoopPass {
  bool error;
  long double value;
  bool cond;
  std::string trace;
};

// ParseLoopText fills the globals LoopParam, LoopFrom, LoopTo, LoopStep and LoopName that are
// passed on; prevKind and lastLoopName tell ForLoopStep where control came from. The value is 0
// when the parameter is not declared.
LoopPass ForPass(const std::string& loopText, int prevKind, const std::string& lastLoopName) {
  ParseLoopText(U(loopText));
  LoopPass pass{};
  ForLoopStep(prevKind, lastLoopName, LoopParam, LoopStep, LoopTo, LoopFrom, LoopName,
              pass.error);
  const int k = FindVar(VarList, NVar, LoopParam, false);
  pass.value = k > 0 ? VarList[k].Value : 0;
  pass.cond = CondResult;
  pass.trace = U8(CondTraceText);
  return pass;
}

// The first pass, coming from an assignment, sets i to 2; each of the next 15 passes from the
// loop's own foot adds 1, and 17 is the first value whose test fails.
TEST_F(StatementsTest, CountingLoopRunsFromTwoToSeventeen) {
  Declare("Цел  i;");
  const std::string loop = "3;Cycle1;i;2;16;1";
  LoopPass p = ForPass(loop, bkAssign, "");
  EXPECT_FALSE(p.error);
  EXPECT_EQ(p.value, 2);
  EXPECT_TRUE(p.cond);
  EXPECT_EQ(p.trace, "2 <= 16");
  for (int expected = 3; expected <= 17; ++expected) {
    p = ForPass(loop, bkLoopFoot, U("Cycle1"));
    EXPECT_FALSE(p.error);
    EXPECT_EQ(p.value, expected);
    EXPECT_EQ(p.cond, expected <= 16) << expected;
    EXPECT_EQ(p.trace, std::to_string(expected) + " <= 16");
  }
  EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(StatementsTest, CountingLoopStartsAgainUnlessComingFromItsOwnFoot) {
  Declare("Цел  i, n;");
  Var("n").Value = 3;
  // Coming from its own head, or from the foot of another loop, the loop starts again at 1; only
  // its own foot makes it step.
  EXPECT_EQ(ForPass("3;Outer;i;1;n;1", bkLoopHead, U("Outer")).value, 1);
  EXPECT_EQ(ForPass("3;Outer;i;1;n;1", bkLoopFoot, U("Outer")).value, 2);
  EXPECT_EQ(ForPass("3;Outer;i;1;n;1", bkLoopFoot, U("Inner")).value, 1);
  // End and step are evaluated anew at every pass.
  Var("n").Value = 0;
  // i was 1 after the last pass and the step n+2 is 2, so i becomes 3 and the test 3 <= 0 fails.
  const LoopPass p = ForPass("3;Outer;i;1;n;n+2", bkLoopFoot, U("Outer"));
  EXPECT_EQ(p.value, 3);
  EXPECT_FALSE(p.cond);
  EXPECT_EQ(p.trace, "3 <= 0");
}

TEST_F(StatementsTest, CountingLoopToleranceAndNoDecreasingForm) {
  Declare("Цел  i;");
  // Fractional values are stored as they are; the end is passed by up to 10^-8.
  LoopPass p = ForPass("3;L;i;1 + 0.000000005;1;1", bkBegin, "");
  EXPECT_TRUE(p.cond);
  EXPECT_EQ(p.trace, "1 <= 1");
  p = ForPass("3;L;i;1.0000001;1;1", bkBegin, "");
  EXPECT_FALSE(p.cond);
  // Ten steps of 0.1 from 0 reach 1 with a rounding error and still pass.
  ForPass("3;L;i;0;1;0.1", bkBegin, "");
  for (int k = 1; k <= 10; ++k) p = ForPass("3;L;i;0;1;0.1", bkLoopFoot, "L");
  EXPECT_NEAR(static_cast<double>(p.value), 1.0, 1e-12);
  EXPECT_TRUE(p.cond);
  p = ForPass("3;L;i;0;1;0.1", bkLoopFoot, "L");
  EXPECT_FALSE(p.cond);
  // A negative step keeps the same test: the loop from 5 down to 1 ends at once.
  p = ForPass("3;Down;i;5;1;-1", bkBegin, "");
  EXPECT_EQ(p.value, 5);
  EXPECT_FALSE(p.cond);
  EXPECT_EQ(p.trace, "5 <= 1");
  EXPECT_TRUE(messages.Messages().empty());
}

// The loop spec, the block control came from, the expected value of i afterwards and the expected
// messages.
struct LoopFault {
  std::string loopText;
  int prevKind;
  long double value;  // of i afterwards (it starts at 7)
  Msgs messages;
};
void PrintTo(const LoopFault& c, std::ostream* os) { *os << "\"" << c.loopText << "\""; }

class LoopFaults : public StatementsTest, public ::testing::WithParamInterface<LoopFault> {};

TEST_P(LoopFaults, Messages) {
  Declare("Цел  i;  Вещ  r");
  Var("i").Value = 7;
  // CondResult is set true first; every fault must leave it so.
  CondResult = true;
  const LoopPass p = ForPass(GetParam().loopText, GetParam().prevKind, "L");
  EXPECT_TRUE(p.error);
  EXPECT_EQ(Var("i").Value, GetParam().value);
  EXPECT_TRUE(CondResult);
  EXPECT_EQ(messages.MessagesUtf8(), GetParam().messages);
}

INSTANTIATE_TEST_SUITE_P(
    Statements, LoopFaults,
    ::testing::Values(
        LoopFault{"3;L;;1;5;1", bkBegin, 7, {"Ошибка!\r\rНе задано имя параметра цикла."}},
        LoopFault{"3;L;j;1;5;1", bkBegin, 7, {"Ошибка !\r\rНет описания переменной\rс именем j."}},
        LoopFault{"3;L;r;1;5;1", bkBegin, 7,
                  {"Ошибка !\r\rПараметр цикла должен быть\rпеременной целого типа."}},
        LoopFault{"3;L;i;;5;1", bkBegin, 7,
                  {"Ошибка!\r\rНе задано начальное значение\rпараметра цикла."}},
        LoopFault{"3;L;i;1;5;", bkLoopFoot, 7, {"Ошибка!\r\rНе задан шаг параметра цикла."}},
        // The new value is already stored when the end value is missing or fails.
        LoopFault{"3;L;i;1;;1", bkBegin, 1,
                  {"Ошибка!\r\rНе задано конечное значение\rпараметра цикла."}},
        LoopFault{"3;L;i;1;r;1", bkBegin, 1,
                  {"Ошибка !\r\rНе определено значение переменной r."}},
        LoopFault{"3;L;i;1;5;r", bkLoopFoot, 7,
                  {"Ошибка !\r\rНе определено значение переменной r."}}));

// ---- fragments -----------------------------------------------------------------------------

// Declare, input by hand, assign, loop with a branch in its body, output: the largest element
// of a vector and its position.
TEST_F(StatementsTest, FragmentLargestElement) {
  std::vector<std::string> trace;
  // B is filled with 46, 12, 50, 50; the strict ">" keeps the first 50, so Nmax ends as 3 and not
  // 4.
  Declare("Цел  MaxB, Nmax, i;  Вещ  ;", "Цел  B[1..4];");
  const std::vector<long double> values = {46, 12, 50, 50};
  for (int k = 1; k <= 4; ++k) {
    auto lines = Input("B[" + std::to_string(k) + "]", {values[k - 1]});
    trace.insert(trace.end(), lines.begin(), lines.end());
  }
  trace.push_back(Assign("MaxB := B[1]"));
  trace.push_back(Assign("Nmax := 1"));
  const std::string loop = "3;Cycle1;i;2;4;1";
  // The first pass comes from an assignment, so it sets i to 2; after each body control comes from
  // the loop's foot, so later passes step i.
  int prev = bkAssign;
  while (true) {
    LoopPass p = ForPass(loop, prev, U("Cycle1"));
    trace.push_back("i = " + U8(FormatGeneral(p.value, 5)) + " | " + p.trace);
    // The failing pass is traced before the loop ends, as the line "i = 5 | 5 <= 4" shows.
    if (!p.cond) break;
    bool error = true;
    BranchBlock(U("B[i] > MaxB"), error);
    ASSERT_FALSE(error);
    trace.push_back(U8(CondTraceText) + (CondResult ? " - Истина" : " - Ложь"));
    if (CondResult) {
      trace.push_back(Assign("MaxB := B[i]"));
      trace.push_back(Assign("Nmax := i"));
    }
    prev = bkLoopFoot;
  }
  auto out = Output("MaxB, Nmax");
  trace.insert(trace.end(), out.begin(), out.end());
  EXPECT_EQ(trace, (std::vector<std::string>{
                       "B[1] = 46", "B[2] = 12", "B[3] = 50", "B[4] = 50",
                       "MaxB = 46", "Nmax = 1",
                       "i = 2 | 2 <= 4", "12 > 46 - Ложь",
                       "i = 3 | 3 <= 4", "50 > 46 - Истина", "MaxB = 50", "Nmax = 3",
                       "i = 4 | 4 <= 4", "50 > 50 - Ложь",
                       "i = 5 | 5 <= 4",
                       "MaxB = 50", "Nmax = 3"}));
  EXPECT_TRUE(messages.Messages().empty());
}

// Declare, input, assign, a while loop, output: the factorial of n.
TEST_F(StatementsTest, FragmentFactorialWithWhileLoop) {
  std::vector<std::string> trace;
  Declare("Цел  n, f, i;");
  auto in = Input("n", {5});
  trace.insert(trace.end(), in.begin(), in.end());
  trace.push_back(Assign("f := 1"));
  trace.push_back(Assign("i := 1"));
  // Kind 1 is a while loop; LoopCond holds "i <= n", tested before each body. With n = 5, f goes
  // 1, 2, 6, 24, 120 and the test fails at i = 6.
  ParseLoopText(U("1;Cycle1;i <= n"));
  while (true) {
    bool error = true;
    LoopCondBlock(LoopCond, error);
    ASSERT_FALSE(error);
    trace.push_back(U8(CondTraceText) + (CondResult ? " - Истина" : " - Ложь"));
    if (!CondResult) break;
    trace.push_back(Assign("f := f * i"));
    trace.push_back(Assign("i := i + 1"));
  }
  auto out = Output("f");
  trace.insert(trace.end(), out.begin(), out.end());
  EXPECT_EQ(trace, (std::vector<std::string>{
                       "n = 5", "f = 1", "i = 1",
                       "1 <= 5 - Истина", "f = 1", "i = 2",
                       "2 <= 5 - Истина", "f = 2", "i = 3",
                       "3 <= 5 - Истина", "f = 6", "i = 4",
                       "4 <= 5 - Истина", "f = 24", "i = 5",
                       "5 <= 5 - Истина", "f = 120", "i = 6",
                       "6 <= 5 - Ложь", "f = 120"}));
  EXPECT_TRUE(messages.Messages().empty());
}

// A do-until loop ends when its condition at the foot is true.
TEST_F(StatementsTest, FragmentDoUntilLoop) {
  Declare("Цел  k;  Вещ  s;");
  Assign("s := 0");
  Assign("k := 0");
  // Kind 2 is a do-until loop, tested after the body: s is 1 after the first pass (1 > 1 fails)
  // and 1.5 after the second; the cap of 100 passes only stops the do loop if the condition never
  // holds.
  ParseLoopText(U("2;Cycle1;s > 1"));
  int passes = 0;
  do {
    Assign("k := k + 1");
    Assign("s := s + 1/k");
    bool error = true;
    LoopCondBlock(LoopCond, error);
    ASSERT_FALSE(error);
    ++passes;
  } while (!CondResult && passes < 100);
  EXPECT_EQ(passes, 2);
  EXPECT_EQ(U8(CondTraceText), "1.5 > 1");
  EXPECT_EQ(Output("k, s"), (std::vector<std::string>{"k = 2", "s = 1.5"}));
}

}  // namespace
