// The program in Python 3: int for whole numbers, float (64 bits) for reals, tables as objects
// indexed from 1, the procedures as functions that return their output values.
#include "codegen/Emit.h"
#include "codegen/Prelude.h"
#include "platform/Platform.h"
#include "scheme/DataBlSch.h"

namespace codegen {

namespace {

// clang-format off
const std::vector<Piece> kPrelude = {
{"head", "", R"(import math
import sys
)"},
{"fault", "", R"(

def fault(message):
    """A fault that stops the engine's formula ends the program with the engine's message."""
    sys.stdout.flush()
    print(message, file=sys.stderr)
    sys.exit(1)


def report(message):
    """After this fault the engine goes on with a substitute value: the message only."""
    print(message, file=sys.stderr)
)"},
{"format", "", R"(

def format_general(x, precision=15):
    """A real number as the engine writes it: `precision` significant digits, fixed notation for
    the decimal exponents -3 to `precision`, otherwise 1.2345E6; no trailing zeros."""
    x = float(x)
    if math.isnan(x):
        return 'NAN'
    if math.isinf(x):
        return '-INF' if x < 0 else 'INF'
    if x == 0:
        return '0'
    mantissa, exponent = ('%.*e' % (precision - 1, abs(x))).split('e')
    digits = mantissa.replace('.', '').rstrip('0')
    e = int(exponent) + 1  # x = 0.d1d2d3... * 10^e
    sign = '-' if x < 0 else ''
    if -3 <= e <= precision:
        if e <= 0:
            return sign + '0.' + '0' * -e + digits
        if len(digits) <= e:
            return sign + digits + '0' * (e - len(digits))
        return sign + digits[:e] + '.' + digits[e:]
    return sign + digits[0] + ('.' + digits[1:] if len(digits) > 1 else '') + 'E' + str(e - 1)
)"},
{"whole", "", R"(

def whole_text(x):
    """A number shown as a whole number: rounded, a half to the even neighbour."""
    if isinstance(x, float) and not math.isfinite(x):
        return 'NAN' if math.isnan(x) else ('-INF' if x < 0 else 'INF')
    return str(round(x))
)"},
{"runtime", "format", R"(

def runtime_fault(what, x=1e20):
    """The engine's message of a fault in a computation, with the value it happened at."""
    at = 'в точке x = ' + format_general(x, 9) + '.' if x < 9.99e19 else '.'
    return 'Ошибка времени исполнения !\n\n' + what + '\n' + at
)"},
{"read", "fault", R"(

numbers = None


def read_number():
    """The next number of the input, where the numbers stand one after another parted by
    blanks."""
    global numbers
    if numbers is None:
        numbers = iter(sys.stdin.read().split())
    token = next(numbers, None)
    if token is None:
        fault('Ошибка ввода: во входных данных больше нет чисел.')
    try:
        return int(token) if token.lstrip('+-').isdigit() else float(token)
    except ValueError:
        fault('Ошибка ввода: «' + token + '» - не число.')


def read_int():
    """An integer place takes the number rounded, a half to the even neighbour."""
    return round(read_number())


def read_real():
    return read_number()
)"},
{"write", "format whole", R"(

def write_whole(name, x):
    """NAME = VALUE: an integer as a whole number, a real number in the engine's format."""
    print(name + ' = ' + whole_text(x))


def write_real(name, x):
    print(name + ' = ' + format_general(x))
)"},
{"table", "fault read write", R"(

class Table:
    """A table of the scheme: its name, the type of its elements (int or float), its indices
    1..n (or 1..n, 1..m); an index out of the bounds is a fault, and so is an element read
    before it was given a value. An integer table gives its elements rounded, as the engine
    reads them."""

    def __init__(self, name, kind, rows, cols=None):
        self.name, self.kind, self.rows, self.cols = name, kind, rows, cols
        self.cells = {}

    def copy(self):
        table = Table(self.name, self.kind, self.rows, self.cols)
        table.cells = dict(self.cells)
        return table

    def at(self, index):
        if self.cols is None:
            i = round(index)
            if not 1 <= i <= self.rows:
                fault('Ошибка !\n\nЗначение индекса  i = %d превышает\n'
                      'длину массива %s[1..%d].' % (i, self.name, self.rows))
            return i
        i, j = round(index[0]), round(index[1])
        bounds = '%s[1..%d,%d].' % (self.name, self.rows, self.cols)
        if not 1 <= i <= self.rows:
            fault('Ошибка !\n\nЗначение 1-го индекса  i = %d превышает\n'
                  'число строк матрицы %s' % (i, bounds))
        if not 1 <= j <= self.cols:
            fault('Ошибка !\n\nЗначение 2-го индекса  j = %d превышает\n'
                  'число столбцов матрицы %s' % (j, bounds))
        return i, j

    def element_name(self, index):
        place = self.at(index)
        return self.name + '[' + (str(place) if self.cols is None else '%d,%d' % place) + ']'

    def __getitem__(self, index):
        place = self.at(index)
        if place not in self.cells:
            kind = 'вектора ' if self.cols is None else 'матрицы '
            fault('Ошибка !\n\nНе определено значение элемента ' + kind +
                  self.element_name(index) + '.')
        value = self.cells[place]
        return round(value) if self.kind is int else value

    def __setitem__(self, index, value):
        self.cells[self.at(index)] = value

    def places(self):
        """Every index, row after row."""
        if self.cols is None:
            return list(range(1, self.rows + 1))
        return [(i, j) for i in range(1, self.rows + 1) for j in range(1, self.cols + 1)]


def read_table(table):
    for place in table.places():
        table[place] = read_int() if table.kind is int else read_real()


def write_element(table, *index):
    name = table.element_name(index[0] if len(index) == 1 else index)
    value = table[index[0] if len(index) == 1 else index]
    (write_whole if table.kind is int else write_real)(name, value)


def write_table(table):
    for place in table.places():
        write_element(table, *(place if table.cols else (place,)))
)"},
{"check_length", "table", R"(

def check_length(table, n):
    """A table given to a procedure is as long as the procedure's header says."""
    if table.rows != n:
        fault('Ошибка !\n\nНе совпадают длины формального\nи фактического параметров-векторов.')


def check_size(table, n, m):
    """A matrix given to a procedure has the rows and columns its header says."""
    if table.rows != n:
        fault('Ошибка !\n\nНе совпадает число строк формального\n'
              'и фактического параметров-матриц.')
    if table.cols != m:
        fault('Ошибка !\n\nНе совпадает число столбцов формального\n'
              'и фактического параметров-матриц.')
)"},
{"divide", "fault runtime", R"(

def divide(a, b):
    if b == 0:
        fault(runtime_fault('Деление на нуль'))
    return a / b
)"},
{"div", "fault runtime", R"(

def whole_parts(a, b):
    """DIV and MOD as the engine computes them: the fractions of both numbers dropped, the
    quotient rounded toward zero, the remainder with the sign of the dividend; each number 0 or
    1..2e9."""
    if b == 0:
        fault(runtime_fault('Деление на нуль'))
    for x in (a, b):
        if (x != 0 and abs(x) < 1) or not abs(x) <= 2e9:
            fault(runtime_fault('Недопустимый аргумент операции DIV'))
    return int(a), int(b)


def idiv(a, b):
    a, b = whole_parts(a, b)
    q = abs(a) // abs(b)
    return q if (a < 0) == (b < 0) else -q


def imod(a, b):
    a, b = whole_parts(a, b)
    return a - b * idiv(a, b)
)"},
{"power", "fault runtime", R"(

def power(a, b):
    """a^b as the engine computes it: 0^b = 0, 1^b = a^0 = 1; a whole exponent up to 64 by
    repeated multiplication; a negative base only with a whole exponent; too large a result is
    a fault with the result 0, too small a result is 0."""
    if a == 0:
        return 0
    if a == 1 or b == 0:
        return 1
    if a < 0 and not (-2147483648 <= b <= 2147483647 and b == int(b)):
        report(runtime_fault('Действительная степень отрицательного числа', a))
        return 0
    t = b * math.log(abs(a))
    if t > 88:
        report(runtime_fault('Переполнение с плавающей точкой', a))
        return 0
    if t < -80:
        return 0
    if math.isfinite(b) and b == int(b) and abs(b) <= 64:
        r, x, n = 1, abs(a), int(abs(b))
        while n:
            if n & 1:
                r *= x
            if n > 1:
                x *= x
            n >>= 1
        if b < 0:
            r = 1 / r
    else:
        r = math.exp(t)
    return -r if a < 0 and int(b) % 2 else r
)"},
{"pi", "", R"(

PI_VALUE = 3.141592653589  # the engine's value of pi
)"},
{"LN", "fault runtime", R"(

def LN(x):
    if x <= 0:
        report(runtime_fault('Логарифм отрицательного числа', x))
        return 0
    return math.log(x)
)"},
{"EXP", "fault runtime", R"(

def EXP(x):
    if x > 85:
        report(runtime_fault('Переполнение с плавающей точкой', x))
        return 1.7e38
    return 0 if x < -85 else math.exp(x)
)"},
{"SIN", "", R"(

def SIN(x):
    return 0 if abs(x) >= 9223372036854775808 else math.sin(x)
)"},
{"COS", "", R"(

def COS(x):
    return 0 if abs(x) >= 9223372036854775808 else math.cos(x)
)"},
{"TG", "fault runtime", R"(

def TG(x):
    c = 0 if abs(x) >= 9223372036854775808 else math.cos(x)
    if c == 0:
        report(runtime_fault('Переполнение с плавающей точкой', x))
        return 0
    return math.sin(x) / c
)"},
{"ABS", "", R"(

def ABS(x):
    return abs(x)
)"},
{"SQRT", "fault runtime", R"(

def SQRT(x):
    if x < 0:
        fault(runtime_fault('Квадратный корень отрицательного числа'))
    return math.sqrt(x)
)"},
{"ARCSIN", "fault runtime pi", R"(

def ARCSIN(x):
    if abs(x) > 1:
        report(runtime_fault('Недопустимый аргумент функции ArcSin', x))
    if abs(x) >= 0.999999:
        return (-1 if x < 0 else 1) * PI_VALUE / 2
    return math.atan(x / math.sqrt(1 - x * x))
)"},
{"ARCCOS", "fault runtime pi", R"(

def ARCCOS(x):
    if abs(x) > 1:
        report(runtime_fault('Недопустимый аргумент функции ArcCos', x))
        return 0
    if abs(x) >= 0.999999:
        return 0 if x > 0 else PI_VALUE
    return 1.5707963267945 - math.atan(x / math.sqrt(1 - x * x))
)"},
{"ARCTG", "", R"(

def ARCTG(x):
    return math.atan(x)
)"},
{"SH", "EXP", R"(

def SH(x):
    return (EXP(x) - EXP(-x)) / 2
)"},
{"CH", "EXP", R"(

def CH(x):
    return (EXP(x) + EXP(-x)) / 2
)"},
{"TH", "", R"(

def TH(x):
    if x < -88:
        return -1
    if x > 88:
        return 1
    a, b = math.exp(x), math.exp(-x)
    return (a - b) / (a + b)
)"},
{"ARSH", "LN", R"(

def ARSH(x):
    return -LN(-x + math.sqrt(x * x + 1)) if x < 0 else LN(x + math.sqrt(x * x + 1))
)"},
{"ARCH", "LN", R"(

def ARCH(x):
    if not x >= 1:
        report(runtime_fault('Недопустимый аргумент функции ArcCosh', x))
        return 0
    return LN(x + math.sqrt(x * x - 1))
)"},
{"ARTH", "LN", R"(

def ARTH(x):
    if not abs(x) > 1:
        report(runtime_fault('Недопустимый аргумент функции ArcTanh', x))
        return 0
    return 0.5 * LN((x + 1) / (x - 1))
)"},
{"H", "", R"(

def H(x):
    return 0 if x < 0 else 1
)"},
{"TRUNC", "fault runtime", R"(

def TRUNC(x):
    if not abs(x) < 2e9:
        fault(runtime_fault('Недопустимый аргумент функции Trunc'))
    return int(x)
)"},
{"ROUND", "", R"(

def ROUND(x):
    return round(x)
)"},
{"FRAC", "", R"(

def FRAC(x):
    return x - int(x) if math.isfinite(x) else 0
)"},
{"SGN", "", R"(

def SGN(x):
    return (x > 0) - (x < 0)
)"},
{"DEG", "pi", R"(

def DEG(x):
    return x * 180 / PI_VALUE
)"},
{"RAD", "pi", R"(

def RAD(x):
    return x * PI_VALUE / 180
)"},
{"RND", "", R"(

random_state = 0


def RND(x):
    """The engine's random numbers: the same sequence from the same start."""
    global random_state
    random_state = (random_state * 134775813 + 1) % 4294967296
    return x * (random_state / 4294967296)
)"},
{"FACT", "fault runtime", R"(

def FACT(x):
    n = int(x) if math.isfinite(x) else x
    if n < 0:
        report(runtime_fault('Факториал отрицательного числа', n))
        return 0
    if n <= 1:
        return 1
    if not n <= 33:
        report(runtime_fault('Переполнение с плавающей точкой', n))
        return 0
    return math.factorial(n)
)"},
};
// clang-format on

const std::vector<std::string> kReserved = {
    // the language and the names the prelude takes from it
    "False", "None", "True", "and", "as", "assert", "async", "await", "break", "class",
    "continue", "def", "del", "elif", "else", "except", "finally", "for", "from", "global", "if",
    "import", "in", "is", "lambda", "nonlocal", "not", "or", "pass", "raise", "return", "try",
    "while", "with", "yield", "print", "round", "abs", "int", "float", "str", "len", "range",
    "dict", "list", "iter", "next", "isinstance", "math", "sys", "object", "type", "id", "min",
    "max", "sum", "open", "input", "match", "case",
    // the prelude
    "fault", "report", "format_general", "whole_text", "runtime_fault", "numbers", "read_number",
    "read_int", "read_real", "write_whole", "write_real", "Table", "read_table", "write_element",
    "write_table", "check_length", "check_size", "divide", "whole_parts", "idiv", "imod",
    "power", "PI_VALUE", "random_state", "LN", "EXP", "SIN", "COS", "TG", "ABS", "SQRT",
    "ARCSIN", "ARCCOS", "ARCTG", "SH", "CH", "TH", "ARSH", "ARCH", "ARTH", "H", "TRUNC", "ROUND",
    "FRAC", "SGN", "DEG", "RAD", "RND", "FACT"};

// Writes the scheme as a Python 3 script on top of the shared Writer. Statements and expressions
// become calls into the prelude. Each Use call names a piece of kPrelude, and Prelude later prints
// the chosen pieces. The second field of a piece names the other pieces whose functions its code
// calls; for example, "runtime" calls format_general from "format".
class PythonWriter : public Writer {
public:
  using Writer::Text;

