// The program in the school algorithmic language, as the school exam writes it: shown beside
// the scheme, not run (no interpreter of it is at hand).
#include <map>

#include "codegen/Emit.h"
#include "expr/StdFuncs.h"
#include "platform/Platform.h"
#include "scheme/DataBlSch.h"

namespace codegen {

namespace {

// The language's built-in functions and operations, handed to Naming because a generated variable
// or procedure name must not take one of them.
const std::vector<std::string> kReserved = {"div", "mod", "sqrt", "abs", "iabs", "sin", "cos",
                                            "tg", "ctg", "ln", "lg", "exp", "arcsin", "arccos",
                                            "arctg", "rnd", "irnd", "int", "min", "max", "sign"};

// The language's own name of a standard function; the others keep the formula's name.
std::string SchoolFunction(int code) {
  // Only functions whose spelling in the language differs from the formula's are mapped. abs is
  // refined in Text, where an integer argument gets iabs.
  switch (code) {
    case fnSin: return "sin";
    case fnCos: return "cos";
    case fnTg: return "tg";
    case fnLn: return "ln";
    case fnExp: return "exp";
    case fnSqrt: return "sqrt";
    case fnArcSin: return "arcsin";
    case fnArcCos: return "arccos";
    case fnArcTg: return "arctg";
    case fnRnd: return "rnd";
    default: return FunctionName(code);
  }
}

// Writes the scheme as text in the school algorithmic language. Procedures become алг with арг/рез
// parameters, loops become нц...кц, and input or output of a whole table is unrolled into counting
// loops over counters declared at the start of each algorithm.
class SchoolWriter : public Writer {
public:
  using Writer::Text;

  explicit SchoolWriter(const Program& p) : Writer(p), names_(p, kReserved, false) {}

private:
  bool MainFirst() const override { return true; }
  std::string Name(const Scope& s, int k) const { return names_.Var(IndexOf(s), k); }

  static std::string TypeWord(const Symbol& sym) {
    // The type word for a declaration or a parameter: цел for integers, вещ for reals.
    return sym.Type == tyInteger ? W("цел") : W("вещ");
  }

  void Prelude() override {
    // The title becomes a comment line, led by | as the other comments of this writer are.
    if (!program_.Title.empty()) Line("| " + program_.Title);
  }

  void Main(const Scope& s) override {
    Line(W("алг схема"), Begin(0));
    Line(W("нач"), Begin(0));
    Indent();
    // The counters come before the body, because EachElement takes their names from rows_ and
    // cols_.
    Counters(s);
    Body(s.Body, s);
    Dedent();
    Line(W("кон"), End(0, s.Body));
  }

  // The bounds as the language declares them. A parameter table with header sizes takes those
  // expressions; any other table takes the fixed Rows and Cols, e.g. [1:10, 1:5] for a 10 by 5
  // matrix.
  std::string Dims(const Symbol& sym, const Scope& s) {
    if (!sym.Dims.empty()) {
      std::string t = "[1:" + Text(sym.Dims[0], s);
      if (sym.Dims.size() > 1) t += ", 1:" + Text(sym.Dims[1], s);
      return t + "]";
    }
    std::string t = "[1:" + std::to_string(sym.Rows);
    if (sym.Kind == pkMatr) t += ", 1:" + std::to_string(sym.Cols);
    return t + "]";
  }

