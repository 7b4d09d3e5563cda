// Evaluation of expression trees over a store set, and the trace text of a condition.

#include <cmath>
#include <string>

#include "expr/Expr.h"
#include "platform/Platform.h"
#include "state/ProgramState.h"

// A reference to the live state's field, so a trace written here is read there.
constinit std::string& CondTraceText = LiveState.CondTraceText;

namespace {

// Integer division and remainder refuse any operand beyond this magnitude.
constexpr long double kDivLimit = 2e9L;

long double Sgn(long double x) { return x < 0 ? -1 : (x > 0 ? 1 : 0); }

// A whole number written in decimal digits, whatever its size.
std::string IntText(long double v) { return WholeNumberText(v); }

// A null list or a negative count gives 0, and a count above max is cut to max. Store codes are
// then checked against this bound and never against the raw count.
int ClampCount(int n, int max, const void* list) {
  if (!list || n < 0) return 0;
  return n > max ? max : n;
}

// Walks an expression tree over one store set. The first fault sets failed_, and every later call
// then returns at once with 0 or false. Store codes index the lists from 1.
class Evaluator {
public:
  explicit Evaluator(const StoreSet& stores) : st_(stores) {
    nVar_ = ClampCount(stores.NVar, MaxVars, stores.Vars);
    nVect_ = ClampCount(stores.NVect, MaxVects, stores.Vects);
    nMatr_ = ClampCount(stores.NMatr, MaxMatrs, stores.Matrs);
  }
  bool Failed() const { return failed_; }

  // Operands first, the left before the right; the first fault ends the whole evaluation.
  long double Arith(const ExprNode* n) {
    if (failed_) return 0;
    if (!n) return Broken();
    switch (n->Kind) {
      case ekConstant: return n->Value;
      case ekVariable: return Variable(n);
      case ekVectElem: return VectorElement(n);
      case ekMatrElem: return MatrixElement(n);
      case ekFunction: return Function(n);
      case ekBinary: return Binary(n);
      case ekLogical:  // a condition is no arithmetic operand
      case ekRelation:
        break;
    }
    return Broken();
  }

  // No short cut: AND and OR evaluate both operands.
  bool Logic(const ExprNode* n) {
    if (failed_) return false;
    // Broken returns 0, so every such path yields false with failed_ set.
    if (!n) return Broken() != 0;
    if (n->Kind == ekLogical) {
      bool l = Logic(n->Left);
      if (failed_) return false;
      // Code 0 is NOT and reads only Left; codes 1 and 2 need both operands.
      if (n->Code == 0) return !l;
      bool r = Logic(n->Right);
      if (failed_) return false;
      if (n->Code == 1) return l && r;
      if (n->Code == 2) return l || r;
      return Broken() != 0;
    }
    if (n->Kind == ekRelation) {
      long double l = Arith(n->Left);
      if (failed_) return false;
      long double r = Arith(n->Right);
      if (failed_) return false;
      // The codes follow RelOpText: =, <, >, <>, <=, >=.
      switch (n->Code) {
        case 0: return l == r;
        case 1: return l < r;
        case 2: return l > r;
        case 3: return l != r;
        case 4: return !(l > r);
        case 5: return !(l < r);
        default: return Broken() != 0;
      }
    }
    return Broken() != 0;
  }

private:
  void Fault(const std::string& message) {
    failed_ = true;
    ExprMessage(message);
  }
  // The fault goes out through RunTimeError with Undefined, not as an expression message.
  long double RunTimeFault(int code) {
    failed_ = true;
    RunTimeError(code, Undefined);
    return 0;
  }
  // A tree that no parse builds: refused without a message of its own.
  long double Broken() {
    failed_ = true;
    return 0;
  }

  long double Variable(const ExprNode* n) {
    // A code outside 1..nVar_ is taken as a tree no parse builds.
    if (n->Code < 1 || n->Code > nVar_) return Broken();
    const VarElem& v = st_.Vars[n->Code];
    if (IsUndefined(v.Value)) {
      Fault(W("Ошибка !\r\rНе определено значение переменной ") + v.Name + ".");
      return 0;
    }
    return v.Value;
  }

