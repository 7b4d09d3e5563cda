/*
 * Parses test specifications of the form "inputs -> outputs" into items, and compares the expected
 * outputs with what a run left in the program-wide variable, vector and matrix stores. A scalar's
 * expected value is taken from the written text when the spec names it, and otherwise from the
 * parsed task store. A real is compared to as many decimals as its expected text shows. Tables are
 * compared element by element against the task's expected tables, and the check reports the first
 * element that differs.
 */
#include "grade/Outputs.h"

#include <algorithm>
#include <cmath>

#include "demo/ViewContent.h"
#include "expr/StdFuncs.h"
#include "platform/Platform.h"
#include "scheme/DataBlSch.h"
#include "scheme/ElemRefs.h"
#include "scheme/Names.h"

namespace {

// "name(type)[size] = value" with the "$" of a table; false when there is no "=".
bool ParseItem(const std::string& text, TestItem& item) {
  // Pos and Copy count from 1, and Pos gives 0 when the text is absent, so eq == 0 means there is
  // no "=". "=5" still parses, with an empty name.
  const int eq = Pos("=", text);
  if (eq == 0) return false;
  std::string left = Trim(Copy(text, 1, eq - 1));
  item.Value = Trim(Copy(text, eq + 1, static_cast<int>(text.size())));
  // A leading "$" marks a table and is dropped before the name is read.
  const bool table = !left.empty() && left[0] == '$';
  if (table) left = Trim(left.substr(1));
  const int open = Pos("(", left), close = Pos(")", left);
  const int bracket = Pos("[", left);
  // With no "(" or "[", nameEnd lies past the end and the whole left side is the name. For
  // "B(цел)[16]", open is 2 and bracket is 7, so nameEnd is 2, Name is "B", Type is "цел" and Size
  // is "16".
  int nameEnd = static_cast<int>(left.size()) + 1;
  if (open > 0) nameEnd = open;
  if (bracket > 0 && bracket < nameEnd) nameEnd = bracket;
  item.Name = Trim(Copy(left, 1, nameEnd - 1));
  item.Type = open > 0 && close > open ? Trim(Copy(left, open + 1, close - open - 1)) : "";
  item.Size.clear();
  if (table) {
    const int end = Pos("]", left);
    // A table without readable brackets gets Size "?", so IsTable stays true for it.
    item.Size = bracket > 0 && end > bracket ? Trim(Copy(left, bracket + 1, end - bracket - 1))
                                             : std::string("?");
  }
  return true;
}

std::vector<TestItem> Items(const std::string& list) {
  std::vector<TestItem> items;
  size_t start = 0;
  // The "<=" lets the piece after the last ';' be parsed. "a=1;" yields "a=1" and an empty tail,
  // and the tail is then dropped because it has no "=".
  while (start <= list.size()) {
    size_t end = list.find(';', start);
    if (end == std::string::npos) end = list.size();
    TestItem item;
    if (ParseItem(list.substr(start, end - start), item)) items.push_back(item);
    start = end + 1;
  }
  return items;
}

// The fewest decimals that write a value exactly (at most 10), for values read from files.
int DecimalsOfValue(long double v) {
  // Tries 0 to 9 decimals with a tolerance scaled to the magnitude. For 2.5, d=0 leaves 2.5, which
  // is not whole; d=1 gives 25, so the result is 1.
  for (int d = 0; d < 10; ++d) {
    const long double scaled = v * powl(10.0L, d);
    if (fabsl(scaled - RoundEven(scaled)) < 1e-9L * std::max(1.0L, fabsl(scaled))) return d;
  }
  return 10;
}

// An element of an expected table read from its file, against the one the run left.
bool ElementMatches(long double actual, long double expected, uint8_t type) {
  // An undefined actual element never matches.
  return !IsUndefined(actual) &&
         ValueMatches(actual, expected, type == tyInteger, DecimalsOfValue(expected));
}

std::string TypeWord(uint8_t type) { return type == tyInteger ? W("цел") : W("вещ"); }

OutputCheck ScalarCheck(const VarElem& e, const std::vector<TestItem>& written) {
  OutputCheck c;
  c.Name = e.Name;
  c.Type = TypeWord(e.VarType);
  const bool integer = e.VarType == tyInteger;
  // This is the default expected text. A written scalar item of the same name replaces it, and
  // that item's decimals come from how it is written.
  c.Expected = integer ? RoundedIntText(e.Value) : FormatGeneral(e.Value, 15);
  int decimals = DecimalsOfValue(e.Value);
  for (const TestItem& item : written)
    if (!item.IsTable() && item.Name == e.Name) {
      c.Expected = item.Value;
      decimals = WrittenDecimals(item.Value);
      break;
    }
  // FindVar gives 0 when the run has no such variable; the stores are 1-based.
  const int v = FindVar(VarList, NVar, e.Name, false);
  if (v == 0) {
    c.Actual = W("нет такой переменной");
    c.Missing = true;
  } else if (IsUndefined(VarList[v].Value)) {
    c.Actual = W("не определено");
    c.Missing = true;
  } else {
    const long double a = VarList[v].Value;
    const bool shownInteger = VarList[v].VarType == tyInteger;
    c.Actual = shownInteger ? RoundedIntText(a) : FormatGeneral(a, 15);
    // An actual value held as an integer is rounded before comparison, whatever the expected type.
    // The comparison is against the parsed e.Value, while the written text supplies only the
    // number of decimals.
    c.Match = ValueMatches(shownInteger ? RoundEven(a) : a, e.Value, integer, decimals);
  }
  return c;
}

// The first element of a table that differs, as "B[3] = 7"; empty when all match.
template <typename Elem>
std::string FirstDiffering(const Elem& expected, const Elem& actual, bool& undefined);

template <>
std::string FirstDiffering(const VectElem& e, const VectElem& a, bool& undefined) {
  // Bounded by both the expected length and MaxVectLen. CheckOutputs calls this only when the
  // run's length equals e.Len.
  for (int i = 1; i <= e.Len && i <= MaxVectLen; ++i)
    if (!ElementMatches(a.Elems[i], e.Elems[i], e.ElemType)) {
      undefined = IsUndefined(a.Elems[i]);
      // Uses the expected table's name with a 1-based index and shows the run's element, as the
      // run's type formats it.
      return e.Name + "[" + IntToStr(i) + "] = " + ViewValueText(a.Elems[i], a.ElemType);
    }
  return std::string();
}

template <>
std::string FirstDiffering(const MatrElem& e, const MatrElem& a, bool& undefined) {
  for (int i = 1; i <= e.Rows && i <= MaxMatrDim; ++i)
    for (int j = 1; j <= e.Cols && j <= MaxMatrDim; ++j)
      if (!ElementMatches(a.Elems[i][j], e.Elems[i][j], e.ElemType)) {
        undefined = IsUndefined(a.Elems[i][j]);
        return e.Name + "[" + IntToStr(i) + "," + IntToStr(j) +
               "] = " + ViewValueText(a.Elems[i][j], a.ElemType);
      }
  return std::string();
}

OutputCheck TableCheck(const std::string& name, uint8_t type, const std::string& file,
                       const std::string& sizeFault, const std::string& differing,
                       bool found, bool undefined) {
  OutputCheck c;
  c.Name = name;
  c.Type = TypeWord(type);
  c.Expected = file;
  // The checks come in order: a missing table, then a size fault, then the first differing
  // element. Missing is set for a difference only when that element was undefined.
  if (!found) {
    c.Actual = W("нет такой таблицы");
    c.Missing = true;
  } else if (!sizeFault.empty()) {
    c.Actual = sizeFault;
  } else if (!differing.empty()) {
    c.Actual = differing;
    c.Missing = undefined;
  } else {
    c.Actual = W("все элементы совпадают");
    c.Match = true;
  }
  return c;
}

}  // namespace

