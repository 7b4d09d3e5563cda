// Evaluation of formulas and conditions over a store set: undefined values, index faults,
// the checks of the binary operators, no short cut, and the trace text of a condition.

#include "ExprTestEnv.h"
#include "expr/Expr.h"

namespace {

// Fixture for every evaluation test: SetUp fills a fresh StoreEnv, and each test reads it through
// env.Set(), so the values below are what the expected results are built from.
class EvalTest : public CoreTest {
protected:
  // The halves are chosen to show round-half-to-even in integer stores. K[1,1]=1.5 reads as 2,
  // K[1,2]=2.5 as 2 and K[2,1]=-3.5 as -4, while n keeps 3.5 because a variable is read as stored.
  void SetUp() override {
    CoreTest::SetUp();
    env.Var("a", 1);
    env.Var("b", 2.5L);
    env.Var("z", 0);
    env.Var("u", Undefined);
    env.Var("n", 3.5L, tyInteger);
    env.Var("big", 73786976294838206464.0L);  // 2^66, below the undefined mark
    VectElem& B = env.Vect("B", 3, tyInteger);
    B.Elems[1] = 1;
    B.Elems[2] = 2.5L;  // element 3 stays undefined
    VectElem& C = env.Vect("C", 2, tyInteger);
    // 3000000000.5 lies halfway between two whole numbers and rounds to the even 3000000000,
    // beyond the 32-bit range.
    C.Elems[1] = 3000000000.5L;
    C.Elems[2] = 73786976294838206464.0L;
    MatrElem& M = env.Matr("M", 2, 3);
    for (int i = 1; i <= 2; ++i)
      for (int j = 1; j <= 3; ++j) M.Elems[i][j] = i + j / 10.0L;
    M.Elems[2][3] = Undefined;
    MatrElem& K = env.Matr("K", 2, 2, tyInteger);
    K.Elems[1][1] = 1.5L;
    K.Elems[1][2] = 2.5L;
    K.Elems[2][1] = -3.5L;
    K.Elems[2][2] = 9.99e19L;  // counts as undefined
  }
  // Puts the separator back to '.' so that a ',' set by one test cannot change the trace texts
  // expected by later tests.
  void TearDown() override { SetDecimalSeparator('.'); }