  // The Naming gets kReserved, which holds the Python keywords, the builtins the prelude relies on
  // and every name the prelude defines itself, since a generated name equal to one of them would
  // shadow it.
  explicit PythonWriter(const Program& p) : Writer(p), names_(p, kReserved, false) {}

private:
  // The Python identifier of symbol k in scope s, looked up through the scope's index in the
  // program.
  std::string Name(const Scope& s, int k) const { return names_.Var(IndexOf(s), k); }

  // The pieces come from Used() at the time this runs. So a helper such as Table or power reaches
  // the script only through the Use calls made while statements and expressions were written.
  void Prelude() override {
    if (!program_.Title.empty()) Line("# " + program_.Title);
    // "head" holds the math and sys imports the other pieces rely on, so it is asked for whatever
    // the program uses.
    Use("head");
    for (const Piece* p : PiecesFor(kPrelude, Used())) Lines(p->Code);
    // Two blank lines separate the prelude from the first top-level definition, as Python's layout
    // for top-level definitions has it.
    Line("");
    Line("");
  }

  // The parameters of a procedure: its inputs, then the tables it gives out (changed where
  // they are); the values it gives out are what it returns.
  void Procedure(const Scope& s, int index) override {
    // The parameter order has to match Call. Inputs come first in Ins order, then output tables in
    // Outs order. Scalar outputs go to results instead and come back through the return statement.
    std::vector<std::string> params, results;
    for (int k : s.Ins) params.push_back(Name(s, k));
    for (int k : s.Outs) {
      const Symbol& f = Sym(s, k);
      // An in-out table also stands in Ins (Call looks it up in both lists), so only tables with
      // role Out are added here as extra parameters.
      if (f.IsScalar()) results.push_back(Name(s, k));
      else if (f.Role == Symbol::Out) params.push_back(Name(s, k));
    }
    std::string head = "def " + names_.Proc(index) + "(";
    for (size_t i = 0; i < params.size(); ++i) head += (i ? ", " : "") + params[i];
    // The scheme's own procedure header is kept as a comment above the def.
    Line(W("# процедура ") + s.Header, Begin(index));
    Line(head + "):", Begin(index));
    Indent();
    // Locals and scalars are skipped, so only table parameters get a copy or a size check.
    for (size_t k = 0; k < s.Symbols.size(); ++k) {
      const Symbol& f = s.Symbols[k];
      if (f.Role == Symbol::Local || f.IsScalar()) continue;
      const std::string n = Name(s, static_cast<int>(k));
      // Rebinding the parameter to a copy sends the body's element assignments to a new Table,
      // with the same name, kind, bounds and cells. The caller's object keeps its elements.
      if (f.Written) Line(n + " = " + n + ".copy()", Begin(index));
      // A table whose header gives no dimensions gets no size check.
      if (f.Dims.empty()) continue;
      // check_size lives in the same "check_length" piece, so one Use covers vectors and matrices
      // alike.
      Use("check_length");
      std::string check = (f.Kind == pkVect ? "check_length(" : "check_size(") + n;
      // The header's sizes are written as expressions of this scope; for example, a header size n
      // for vector A gives check_length(A, n).
      for (const Expr& d : f.Dims) check += ", " + Text(d, s);
      Line(check + ")", Begin(index));
    }
    Body(s.Body, s);
    // With no scalar results this is a bare return: the function yields None, and Call assigns
    // nothing. One result is returned alone. Several are returned as a tuple, which Call unpacks
    // in the same order.
    std::string ret = "return";
    for (size_t i = 0; i < results.size(); ++i) ret += (i ? ", " : " ") + results[i];
    Line(ret, End(index, s.Body));
    Dedent();
    Line("");
    Line("");
  }

