#include "expr/StdFuncs.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/Platform.h"
#include "state/ProgramState.h"

// ---- names ---------------------------------------------------------------------------------

namespace {

const char* const kFuncNames[NStdFuncs] = {
    "SIN", "COS",   "LN",    "EXP",  "ABS",  "SQRT", "ARCSIN", "ARCCOS", "ARCTG",
    "SH",  "CH",    "TH",    "ARSH", "ARCH", "ARTH", "TG",     "H",      "TRUNC",
    "ROUND", "FRAC", "SGN",  "DEG",  "RAD",  "RND",  "FACT"};

// Largest argument whose factorial stays within the range of values the language handles
// (34! exceeds 1.7e38, the largest value EXP hands back).
constexpr int kMaxFactArg = 33;
constexpr long double kTruncLimit = 2e9L;
constexpr long double kExpLimit = 85;
constexpr long double kExpOverflow = 1.7e38L;
constexpr long double kThLimit = 88;
constexpr long double kHalfPiArcCos = 1.5707963267945L;
constexpr long double kArcEdge = 0.999999L;
// The processor's sine and cosine take arguments below 2^63 in magnitude.
constexpr long double kTrigRange = 9223372036854775808.0L;

// The formula language's part of the live state.
constinit bool& gQuiet = LiveState.ExprQuiet;
constinit uint32_t& gRandState = LiveState.RandomState;

long double Sgn(long double x) { return x < 0 ? -1 : (x > 0 ? 1 : 0); }

long double Ln(long double x) {
  if (x <= 0) {
    RunTimeError(reLnNeg, x);
    return 0;
  }
  return logl(x);
}

long double Exp(long double x) {
  if (x > kExpLimit) {
    RunTimeError(reOverflow, x);
    return kExpOverflow;
  }
  if (x < -kExpLimit) return 0;
  return expl(x);
}

long double ArcTanOfRatio(long double x) { return atanl(x / sqrtl(1 - x * x)); }

long double Fact(long double x) {
  long double n = truncl(x);
  if (n < 0) {
    RunTimeError(reFactNeg, n);
    return 0;
  }
  if (n <= 1) return 1;
  if (!(n <= kMaxFactArg)) {  // also a value that is no number, which no loop may count to
    RunTimeError(reOverflow, n);
    return 0;
  }
  int last = static_cast<int>(n);
  if (last <= 12) {  // exact in a 32-bit integer
    int32_t p = 1;
    for (int i = 2; i <= last; ++i) p *= i;
    return p;
  }
  long double p = 1;
  for (int i = 2; i <= last; ++i) p *= i;
  return p;
}

}  // namespace

const char* StdFuncName(int no) { return no >= 0 && no < NStdFuncs ? kFuncNames[no] : ""; }

int FindStdFunc(const std::string& upperName) {
  for (int i = 0; i < NStdFuncs; ++i) {
    if (upperName == kFuncNames[i]) return i;
  }
  return -1;
}

// ---- messages ------------------------------------------------------------------------------

void ExprMessage(const std::string& text) {
  if (!gQuiet) ShowError(text);
}
void SetExprMessagesQuiet(bool quiet) { gQuiet = quiet; }
bool ExprMessagesQuiet() { return gQuiet; }

std::string RunTimeErrText(int code) {
  switch (code) {
    case reDivZero: return W("Деление на нуль");
    case reOverflow: return W("Переполнение с плавающей точкой");
    case reLnNeg: return W("Логарифм отрицательного числа");
    case reSqrtNeg: return W("Квадратный корень отрицательного числа");
    case rePowerNeg: return W("Действительная степень отрицательного числа");
    case reFactNeg: return W("Факториал отрицательного числа");
    case reArcSin: return W("Недопустимый аргумент функции ArcSin");
    case reArcCos: return W("Недопустимый аргумент функции ArcCos");
    case reArcCosh: return W("Недопустимый аргумент функции ArcCosh");
    case reArcTanh: return W("Недопустимый аргумент функции ArcTanh");
    case reTrunc: return W("Недопустимый аргумент функции Trunc");
    case reDiv: return W("Недопустимый аргумент операции DIV");
    default: return "";
  }
}