  // Owns the three store arrays; a StoreSet from env.Set() holds raw pointers into them and is
  // valid only while the fixture lives.
  StoreEnv env;
};

// A formula with its value, or with the messages it shows; `fault` tells whether the evaluation
// ended with the error flag.
struct EvalCase {
  const char* text;
  // Checked only when fault is false; the faulting cases write 0 here.
  long double value;
  bool fault;
  std::vector<std::string> messages;  // UTF-8
};

// Each case gets an empty recorder, so the compared list holds only the messages of that one
// evaluation.
void RunCases(MessageRecorder& messages, const StoreSet& stores,
              const std::vector<EvalCase>& cases) {
  for (const auto& c : cases) {
    messages.Clear();
    // The flag starts as the opposite of the expected outcome, so a match proves EvalArith writes
    // it both ways rather than leaving it untouched.
    bool error = !c.fault;
    long double v = EvalArith(U(c.text), stores, error);
    SCOPED_TRACE(c.text);
    EXPECT_EQ(error, c.fault);
    if (!c.fault) {
      // The value is compared with NearlyEqual, and a mismatch prints it with 18 significant
      // digits.
      EXPECT_TRUE(NearlyEqual(v, c.value)) << U8(FormatGeneral(v, 18));
    }
    // The whole message list is compared, so extra, missing or reordered messages all fail.
    EXPECT_EQ(messages.MessagesUtf8(), c.messages);
  }
}

// With no argument RunTimeMsg ends the text with "."; these three messages are shared by several
// tests.
const std::string kDivZero = RunTimeMsg("Деление на нуль");
const std::string kOverflow = RunTimeMsg("Переполнение с плавающей точкой");
const std::string kDivArg = RunTimeMsg("Недопустимый аргумент операции DIV");

TEST_F(EvalTest, VariablesAndTheirUndefinedValues) {
  RunCases(messages, env.Set(), {
      {"a + b", 3.5L, false, {}},
      {"n", 3.5L, false, {}},  // an integer variable is read as stored
      {"u + 1", 0, true, {"Ошибка !\r\rНе определено значение переменной u."}},
      {"big", 73786976294838206464.0L, false, {}},
  });
}

// Index and element are both rounded half to even. B[2.5] uses index 2, while B[3.5] rounds to 4
// and is reported as 4 beyond B[1..3].
TEST_F(EvalTest, VectorElementsAndTheirIndexFaults) {
  const std::string bounds = " превышает\rдлину массива B[1..3].";
  RunCases(messages, env.Set(), {
      {"B[2]", 2, false, {}},    // integer elements are rounded, a tie to even
      {"B[2.5]", 2, false, {}},  // the index too
      {"B[1.5]", 2, false, {}},
      {"B[0]", 0, true, {"Ошибка !\r\rЗначение индекса  i = 0" + bounds}},
      {"B[4]", 0, true, {"Ошибка !\r\rЗначение индекса  i = 4" + bounds}},
      {"B[3.5]", 0, true, {"Ошибка !\r\rЗначение индекса  i = 4" + bounds}},
      {"B[-2]", 0, true, {"Ошибка !\r\rЗначение индекса  i = -2" + bounds}},
      {"B[4e9]", 0, true, {"Ошибка !\r\rЗначение индекса  i = 4000000000" + bounds}},
      {"B[big]", 0, true,
       {"Ошибка !\r\rЗначение индекса  i = 73786976294838206464" + bounds}},
      {"B[-big]", 0, true,
       {"Ошибка !\r\rЗначение индекса  i = -73786976294838206464" + bounds}},
      {"B[3]", 0, true, {"Ошибка !\r\rНе определено значение элемента вектора B[3]."}},
      {"B[u]", 0, true, {"Ошибка !\r\rНе определено значение переменной u."}},
      // integer elements beyond 32 bits are rounded and kept whole
      {"C[1]", 3000000000.0L, false, {}},
      {"C[2]", 73786976294838206464.0L, false, {}},
  });
}

// For M[2.5,0.6], the row 2.5 rounds to 2 and the column 0.6 rounds to 1, giving M[2,1] = 2 + 1/10
// = 2.1.
TEST_F(EvalTest, MatrixElementsAndTheirIndexFaults) {
  const std::string rows = " превышает\rчисло строк матрицы M[1..2,3].";
  const std::string cols = " превышает\rчисло столбцов матрицы M[1..2,3].";
  RunCases(messages, env.Set(), {
      {"M[1,2]", 1.2L, false, {}},
      {"M[2.5,0.6]", 2.1L, false, {}},
      // the row is checked first and the column never evaluated
      {"M[3,1/0]", 0, true, {"Ошибка !\r\rЗначение 1-го индекса  i = 3" + rows}},
      {"M[0,1]", 0, true, {"Ошибка !\r\rЗначение 1-го индекса  i = 0" + rows}},
      {"M[1,4]", 0, true, {"Ошибка !\r\rЗначение 2-го индекса  j = 4" + cols}},
      {"M[2,-1]", 0, true, {"Ошибка !\r\rЗначение 2-го индекса  j = -1" + cols}},
      {"M[1,1/0]", 0, true, {kDivZero}},
      {"M[2,3]", 0, true, {"Ошибка !\r\rНе определено значение элемента матрицы M[2,3]."}},
      {"K[1,1]", 2, false, {}},
      {"K[1,2]", 2, false, {}},
      {"K[2,1]", -4, false, {}},
      {"K[2,2]", 0, true, {"Ошибка !\r\rНе определено значение элемента матрицы K[2,2]."}},
  });
}

// A fractional operand is cut before the operation: 7.5 div 2 uses 7 and gives 3, and (-7.9) mod 2
// uses -7 and gives -1. The sign of mod follows the first operand. 2000000000 is accepted as an
// operand, but 3e9 and 2000000001 are refused with the DIV message.
TEST_F(EvalTest, DivAndModCutTowardZero) {
  RunCases(messages, env.Set(), {
      {"7 mod (-2)", 1, false, {}},
      {"(-7) mod 2", -1, false, {}},
      {"-7 mod 2", -1, false, {}},  // the sign binds the first term: -(7 mod 2)
      {"(-7) div 2", -3, false, {}},
      {"7 div (-2)", -3, false, {}},
      {"7.5 div 2", 3, false, {}},
      {"(-7.9) mod 2", -1, false, {}},
      {"0 div 5", 0, false, {}},
      {"2000000000 div 3", 666666666, false, {}},
      {"5 div 0", 0, true, {kDivZero}},
      {"5 mod z", 0, true, {kDivZero}},
      {"0.5 mod 2", 0, true, {kDivArg}},
      {"0.5 div 2", 0, true, {kDivArg}},
      {"2 div 0.5", 0, true, {kDivArg}},
      {"3e9 div 2", 0, true, {kDivArg}},
      {"2 mod 2000000001", 0, true, {kDivArg}},
  });
}

// A product is judged by its decimal exponents: 1e20*1e16 (20+16=36) passes, but 1e20*1e17 (37) is
// refused. A sum or difference near 1e37 passes only when the result moves away from the limit.
TEST_F(EvalTest, ArithmeticOperatorsRefuseOverflowByDecimalExponents) {
  RunCases(messages, env.Set(), {
      {"1e30*1e10", 0, true, {kOverflow}},  // refused although representable
      {"1e20*1e16", 1e36L, false, {}},
      {"1e20*1e17", 0, true, {kOverflow}},
      {"0*1e37", 0, true, {kOverflow}},  // the estimate of a zero factor is 0, not below
      {"0*1e36", 0, false, {}},
      {"1e36+1e36", 2e36L, false, {}},
      {"1e37+1", 0, true, {kOverflow}},
      {"1e37-1", 1e37L, false, {}},
      {"1e37-(-1)", 0, true, {kOverflow}},
      {"-1e37+1", -1e37L, false, {}},
      {"-1e37-1", 0, true, {kOverflow}},
      {"1/0", 0, true, {kDivZero}},
      {"0/0", 0, true, {kDivZero}},
      {"1e30/1e-10", 0, true, {kOverflow}},
      {"1e30/1e-6", 1e36L, false, {}},
      {"a/b", 0.4L, false, {}},
      {"2^3^2", 64, false, {}},
      // whole powers that the format holds come out exact
      {"1e3 mod 10", 0, false, {}},
      {"2^7 div 1", 128, false, {}},
      {"FRAC(1e3)", 0, false, {}},
  });
  // The flag starts true, so the first EvalCond must clear it; the second call then runs with the
  // cleared flag.
  bool error = true;
  EXPECT_TRUE(EvalCond("64 = 2^6", env.Set(), error));
  EXPECT_FALSE(error);
  // Because 1e3 is held exactly, it compares equal to 1000.
  EXPECT_TRUE(EvalCond("1000 = 1e3", env.Set(), error));
}

// Some function faults only show a message and let evaluation go on with a substitute value:
// LN(0)+1 gives 1, so LN(0) yields 0. Others, such as SQRT of a negative number, also set the flag
// and stop.
TEST_F(EvalTest, FunctionMessagesAndWhichOfThemEndTheEvaluation) {
  RunCases(messages, env.Set(), {
      {"LN(0)+1", 1, false, {RunTimeMsg("Логарифм отрицательного числа", "0")}},
      {"LN(-2)", 0, false, {RunTimeMsg("Логарифм отрицательного числа", "-2")}},
      {"SQRT(-1)+1", 0, true, {RunTimeMsg("Квадратный корень отрицательного числа")}},
      {"TRUNC(3e9)", 0, true, {RunTimeMsg("Недопустимый аргумент функции Trunc")}},
      {"TRUNC(-2.7)", -2, false, {}},
      {"ARCSIN(2)", 1.5707963267945L, false,
       {RunTimeMsg("Недопустимый аргумент функции ArcSin", "2")}},
      {"(-8)^(1/3)", 0, false,
       {RunTimeMsg("Действительная степень отрицательного числа", "-8")}},
      {"(-2)^3", -8, false, {}},
      {"10^39", 0, false, {RunTimeMsg("Переполнение с плавающей точкой", "10")}},
      {"10^(-40)", 0, false, {}},
      {"EXP(86)", 1.7e38L, false, {RunTimeMsg("Переполнение с плавающей точкой", "86")}},
      {"SH(-90)", -0.85e38L, false, {RunTimeMsg("Переполнение с плавающей точкой", "90")}},
      {"FACT(-1.5)", 0, false, {RunTimeMsg("Факториал отрицательного числа", "-1")}},
      {"5!", 120, false, {}},
      {"-b", -2.5L, false, {}},
      // the first fault ends the evaluation: nothing after it is evaluated or shown
      {"1/0 + LN(0)", 0, true, {kDivZero}},
      {"LN(0) + 1/0", 0, true, {RunTimeMsg("Логарифм отрицательного числа", "0"), kDivZero}},
      {"u + 1/0", 0, true, {"Ошибка !\r\rНе определено значение переменной u."}},
      {"SQRT(-1) + SQRT(-4)", 0, true, {RunTimeMsg("Квадратный корень отрицательного числа")}},
  });
}

// EvalArith parses a copy of the text, so the caller's string keeps no "?" marker, and the parse
// error appears in exactly one message box.
TEST_F(EvalTest, EvalArithParsesACopyAndReportsParseErrorsOnce) {
  const std::string text = "a+";
  bool error = false;
  EvalArith(text, env.Set(), error);
  EXPECT_TRUE(error);
  EXPECT_EQ(text, "a+");
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Only(), "Ошибка в формуле !\r\rОшибка в записи арафметического выражения.\ra+?");