  // The main body is written at module level, not wrapped in a function, so its variables are
  // globals of the script.
  void Main(const Scope& s) override {
    Line(W("# начало"), Begin(0));
    Body(s.Body, s);
    Line(W("# конец"), End(0, s.Body));
  }

  // A body that may be empty: Python wants a statement.
  void Nested(const std::vector<Stmt>& body, const Scope& s) {
    Indent();
    // For example, a loop with an empty body, or an if whose both branches are empty, gets a
    // single pass line.
    if (body.empty()) Line("pass");
    Body(body, s);
    Dedent();
  }

  // The target of an assignment or input: a bare name, A[i] or A[i, j]. With two indices Python
  // hands Table a tuple, which Table.at splits into row and column.
  std::string Place(const Item& item, const Scope& s) {
    std::string t = Name(s, item.Sym);
    if (item.Index.empty()) return t;
    t += "[" + Text(item.Index[0], s);
    if (item.Index.size() > 1) t += ", " + Text(item.Index[1], s);
    return t + "]";
  }

  void Statement(const Stmt& st, const Scope& s) override {
    const Origin& at = st.From;
    switch (st.Kind) {
      case Stmt::K::VarDecl:
        // Python needs no declarations, so a variable declaration survives only as a comment.
        Line(W("# описание переменных: ") + st.Text, at);
        return;
      case Stmt::K::TableDecl:
        // A table declaration that declared nothing keeps its source text as a comment.
        if (st.Declared.empty()) Line(W("# описание таблиц: ") + st.Text, at);
        for (int k : st.Declared) {
          const Symbol& t = Sym(s, k);
          Use("table");
          std::string bounds = std::to_string(t.Rows);
          if (t.Kind == pkMatr) bounds += ", " + std::to_string(t.Cols);
          // Each table becomes a Table carrying the scheme's own name (used in its fault
          // messages), int or float as element kind, and the fixed Rows, plus Cols for a matrix.
          // For example, a real 3 by 4 matrix M gives M = Table('M', float, 3, 4).
          Line(Name(s, k) + " = Table('" + t.Name + "', " +
                   (t.Type == tyInteger ? "int, " : "float, ") + bounds + ")",
               at);
        }
        return;
      case Stmt::K::Input:
        for (const Item& item : st.Items) {
          const Symbol& sym = Sym(s, item.Sym);
          // A table named without an index is read whole, element by element in row order.
          // Anything else is one read into its place, and an integer place takes the number
          // rounded half to even.
          if (!sym.IsScalar() && item.Index.empty()) {
            Use("table");
            Line("read_table(" + Name(s, item.Sym) + ")", at);
          } else {
            Use("read");
            Line(Place(item, s) + (sym.Type == tyInteger ? " = read_int()" : " = read_real()"), at);
          }
        }
        return;
      case Stmt::K::Output:
        for (const Item& item : st.Items) {
          const Symbol& sym = Sym(s, item.Sym);
          if (sym.IsScalar()) {
            Use("write");
            // The printed label is the scheme's name, not the Python identifier that Naming may
            // have changed, so the output reads NAME = VALUE in the scheme's terms.
            Line(std::string(sym.Type == tyInteger ? "write_whole('" : "write_real('") +
                     sym.Name + "', " + Name(s, item.Sym) + ")",
                 at);
          } else {
            Use("table");
            std::string args = Name(s, item.Sym);
            for (const Expr& i : item.Index) args += ", " + Text(i, s);
            // Indices are passed as separate arguments, and write_element gathers them back into
            // one index or a pair.
            Line((item.Index.empty() ? "write_table(" : "write_element(") + args + ")", at);
          }
        }
        return;
      case Stmt::K::Assign:
        // An element assignment goes through Table.__setitem__, which rounds the indices and
        // checks them against the bounds before storing.
        Line(Place(st.Target, s) + " = " + Text(st.Value, s), at);
        return;
      case Stmt::K::Call:
        Call(st, s);
        return;
      case Stmt::K::If: {
        // When only the no branch has statements, the condition is negated and that branch becomes
        // the if body. This avoids an if with an empty body followed by else.
        const bool noYes = st.Yes.empty() && !st.No.empty();
        Line("if " + Text(noYes ? Negated(st.Cond) : st.Cond, s) + ":", at);
        Nested(noYes ? st.No : st.Yes, s);
        // When both branches are empty, the if still gets a body, because Nested writes pass.
        if (!noYes && !st.No.empty()) {
          Line("else:", at, LinePart::Foot);
          Nested(st.No, s);
        }
        return;
      }
      case Stmt::K::While:
        Line("while " + Text(st.Cond, s) + ":" + LoopNote(st), at, LinePart::Head);
        Nested(st.Body, s);
        return;
      case Stmt::K::Until:
        // A post-checked loop: the body runs at least once, and the loop is left as soon as the
        // condition is true after a pass.
        Line("while True:" + LoopNote(st), at, LinePart::Head);
        Indent();
        Body(st.Body, s);
        Line("if " + Text(st.Cond, s) + ":", at, LinePart::Foot);
        Indent();
        Line("break", at, LinePart::Foot);
        Dedent();
        Dedent();
        return;
      case Stmt::K::For: {
        const std::string p = Name(s, st.Param);
        std::string end = Text(st.End, s);
        // A real end gets a margin of 1e-8 so that steps summed in floating point do not skip the
        // last value. From 0.1 by 0.1 to 0.3, the counter reaches 0.30000000000000004, which is
        // above 0.3 but below 0.3 + 1e-8.
        if (TypeOf(st.End, s) == Ty::Real) end = Operand(st.End, s, pAdd) + " + 1e-8";
        // The counter is a plain variable: assignment, test, body, step. So the end and the step
        // are evaluated again on every pass, and after the loop the counter holds the value that
        // failed the test.
        Line(p + " = " + Text(st.Start, s), at, LinePart::Head);
        Line("while " + p + " <= " + end + ":" + LoopNote(st), at, LinePart::Head);
        Indent();
        Body(st.Body, s);
        // The step is taken at multiplication level, so a compound step such as a - b keeps its
        // parentheses after the plus.
        Line(p + " = " + p + " + " + Operand(st.Step, s, pMul), at, LinePart::Foot);
        Dedent();
        return;
      }
      case Stmt::K::Fault:
        Use("fault");
        // fault flushes stdout, prints the message to stderr and ends the script with exit status
        // 1.
        Line("fault(" + QuotedMessage(st.Text, false) + ")", at);
        return;
    }
  }