// "2.5e-1" has 1 decimal and exponent -1, giving 1 - (-1) = 2. "1e3" gives -3, clamped to 0. An
// exponent that ValInt32 rejects counts as 0.
int WrittenDecimals(const std::string& numberText) {
  std::string t = Trim(numberText);
  long long exponent = 0;
  const size_t e = t.find_first_of("eE");
  if (e != std::string::npos) {
    int32_t x = 0;
    if (ValInt32(t.substr(e + 1), x) == 0) exponent = x;
    t = t.substr(0, e);
  }
  long long decimals = 0;
  const size_t dot = t.find('.');
  if (dot != std::string::npos) decimals = static_cast<long long>(t.size() - dot - 1);
  return static_cast<int>(std::clamp<long long>(decimals - exponent, 0, 18));
}

bool ValueMatches(long double actual, long double expected, bool integer, int decimals) {
  // Both sides are rounded half-to-even, so 2.5 and 2 compare equal.
  if (integer) return RoundEven(actual) == RoundEven(expected);
  const long double scale = powl(10.0L, std::clamp(decimals, 0, 18));
  // In units of the last written decimal the expected value is a whole number; the actual one
  // rounds to it when it lies at most half a unit away. The small allowance absorbs the binary
  // representation of the decimal fractions.
  const long double a = actual * scale, e = RoundEven(expected * scale);
  return fabsl(a - e) <= 0.5L + 1e-9L * std::max(1.0L, fabsl(e));
}