  long double VectorElement(const ExprNode* n) {
    if (n->Code < 1 || n->Code > nVect_) return Broken();
    const VectElem& v = st_.Vects[n->Code];
    long double i = Arith(n->Left);
    if (failed_) return 0;
    // The index is rounded by nearbyintl; in the default rounding mode 2.5 becomes 2 and 3.5
    // becomes 4.
    i = nearbyintl(i);
    // The test is negated, so a NaN index fails it as well. The index must stay within both the
    // vector's Len and MaxVectLen.
    if (!(i >= 1 && i <= v.Len && i <= MaxVectLen)) {
      Fault(W("Ошибка !\r\rЗначение индекса  i = ") + IntText(i) + W(" превышает") + "\r" +
            W("длину массива ") + v.Name + "[1.." + IntToStr(v.Len) + "].");
      return 0;
    }
    const int k = static_cast<int>(i);
    long double e = v.Elems[k];
    if (IsUndefined(e)) {
      Fault(W("Ошибка !\r\rНе определено значение элемента вектора ") + v.Name + "[" +
            IntToStr(k) + "].");
      return 0;
    }
    // An integer vector's element is rounded when it is read, not when it is stored.
    return v.ElemType == tyInteger ? nearbyintl(e) : e;
  }

  long double MatrixElement(const ExprNode* n) {
    if (n->Code < 1 || n->Code > nMatr_) return Broken();
    const MatrElem& m = st_.Matrs[n->Code];
    // Built before either index is read, so both index messages share the same bounds text.
    const std::string bounds =
        m.Name + "[1.." + IntToStr(m.Rows) + "," + IntToStr(m.Cols) + "].";
    long double i = Arith(n->Left);
    if (failed_) return 0;
    i = nearbyintl(i);
    if (!(i >= 1 && i <= m.Rows && i <= MaxMatrDim)) {
      Fault(W("Ошибка !\r\rЗначение 1-го индекса  i = ") + IntText(i) + W(" превышает") + "\r" +
            W("число строк матрицы ") + bounds);
      return 0;
    }
    long double j = Arith(n->Right);
    if (failed_) return 0;
    j = nearbyintl(j);
    if (!(j >= 1 && j <= m.Cols && j <= MaxMatrDim)) {
      Fault(W("Ошибка !\r\rЗначение 2-го индекса  j = ") + IntText(j) + W(" превышает") + "\r" +
            W("число столбцов матрицы ") + bounds);
      return 0;
    }
    const int r = static_cast<int>(i), c = static_cast<int>(j);
    long double e = m.Elems[r][c];
    if (IsUndefined(e)) {
      Fault(W("Ошибка !\r\rНе определено значение элемента матрицы ") + m.Name + "[" +
            IntToStr(r) + "," + IntToStr(c) + "].");
      return 0;
    }
    return m.ElemType == tyInteger ? nearbyintl(e) : e;
  }

  long double Function(const ExprNode* n) {
    // Codes above fnNeg are no function this evaluator knows.
    if (n->Code > fnNeg) return Broken();
    long double x = Arith(n->Left);
    if (failed_) return 0;
    bool fault = false;
    // StdFunction flags its own fault, so only failed_ is set here and no second message is given.
    long double y = StdFunction(n->Code, x, fault);
    if (fault) {
      failed_ = true;
      return 0;
    }
    return y;
  }

  long double Binary(const ExprNode* n) {
    long double l = Arith(n->Left);
    if (failed_) return 0;
    long double r = Arith(n->Right);
    if (failed_) return 0;
    // Overflow is judged from the operands' decimal exponents before the operation. For example,
    // with el = 20 and er = 17 a product is refused, since 20 + 17 reaches 37.
    const int el = DecExponent(l), er = DecExponent(r);
    switch (n->Code) {
      case '+':
        // A sum can only grow when the signs agree, and a difference only when they differ.
        if (Sgn(l) * Sgn(r) > 0 && (el >= 37 || er >= 37)) return RunTimeFault(reOverflow);
        return l + r;
      case '-':
        if (Sgn(l) * Sgn(r) < 0 && (el >= 37 || er >= 37)) return RunTimeFault(reOverflow);
        return l - r;
      case '*':
        if (el + er >= 37) return RunTimeFault(reOverflow);
        return l * r;
      case '/':
        if (r == 0) return RunTimeFault(reDivZero);
        if (el - er >= 37) return RunTimeFault(reOverflow);
        return l / r;
      case ':':
      case '#': {
        if (r == 0) return RunTimeFault(reDivZero);
        // An operand with a negative decimal exponent is refused for ':' and '#'.
        if (el < 0 || er < 0) return RunTimeFault(reDiv);
        if (!(fabsl(l) <= kDivLimit && fabsl(r) <= kDivLimit)) return RunTimeFault(reDiv);
        const long double tl = truncl(l), tr = truncl(r);
        if (tr == 0) return RunTimeFault(reDivZero);  // cannot happen: |r| >= 1 here
        // Both operands are truncated toward zero, and the quotient too. For -7 : 2 the quotient
        // is trunc(-3.5) = -3, and -7 # 2 is -7 - 2*(-3) = -1.
        const long double q = truncl(tl / tr);
        return n->Code == ':' ? q : tl - tr * q;
      }
      case '^': return Power(l, r);
      default: return Broken();
    }
  }