std::string RunTimeErrMessage(int code, long double x) {
  std::string msg = W("Ошибка времени исполнения !\r\r") + RunTimeErrText(code) + "\r";
  if (x < 9.99e19L) {
    msg += W("в точке x = ") + FormatGeneral(x, 9) + ".";
  } else {
    msg += ".";
  }
  return msg;
}

void RunTimeError(int code, long double x) { ExprMessage(RunTimeErrMessage(code, x)); }

// ---- the standard functions ----------------------------------------------------------------

long double StdFunction(int no, long double x, bool& fault) {
  fault = false;
  switch (no) {
    case fnSin: return fabsl(x) >= kTrigRange ? 0 : sinl(x);
    case fnCos: return fabsl(x) >= kTrigRange ? 0 : cosl(x);
    case fnLn: return Ln(x);
    case fnExp: return Exp(x);
    case fnAbs: return fabsl(x);
    case fnSqrt:
      if (x < 0) {
        RunTimeError(reSqrtNeg, Undefined);
        fault = true;
        return 0;
      }
      return sqrtl(x);
    case fnArcSin:
      if (fabsl(x) > 1) {
        RunTimeError(reArcSin, x);
        return Sgn(x) * PiValue / 2;
      }
      if (fabsl(x) >= kArcEdge) return Sgn(x) * PiValue / 2;
      return ArcTanOfRatio(x);
    case fnArcCos:
      if (fabsl(x) > 1) {
        RunTimeError(reArcCos, x);
        return 0;
      }
      if (fabsl(x) >= kArcEdge) return x > 0 ? 0 : PiValue;
      return kHalfPiArcCos - ArcTanOfRatio(x);
    case fnArcTg: return atanl(x);
    case fnSh: {
      long double a = Exp(x);
      long double b = Exp(-x);
      return (a - b) / 2;
    }
    case fnCh: {
      long double a = Exp(x);
      long double b = Exp(-x);
      return (a + b) / 2;
    }
    case fnTh: {
      if (x < -kThLimit) return -1;
      if (x > kThLimit) return 1;
      long double a = expl(x), b = expl(-x);
      return (a - b) / (a + b);
    }
    case fnArSh:
      // Taken on |x| with the sign put back: for a large negative x the sum x + sqrt(x^2+1)
      // would cancel to 0 and report the logarithm of a non-positive number.
      if (x < 0) return -Ln(-x + sqrtl(x * x + 1));
      return Ln(x + sqrtl(x * x + 1));
    case fnArCh:
      if (!(x >= 1)) {
        RunTimeError(reArcCosh, x);
        return 0;
      }
      return Ln(x + sqrtl(x * x - 1));
    case fnArTh:
      if (!(fabsl(x) > 1)) {
        RunTimeError(reArcTanh, x);
        return 0;
      }
      return 0.5L * Ln((x + 1) / (x - 1));
    case fnTg: {
      long double c = fabsl(x) >= kTrigRange ? 0 : cosl(x);
      if (c == 0) {
        RunTimeError(reOverflow, x);
        return 0;
      }
      return sinl(x) / c;
    }
    case fnH: return x < 0 ? 0 : 1;
    case fnTrunc:
      if (!(fabsl(x) < kTruncLimit)) {
        RunTimeError(reTrunc, Undefined);
        fault = true;
        return 0;
      }
      return truncl(x);
    case fnRound:
      // Exact for every magnitude: beyond 2^63 an 80-bit value is already whole.
      return nearbyintl(x);
    case fnFrac: return std::isfinite(x) ? x - truncl(x) : 0;
    case fnSgn: return Sgn(x);
    case fnDeg: return x * 180 / PiValue;
    case fnRad: return x * PiValue / 180;
    case fnRnd: return x * NextRandom();
    case fnFact: return Fact(x);
    case fnNeg: return -x;
    default: return 0;
  }
}

// ---- power and decimal exponent ------------------------------------------------------------