  void Procedure(const Scope& s, int index) override {
    Line("");
    // "арг" the inputs, "рез" the outputs, "аргрез" an output that is also an input.
    std::vector<std::pair<std::string, std::string>> params;  // mode and type, name
    for (int k : s.Ins) {
      const Symbol& f = Sym(s, k);
      // An in-out input is written as аргрез here, and the output loop below skips it, so it
      // appears once.
      const std::string mode = f.Role == Symbol::InOut ? W("аргрез ") : W("арг ");
      params.push_back({mode + TypeWord(f) + (f.IsScalar() ? "" : W(" таб")),
                        Name(s, k) + (f.IsScalar() ? "" : Dims(f, s))});
    }
    for (int k : s.Outs) {
      const Symbol& f = Sym(s, k);
      if (f.Role != Symbol::Out) continue;
      params.push_back({W("рез ") + TypeWord(f) + (f.IsScalar() ? "" : W(" таб")),
                        Name(s, k) + (f.IsScalar() ? "" : Dims(f, s))});
    }
    std::string head = W("алг ") + names_.Proc(index);
    // A procedure without parameters gets no parentheses at all.
    if (!params.empty()) {
      head += "(";
      for (size_t i = 0; i < params.size(); ++i) {
        if (i) head += ", ";
        // The mode and type are written only when they differ from the previous parameter's, e.g.
        // (арг цел n, m, рез вещ s).
        if (i == 0 || params[i].first != params[i - 1].first) head += params[i].first + " ";
        head += params[i].second;
      }
      head += ")";
    }
    Line(head, Begin(index));
    Line(W("нач"), Begin(index));
    Indent();
    Counters(s);
    Body(s.Body, s);
    Dedent();
    Line(W("кон"), End(index, s.Body));
  }

  // The counters of the loops that read or write whole tables, declared at the start.
  void Counters(const Scope& s) {
    const int index = IndexOf(s);
    bool matrix = false, any = false;
    Scan(s.Body, s, any, matrix);
    // With no whole-table input or output, nothing is declared and Counters sets no counter name
    // for this scope.
    if (!any) return;
    // Fresh supplies this scope's counter names from the stems k and m.
    rows_[index] = names_.Fresh(index, "k");
    std::string line = W("цел ") + rows_[index];
    // The column counter is declared only when some matrix is read or written whole.
    if (matrix) {
      cols_[index] = names_.Fresh(index, "m");
      line += ", " + cols_[index];
    }
    Line(line);
  }

  // Nested branches and loop bodies are searched as well, so a table read inside an if or a loop
  // still gets its counters at the top of the algorithm.
  void Scan(const std::vector<Stmt>& body, const Scope& s, bool& any, bool& matrix) {
    for (const Stmt& st : body) {
      if (st.Kind == Stmt::K::Input || st.Kind == Stmt::K::Output)
        for (const Item& item : st.Items) {
          const Symbol& sym = Sym(s, item.Sym);
          // Scalars and single elements need no loop.
          if (sym.IsScalar() || !item.Index.empty()) continue;
          any = true;
          matrix = matrix || sym.Kind == pkMatr;
        }
      Scan(st.Yes, s, any, matrix);
      Scan(st.No, s, any, matrix);
      Scan(st.Body, s, any, matrix);
    }
  }

  // The target of an input or assignment: a bare name, A[i] or A[i, j].
  std::string Place(const Item& item, const Scope& s) {
    std::string t = Name(s, item.Sym);
    if (item.Index.empty()) return t;
    t += "[" + Text(item.Index[0], s);
    if (item.Index.size() > 1) t += ", " + Text(item.Index[1], s);
    return t + "]";
  }

  // A whole table element by element: `each` writes the statement for one element.
  template <typename F>
  void EachElement(const Item& item, const Scope& s, const Origin& at, F each) {
    const Symbol& sym = Sym(s, item.Sym);
    const std::string k = rows_[IndexOf(s)], m = cols_[IndexOf(s)];
    const std::string n = Name(s, item.Sym);
    // The outer loop runs over rows with counter k, and for a matrix an inner loop runs over
    // columns with counter m. The callback gets the element text and the quoted label for output,
    // e.g. "A[", k, ",", m, "] = ".
    Line(W("нц для ") + k + W(" от 1 до ") + Bound(sym, s, 0), at);
    Indent();
    if (sym.Kind == pkMatr) {
      Line(W("нц для ") + m + W(" от 1 до ") + Bound(sym, s, 1), at);
      Indent();
      each(n + "[" + k + ", " + m + "]", "\"" + sym.Name + "[\", " + k + ", \",\", " + m +
                                              ", \"] = \"");
      Dedent();
      Line(W("кц"), at);
    } else {
      each(n + "[" + k + "]", "\"" + sym.Name + "[\", " + k + ", \"] = \"");
    }
    Dedent();
    Line(W("кц"), at);
  }

