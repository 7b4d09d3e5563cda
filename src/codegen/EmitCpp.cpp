// The program in C++: long long for whole numbers, long double (80 bits, as the engine's) for
// reals, the procedures as functions with value and reference parameters.
#include "codegen/Emit.h"
#include "codegen/Prelude.h"
#include "platform/Platform.h"
#include "scheme/DataBlSch.h"

namespace codegen {

namespace {

// clang-format off
const std::vector<Piece> kPrelude = {
{"head", "", R"(#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>
)"},
{"fault", "", R"(
// A fault that stops the engine's formula ends the program with the engine's message; after a
// fault the engine goes on with a substitute value, the message is only said.
[[noreturn]] void fault(const std::string& message) {
    std::cout.flush();
    std::cerr << message << "\n";
    std::exit(1);
}

void report(const std::string& message) { std::cerr << message << "\n"; }
)"},
{"format", "", R"(
// A real number as the engine writes it: `precision` significant digits, fixed notation for the
// decimal exponents -3 to `precision`, otherwise 1.2345E6; no trailing zeros.
std::string format_general(long double x, int precision = 15) {
    if (std::isnan(x)) return "NAN";
    if (std::isinf(x)) return x < 0 ? "-INF" : "INF";
    if (x == 0) return "0";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*Le", precision - 1, std::fabs(x));
    std::string digits;
    const char* p = buf;
    for (; *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') digits += *p;
    const int e = std::atoi(p + 1) + 1;  // x = 0.d1d2d3... * 10^e
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    const int n = static_cast<int>(digits.size());
    std::string out = x < 0 ? "-" : "";
    if (e >= -3 && e <= precision) {
        if (e <= 0) out += "0." + std::string(-e, '0') + digits;
        else if (n <= e) out += digits + std::string(e - n, '0');
        else out += digits.substr(0, e) + "." + digits.substr(e);
    } else {
        out += digits.substr(0, 1);
        if (n > 1) out += "." + digits.substr(1);
        out += "E" + std::to_string(e - 1);
    }
    return out;
}
)"},
{"whole", "", R"(
// A number shown as a whole number: rounded, a half to the even neighbour.
std::string whole_text(long double x) {
    if (std::isnan(x)) return "NAN";
    if (std::isinf(x)) return x < 0 ? "-INF" : "INF";
    x = std::nearbyint(x);
    if (x == 0) return "0";
    static char buf[5000];
    std::snprintf(buf, sizeof buf, "%.0Lf", x);
    return buf;
}
)"},
{"runtime", "format", R"(
// The engine's message of a fault in a computation, with the value it happened at.
std::string runtime_fault(const std::string& what, long double x = 1e20L) {
    return "Ошибка времени исполнения !\n\n" + what + "\n" +
           (x < 9.99e19L ? "в точке x = " + format_general(x, 9) + "." : std::string("."));
}
)"},
{"read", "fault", R"(
// The next number of the input, where the numbers stand one after another parted by blanks.
long double read_number() {
    std::string token;
    if (!(std::cin >> token)) fault("Ошибка ввода: во входных данных больше нет чисел.");
    char* end = nullptr;
    const long double x = std::strtold(token.c_str(), &end);
    if (end == token.c_str() || *end != '\0') fault("Ошибка ввода: «" + token + "» - не число.");
    return x;
}

// An integer place takes the number rounded, a half to the even neighbour.
long long read_int() { return static_cast<long long>(std::nearbyint(read_number())); }
long double read_real() { return read_number(); }
)"},
{"write", "format whole", R"(
// "NAME = VALUE": an integer as a whole number, a real number in the engine's general format.
void write_whole(const std::string& name, long long x) { std::cout << name << " = " << x << "\n"; }
void write_whole(const std::string& name, long double x) {
    std::cout << name << " = " << whole_text(x) << "\n";
}
void write_real(const std::string& name, long double x) {
    std::cout << name << " = " << format_general(x) << "\n";
}
)"},
{"index", "", R"(
// An index is rounded, a half to the even neighbour.
template <class I> long long index_of(I i) {
    return static_cast<long long>(std::nearbyint(static_cast<long double>(i)));
}
)"},
{"vector", "fault index", R"(
// A table of one dimension: its name, its elements 1..n; an index out of the bounds is a fault.
template <class T> class Vector {
public:
    Vector(const std::string& name, long long n) : name_(name), e_(n + 1) {}
    template <class I> T& operator[](I i) { return e_[at(index_of(i))]; }
    template <class I> const T& operator[](I i) const { return e_[at(index_of(i))]; }
    long long length() const { return static_cast<long long>(e_.size()) - 1; }
    const std::string& name() const { return name_; }

private:
    size_t at(long long i) const {
        if (i < 1 || i > length())
            fault("Ошибка !\n\nЗначение индекса  i = " + std::to_string(i) + " превышает\n" +
                  "длину массива " + name_ + "[1.." + std::to_string(length()) + "].");
        return static_cast<size_t>(i);
    }
    std::string name_;
    std::vector<T> e_;
};
)"},
{"matrix", "fault index", R"(
// A table of two dimensions, M[i][j]: its name, rows 1..n, columns 1..m.
template <class T> class Matrix {
public:
    Matrix(const std::string& name, long long n, long long m)
        : name_(name), rows_(n), cols_(m), e_((n + 1) * (m + 1)) {}
    template <class E> class Row {
    public:
        Row(const Matrix& m, E* row) : m_(m), row_(row) {}
        template <class I> E& operator[](I j) const { return row_[m_.col(index_of(j))]; }
    private:
        const Matrix& m_;
        E* row_;
    };
    template <class I> Row<T> operator[](I i) {
        return Row<T>(*this, &e_[row(index_of(i)) * (cols_ + 1)]);
    }
    template <class I> Row<const T> operator[](I i) const {
        return Row<const T>(*this, &e_[row(index_of(i)) * (cols_ + 1)]);
    }
    long long rows() const { return rows_; }
    long long cols() const { return cols_; }
    const std::string& name() const { return name_; }

private:
    std::string bounds() const {
        return name_ + "[1.." + std::to_string(rows_) + "," + std::to_string(cols_) + "].";
    }
    size_t row(long long i) const {
        if (i < 1 || i > rows_)
            fault("Ошибка !\n\nЗначение 1-го индекса  i = " + std::to_string(i) + " превышает\n" +
                  "число строк матрицы " + bounds());
        return static_cast<size_t>(i);
    }
    size_t col(long long j) const {
        if (j < 1 || j > cols_)
            fault("Ошибка !\n\nЗначение 2-го индекса  j = " + std::to_string(j) + " превышает\n" +
                  "число столбцов матрицы " + bounds());
        return static_cast<size_t>(j);
    }
    std::string name_;
    long long rows_, cols_;
    std::vector<T> e_;
};
)"},
{"vector_io", "vector read write", R"(
// A table's elements in and out, element by element ("B[3] = 7").
void read_into(long long& x) { x = read_int(); }
void read_into(long double& x) { x = read_real(); }
void write_one(const std::string& name, long long x) { write_whole(name, x); }
void write_one(const std::string& name, long double x) { write_real(name, x); }

template <class T, class I> void write_element(const Vector<T>& v, I i) {
    write_one(v.name() + "[" + std::to_string(index_of(i)) + "]", v[i]);
}
template <class T> void read_table(Vector<T>& v) {
    for (long long i = 1; i <= v.length(); ++i) read_into(v[i]);
}
template <class T> void write_table(const Vector<T>& v) {
    for (long long i = 1; i <= v.length(); ++i) write_element(v, i);
}
)"},
{"matrix_io", "matrix read write", R"(
// A matrix's elements in and out, row after row ("M[1,2] = 5").
void read_cell(long long& x) { x = read_int(); }
void read_cell(long double& x) { x = read_real(); }
void write_cell(const std::string& name, long long x) { write_whole(name, x); }
void write_cell(const std::string& name, long double x) { write_real(name, x); }

template <class T, class I, class J> void write_element(const Matrix<T>& m, I i, J j) {
    write_cell(m.name() + "[" + std::to_string(index_of(i)) + "," + std::to_string(index_of(j)) +
               "]", m[i][j]);
}
template <class T> void read_table(Matrix<T>& m) {
    for (long long i = 1; i <= m.rows(); ++i)
        for (long long j = 1; j <= m.cols(); ++j) read_cell(m[i][j]);
}
template <class T> void write_table(const Matrix<T>& m) {
    for (long long i = 1; i <= m.rows(); ++i)
        for (long long j = 1; j <= m.cols(); ++j) write_element(m, i, j);
}
)"},
{"check_length", "vector", R"(
// A table given to a procedure is as long as the procedure's header says.
template <class T> void check_length(const Vector<T>& v, long long n) {
    if (v.length() != n)
        fault("Ошибка !\n\nНе совпадают длины формального\nи фактического параметров-векторов.");
}
)"},
{"check_size", "matrix", R"(
// A matrix given to a procedure has the rows and columns the procedure's header says.
template <class T> void check_size(const Matrix<T>& m, long long n, long long k) {
    if (m.rows() != n)
        fault("Ошибка !\n\nНе совпадает число строк формального\nи фактического параметров-матриц.");
    if (m.cols() != k)
        fault("Ошибка !\n\nНе совпадает число столбцов формального\nи фактического параметров-матриц.");
}
)"},
{"round_even", "", R"(
// A real value put into an integer table: the table keeps it rounded, a half to the even.
long long round_even(long double x) { return static_cast<long long>(std::nearbyint(x)); }
)"},
{"divide", "fault runtime", R"(
long double divide(long double a, long double b) {
    if (b == 0) fault(runtime_fault("Деление на нуль"));
    return a / b;
}
)"},
{"div", "fault runtime", R"(
// DIV and MOD as the engine computes them: the fractions of both numbers dropped, the quotient
// rounded toward zero, the remainder with the sign of the dividend; each number 0 or 1..2e9.
void check_div(long double a, long double b) {
    if (b == 0) fault(runtime_fault("Деление на нуль"));
    for (long double x : {a, b})
        if ((x != 0 && std::fabs(x) < 1) || !(std::fabs(x) <= 2e9L))
            fault(runtime_fault("Недопустимый аргумент операции DIV"));
}
long long idiv(long double a, long double b) {
    check_div(a, b);
    return static_cast<long long>(std::trunc(std::trunc(a) / std::trunc(b)));
}
long long imod(long double a, long double b) {
    check_div(a, b);
    const long double ta = std::trunc(a), tb = std::trunc(b);
    return static_cast<long long>(ta - tb * std::trunc(ta / tb));
}
)"},
{"power", "fault runtime", R"(
// a^b as the engine computes it: 0^b = 0, 1^b = a^0 = 1; a whole exponent up to 64 by repeated
// multiplication; a negative base only with a whole exponent; too large a result is a fault
// with the result 0, too small a result is 0.
long double power(long double a, long double b) {
    if (a == 0) return 0;
    if (a == 1 || b == 0) return 1;
    if (a < 0 && (!(b >= -2147483648.0L && b <= 2147483647.0L) || b != std::trunc(b))) {
        report(runtime_fault("Действительная степень отрицательного числа", a));
        return 0;
    }
    const long double t = b * std::log(std::fabs(a));
    if (t > 88) {
        report(runtime_fault("Переполнение с плавающей точкой", a));
        return 0;
    }
    if (t < -80) return 0;
    long double r;
    if (b != std::trunc(b) || std::fabs(b) > 64) {
        r = std::exp(t);
    } else {
        r = 1;
        long double x = std::fabs(a);
        for (unsigned n = static_cast<unsigned>(std::fabs(b)); n; n >>= 1) {
            if (n & 1) r *= x;
            if (n > 1) x *= x;
        }
        if (b < 0) r = 1 / r;
    }
    return a < 0 && (static_cast<long long>(b) & 1) ? -r : r;
}
)"},
{"pi", "", R"(
const long double PI_VALUE = 3.141592653589L;  // the engine's value of pi
)"},
{"LN", "fault runtime", R"(
long double LN(long double x) {
    if (x <= 0) {
        report(runtime_fault("Логарифм отрицательного числа", x));
        return 0;
    }
    return std::log(x);
}
)"},
{"EXP", "fault runtime", R"(
long double EXP(long double x) {
    if (x > 85) {
        report(runtime_fault("Переполнение с плавающей точкой", x));
        return 1.7e38L;
    }
    return x < -85 ? 0 : std::exp(x);
}
)"},
{"SIN", "", R"(
long double SIN(long double x) { return std::fabs(x) >= 9223372036854775808.0L ? 0 : std::sin(x); }
)"},
{"COS", "", R"(
long double COS(long double x) { return std::fabs(x) >= 9223372036854775808.0L ? 0 : std::cos(x); }
)"},
{"TG", "fault runtime", R"(
long double TG(long double x) {
    const long double c = std::fabs(x) >= 9223372036854775808.0L ? 0 : std::cos(x);
    if (c == 0) {
        report(runtime_fault("Переполнение с плавающей точкой", x));
        return 0;
    }
    return std::sin(x) / c;
}
)"},
{"ABS", "", R"(
long long ABS(long long x) { return x < 0 ? -x : x; }
long double ABS(long double x) { return std::fabs(x); }
)"},
{"SQRT", "fault runtime", R"(
long double SQRT(long double x) {
    if (x < 0) fault(runtime_fault("Квадратный корень отрицательного числа"));
    return std::sqrt(x);
}
)"},
{"ARCSIN", "fault runtime pi", R"(
long double ARCSIN(long double x) {
    const long double s = x < 0 ? -1 : 1;
    if (std::fabs(x) > 1) report(runtime_fault("Недопустимый аргумент функции ArcSin", x));
    if (std::fabs(x) >= 0.999999L) return s * PI_VALUE / 2;
    return std::atan(x / std::sqrt(1 - x * x));
}
)"},
{"ARCCOS", "fault runtime pi", R"(
long double ARCCOS(long double x) {
    if (std::fabs(x) > 1) {
        report(runtime_fault("Недопустимый аргумент функции ArcCos", x));
        return 0;
    }
    if (std::fabs(x) >= 0.999999L) return x > 0 ? 0 : PI_VALUE;
    return 1.5707963267945L - std::atan(x / std::sqrt(1 - x * x));
}
)"},
{"ARCTG", "", R"(
long double ARCTG(long double x) { return std::atan(x); }
)"},
{"SH", "EXP", R"(
long double SH(long double x) { return (EXP(x) - EXP(-x)) / 2; }
)"},
{"CH", "EXP", R"(
long double CH(long double x) { return (EXP(x) + EXP(-x)) / 2; }
)"},
{"TH", "", R"(
long double TH(long double x) {
    if (x < -88) return -1;
    if (x > 88) return 1;
    const long double a = std::exp(x), b = std::exp(-x);
    return (a - b) / (a + b);
}
)"},
{"ARSH", "LN", R"(
long double ARSH(long double x) {
    return x < 0 ? -LN(-x + std::sqrt(x * x + 1)) : LN(x + std::sqrt(x * x + 1));
}
)"},
{"ARCH", "LN", R"(
long double ARCH(long double x) {
    if (!(x >= 1)) {
        report(runtime_fault("Недопустимый аргумент функции ArcCosh", x));
        return 0;
    }
    return LN(x + std::sqrt(x * x - 1));
}
)"},
{"ARTH", "LN", R"(
long double ARTH(long double x) {
    if (!(std::fabs(x) > 1)) {
        report(runtime_fault("Недопустимый аргумент функции ArcTanh", x));
        return 0;
    }
    return 0.5L * LN((x + 1) / (x - 1));
}
)"},
{"H", "", R"(
long long H(long double x) { return x < 0 ? 0 : 1; }
)"},
{"TRUNC", "fault runtime", R"(
long long TRUNC(long double x) {
    if (!(std::fabs(x) < 2e9L)) fault(runtime_fault("Недопустимый аргумент функции Trunc"));
    return static_cast<long long>(std::trunc(x));
}
)"},
{"ROUND", "", R"(
long long ROUND(long double x) { return static_cast<long long>(std::nearbyint(x)); }
)"},
{"FRAC", "", R"(
long double FRAC(long double x) { return std::isfinite(x) ? x - std::trunc(x) : 0; }
)"},
{"SGN", "", R"(
long long SGN(long double x) { return x < 0 ? -1 : (x > 0 ? 1 : 0); }
)"},
{"DEG", "pi", R"(
long double DEG(long double x) { return x * 180 / PI_VALUE; }
)"},
{"RAD", "pi", R"(
long double RAD(long double x) { return x * PI_VALUE / 180; }
)"},
{"RND", "", R"(
// The engine's random numbers: the same sequence from the same start.
std::uint32_t random_state = 0;
long double RND(long double x) {
    random_state = random_state * 134775813u + 1u;
    return x * (random_state / 4294967296.0L);
}
)"},
{"FACT", "fault runtime", R"(
long double FACT(long double x) {
    const long double n = std::trunc(x);
    if (n < 0) {
        report(runtime_fault("Факториал отрицательного числа", n));
        return 0;
    }
    if (n <= 1) return 1;
    if (!(n <= 33)) {
        report(runtime_fault("Переполнение с плавающей точкой", n));
        return 0;
    }
    long double p = 1;
    for (int i = 2; i <= static_cast<int>(n); ++i) p *= i;
    return p;
}
)"},
};
// clang-format on

const std::vector<std::string> kReserved = {
    // the language
    "alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand", "bitor", "bool", "break",
    "case", "catch", "char", "class", "compl", "const", "constexpr", "continue", "decltype",
    "default", "delete", "do", "double", "else", "enum", "explicit", "export", "extern", "false",
    "float", "for", "friend", "goto", "if", "inline", "int", "long", "main", "mutable",
    "namespace", "new", "noexcept", "not", "not_eq", "nullptr", "operator", "or", "or_eq",
    "private", "protected", "public", "register", "return", "short", "signed", "sizeof",
    "static", "struct", "switch", "template", "this", "throw", "true", "try", "typedef",
    "typeid", "typename", "union", "unsigned", "using", "virtual", "void", "volatile", "while",
    "xor", "xor_eq", "std", "size_t", "NAN", "INFINITY",
    // the prelude
    "fault", "report", "format_general", "whole_text", "runtime_fault", "read_number",
    "read_int", "read_real", "write_whole", "write_real", "index_of", "Vector", "Matrix",
    "read_into", "write_one", "read_cell", "write_cell", "write_element", "read_table",
    "write_table", "check_length", "check_size", "round_even", "divide", "check_div", "idiv",
    "imod", "power", "PI_VALUE", "random_state", "LN", "EXP", "SIN", "COS", "TG", "ABS", "SQRT",
    "ARCSIN", "ARCCOS", "ARCTG", "SH", "CH", "TH", "ARSH", "ARCH", "ARTH", "H", "TRUNC", "ROUND",
    "FRAC", "SGN", "DEG", "RAD", "RND", "FACT"};

// Emits the C++ form of the program through the Writer hooks Prelude, Procedure, Main, Statement
// and Text. Each construct that needs runtime support calls Use with the key of a kPrelude piece,
// for example "divide" or "vector", and Prelude writes the pieces that PiecesFor selects from
// Used(). Each piece's second field names the pieces it relies on, so "runtime" lists "format".
class CppWriter : public Writer {
public:
  using Writer::Text;

  // names_ gets the program and kReserved, which holds the C++ keywords and every name the prelude
  // defines. The Pascal writer passes true as the third argument where this one passes false.
  explicit CppWriter(const Program& p) : Writer(p), names_(p, kReserved, false) {}

private:
  // The generated C++ name of symbol k of scope s. names_ keys it by the scope's position, so two
  // scopes may each have a symbol k without their names clashing.
  std::string Name(const Scope& s, int k) const { return names_.Var(IndexOf(s), k); }

  // The scalar type follows Whole(): long long for a whole symbol, long double for any other.
  static std::string Scalar(const Symbol& sym) {
    return sym.Whole() ? "long long" : "long double";
  }
  // The element type here follows Type == tyInteger rather than Whole(). Example: an integer
  // vector becomes Vector<long long>, and a real matrix becomes Matrix<long double>.
  static std::string Table(const Symbol& sym) {
    return std::string(sym.Kind == pkVect ? "Vector" : "Matrix") + "<" +
           (sym.Type == tyInteger ? "long long" : "long double") + ">";
  }
  // Asking for a table's type also marks the class piece as used, so any file that names Vector or
  // Matrix has that class in its prelude.
  std::string Type(const Symbol& sym) {
    if (sym.IsScalar()) return Scalar(sym);
    Use(sym.Kind == pkVect ? "vector" : "matrix");
    return Table(sym);
  }

  // ---- the program ----

  void Prelude() override {
    // "head" is always used, so the standard includes open every file, before the pieces that
    // follow.
    Use("head");
    // The program's title goes in as a one-line comment only when it has one.
    if (!program_.Title.empty()) Line("// " + program_.Title);
    // Only the pieces in Used() are written, along with the pieces they depend on, as PiecesFor
    // picks them from kPrelude.
    for (const Piece* p : PiecesFor(kPrelude, Used())) Lines(p->Code);
    Line("");
  }

  // Builds the procedure's C++ signature. Inputs come first, in s.Ins order: an InOut formal is
  // taken by reference, a table that the body never writes is taken as a const reference, and
  // anything else is taken by value. Then the formals whose role is Out follow as references. An
  // InOut formal already appears among the inputs, so it is not listed twice. Example: scalar
  // input a, an unwritten integer vector v and a real output r give "void P(long long a, const
  // Vector<long long>& v, long double& r)".
  void Procedure(const Scope& s, int index) override {
    std::vector<std::string> params;
    for (int k : s.Ins) {
      const Symbol& f = Sym(s, k);
      std::string t = Type(f);
      if (f.Role == Symbol::InOut) t += "&";
      else if (!f.IsScalar() && !f.Written) t = "const " + t + "&";
      params.push_back(t + " " + Name(s, k));
    }
    for (int k : s.Outs)
      if (Sym(s, k).Role == Symbol::Out) params.push_back(Type(Sym(s, k)) + "& " + Name(s, k));
    std::string head = "void " + names_.Proc(index) + "(";
    for (size_t i = 0; i < params.size(); ++i) head += (i ? ", " : "") + params[i];
    // The source header is kept as a comment above the function. Both lines carry Begin(index) as
    // their origin.
    Line(W("// процедура ") + s.Header, Begin(index));
    Line(head + ") {", Begin(index));
    Indent();
    // The size checks run first in the body, before any statement, so a table of the wrong size
    // faults before it is used.
    for (int k : s.Ins) CheckBounds(s, k, index);
    for (int k : s.Outs)
      if (Sym(s, k).Role == Symbol::Out) CheckBounds(s, k, index);
    // Symbols returned by Hoisted are declared at the top of the function with an empty origin.
    // declared_ then keeps their declaration statements from declaring them a second time.
    Declarations(s, Hoisted(s), {});
    Body(s.Body, s);
    Dedent();
    Line("}", End(index, s.Body));
    Line("");
  }

  // Emits a size check for one table formal. Scalars and tables whose header gives no dimensions
  // are skipped. A vector is compared with Dims[0]. A matrix is checked only when it has two
  // dimension expressions, which are evaluated in the procedure's own scope.
  void CheckBounds(const Scope& s, int k, int index) {
    const Symbol& f = Sym(s, k);
    if (f.IsScalar() || f.Dims.empty()) return;
    if (f.Kind == pkVect) {
      Use("check_length");
      Line("check_length(" + Name(s, k) + ", " + Text(f.Dims[0], s) + ");", Begin(index));
    } else if (f.Dims.size() == 2) {
      Use("check_size");
      Line("check_size(" + Name(s, k) + ", " + Text(f.Dims[0], s) + ", " + Text(f.Dims[1], s) +
               ");",
           Begin(index));
    }
  }

  // The whole program becomes main. Its hoisted symbols are declared first, as in a procedure, and
  // it ends with return 0.
  void Main(const Scope& s) override {
    Line("int main() {", Begin(0));
    Indent();
    Declarations(s, Hoisted(s), {});
    Body(s.Body, s);
    // Both "return 0;" and the closing brace carry End(0, s.Body), so the two lines map to the end
    // of the main block.
    Line("return 0;", End(0, s.Body));
    Dedent();
    Line("}", End(0, s.Body));
  }

  // The names a declaration block declares, one line per type, each declared once.
  void Declarations(const Scope& s, const std::vector<int>& syms, const Origin& from) {
    // Tables get one line each, with the source name and the bounds handed to the constructor.
    // Scalars are gathered into a whole group and a real group. Example: whole a and b with real x
    // give "long long a, b;" and "long double x;".
    std::vector<int> whole, real;
    for (int k : syms) {
      // The key is the pair of scope index and symbol. A symbol that is both hoisted and named by
      // a declaration statement is therefore written once.
      if (declared_.count({IndexOf(s), k})) continue;
      declared_.insert({IndexOf(s), k});
      const Symbol& sym = Sym(s, k);
      if (!sym.IsScalar()) {
        std::string bounds = std::to_string(sym.Rows);
        if (sym.Kind == pkMatr) bounds += ", " + std::to_string(sym.Cols);
        // The constructor's bounds are the literal Rows and Cols of the symbol, not expressions.
        // Example: matrix M of 3 by 4 gives 'Matrix<long double> M("M", 3, 4);'.
        Line(Type(sym) + " " + Name(s, k) + "(\"" + sym.Name + "\", " + bounds + ");", from);
      } else {
        (sym.Whole() ? whole : real).push_back(k);
      }
    }
    // The whole group is written before the real group, and an empty group writes no line.
    for (const std::vector<int>* group : {&whole, &real}) {
      if (group->empty()) continue;
      std::string t = Scalar(Sym(s, group->front())) + " ";
      for (size_t i = 0; i < group->size(); ++i) t += (i ? ", " : "") + Name(s, (*group)[i]);
      Line(t + ";", from);
    }
  }

  // ---- statements ----

  std::string Place(const Item& item, const Scope& s) {
    // A place is the name followed by one bracket per index. The Vector and Matrix operator[] then
    // round each index and check it against the bounds at run time.
    std::string t = Name(s, item.Sym);
    for (const Expr& i : item.Index) t += "[" + Text(i, s) + "]";
    return t;
  }

  void Statement(const Stmt& st, const Scope& s) override {
    const Origin& at = st.From;
    switch (st.Kind) {
      case Stmt::K::VarDecl:
      case Stmt::K::TableDecl: {
        // A declaration stands at the top level when its origin path At.Seq is empty. Only there
        // are real declarations written. A nested declaration, or one that declares nothing,
        // becomes a comment, so its names must come from the hoisted ones.
        const bool top = at.At.Seq.empty();
        if (top) Declarations(s, st.Declared, at);
        if (!top || st.Declared.empty()) Line("// " + ToDeclComment(st), at);
        return;
      }
      case Stmt::K::Input:
        for (const Item& item : st.Items) {
          const Symbol& sym = Sym(s, item.Sym);
          // An input of a whole table without an index reads every element in order through
          // read_table. An element or a scalar reads one number, rounded for an integer place.
          if (!sym.IsScalar() && item.Index.empty()) {
            Use(sym.Kind == pkVect ? "vector_io" : "matrix_io");
            Line("read_table(" + Name(s, item.Sym) + ");", at);
          } else {
            Use("read");
            Line(Place(item, s) + (sym.Type == tyInteger ? " = read_int();" : " = read_real();"), at);
          }
        }
        return;
      case Stmt::K::Output:
        for (const Item& item : st.Items) {
          const Symbol& sym = Sym(s, item.Sym);
          // Scalars print under the source name sym.Name, not the generated C++ name, so the
          // output reads as the engine's would.
          if (sym.IsScalar()) {
            Use("write");
            Line(std::string(sym.Type == tyInteger ? "write_whole" : "write_real") + "(\"" +
                     sym.Name + "\", " + Name(s, item.Sym) + ");",
                 at);
          } else {
            // A table without an index prints whole through write_table. With indices, the index
            // texts follow the name as arguments to write_element. Example: output of B[3] gives
            // "write_element(B, 3);".
            Use(sym.Kind == pkVect ? "vector_io" : "matrix_io");
            std::string args = Name(s, item.Sym);
            for (const Expr& i : item.Index) args += ", " + Text(i, s);
            Line((item.Index.empty() ? "write_table(" : "write_element(") + args + ");", at);
          }
        }
        return;
      case Stmt::K::Assign: {
        std::string value = Text(st.Value, s);
        const Symbol& sym = Sym(s, st.Target.Sym);
        // Only a table target of integer type gets an explicit round_even around a real value, so
        // the element keeps the value rounded half to even. Scalar targets get no wrapper.
        if (!sym.IsScalar() && sym.Type == tyInteger && TypeOf(st.Value, s) == Ty::Real) {
          Use("round_even");
          value = "round_even(" + value + ")";
        }
        Line(Place(st.Target, s) + " = " + value + ";", at);
        return;
      }
      case Stmt::K::Call:
        Call(st, s);
        return;
      case Stmt::K::If:
        If(st, s);
        return;
      case Stmt::K::While:
        // LinePart::Head and LinePart::Foot mark the opening and closing lines of a loop as parts
        // of the same source statement.
        Line("while (" + Text(st.Cond, s) + ") {" + LoopNote(st), at, LinePart::Head);
        Loop(st, s, "}");
        return;
      case Stmt::K::Until:
        Line("do {" + LoopNote(st), at, LinePart::Head);
        // C++ do-while repeats while its condition holds, whereas this loop runs until its
        // condition holds. So the negated condition goes in the do-while.
        Loop(st, s, "} while (" + Text(Negated(st.Cond), s) + ");");
        return;
      case Stmt::K::For: {
        const std::string p = Name(s, st.Param);
        std::string end = Text(st.End, s);
        // With a real end, the bound is widened by 1e-8. A parameter that lands just above the end
        // through rounding in the repeated additions of the step still runs the last pass. The
        // loop tests only p <= end and adds the step after each pass.
        if (TypeOf(st.End, s) == Ty::Real) end = Operand(st.End, s, pAdd) + " + 1e-8L";
        Line("for (" + p + " = " + Text(st.Start, s) + "; " + p + " <= " + end + "; " + p + " = " +
                 p + " + " + Operand(st.Step, s, pMul) + ") {" + LoopNote(st),
             at, LinePart::Head);
        Loop(st, s, "}");
        return;
      }
      case Stmt::K::Fault:
        Use("fault");
        // The user's fault text is passed to QuotedMessage with false, where the Pascal writer
        // passes true.
        Line("fault(" + QuotedMessage(st.Text, false) + ");", at);
        return;
    }
  }

  // Declarations that write no C++ of their own are kept as a comment with their source text,
  // prefixed by the kind of declaration.
  static std::string ToDeclComment(const Stmt& st) {
    return (st.Kind == Stmt::K::VarDecl ? W("описание переменных: ") : W("описание таблиц: ")) +
           st.Text;
  }

  // A named loop gets its name as a trailing comment on the opening line. An unnamed loop gets
  // nothing.
  std::string LoopNote(const Stmt& st) {
    return st.LoopName.empty() ? std::string() : W("  // цикл ") + st.LoopName;
  }

  // Writes the indented body and then the caller's closing text. For While and For that closing
  // text is "}"; for Until it is the whole "} while (...);".
  void Loop(const Stmt& st, const Scope& s, const std::string& end) {
    Indent();
    Body(st.Body, s);
    Dedent();
    Line(end, st.From, LinePart::Foot);
  }

  void If(const Stmt& st, const Scope& s) {
    // When only the else-branch has statements, the condition is negated and that branch becomes
    // the then-branch, so no empty then-branch is written.
    const bool noYes = st.Yes.empty() && !st.No.empty();
    Line("if (" + Text(noYes ? Negated(st.Cond) : st.Cond, s) + ") {", st.From);
    Indent();
    Body(noYes ? st.No : st.Yes, s);
    Dedent();
    if (!noYes && !st.No.empty()) {
      Line("} else {", st.From, LinePart::Foot);
      Indent();
      Body(st.No, s);
      Dedent();
    }
    Line("}", st.From, LinePart::Foot);
  }

  // Builds the argument list in the order of the callee's signature: all inputs, then the outputs
  // whose role is Out. Example: callee P(in a, inout b) called as P(x, y -> z) gives "z = y;"
  // followed by "P(x, z);".
  void Call(const Stmt& st, const Scope& s) {
    const Scope& callee = program_.Scopes[static_cast<size_t>(st.Proc)];
    std::vector<std::string> args;
    for (size_t k = 0; k < st.Ins.size(); ++k) {
      const Symbol& f = Sym(callee, callee.Ins[k]);
      const Stmt::Actual& a = st.Ins[k];
      if (f.Role == Symbol::InOut) {
        // One reference for the input and the output: it takes the input's value first.
        size_t out = 0;
        while (out < callee.Outs.size() && callee.Outs[out] != callee.Ins[k]) ++out;
        // The matching output slot is the position in callee.Outs that holds the same symbol as
        // this input, and the call's output place at that position is what the reference binds to.
        const std::string place = Place(st.Outs[out].Place, s);
        const std::string in = Actual(a, f, s);
        // The copy is skipped when the input text and the output place are the same, as in P(x, y
        // -> y).
        if (in != place) Line(place + " = " + in + ";", st.From);
        args.push_back(place);
      } else {
        args.push_back(Actual(a, f, s));
      }
    }
    for (size_t k = 0; k < st.Outs.size(); ++k)
      if (Sym(callee, callee.Outs[k]).Role == Symbol::Out) args.push_back(Place(st.Outs[k].Place, s));
    std::string line = names_.Proc(st.Proc) + "(";
    for (size_t i = 0; i < args.size(); ++i) line += (i ? ", " : "") + args[i];
    Line(line + ");", st.From);
  }

  std::string Actual(const Stmt::Actual& a, const Symbol& formal, const Scope& s) {
    // A variable or element actual is written as its place. Only a literal constant is converted.
    if (!a.Constant) return Place(a.Place, s);
    // An integer formal takes a constant rounded.
    return Constant(formal.Type == tyInteger ? RoundEven(a.Value) : a.Value, false);
  }

  // ---- expressions ----

  // A constant: whole, or real with "L" where a double would not hold it (or `wide` asks).
  static std::string Constant(long double v, bool wide) {
    // A whole value becomes an integer literal unless wide is asked for. Otherwise ExtendedText
    // gives the digits, and the L suffix is added when a double would change the value. Example:
    // 0.5 survives a round trip through double and stays "0.5", while 0.1 does not and becomes
    // "0.1L".
    if (IsWholeConstant(v) && !wide) return IntToStr(static_cast<long long>(v));
    std::string t = ExtendedText(v);
    if (wide || static_cast<long double>(static_cast<double>(v)) != v) t += "L";
    return t;
  }

  // prec reports how tightly the returned text binds. It starts at pPrimary and is lowered for
  // negation, binary operators, relations and logic, so callers can decide where parentheses are
  // needed.
  std::string Text(const Expr& e, const Scope& s, int& prec) override {
    prec = pPrimary;
    switch (e.Kind) {
      case Expr::K::Const:
        return Constant(e.Value, false);
      case Expr::K::Var:
        return Name(s, e.Sym);
      case Expr::K::Elem: {
        std::string t = Name(s, e.Sym);
        for (const Expr& k : e.Kids) t += "[" + Writer::Text(k, s) + "]";
        return t;
      }
      case Expr::K::Neg:
        prec = pAdd;
        // The negated operand is asked for at the level pMul.
        return "-" + Operand(e.Kids[0], s, pMul);
      case Expr::K::Func:
        // The function's own name is the key of its prelude piece, so using SQRT pulls in the SQRT
        // piece and, through it, "fault" and "runtime".
        Use(FunctionName(e.Op));
        return FunctionName(e.Op) + "(" + Writer::Text(e.Kids[0], s) + ")";
      case Expr::K::Bin:
        return Binary(e, s, prec);
      case Expr::K::Rel: {
        // e.Op % 6 picks the operator in the order equal, less, greater, not equal, less or equal,
        // greater or equal. The Pascal writer keeps the same order.
        static const char* const kOps[] = {" == ", " < ", " > ", " != ", " <= ", " >= "};
        prec = pRel;
        return Operand(e.Kids[0], s, pAdd) + kOps[e.Op % 6] + Operand(e.Kids[1], s, pAdd);
      }
      case Expr::K::Not:
        // The operand of ! is always parenthesized, whatever its own precedence.
        return "!(" + Writer::Text(e.Kids[0], s) + ")";
      case Expr::K::And:
      case Expr::K::Or: {
        prec = pLogic;
        // Both sides are evaluated when the right one can fault: & and | in place of && and ||.
        const bool both = HasEffects(e.Kids[1]);
        // The non-short-circuit & and | on bools evaluate both sides. They are chosen only when
        // HasEffects finds something in the right operand, so that a fault in it happens just as
        // it would in the engine.
        const char* op = e.Kind == Expr::K::And ? (both ? " & " : " && ") : (both ? " | " : " || ");
        return LogicOperand(e.Kids[0], s) + op + LogicOperand(e.Kids[1], s);
      }
    }
    return std::string();
  }

  // Exponentiation, DIV (':') and MOD ('#') always go through the prelude helpers. A division goes
  // through divide, which faults on zero, unless its right side is a nonzero constant. Example: x
  // / 2 stays "x / 2", and x / y becomes "divide(x, y)".
  std::string Binary(const Expr& e, const Scope& s, int& prec) {
    const Expr &l = e.Kids[0], &r = e.Kids[1];
    switch (e.Op) {
      case '^': return HelperCall("power", "power", e, s);
      case ':': return HelperCall("div", "idiv", e, s);
      case '#': return HelperCall("div", "imod", e, s);
      case '/':
        if (!(r.Kind == Expr::K::Const && r.Value != 0))
          return HelperCall("divide", "divide", e, s);
        break;
      default:
        break;
    }
    // A real result of two whole operands is computed in long double all the same.
    const bool widen = TypeOf(e, s) == Ty::Real && !IsWide(l, s) && !IsWide(r, s);
    std::string lt = Operand(l, s, e.Op == '*' || e.Op == '/' ? pMul : pAdd);
    // The right operand is asked for one level above the operator, so a right operand of the same
    // level, as in a - (b - c), keeps its grouping.
    std::string rt = Operand(r, s, e.Op == '*' || e.Op == '/' ? pMul + 1 : pAdd + 1);
    if (widen && r.Kind == Expr::K::Const) rt = Constant(r.Value, true);
    else if (widen && l.Kind == Expr::K::Const) lt = Constant(l.Value, true);
    else if (widen) lt = "static_cast<long double>(" + Writer::Text(l, s) + ")";
    prec = e.Op == '*' || e.Op == '/' ? pMul : pAdd;
    return lt + " " + static_cast<char>(e.Op) + " " + rt;
  }

  // Generated names for variables, procedures and any fresh names, chosen to avoid kReserved.
  Naming names_;
  // Pairs of scope index and symbol already declared, shared by Procedure, Main and the
  // declaration statements.
  std::set<std::pair<int, int>> declared_;
};

}  // namespace

// A new writer is made for each program, so declared_ and the used pieces start empty on every
// call.
GeneratedCode WriteCpp(const Program& p) { return CppWriter(p).Write(); }

}  // namespace codegen