namespace {

// Whole exponents up to this magnitude are raised by repeated multiplication: a result that
// the 80-bit format holds exactly comes out exact (2^6 is 64, 1e3 is 1000), where e^(a ln b)
// may miss it in the last bit, and «1e3 mod 10» or «x = 2^6» would then go wrong.
constexpr long double kMaxMultipliedExponent = 64;

// b^a once a * ln|b| = t is known to lie within the limits.
long double Raise(long double b, long double a, long double t) {
  if (a != truncl(a) || fabsl(a) > kMaxMultipliedExponent) return expl(t);
  unsigned n = static_cast<unsigned>(fabsl(a));
  long double r = 1, x = b < 0 ? -b : b;
  for (; n; n >>= 1) {
    if (n & 1) r *= x;
    if (n > 1) x *= x;
  }
  return a < 0 ? 1 / r : r;
}

// The limits on t = a * ln|b|: above 88 an overflow (reported with the base), below -80 zero.
bool WithinLimits(long double t, long double b, long double& result) {
  if (t > 88) {
    RunTimeError(reOverflow, b);
    result = 0;
    return false;
  }
  if (t < -80) {
    result = 0;
    return false;
  }
  return true;
}

}  // namespace

long double Power(long double b, long double a) {
  if (b == 0) return 0;
  if (b == 1 || a == 0) return 1;
  long double result = 0;
  if (b > 0) {
    const long double t = a * logl(b);
    return WithinLimits(t, b, result) ? Raise(b, a, t) : result;
  }
  // A negative base takes only a whole exponent within the 32-bit range.
  if (!(a >= -2147483648.0L && a <= 2147483647.0L) || a != truncl(a)) {
    RunTimeError(rePowerNeg, b);
    return 0;
  }
  const long double t = a * logl(fabsl(b));
  if (!WithinLimits(t, b, result)) return result;
  const long double r = Raise(-b, a, t);
  const bool odd = (static_cast<int64_t>(a) & 1) != 0;
  return odd ? -r : r;
}

int DecExponent(long double x) {
  if (x == 0 || x == 1) return 0;
  long double t = logl(fabsl(x)) * 0.43429L;
  if (std::isnan(t)) return 0;
  if (t > 100000) return 100000;    // beyond any value the language can hold
  if (t < -100000) return -100000;
  int n = t > 0 ? static_cast<int>(truncl(t + 0.001L)) : static_cast<int>(truncl(t));
  if (t < 0 && fabsl(t) != truncl(fabsl(t))) --n;
  return n;
}

// ---- random numbers ------------------------------------------------------------------------

long double NextRandom() {
  gRandState = gRandState * 134775813u + 1u;
  return static_cast<long double>(gRandState) / 4294967296.0L;
}
void ResetRandom(uint32_t state) { gRandState = state; }
uint32_t RandomState() { return gRandState; }

// ---- the general number format -------------------------------------------------------------

std::string FormatGeneral(long double value, int precision) {
  if (precision < 2) precision = 2;
  if (precision > 18) precision = 18;
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (value == 0) return "0";

  // Correctly rounded digits d1.d2d3...e±X; the decimal point of the C locale may differ, so
  // only the digits and the exponent are taken from the text.
  char buf[80];
  std::snprintf(buf, sizeof buf, "%.*Le", precision - 1, fabsl(value));
  std::string digits;
  int sciExp = 0;
  const char* p = buf;
  for (; *p && *p != 'e' && *p != 'E'; ++p) {
    if (*p >= '0' && *p <= '9') digits += *p;
  }
  if (*p) sciExp = std::atoi(p + 1);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  int e = sciExp + 1;  // value = 0.d1d2... * 10^e

  const char sep = DecimalSeparator();
  std::string out = value < 0 ? "-" : "";
  if (e >= -3 && e <= precision) {
    if (e <= 0) {
      out += '0';
      out += sep;
      out.append(static_cast<size_t>(-e), '0');
      out += digits;
    } else {
      if (static_cast<int>(digits.size()) <= e) {
        out += digits;
        out.append(static_cast<size_t>(e) - digits.size(), '0');
      } else {
        out += digits.substr(0, static_cast<size_t>(e));
        out += sep;
        out += digits.substr(static_cast<size_t>(e));
      }
    }
  } else {
    out += digits[0];
    if (digits.size() > 1) {
      out += sep;
      out += digits.substr(1);
    }
    out += 'E';
    int x = e - 1;
    if (x < 0) out += '-';
    out += std::to_string(x < 0 ? -x : x);
  }
  return out;
}