std::string TestItem::Text() const {
  // Type is left out; only a table shows its Size in brackets.
  return Name + (IsTable() ? "[" + Size + "]" : std::string()) + " = " + Value;
}

std::vector<TestItem> WrittenInputs(const std::string& spec) {
  const int arrow = Pos("->", spec);
  // Without "->" there are no items at all, not even inputs.
  return arrow == 0 ? std::vector<TestItem>() : Items(Copy(spec, 1, arrow - 1));
}

std::vector<TestItem> WrittenOutputs(const std::string& spec) {
  const int arrow = Pos("->", spec);
  // arrow + 2 steps over both characters of "->".
  return arrow == 0 ? std::vector<TestItem>()
                    : Items(Copy(spec, arrow + 2, static_cast<int>(spec.size())));
}

std::string ExpectedResultsText(const std::string& spec) {
  std::vector<std::string> names;
  for (const TestItem& i : WrittenOutputs(spec))
    if (std::find(names.begin(), names.end(), Trim(i.Name)) == names.end())
      names.push_back(Trim(i.Name));
  if (names.empty()) return std::string();
  std::string s = W(names.size() == 1 ? "Результат: " : "Результаты: ");
  for (size_t k = 0; k < names.size(); ++k) s += (k ? ", " : "") + names[k];
  return s + ".";
}

std::vector<OutputCheck> CheckOutputs(const std::string& spec) {
  std::vector<OutputCheck> checks;
  const std::vector<TestItem> written = WrittenOutputs(spec);
  // The task stores are 1-based, and each loop is also capped by its Max constant.
  for (int k = 1; k <= NTaskOutVars && k <= MaxVars; ++k)
    checks.push_back(ScalarCheck(TaskOutVars[k], written));
  for (int k = 1; k <= NTaskOutVects && k <= MaxVects; ++k) {
    const VectElem& e = TaskOutVects[k];
    const int v = FindVect(VectList, NVect, e.Name, false);
    std::string sizeFault, differing;
    bool undefined = false;
    // When the length differs, it is reported as the run's length and no elements are compared.
    if (v != 0 && VectList[v].Len != e.Len)
      sizeFault = W("длина ") + IntToStr(VectList[v].Len);
    else if (v != 0)
      differing = FirstDiffering(e, VectList[v], undefined);
    checks.push_back(TableCheck(e.Name, e.ElemType, TaskOutVectFiles[k], sizeFault, differing,
                                v != 0, undefined));
  }
  for (int k = 1; k <= NTaskOutMatrs && k <= MaxMatrs; ++k) {
    const MatrElem& e = TaskOutMatrs[k];
    const int v = FindMatr(MatrList, NMatr, e.Name, false);
    std::string sizeFault, differing;
    bool undefined = false;
    // A difference in either dimension counts as a size fault.
    if (v != 0 && (MatrList[v].Rows != e.Rows || MatrList[v].Cols != e.Cols))
      sizeFault =
          W("размеры ") + IntToStr(MatrList[v].Rows) + W(" на ") + IntToStr(MatrList[v].Cols);
    else if (v != 0)
      differing = FirstDiffering(e, MatrList[v], undefined);
    checks.push_back(TableCheck(e.Name, e.ElemType, TaskOutMatrFiles[k], sizeFault, differing,
                                v != 0, undefined));
  }
  return checks;
}