  // The upper bound in dimension d, where 0 is rows and 1 is columns. It is the header's size
  // expression when one exists, otherwise the fixed size.
  std::string Bound(const Symbol& sym, const Scope& s, int d) {
    if (static_cast<int>(sym.Dims.size()) > d) return Text(sym.Dims[static_cast<size_t>(d)], s);
    return std::to_string(d == 0 ? sym.Rows : sym.Cols);
  }

  void Statement(const Stmt& st, const Scope& s) override {
    const Origin& at = st.From;
    switch (st.Kind) {
      case Stmt::K::VarDecl:
      case Stmt::K::TableDecl: {
        // Declared symbols are grouped by type, so one statement can give a цел line and a вещ
        // line. Tables add таб and their bounds, e.g. цел таб A[1:10].
        std::string whole, real;
        for (int k : st.Declared) {
          const Symbol& sym = Sym(s, k);
          std::string& list = sym.Type == tyInteger ? whole : real;
          list += (list.empty() ? "" : ", ") + Name(s, k) + (sym.IsScalar() ? "" : Dims(sym, s));
        }
        const std::string tab = st.Kind == Stmt::K::TableDecl ? W(" таб ") : " ";
        if (!whole.empty()) Line(W("цел") + tab + whole, at);
        if (!real.empty()) Line(W("вещ") + tab + real, at);
        // A declaration with no symbols keeps its text as a comment.
        if (whole.empty() && real.empty()) Line("| " + st.Text, at);
        return;
      }
      case Stmt::K::Input: {
        std::string list;
        for (const Item& item : st.Items) {
          const Symbol& sym = Sym(s, item.Sym);
          // Scalars and single elements collect into one ввод line.
          if (sym.IsScalar() || !item.Index.empty()) {
            list += (list.empty() ? "" : ", ") + Place(item, s);
            continue;
          }
          // A whole table first flushes the pending list, so the reads keep their order. For
          // example, x, A, y gives ввод x, then the loop over A, then ввод y.
          if (!list.empty()) Line(W("ввод ") + list, at);
          list.clear();
          EachElement(item, s, at, [&](const std::string& element, const std::string&) {
            Line(W("ввод ") + element, at);
          });
        }
        if (!list.empty()) Line(W("ввод ") + list, at);
        return;
      }
      case Stmt::K::Output:
        for (const Item& item : st.Items) {
          const Symbol& sym = Sym(s, item.Sym);
          if (sym.IsScalar()) {
            // The label uses the scheme's name and the value uses the generated name; нс ends the
            // output line.
            Line(W("вывод \"") + sym.Name + " = \", " + Name(s, item.Sym) + W(", нс"), at);
          } else if (!item.Index.empty()) {
            std::string name = "\"" + sym.Name + "[\", " + Text(item.Index[0], s);
            if (item.Index.size() > 1) name += ", \",\", " + Text(item.Index[1], s);
            Line(W("вывод ") + name + ", \"] = \", " + Place(item, s) + W(", нс"), at);
          } else {
            EachElement(item, s, at, [&](const std::string& element, const std::string& name) {
              Line(W("вывод ") + name + ", " + element + W(", нс"), at);
            });
          }
        }
        return;
      case Stmt::K::Assign:
        Line(Place(st.Target, s) + " := " + Text(st.Value, s), at);
        return;
      case Stmt::K::Call:
        Call(st, s);
        return;
      case Stmt::K::If: {
        // A lone no branch becomes the body under the negated condition, as in the Python writer.
        const bool noYes = st.Yes.empty() && !st.No.empty();
        Line(W("если ") + Text(noYes ? Negated(st.Cond) : st.Cond, s) + W(" то"), at);
        Nested(noYes ? st.No : st.Yes, s);
        if (!noYes && !st.No.empty()) {
          Line(W("иначе"), at, LinePart::Foot);
          Nested(st.No, s);
        }
        Line(W("все"), at, LinePart::Foot);
        return;
      }
      case Stmt::K::While:
        Line(W("нц пока ") + Text(st.Cond, s) + LoopNote(st), at, LinePart::Head);
        Nested(st.Body, s);
        Line(W("кц"), at, LinePart::Foot);
        return;
      case Stmt::K::Until:
        Line(W("нц") + LoopNote(st), at, LinePart::Head);
        Nested(st.Body, s);
        // The loop is left when the condition is true after a pass, so the body runs at least
        // once.
        Line(W("кц при ") + Text(st.Cond, s), at, LinePart::Foot);
        return;
      case Stmt::K::For: {
        const std::string p = Name(s, st.Param);
        // The language's own counting loop counts down with a negative step: it is written
        // only for a step that is a positive constant.
        if (st.Step.Kind == Expr::K::Const && st.Step.Value > 0 &&
            TypeOf(st.End, s) == Ty::Int) {
          std::string head = W("нц для ") + p + W(" от ") + Text(st.Start, s) + W(" до ") +
                             Text(st.End, s);
          // The step is written only when it is not 1.
          if (st.Step.Value != 1) head += W(" шаг ") + Text(st.Step, s);
          Line(head + LoopNote(st), at, LinePart::Head);
          Nested(st.Body, s);
          Line(W("кц"), at, LinePart::Foot);
          return;
        }
        // The general form is an assignment, a pre-checked loop and the step added at the end of
        // each pass, so the end and the step are evaluated again on every test.
        Line(p + " := " + Text(st.Start, s), at, LinePart::Head);
        Line(W("нц пока ") + p + " <= " + Text(st.End, s) + LoopNote(st), at, LinePart::Head);
        Indent();
        Body(st.Body, s);
        Line(p + " := " + p + " + " + Operand(st.Step, s, pMul), at, LinePart::Foot);
        Dedent();
        Line(W("кц"), at, LinePart::Foot);
        return;
      }
      case Stmt::K::Fault: {
        std::string m = st.Text;
        // Each carriage return in the message becomes a blank.
        for (char& c : m)
          if (c == '\r') c = ' ';
        Line(W("| ошибка: ") + m, at);
        return;
      }
    }
  }