  std::string LoopNote(const Stmt& st) {
    // The scheme's loop name goes at the end of the loop header as a Python comment.
    return st.LoopName.empty() ? std::string() : W("  # цикл ") + st.LoopName;
  }

  // Writes a call that matches the parameter layout of Procedure. Inputs come first, then output
  // tables as arguments. Scalar outputs become the assignment targets of the returned values.
  void Call(const Stmt& st, const Scope& s) {
    const Scope& callee = program_.Scopes[static_cast<size_t>(st.Proc)];
    std::vector<std::string> args, results;
    for (size_t k = 0; k < st.Ins.size(); ++k) {
      const Symbol& f = Sym(callee, callee.Ins[k]);
      const Stmt::Actual& a = st.Ins[k];
      if (a.Constant) {
        // A constant given to an integer parameter passes through RoundEven first. A whole value
        // is written as an int literal, so the callee receives an int, and any other value is
        // written through DoubleText.
        const long double v = f.Type == tyInteger ? RoundEven(a.Value) : a.Value;
        args.push_back(IsWholeConstant(v) ? IntToStr(static_cast<long long>(v)) : DoubleText(v));
        continue;
      }
      std::string in = Place(a.Place, s);
      if (!f.IsScalar() && f.Role == Symbol::InOut) {
        // One table in and out: the output takes the input's elements, then is changed.
        size_t out = 0;
        while (out < callee.Outs.size() && callee.Outs[out] != callee.Ins[k]) ++out;
        // The output actual that shares this formal symbol is found by its position in
        // callee.Outs. Only cells are copied, so the output table keeps its own name and bounds,
        // which the callee's size check then tests. For example, P(A -> B) gives B.cells =
        // dict(A.cells) and then P(B). When input and output are the same place, nothing is
        // copied.
        const std::string place = Place(st.Outs[out].Place, s);
        if (place != in) Line(place + ".cells = dict(" + in + ".cells)", st.From);
        in = place;
      }
      args.push_back(in);
    }
    for (size_t k = 0; k < st.Outs.size(); ++k) {
      const Symbol& f = Sym(callee, callee.Outs[k]);
      // Scalar outputs become the left-hand side in Outs order, the same order in which Procedure
      // lists them in its return.
      if (f.IsScalar()) results.push_back(Place(st.Outs[k].Place, s));
      else if (f.Role == Symbol::Out) args.push_back(Place(st.Outs[k].Place, s));
    }
    std::string line;
    for (size_t i = 0; i < results.size(); ++i) line += (i ? ", " : "") + results[i];
    if (!line.empty()) line += " = ";
    line += names_.Proc(st.Proc) + "(";
    for (size_t i = 0; i < args.size(); ++i) line += (i ? ", " : "") + args[i];
    // For example, s, k = P(x, A, B) for two scalar outputs; a procedure with no scalar outputs
    // gives a bare call.
    Line(line + ")", st.From);
  }

