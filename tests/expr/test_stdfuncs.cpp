// The function library: standard functions with their messages and substitute values, Power,
// DecExponent, the run-time error report, RND and the general number format.

#include <cmath>

#include "expr/StdFuncs.h"
#include "state/Stores.h"
#include "scheme/DataBlSch.h"
#include "ExprTestEnv.h"

namespace {

// Adds to CoreTest one check of the collected message boxes. The check runs against a case string,
// so each table row can name its expected message in one field.
class StdFuncTest : public CoreTest {
protected:
  // `message` is "" when no message box is expected, else "text|argument".
  void ExpectRunTimeMessage(const std::string& message) {
    if (message.empty()) {
      EXPECT_TRUE(messages.Messages().empty());
    } else {
      // The text before the first bar is the message and the rest is its argument. For example,
      // the ArcSin case with "…|2" expects RunTimeMsg(text, "2").
      const size_t bar = message.find('|');
      EXPECT_EQ(messages.Only(), RunTimeMsg(message.substr(0, bar), message.substr(bar + 1)));
    }
  }
};

// One call of StdFunction, chosen by function number, with its argument, the value it must return
// and the message it must show.
struct FuncCase {
  int no;
  long double x;
  long double result;
  const char* message;  // UTF-8, "" when no message box is expected
};

// A bad argument here does not end the evaluation. The function shows a message and returns a
// substitute: ArcSin(2) gives halfPi, Ln(0) gives 0, and Exp(86) gives 1.7e38. The fault flag
// stays false throughout.
TEST_F(StdFuncTest, FunctionsGiveResultsAndReportBadArgumentsWithSubstitutes) {
  // This is pi/2 to 13 digits, the same constant the exact-value test below requires of ArcSin(1)
  // and ArcCos(0).
  const long double halfPi = 1.5707963267945L;
  const FuncCase cases[] = {
      {fnFact, 5, 120, ""},
      {fnFact, 3.9L, 6, ""},
      {fnFact, 0.5L, 1, ""},
      {fnFact, 0, 1, ""},
      {fnFact, 12, 479001600, ""},
      {fnFact, -1.5L, 0, "Факториал отрицательного числа|-1"},
      {fnArcSin, 2, halfPi, "Недопустимый аргумент функции ArcSin|2"},
      {fnArcSin, -2, -halfPi, "Недопустимый аргумент функции ArcSin|-2"},
      {fnArcSin, 1, halfPi, ""},
      {fnArcSin, -0.9999995L, -halfPi, ""},
      {fnArcSin, 0, 0, ""},
      {fnArcCos, -1, 3.141592653589L, ""},
      {fnArcCos, 1, 0, ""},
      {fnArcCos, 0, 1.5707963267945L, ""},
      {fnArcCos, 1.5L, 0, "Недопустимый аргумент функции ArcCos|1.5"},
      {fnExp, 86, 1.7e38L, "Переполнение с плавающей точкой|86"},
      {fnExp, -86, 0, ""},
      {fnExp, 0, 1, ""},
      {fnSh, -90, -0.85e38L, "Переполнение с плавающей точкой|90"},
      {fnSh, 90, 0.85e38L, "Переполнение с плавающей точкой|90"},
      {fnCh, 0, 1, ""},
      {fnTh, 100, 1, ""},
      {fnTh, -100, -1, ""},
      {fnTh, 0, 0, ""},
      {fnArTh, 0.5L, 0, "Недопустимый аргумент функции ArcTanh|0.5"},
      {fnArTh, 1, 0, "Недопустимый аргумент функции ArcTanh|1"},
      {fnArTh, 3, 0.5L * logl(2), ""},
      {fnArTh, -3, -0.5L * logl(2), ""},
      {fnArCh, 0.5L, 0, "Недопустимый аргумент функции ArcCosh|0.5"},
      {fnArCh, 1, 0, ""},
      {fnArSh, 0, 0, ""},
      {fnLn, 0, 0, "Логарифм отрицательного числа|0"},
      {fnLn, -2, 0, "Логарифм отрицательного числа|-2"},
      {fnLn, 1, 0, ""},
      {fnH, 0, 1, ""},
      {fnH, -1e-30L, 0, ""},
      {fnSgn, 0, 0, ""},
      {fnSgn, -3, -1, ""},
      {fnSgn, 1e-30L, 1, ""},
      {fnRound, 2.5L, 2, ""},
      {fnRound, 3.5L, 4, ""},
      {fnRound, -2.5L, -2, ""},
      {fnRound, -2.6L, -3, ""},
      {fnTrunc, -2.7L, -2, ""},
      {fnTrunc, 1999999999.9L, 1999999999, ""},
      {fnFrac, -2.7L, -2.7L + 2, ""},
      {fnAbs, -3, 3, ""},
      {fnSqrt, 6.25L, 2.5L, ""},
      {fnSin, 0, 0, ""},
      {fnSin, 1e19L, 0, ""},  // outside the processor's range
      {fnCos, -1e19L, 0, ""},
      {fnTg, 1e19L, 0, "Переполнение с плавающей точкой|1E19"},
      {fnTg, 0, 0, ""},
      {fnDeg, 3.141592653589L, 180, ""},
      {fnRad, 180, 3.141592653589L, ""},
      {fnNeg, 2.5L, -2.5L, ""},
  };
  for (const auto& c : cases) {
    // Clearing first makes each case see only the messages of its own call.
    messages.Clear();
    // Fault starts true, so the EXPECT_FALSE below shows that StdFunction writes false itself
    // rather than leaving the flag untouched.
    bool fault = true;
    long double y = StdFunction(c.no, c.x, fault);
    // Names the failing call as function and argument, printed with 18 significant digits.
    SCOPED_TRACE(std::string(StdFuncName(c.no)) + "(" + U8(FormatGeneral(c.x, 18)) + ")");
    EXPECT_FALSE(fault);
    // Near equality is used because most results come from library functions whose last bits may
    // differ.
    EXPECT_TRUE(NearlyEqual(y, c.result)) << U8(FormatGeneral(y, 18));
    ExpectRunTimeMessage(c.message);
  }
}

// These two functions set fault instead of returning a substitute. Trunc refuses 2e9 and -2e9, yet
// the first test accepts 1999999999.9. So the accepted range lies strictly inside ±2e9.
TEST_F(StdFuncTest, SqrtOfNegativeAndTruncOfHugeEndTheEvaluation) {
  struct Case { int no; long double x; const char* text; };
  const Case cases[] = {
      {fnSqrt, -1, "Квадратный корень отрицательного числа"},
      {fnTrunc, 3e9L, "Недопустимый аргумент функции Trunc"},
      {fnTrunc, -2e9L, "Недопустимый аргумент функции Trunc"},
      {fnTrunc, 2e9L, "Недопустимый аргумент функции Trunc"},
  };
  for (const auto& c : cases) {
    messages.Clear();
    // Fault starts false so that the EXPECT_TRUE shows the function raised it.
    bool fault = false;
    StdFunction(c.no, c.x, fault);
    EXPECT_TRUE(fault) << c.text;
    EXPECT_EQ(messages.Only(), RunTimeMsg(c.text));  // no argument: a lone "."
  }
}

// Exact equality is required here, since the language fixes these constants and formulas.
TEST_F(StdFuncTest, ExactValuesWhereTheLanguageFixesThem) {
  bool fault = false;
  // The 13-digit pi, not the full-precision one.
  EXPECT_EQ(StdFunction(fnArcCos, -1, fault), 3.141592653589L);
  EXPECT_EQ(StdFunction(fnArcSin, 1, fault), 1.5707963267945L);
  EXPECT_EQ(StdFunction(fnArcCos, 0, fault), 1.5707963267945L);
  EXPECT_EQ(PiValue, 3.141592653589L);
  EXPECT_EQ(EValue, 2.718281828459L);
  // ARTH uses 0.5 ln((x+1)/(x-1)).
  EXPECT_EQ(StdFunction(fnArTh, 3, fault), 0.5L * logl(4.0L / 2.0L));
  // ARCSIN below the edge: arctan(x / sqrt(1 - x^2)).
  EXPECT_EQ(StdFunction(fnArcSin, 0.5L, fault), atanl(0.5L / sqrtl(0.75L)));
  EXPECT_TRUE(messages.Messages().empty());
}

// A fractional argument is cut to its whole part before the product, as with Fact(3.9) = 6 above.
// So Fact(33.7) must equal 33!.
TEST_F(StdFuncTest, FactorialBeyondTwelveIsARealProductUpToThirtyThree) {
  bool fault = false;
  EXPECT_EQ(StdFunction(fnFact, 13, fault), 6227020800.0L);
  EXPECT_EQ(StdFunction(fnFact, 20, fault), 2432902008176640000.0L);
  // The product is built in long double in the same ascending order, so exact equality is
  // expected.
  long double p = 1;
  for (int i = 2; i <= 33; ++i) p *= i;
  EXPECT_EQ(StdFunction(fnFact, 33.7L, fault), p);
  EXPECT_TRUE(messages.Messages().empty());
  // 34! is beyond the values the language handles; a huge argument is refused at once.
  EXPECT_EQ(StdFunction(fnFact, 34, fault), 0);
  // 2^31 is shown in the message as 2.14748365E9, the argument being printed with 9 significant
  // digits.
  EXPECT_EQ(StdFunction(fnFact, 2147483648.0L, fault), 0);
  EXPECT_EQ(StdFunction(fnFact, 1e30L, fault), 0);
  EXPECT_FALSE(fault);
  ASSERT_EQ(messages.Messages().size(), 3u);
  EXPECT_EQ(messages.MessagesUtf8()[0], RunTimeMsg("Переполнение с плавающей точкой", "34"));
  EXPECT_EQ(messages.MessagesUtf8()[1],
            RunTimeMsg("Переполнение с плавающей точкой", "2.14748365E9"));
  // 1e30 lies beyond the undefined mark, so the message shows no argument.
  EXPECT_EQ(messages.MessagesUtf8()[2], RunTimeMsg("Переполнение с плавающей точкой"));
}

// A value that is no number (inf - inf of two huge entered values, say) is refused like a huge
// argument, not counted to by a loop through an undefined integer conversion.
TEST_F(StdFuncTest, FactorialOfAValueThatIsNoNumberIsRefused) {
  // Both signs of NaN are tried, since a sign test alone would treat them differently.
  for (long double x : {static_cast<long double>(NAN), -static_cast<long double>(NAN)}) {
    messages.Clear();
    bool fault = true;
    EXPECT_EQ(StdFunction(fnFact, x, fault), 0);
    EXPECT_FALSE(fault);
    EXPECT_EQ(messages.Only(), RunTimeMsg("Переполнение с плавающей точкой"));
  }
}

// Rounding must work on values that do not fit a signed 64-bit integer. 2^70 comes back unchanged,
// and 2^63 - 0.5 rounds up to 2^63.
TEST_F(StdFuncTest, RoundBeyondSixtyFourBitsKeepsTheWholeValue) {
  bool fault = false;
  const long double big = 1180591620717411303424.0L;  // 2^70
  EXPECT_EQ(StdFunction(fnRound, big, fault), big);
  EXPECT_EQ(StdFunction(fnRound, -big, fault), -big);
  EXPECT_EQ(StdFunction(fnRound, 9223372036854775807.5L, fault), 9223372036854775808.0L);
  EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(StdFuncTest, ArshOfLargeNegativeArgumentsKeepsItsValue) {
  bool fault = false;
  // x + sqrt(x^2 + 1) cancels to 0 for such x; the function is odd, so it is taken on |x|.
  long double y = StdFunction(fnArSh, -1e10L, fault);
  // The function is odd, so ArSh(-x) must equal -ArSh(x) for the same x.
  EXPECT_TRUE(NearlyEqual(y, -StdFunction(fnArSh, 1e10L, fault)));
  EXPECT_NEAR(static_cast<double>(y), -23.718998110500402, 1e-12);
  EXPECT_NEAR(static_cast<double>(StdFunction(fnArSh, 1, fault)), 0.881373587019543, 1e-14);
  EXPECT_TRUE(messages.Messages().empty());
}

// The base is b and the exponent is a; the test calls Power(b, a).
struct PowerCase {
  long double b, a, result;
  const char* message;  // "text|argument", "" for none
};

// A negative base needs a whole exponent that fits a 32-bit int. (-1)^2147483647 gives -1, but
// 2147483648 is taken as a real power and refused with base -1 as the argument. 0^0 and 0^-1 give
// 0 silently. 10^39 overflows and shows the base, 10 or -10, as the argument.
TEST_F(StdFuncTest, PowerFollowsItsStepsAndLimits) {
  const PowerCase cases[] = {
      {-8, 1.0L / 3, 0, "Действительная степень отрицательного числа|-8"},
      {-2, 3, -8, ""},
      {-2, 2, 4, ""},
      {-2, -1, -0.5L, ""},
      {0, 0, 0, ""},
      {0, -1, 0, ""},
      {5, 0, 1, ""},
      {-5, 0, 1, ""},
      {1, 1e30L, 1, ""},
      {10, -40, 0, ""},  // t below -80: 0 without a message
      {10, 39, 0, "Переполнение с плавающей точкой|10"},
      {-10, 39, 0, "Переполнение с плавающей точкой|-10"},
      {2, 10, 1024, ""},
      {-1, 2147483647.0L, -1, ""},
      {-1, 2147483648.0L, 0, "Действительная степень отрицательного числа|-1"},
      {-1, -2147483648.0L, 1, ""},
      {0.5L, 2, 0.25L, ""},
  };
  for (const auto& c : cases) {
    messages.Clear();
    // Power has no fault flag, so its only report is the message checked below.
    long double y = Power(c.b, c.a);
    SCOPED_TRACE(U8(FormatGeneral(c.b, 18)) + " ^ " + U8(FormatGeneral(c.a, 18)));
    EXPECT_TRUE(NearlyEqual(y, c.result)) << U8(FormatGeneral(y, 18));
    ExpectRunTimeMessage(c.message);
  }
}

// A whole exponent must give results equal bit for bit wherever the exact value is representable,
// not an e^(a ln b) approximation.
TEST_F(StdFuncTest, PowerWithAWholeExponentIsExactWhereTheResultIs) {
  long double ten = 1;
  for (int e = 1; e <= 27; ++e) {  // 10^27 is the last power of ten held exactly
    ten *= 10;
    EXPECT_EQ(Power(10, e), ten) << "10^" << e;
    EXPECT_EQ(Power(-10, e), e % 2 ? -ten : ten) << "(-10)^" << e;
  }
  for (int e = 1; e <= 63; ++e) {
    // ldexpl(1, e) is exactly 2^e, so any rounding in Power's whole-exponent path would show here.
    EXPECT_EQ(Power(2, e), ldexpl(1, e)) << "2^" << e;
    EXPECT_EQ(Power(2, -e), ldexpl(1, -e)) << "2^-" << e;
  }
  EXPECT_EQ(Power(2.5L, 3), 15.625L);
  EXPECT_EQ(Power(-2, 7), -128);
  EXPECT_EQ(Power(0.5L, 2), 0.25L);
  // Other exponents go through e^(a ln b).
  EXPECT_TRUE(NearlyEqual(Power(2, 0.5L), sqrtl(2)));
  EXPECT_TRUE(NearlyEqual(Power(1.5L, 100), powl(1.5L, 100)));
  // 3^65 needs more than 64 bits, so it is compared only approximately.
  EXPECT_TRUE(NearlyEqual(Power(3, 65), 10301051460877537453973547267843.0L));
  EXPECT_TRUE(messages.Messages().empty());
}

// The estimate is not a plain floor of log10. 997 gives 2, but 998 and 999 already give 3. The
// sign is ignored: -1000 gives 3 and -0.5 gives -1. Zero gives 0.
TEST(DecExponent, EstimatesTheDecimalExponent) {
  struct Case { long double x; int n; };
  const Case cases[] = {
      {0, 0},     {1, 0},     {5, 0},      {7, 0},     {10, 1},    {99, 1},
      {997, 2},   {998, 3},   {999, 3},    {1000, 3},  {0.5L, -1}, {0.1L, -1},
      {0.01L, -2}, {1e36L, 36}, {-5, 0},    {-1000, 3}, {1e37L, 37}, {-0.5L, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecExponent(c.x), c.n) << U8(FormatGeneral(c.x, 18));
  }
  EXPECT_EQ(DecExponent(-1), 0);  // ln 1 = 0
}

// Inputs that have no logarithm still give an integer: NaN gives 0, infinity a large positive
// value, and a tiny subnormal a large negative one.
TEST(DecExponent, StaysDefinedForValuesNoFormulaProduces) {
  EXPECT_EQ(DecExponent(NAN), 0);
  EXPECT_GT(DecExponent(INFINITY), 4000);
  EXPECT_LT(DecExponent(1e-4940L), -4000);
}

// Each of the codes 1 to 12 must show its own text. Undefined as the argument suppresses the
// argument line, and 1/3 is printed with 9 significant digits.
TEST_F(StdFuncTest, RunTimeMessagesForEveryCode) {
  struct Case { int code; const char* text; };
  const Case cases[] = {
      {1, "Деление на нуль"},
      {2, "Переполнение с плавающей точкой"},
      {3, "Логарифм отрицательного числа"},
      {4, "Квадратный корень отрицательного числа"},
      {5, "Действительная степень отрицательного числа"},
      {6, "Факториал отрицательного числа"},
      {7, "Недопустимый аргумент функции ArcSin"},
      {8, "Недопустимый аргумент функции ArcCos"},
      {9, "Недопустимый аргумент функции ArcCosh"},
      {10, "Недопустимый аргумент функции ArcTanh"},
      {11, "Недопустимый аргумент функции Trunc"},
      {12, "Недопустимый аргумент операции DIV"},
  };
  for (const auto& c : cases) {
    messages.Clear();
    RunTimeError(c.code, Undefined);
    RunTimeError(c.code, -2);
    RunTimeError(c.code, 1.0L / 3);
    ASSERT_EQ(messages.Messages().size(), 3u);
    EXPECT_EQ(messages.MessagesUtf8()[0], RunTimeMsg(c.text));
    EXPECT_EQ(messages.MessagesUtf8()[1], RunTimeMsg(c.text, "-2"));
    EXPECT_EQ(messages.MessagesUtf8()[2], RunTimeMsg(c.text, "0.333333333"));  // precision 9
  }
}

TEST_F(StdFuncTest, RunTimeMessageShowsTheArgumentBelowTheUndefinedMark) {
  // The mark lies between 9.98e19 and 9.99e19 and is compared on the signed value. So 5e25 shows
  // no argument while -5e25 still does.
  RunTimeError(reLnNeg, 9.98e19L);
  RunTimeError(reLnNeg, 9.99e19L);
  RunTimeError(reLnNeg, 5e25L);
  RunTimeError(reLnNeg, -5e25L);
  ASSERT_EQ(messages.Messages().size(), 4u);
  EXPECT_EQ(messages.MessagesUtf8()[0], RunTimeMsg("Логарифм отрицательного числа", "9.98E19"));
  EXPECT_EQ(messages.MessagesUtf8()[1], RunTimeMsg("Логарифм отрицательного числа"));
  EXPECT_EQ(messages.MessagesUtf8()[2], RunTimeMsg("Логарифм отрицательного числа"));
  EXPECT_EQ(messages.MessagesUtf8()[3], RunTimeMsg("Логарифм отрицательного числа", "-5E25"));
  // The exact bytes of one message, line breaks as carriage returns.
  EXPECT_EQ(messages.Messages()[0],
            U("Ошибка времени исполнения !") + "\r\r" + U("Логарифм отрицательного числа") +
                "\r" + U("в точке x = ") + "9.98E19.");
}

TEST_F(StdFuncTest, QuietModeDropsMessages) {
  // While quiet, RunTimeError collects nothing. Turning quiet off again restores normal
  // collection, as the second call shows.
  SetExprMessagesQuiet(true);
  RunTimeError(reDivZero, Undefined);
  SetExprMessagesQuiet(false);
  EXPECT_TRUE(messages.Messages().empty());
  RunTimeError(reDivZero, Undefined);
  EXPECT_EQ(messages.Messages().size(), 1u);
}

// The generator is a linear congruence: state becomes (state * 134775813 + 1) mod 2^32. A draw is
// state / 2^32, and RND(x) returns x times the draw. Starting from 0, the first draw is 1 / 2^32.
TEST_F(StdFuncTest, RndDrawsTheSameSequenceFromAFixedStart) {
  // The fixture has reset the generator as at program start.
  EXPECT_EQ(RandomState(), 0u);
  uint64_t state = 0;
  bool fault = false;
  for (int i = 0; i < 1000; ++i) {
    state = (state * 134775813u + 1u) % 4294967296u;
    long double expected = static_cast<long double>(state) / 4294967296.0L;
    // The factor cycles through 1, 2 and 3, checking that the argument scales the draw.
    long double x = (i % 3) + 1;
    ASSERT_EQ(StdFunction(fnRnd, x, fault), x * expected) << "draw " << i;
  }
  // ResetRandom and ResetAllData both put the state back to 0, so the sequence restarts from its
  // first draw.
  ResetRandom();
  EXPECT_EQ(NextRandom(), 1.0L / 4294967296.0L);
  EXPECT_EQ(NextRandom(), 134775814.0L / 4294967296.0L);
  ResetAllData();
  EXPECT_EQ(RandomState(), 0u);
}

TEST_F(StdFuncTest, RndStaysBelowOne) {
  // The state is below 2^32 after the modulus, so the draw stays in [0, 1).
  for (int i = 0; i < 100000; ++i) {
    long double r = NextRandom();
    ASSERT_GE(r, 0);
    ASSERT_LT(r, 1);
  }
}

// Function numbers 0 to NStdFuncs-1 map to these names in both directions. Lookup is by exact,
// case-sensitive match with no prefix matching, and number 25 has the empty name.
TEST(StdFuncNames, NumbersAndNamesMatch) {
  const char* names[] = {"SIN",  "COS",  "LN",   "EXP",   "ABS",   "SQRT", "ARCSIN",
                         "ARCCOS", "ARCTG", "SH", "CH",   "TH",    "ARSH",  "ARCH",
                         "ARTH", "TG",   "H",    "TRUNC", "ROUND", "FRAC", "SGN",
                         "DEG",  "RAD",  "RND",  "FACT"};
  for (int i = 0; i < NStdFuncs; ++i) {
    EXPECT_STREQ(StdFuncName(i), names[i]);
    EXPECT_EQ(FindStdFunc(names[i]), i);
  }
  EXPECT_EQ(FindStdFunc("sin"), -1);  // callers upper-case the name
  EXPECT_EQ(FindStdFunc("ARC"), -1);
  EXPECT_STREQ(StdFuncName(25), "");
}

// ---- FormatGeneral ------------------------------------------------------------------------

class FormatTest : public CoreTest {
protected:
  // The separator is process-wide, so it is restored after each test to keep later tests on '.'.
  void TearDown() override { SetDecimalSeparator('.'); }
};

// Precision is the number of significant digits, kept within 2 to 18, and trailing zeros are
// dropped. Exponent form is used once the exponent reaches the precision (1e17 at 18 is plain,
// 1e18 at 18 is not) or falls below -4. For example, 99999.5 at 5 digits rounds to 1.0000E5, which
// becomes 1E5.
TEST_F(FormatTest, WritesTheGeneralFormat) {
  struct Case { long double x; int precision; const char* text; };
  const Case cases[] = {
      {123456, 5, "1.2346E5"},
      {0.00005L, 5, "5E-5"},
      {0.0001L, 5, "0.0001"},
      {0, 5, "0"},
      {-0.0L, 8, "0"},
      {2.5L, 5, "2.5"},
      {-2.5L, 5, "-2.5"},
      {100, 5, "100"},
      {12345, 5, "12345"},
      {123456, 6, "123456"},
      {1234567, 6, "1.23457E6"},
      {99999.5L, 5, "1E5"},       // rounding carries into a new digit
      {0.001234L, 5, "0.001234"},
      {-0.0001L, 9, "-0.0001"},
      {0.000999999L, 3, "0.001"},
      {1e20L, 15, "1E20"},
      {1.5e-10L, 8, "1.5E-10"},
      {-123.456L, 4, "-123.5"},
      {3.14159265L, 5, "3.1416"},
      {3.14159L, 1, "3.1"},       // precision kept within 2..18
      {1.0L / 3, 25, "0.333333333333333333"},
      {2.0L / 3, 18, "0.666666666666666667"},
      {1e17L, 18, "100000000000000000"},
      {1e18L, 18, "1E18"},
      {1e19L, 18, "1E19"},
      {1.7e38L, 8, "1.7E38"},
      {0.1L, 15, "0.1"},
      {10, 2, "10"},
      {100, 2, "1E2"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatGeneral(c.x, c.precision), c.text)
        << static_cast<double>(c.x) << " at " << c.precision;
  }
  // The default precision is 15, so 1/3 shows fifteen 3s.
  EXPECT_EQ(FormatGeneral(0.1L), "0.1");  // precision 15 by default
  EXPECT_EQ(FormatGeneral(1.0L / 3), "0.333333333333333");
}

// The separator replaces the point in both the plain and the exponent forms. 5E-5 has no fraction,
// so it is unchanged.
TEST_F(FormatTest, UsesTheLocaleDecimalSeparator) {
  SetDecimalSeparator(',');
  EXPECT_EQ(FormatGeneral(2.5L, 5), "2,5");
  EXPECT_EQ(FormatGeneral(123456, 5), "1,2346E5");
  EXPECT_EQ(FormatGeneral(0.0001L, 5), "0,0001");
  EXPECT_EQ(FormatGeneral(5e-5L, 5), "5E-5");
}

}  // namespace