  // Unlike the Python writer, an empty body writes nothing between the opening and closing words.
  void Nested(const std::vector<Stmt>& body, const Scope& s) {
    Indent();
    Body(body, s);
    Dedent();
  }

  std::string LoopNote(const Stmt& st) {
    return st.LoopName.empty() ? std::string() : W("  | цикл ") + st.LoopName;
  }

  // Everything is passed as arguments: inputs first, then outputs with role Out, in the order
  // Procedure lists its parameters.
  void Call(const Stmt& st, const Scope& s) {
    const Scope& callee = program_.Scopes[static_cast<size_t>(st.Proc)];
    std::vector<std::string> args;
    for (size_t k = 0; k < st.Ins.size(); ++k) {
      const Symbol& f = Sym(callee, callee.Ins[k]);
      const Stmt::Actual& a = st.Ins[k];
      std::string in;
      if (a.Constant) {
        // A constant for an integer parameter passes through RoundEven first, and a value that is
        // not whole is written with ExtendedText.
        const long double v = f.Type == tyInteger ? RoundEven(a.Value) : a.Value;
        in = IsWholeConstant(v) ? IntToStr(static_cast<long long>(v)) : ExtendedText(v);
      } else {
        in = Place(a.Place, s);
      }
      // For any in-out parameter, scalar or table, the output actual first receives the input with
      // := and is then passed as the аргрез argument. Nothing is assigned when both are the same
      // place.
      if (f.Role == Symbol::InOut) {
        size_t out = 0;
        while (out < callee.Outs.size() && callee.Outs[out] != callee.Ins[k]) ++out;
        const std::string place = Place(st.Outs[out].Place, s);
        if (place != in) Line(place + " := " + in, st.From);
        in = place;
      }
      args.push_back(in);
    }
    for (size_t k = 0; k < st.Outs.size(); ++k)
      if (Sym(callee, callee.Outs[k]).Role == Symbol::Out) args.push_back(Place(st.Outs[k].Place, s));
    std::string line = names_.Proc(st.Proc);
    // A call without arguments is written without parentheses, like the header of such a
    // procedure.
    if (!args.empty()) {
      line += "(";
      for (size_t i = 0; i < args.size(); ++i) line += (i ? ", " : "") + args[i];
      line += ")";
    }
    Line(line, st.From);
  }

