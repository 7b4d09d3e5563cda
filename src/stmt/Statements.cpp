/*
 * Carries out the text of single scheme blocks on the live stores: output items, assignments,
 * declarations, branch and loop conditions and the steps of counting loops. Each block reports
 * failure through its error flag, with a ShowError message where it finds the fault itself.
 * Results go into program-wide state (AssignResult, CondResult, CurName, CondTraceText) rather
 * than return values. OutItemText reads the IOList filled when an input or output block was
 * parsed. ForLoopStep tells a loop's first pass from a repeat by the kind of the block carried out
 * before and the name of the last loop.
 */
#include "stmt/Statements.h"

#include "expr/Expr.h"
#include "platform/Platform.h"
#include "scheme/DataBlSch.h"
#include "scheme/ElemRefs.h"
#include "scheme/Names.h"

namespace {

// Trace and output precisions of the general number format.
constexpr int ValuePrecision = 8;
constexpr int LoopPrecision = 5;

// A counting loop goes on while its parameter is at most the end value plus this.
constexpr long double LoopTolerance = 1e-8L;

// Gives "A[3]" for a vector and "M[2,5]" for a matrix; `j` is ignored for vectors.
std::string ElementName(const std::string& table, uint8_t kind, int32_t i, int32_t j) {
  std::string s = table + "[" + IntToStr(i);
  if (kind == pkMatr) s += "," + IntToStr(j);
  return s + "]";
}

}  // namespace

// ---- input and output ----------------------------------------------------------------------

void ParseIOBlock(const std::string& text, bool& error) { ParseIOList(text, false, error); }

// Gives "name = value" for the k-th resolved item, or an empty string when k is outside 1..NIO,
// the variable index is out of range, the item is a constant or its indices cannot be evaluated.
std::string OutItemText(int k) {
  if (k < 1 || k > NIO) return std::string();
  const InOutElem& e = IOList[k];
  std::string name;
  uint8_t type = tyInteger;
  long double value = 0;
  if (e.IOKind == pkVar) {
    if (e.Idx < 1 || e.Idx > NVar) return std::string();
    const VarElem& v = VarList[e.Idx];
    name = v.Name;
    type = v.VarType;
    value = v.Value;
  } else if (e.IOKind == pkVect || e.IOKind == pkMatr) {
    int32_t i = 0, j = 0;
    bool error = false;
    // Computes the element's indices i and j from their index texts over the live stores.
    EvalElemIndex(e.IOKind, e.Idx, e.Ind1, e.Ind2, i, j, error);
    if (error) return std::string();
    if (e.IOKind == pkVect) {
      const VectElem& v = VectList[e.Idx];
      name = ElementName(v.Name, pkVect, i, j);
      type = v.ElemType;
      value = v.Elems[i];
    } else {
      const MatrElem& m = MatrList[e.Idx];
      name = ElementName(m.Name, pkMatr, i, j);
      type = m.ElemType;
      value = m.Elems[i][j];
    }
  } else {
    return std::string();
  }
  std::string valueText;
  // A value equal to Undefined is reported by a message and leaves the text after "= " empty;
  // integers are rounded, reals written with 8 significant digits.
  if (value == Undefined)
    ShowError(W("Ошибка!\r\rНе определено значение переменной ") + name + ".");
  else if (type == tyInteger)
    valueText = RoundedIntText(value);
  else
    valueText = FormatGeneral(value, ValuePrecision);
  return name + " = " + valueText;
}

// ---- assignment ----------------------------------------------------------------------------

void SplitAssignment(const std::string& source, uint8_t& kind, int& idx, std::string& ind1,
                     std::string& ind2, std::string& expr, bool& error) {
  // Set first so that every early return reports failure; cleared only once the target and the
  // expression are both found.
  error = true;
  kind = pkVar;
  idx = 0;
  ind1.clear();
  ind2.clear();
  expr.clear();
  const std::string text = Trim(source);
  if (text.empty()) {
    ShowError(W("Ошибка!\r\rНе задан оператор присваивания."));
    return;
  }
  const int len = static_cast<int>(text.size());
  const int p = Pos(":=", text);
  // The written form is target + " := " + expression: one character on each side of ":=" is
  // taken as its blank.
  std::string target;
  // Positions count from 1 here: for "x := a+1", ":=" is at 3, the target is the one character
  // before the blank, "x", and the expression starts at 6, "a+1".
  if (p > 0) {
    target = Trim(Copy(text, 1, p - 2));
    expr = Trim(Copy(text, p + 3, len));
  } else {
    // Without ":=" the first two characters are skipped and the empty target is left to
    // ResolveTarget to judge.
    expr = Trim(Copy(text, 3, len));
  }
  // The target as written; AssignBlock replaces it with the element name once a table's indices
  // are known.
  CurName = target;
  ResolveTarget(target, kind, idx, ind1, ind2, error);
  if (error) return;
  if (expr.empty()) {
    ShowError(W("Ошибка!\r\rНе задано арифметическое выражение\rв операторе присваивания."));
    error = true;
    return;
  }
  error = false;
}