  messages.Clear();
  // The flag is still true from the failed parse; an empty formula evaluates to 0 and resets the
  // flag to false.
  EXPECT_EQ(EvalArith("", env.Set(), error), 0);
  EXPECT_FALSE(error);
  EXPECT_TRUE(messages.Messages().empty());
}

// A parsed tree can be evaluated on its own; evaluating a cleared tree sets the flag but shows no
// message.
TEST_F(EvalTest, TreeEvaluationClearsTheFlagAndRefusesAMissingTree) {
  std::string t = "a+b";
  ExprTree tree;
  ParseArith(t, tree, env.Set());
  bool error = true;
  EXPECT_EQ(EvalArithTree(tree, env.Set(), error), 3.5L);
  EXPECT_FALSE(error);
  tree.Clear();
  EXPECT_TRUE(tree.Empty());
  EvalArithTree(tree, env.Set(), error);
  EXPECT_TRUE(error);
  // The same empty tree evaluated as a condition fails silently as well.
  EvalLogicTree(tree, env.Set(), error);
  EXPECT_TRUE(error);
  EXPECT_TRUE(messages.Messages().empty());
}

// trace is the exact CondTraceText expected after a successful evaluation.
struct CondCase {
  const char* text;
  bool result;
  const char* trace;
};

// The trace replaces each side of a relation with its value, collapsing arithmetic such as (a+b)*2
// > 3*a to 7 > 3. Parts of and/or are wrapped in parentheses, and numbers are shortened, as in
// 3.1416, 1E6 and 2.5E-5.
TEST_F(EvalTest, ConditionsAndTheirTraceTexts) {
  const CondCase cases[] = {
      {"not (a < b)", false, "not (1 < 2.5)"},
      {"not a < b", false, "not (1 < 2.5)"},
      {"a < b", true, "1 < 2.5"},
      {"a = 1", true, "1 = 1"},
      {"a <> 1", false, "1 <> 1"},
      {"b >= 2.5", true, "2.5 >= 2.5"},
      {"b <= 2.4", false, "2.5 <= 2.4"},
      {"a > b", false, "1 > 2.5"},
      {"a > 0 and b > 0", true, "(1 > 0) and (2.5 > 0)"},
      {"a = 1 or b <> 2", true, "(1 = 1) or (2.5 <> 2)"},
      {"(a > b) and (a < b) or a = 1", true, "((1 > 2.5) and (1 < 2.5)) or (1 = 1)"},
      {"(a+b)*2 > 3*a", true, "7 > 3"},
      {"_pi > 3", true, "3.1416 > 3"},
      {"a*1000000 > 1", true, "1E6 > 1"},
      {"b/1000 < 1", true, "0.0025 < 1"},
      {"b/100000 < 1", true, "2.5E-5 < 1"},
      {"n = 3.5", true, "3.5 = 3.5"},
  };
  for (const auto& c : cases) {
    messages.Clear();
    // The stale text proves that every successful EvalCond rewrites CondTraceText.
    CondTraceText = "stale";
    bool error = true;
    bool r = EvalCond(c.text, env.Set(), error);
    SCOPED_TRACE(c.text);
    EXPECT_FALSE(error);
    EXPECT_EQ(r, c.result);
    EXPECT_EQ(CondTraceText, c.trace);
    EXPECT_TRUE(messages.Messages().empty());
  }
}