  // ---- expressions ----

  std::string Text(const Expr& e, const Scope& s, int& prec) override {
    prec = pPrimary;
    switch (e.Kind) {
      case Expr::K::Const:
        return IsWholeConstant(e.Value) ? IntToStr(static_cast<long long>(e.Value))
                                        : ExtendedText(e.Value);
      case Expr::K::Var:
        return Name(s, e.Sym);
      case Expr::K::Elem: {
        std::string t = Name(s, e.Sym) + "[" + Writer::Text(e.Kids[0], s);
        if (e.Kids.size() > 1) t += ", " + Writer::Text(e.Kids[1], s);
        return t + "]";
      }
      case Expr::K::Neg:
        prec = pAdd;
        return "-" + Operand(e.Kids[0], s, pMul);
      case Expr::K::Func: {
        std::string f = SchoolFunction(e.Op);
        // The absolute value of an integer is written iabs, and that of a real abs.
        if (e.Op == fnAbs && TypeOf(e.Kids[0], s) == Ty::Int) f = "iabs";
        return f + "(" + Writer::Text(e.Kids[0], s) + ")";
      }
      case Expr::K::Bin: {
        const Expr &l = e.Kids[0], &r = e.Kids[1];
        // div and mod are written as two-argument functions, so their operands need no
        // parentheses.
        if (e.Op == ':' || e.Op == '#')
          return std::string(e.Op == ':' ? "div(" : "mod(") + Writer::Text(l, s) + ", " +
                 Writer::Text(r, s) + ")";
        if (e.Op == '^') {
          // Both sides of ** must be primaries, so any compound base or exponent is parenthesized,
          // e.g. (a + b) ** 2.
          prec = pMul + 1;
          return Operand(l, s, pPrimary) + " ** " + Operand(r, s, pPrimary);
        }
        const bool mul = e.Op == '*' || e.Op == '/';
        prec = mul ? pMul : pAdd;
        return Operand(l, s, prec) + " " + static_cast<char>(e.Op) + " " +
               Operand(r, s, prec + 1);
      }
      case Expr::K::Rel: {
        // The language writes equality as = and inequality as <>.
        static const char* const kOps[] = {" = ", " < ", " > ", " <> ", " <= ", " >= "};
        prec = pRel;
        return Operand(e.Kids[0], s, pAdd) + kOps[e.Op % 6] + Operand(e.Kids[1], s, pAdd);
      }
      case Expr::K::Not:
        return W("не (") + Writer::Text(e.Kids[0], s) + ")";
      case Expr::K::And:
      case Expr::K::Or: {
        prec = pLogic;
        // The words и and или join the operands, with parentheses as LogicOperand decides.
        const std::string op = e.Kind == Expr::K::And ? W(" и ") : W(" или ");
        return LogicOperand(e.Kids[0], s) + op + LogicOperand(e.Kids[1], s);
      }
    }
    return std::string();
  }

  Naming names_;
  // The counter names declared by Counters, keyed by scope index. Counters sets cols_ for scopes
  // with whole-matrix input or output.
  std::map<int, std::string> rows_, cols_;
};

}  // namespace

// The entry point for the school language: builds the writer for one program and returns what
// Write produces.
GeneratedCode WriteSchool(const Program& p) { return SchoolWriter(p).Write(); }

}  // namespace codegen