// Indices are evaluated before the expression, so "V[i+1] := 2" with i = 2 sets CurName to "V[3]";
// AssignResult and the store change only when both succeed.
void AssignBlock(const std::string& text, bool& error) {
  uint8_t kind = pkVar;
  int idx = 0;
  std::string ind1, ind2, expr;
  SplitAssignment(text, kind, idx, ind1, ind2, expr, error);
  if (error) return;
  int32_t i = 0, j = 0;
  if (kind != pkVar) {
    EvalElemIndex(kind, idx, ind1, ind2, i, j, error);
    if (error) return;
    CurName = ElementName(kind == pkVect ? VectList[idx].Name : MatrList[idx].Name, kind, i, j);
  }
  const long double value = EvalArith(expr, CurrentStores(), error);
  if (error) return;
  AssignResult = value;
  if (kind == pkVar)
    VarList[idx].Value = value;
  else if (kind == pkVect)
    VectList[idx].Elems[i] = value;
  else
    MatrList[idx].Elems[i][j] = value;
}

// ---- declarations --------------------------------------------------------------------------

void VarDeclBlock(const std::string& text, bool& error) {
  std::string intPart, realPart;
  SplitVarDecl(text, intPart, realPart);
  // Entries beyond the first NFormVar are discarded before the declaration is read again; a fault
  // in the integer part stops before the real part is read.
  NVar = NFormVar;
  AddVarList(intPart, tyInteger, VarList, NVar, VectList, NVect, MatrList, NMatr, error);
  if (error) return;
  AddVarList(realPart, tyReal, VarList, NVar, VectList, NVect, MatrList, NMatr, error);
}

// An empty text is no error and leaves the table declarations as they were; otherwise all are
// cleared, both parts are read even when the first fails, and BuildTables always runs.
void TableDeclBlock(const std::string& text, bool& error) {
  error = false;
  if (Trim(text).empty()) return;
  std::string intPart, realPart;
  SplitVarDecl(text, intPart, realPart);
  NArr = 0;
  for (int k = 1; k <= MaxArr; ++k) ResetArrElem(ArrList[k]);
  bool intError = false, realError = false;
  AddTableList(intPart, tyInteger, intError);
  AddTableList(realPart, tyReal, realError);
  BuildTables();
  error = intError || realError;
}

// ---- conditions and loops ------------------------------------------------------------------

void BranchBlock(const std::string& text, bool& error) {
  error = false;
  if (text.empty()) {
    ShowError(W("Ошибка!\r\rНе задано логическое выражение\rв операторе ветвления."));
    error = true;
    return;
  }
  // CondResult takes EvalCond's result even when the error flag comes back set.
  CondResult = EvalCond(text, CurrentStores(), error);
}

void LoopCondBlock(const std::string& cond, bool& error) {
  error = false;
  if (cond.empty()) {
    ShowError(W("Ошибка!\r\rНе задано условие завершения\rв операторе цикла."));
    error = true;
    return;
  }
  CondResult = EvalCond(cond, CurrentStores(), error);
}

// The tolerance lets rounding in fractional steps pass: a parameter a hair above the end value
// still counts as reaching it.
bool ForLoopGoesOn(long double value, long double end) { return value <= end + LoopTolerance; }

void ForLoopStep(int prevKind, const std::string& lastLoopName, const std::string& param,
                 const std::string& step, const std::string& to, const std::string& from,
                 const std::string& loopName, bool& error) {
  int idx = 0;
  CheckLoopParam(param, idx, error);
  if (error) return;
  // Set after the parameter check so that each later early return reports failure.
  error = true;
  long double value = 0;
  // A repeat is a pass reached right after this same loop's foot: the step is added to the
  // parameter; otherwise the parameter starts from the initial value.
  if (prevKind == bkLoopFoot && lastLoopName == loopName) {
    if (Trim(step).empty()) {
      ShowError(W("Ошибка!\r\rНе задан шаг параметра цикла."));
      return;
    }
    bool bad = false;
    const long double delta = EvalArith(step, CurrentStores(), bad);
    if (bad) return;
    value = VarList[idx].Value + delta;
  } else {
    if (Trim(from).empty()) {
      ShowError(W("Ошибка!\r\rНе задано начальное значение\rпараметра цикла."));
      return;
    }
    bool bad = false;
    value = EvalArith(from, CurrentStores(), bad);
    if (bad) return;
  }
  // Written before the end value is evaluated, so a failure after this still leaves the new
  // parameter value in place.
  VarList[idx].Value = value;
  if (Trim(to).empty()) {
    ShowError(W("Ошибка!\r\rНе задано конечное значение\rпараметра цикла."));
    return;
  }
  bool bad = false;
  const long double end = EvalArith(to, CurrentStores(), bad);
  if (bad) return;
  CondResult = ForLoopGoesOn(value, end);
  // A parameter of 3 and an end value of 5 give the trace "3 <= 5", at 5 significant digits.
  CondTraceText = FormatGeneral(value, LoopPrecision) + " <= " + FormatGeneral(end, LoopPrecision);
  error = false;
}