// The ',' separator stays in effect until TearDown restores '.'.
TEST_F(EvalTest, TraceTextUsesTheLocaleDecimalSeparator) {
  SetDecimalSeparator(',');
  bool error = true;
  EXPECT_FALSE(EvalCond("not (a < b)", env.Set(), error));
  EXPECT_FALSE(error);
  EXPECT_EQ(CondTraceText, "not (1 < 2,5)");
}

// Both sides of and/or are always evaluated, so a fault on the right side is reported even when
// the left side already decides the result.
TEST_F(EvalTest, AndAndOrEvaluateBothSides) {
  bool error = false;
  CondTraceText = "before";
  // a > 5 is false, yet 1/z is evaluated
  EXPECT_FALSE(EvalCond("a > 5 and 1/z > 0", env.Set(), error));
  EXPECT_TRUE(error);
  EXPECT_EQ(messages.Only(), kDivZero);
  EXPECT_EQ(CondTraceText, "before");  // kept from the last condition without error

  messages.Clear();
  // This call succeeds and clears the flag left true by the first one; LN(0) shows its message,
  // yields 0 and does not fault, so its relation appears as 0 > 1.
  EXPECT_TRUE(EvalCond("a > 0 or LN(0) > 1", env.Set(), error));
  EXPECT_FALSE(error);
  // one message: the values computed again for the trace show nothing a second time
  EXPECT_EQ(messages.Only(), RunTimeMsg("Логарифм отрицательного числа", "0"));
  EXPECT_EQ(CondTraceText, "(1 > 0) or (0 > 1)");

  messages.Clear();
  // a > b is false, and the right side is still evaluated, so the undefined u stops the condition
  // with the flag set.
  EXPECT_FALSE(EvalCond("a > b or u > 0", env.Set(), error));
  EXPECT_TRUE(error);
  EXPECT_EQ(messages.Only(), "Ошибка !\r\rНе определено значение переменной u.");
}

// A parse error sets the flag even though it started false, and leaves the previous trace text in
// place.
TEST_F(EvalTest, ConditionParseErrorsSetTheFlag) {
  CondTraceText = "before";
  bool error = false;
  EXPECT_FALSE(EvalCond("a > b c", env.Set(), error));
  EXPECT_TRUE(error);
  EXPECT_EQ(messages.Only(), "Ошибка в формуле !\r\rОшибка в записи логического выражения.\ra > b ?c");
  EXPECT_EQ(CondTraceText, "before");
}

TEST_F(EvalTest, TraceValuesAreDrawnAnew) {
  // The fixture starts the generator as at program start: the first draw decides the
  // condition, the second one is what the trace shows.
  bool error = true;
  EXPECT_TRUE(EvalCond("RND(1) < 0.001", env.Set(), error));  // 1/2^32
  EXPECT_FALSE(error);
  // 0.03138 is 134775814/2^32 shown to four significant digits, which is the value of the second
  // draw.
  EXPECT_EQ(CondTraceText, "0.03138 < 0.001");  // 134775814/2^32
  // After the second draw the generator state equals that same drawn value.
  EXPECT_EQ(RandomState(), 134775814u);
}

}  // namespace