  const StoreSet& st_;
  int nVar_ = 0, nVect_ = 0, nMatr_ = 0;
  bool failed_ = false;
};

const char* RelOpText(int code) {
  // An unknown code prints as " ? " instead of indexing past the table.
  static const char* const kOps[] = {" = ", " < ", " > ", " <> ", " <= ", " >= "};
  return code >= 0 && code < 6 ? kOps[code] : " ? ";
}

// A fresh Evaluator for each operand, so a fault in one side leaves the other side's value
// unaffected.
long double ValueForTrace(const ExprNode* n, const StoreSet& stores) {
  Evaluator e(stores);
  return e.Arith(n);
}

// The readable form of a condition; the operand values are computed again.
std::string TraceOf(const ExprNode* n, const StoreSet& stores) {
  if (!n) return "";
  if (n->Kind == ekLogical) {
    if (n->Code == 0) return "not (" + TraceOf(n->Left, stores) + ")";
    const char* word = n->Code == 1 ? ") and (" : ") or (";
    return "(" + TraceOf(n->Left, stores) + word + TraceOf(n->Right, stores) + ")";
  }
  if (n->Kind == ekRelation) {
    // The trace shows the operands' current values, not their names.
    std::string l = FormatGeneral(ValueForTrace(n->Left, stores), 5);
    std::string r = FormatGeneral(ValueForTrace(n->Right, stores), 5);
    return l + RelOpText(n->Code) + r;
  }
  return "";
}

}  // namespace

long double EvalArithTree(const ExprTree& tree, const StoreSet& stores, bool& error) {
  // The result is 0 whenever the tree fails, whatever the partial value was.
  error = false;
  Evaluator e(stores);
  long double v = e.Arith(tree.Root());
  error = e.Failed();
  return error ? 0 : v;
}

bool EvalLogicTree(const ExprTree& tree, const StoreSet& stores, bool& error) {
  error = false;
  Evaluator e(stores);
  bool v = e.Logic(tree.Root());
  error = e.Failed();
  return error ? false : v;
}

long double EvalArith(const std::string& text, const StoreSet& stores, bool& error) {
  // The parser gets a copy, so the caller's text stays as given.
  std::string copy = text;
  ExprTree tree;
  ParseArith(copy, tree, stores);
  if (!FormulaErrMsg.empty()) {
    error = true;
    return 0;
  }
  return EvalArithTree(tree, stores, error);
}

bool EvalCond(const std::string& text, const StoreSet& stores, bool& error) {
  std::string copy = text;
  ExprTree tree;
  ParseLogic(copy, tree, stores);
  // A condition that parses to an empty tree also counts as an error. EvalArith does not make this
  // check.
  if (!FormulaErrMsg.empty() || tree.Empty()) {
    error = true;
    return false;
  }
  bool v = EvalLogicTree(tree, stores, error);
  // CondTraceText is rewritten only after a successful evaluation; on a fault it keeps its
  // previous text.
  if (!error) {
    // The messages of this second pass were shown by the first one already.
    const bool wasQuiet = ExprMessagesQuiet();
    // The earlier quiet setting is restored afterwards, not simply switched off.
    SetExprMessagesQuiet(true);
    CondTraceText = TraceOf(tree.Root(), stores);
    SetExprMessagesQuiet(wasQuiet);
  }
  return v;
}

// The one-argument form asks FormatGeneral for 15.
std::string FormatGeneral(long double value) { return FormatGeneral(value, 15); }
