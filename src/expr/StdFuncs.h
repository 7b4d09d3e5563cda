// The function library of the formula language: the 25 standard functions, the power behind
// "^", the decimal-exponent estimate of the overflow checks, the run-time error report, the
// random numbers of RND and the general number format.
#pragma once

#include <cstdint>
#include <string>

// Standard function numbers, as the parser stores them in ExprNode::Code.
enum StdFuncNo : uint8_t {
  fnSin = 0, fnCos, fnLn, fnExp, fnAbs, fnSqrt, fnArcSin, fnArcCos, fnArcTg, fnSh,
  fnCh, fnTh, fnArSh, fnArCh, fnArTh, fnTg, fnH, fnTrunc, fnRound, fnFrac,
  fnSgn, fnDeg, fnRad, fnRnd, fnFact,
  fnNeg = 25  // unary minus
};
constexpr int NStdFuncs = 25;

// Upper-case name of function `no` (0..24), "" for any other number.
const char* StdFuncName(int no);
// Number of the function with this upper-case name, -1 when there is none.
int FindStdFunc(const std::string& upperName);

// The number 3.141592653589 that every function and "_PI" use.
constexpr long double PiValue = 3.141592653589L;
constexpr long double EValue = 2.718281828459L;

// Run-time error codes.
enum RunTimeErrCode {
  reDivZero = 1, reOverflow = 2, reLnNeg = 3, reSqrtNeg = 4, rePowerNeg = 5, reFactNeg = 6,
  reArcSin = 7, reArcCos = 8, reArcCosh = 9, reArcTanh = 10, reTrunc = 11, reDiv = 12
};

// Text of a run-time error code (Windows-1251), "" for an unknown code.
std::string RunTimeErrText(int code);
// The whole message of a run-time error: with "в точке x = ..." when x is below 9.99e19,
// ending in a lone "." otherwise (pass Undefined when there is no argument to show).
std::string RunTimeErrMessage(int code, long double x);
// Shows RunTimeErrMessage in the message box. Does not stop anything by itself.
void RunTimeError(int code, long double x);

// Applies standard function `no` (0..24) to x. A bad argument is reported and the substitute
// value returned; `fault` is set only by SQRT of a negative number and TRUNC of a number of
// magnitude 2e9 or more, which end the evaluation of the formula.
long double StdFunction(int no, long double x, bool& fault);

// Real power b^a; domain errors are reported and give 0.
long double Power(long double b, long double a);
// Integer estimate of the decimal exponent of x (0 for 0 and 1).
int DecExponent(long double x);

// RND's generator: a 32-bit linear congruential state, 0 at program start.
long double NextRandom();           // the next number in [0, 1)
void ResetRandom(uint32_t state = 0);
uint32_t RandomState();

// The message box of the formula language. While quiet, messages are dropped (used when the
// values of a condition are computed a second time for its trace text).
void ExprMessage(const std::string& text);
void SetExprMessagesQuiet(bool quiet);
bool ExprMessagesQuiet();

// The general number format: `precision` significant digits (kept within 2..18), fixed
// notation for decimal exponents -3..precision, otherwise scientific ("1.2346E5", "5E-5");
// the decimal separator of the user's locale.
std::string FormatGeneral(long double value, int precision);