  // ---- expressions ----

  std::string Text(const Expr& e, const Scope& s, int& prec) override {
    // prec reports how tightly the returned text binds, so that Operand can tell the caller where
    // parentheses are needed. It stays primary unless a case below lowers it.
    prec = pPrimary;
    switch (e.Kind) {
      case Expr::K::Const:
        // Whole constants become int literals so that integer arithmetic stays int in Python;
        // other values go through DoubleText.
        return IsWholeConstant(e.Value) ? IntToStr(static_cast<long long>(e.Value))
                                        : DoubleText(e.Value);
      case Expr::K::Var:
        return Name(s, e.Sym);
      case Expr::K::Elem: {
        // Indices stand inside brackets, so they are written with no precedence requirement.
        std::string t = Name(s, e.Sym) + "[" + Writer::Text(e.Kids[0], s);
        if (e.Kids.size() > 1) t += ", " + Writer::Text(e.Kids[1], s);
        return t + "]";
      }
      case Expr::K::Neg:
        prec = pAdd;
        // A negation binds like addition, and its operand must bind at multiplication level or
        // tighter, so -(a + b) keeps its parentheses.
        return "-" + Operand(e.Kids[0], s, pMul);
      case Expr::K::Func:
        // The prelude piece of each standard function carries the function's own name, so using
        // the function brings its definition into the script.
        Use(FunctionName(e.Op));
        return FunctionName(e.Op) + "(" + Writer::Text(e.Kids[0], s) + ")";
      case Expr::K::Bin: {
        const Expr &l = e.Kids[0], &r = e.Kids[1];
        // Power, DIV and MOD go to prelude helpers that keep the engine's rules and fault messages
        // rather than Python's own **, // and %.
        if (e.Op == '^') return HelperCall("power", "power", e, s);
        if (e.Op == ':') return HelperCall("div", "idiv", e, s);
        if (e.Op == '#') return HelperCall("div", "imod", e, s);
        // Only a divisor that is a nonzero constant is written as a plain /. Any other divisor
        // goes through divide, which reports division by zero with the engine's message. For
        // example, x / 2 stays as it is, while x / y becomes divide(x, y).
        if (e.Op == '/' && !(r.Kind == Expr::K::Const && r.Value != 0))
          return HelperCall("divide", "divide", e, s);
        const bool mul = e.Op == '*' || e.Op == '/';
        prec = mul ? pMul : pAdd;
        // The right operand must bind one level tighter, so a - (b - c) keeps its parentheses
        // while (a - b) - c loses them.
        return Operand(l, s, prec) + " " + static_cast<char>(e.Op) + " " +
               Operand(r, s, prec + 1);
      }
      case Expr::K::Rel: {
        static const char* const kOps[] = {" == ", " < ", " > ", " != ", " <= ", " >= "};
        prec = pRel;
        // The operator is picked by Op modulo 6. Both sides must bind at addition level, so a
        // comparison nested in a comparison is parenthesized and never turns into Python's chained
        // form a < b < c.
        return Operand(e.Kids[0], s, pAdd) + kOps[e.Op % 6] + Operand(e.Kids[1], s, pAdd);
      }
      case Expr::K::Not:
        prec = pLogic + 1;
        // The operand is always parenthesized, and the result is marked one level above and/or.
        return "not (" + Writer::Text(e.Kids[0], s) + ")";
      case Expr::K::And:
      case Expr::K::Or: {
        prec = pLogic;
        // Both sides are evaluated when the right one can fault: & and | in place of and, or.
        const bool both = HasEffects(e.Kids[1]);
        const char* op = e.Kind == Expr::K::And ? (both ? " & " : " and ") : (both ? " | " : " or ");
        // Python's & and | bind tighter than comparisons, which is why LogicOperand wraps every
        // operand when they are used.
        return LogicOperand(e.Kids[0], s, both) + op + LogicOperand(e.Kids[1], s, both);
      }
    }
    // Reached only for a kind that the switch does not handle.
    return std::string();
  }

  std::string LogicOperand(const Expr& e, const Scope& s, bool both) {
    // With and/or, a not operand needs no parentheses, because not binds tighter than both. With &
    // or |, not x & y would mean not (x & y), so a not operand is wrapped as well.
    const std::string t = Writer::Text(e, s);
    return e.Kind == Expr::K::Not && !both ? t : "(" + t + ")";
  }

  // The variable and procedure names for this script, built once in the constructor.
  Naming names_;
};

}  // namespace

// The entry point: builds the writer for one program and returns what the base Write produces.
GeneratedCode WritePython(const Program& p) { return PythonWriter(p).Write(); }

}  // namespace codegen
