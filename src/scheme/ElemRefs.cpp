/*
 * Resolves the names a block uses against the current VarList, VectList and MatrList, and turns
 * element references and item lists into IOList entries, keeping each index formula as checked
 * text. At execution EvalElemIndex evaluates those texts in a given store set and checks them
 * against the table's bounds. ResolveTarget, CheckLoopParam, ParseElemRef and AddListItem preset
 * error to true and clear it only on their last line, so each early return leaves the fault set.
 */
#include "scheme/ElemRefs.h"

#include <cmath>

#include "expr/Expr.h"
#include "platform/Platform.h"
#include "scheme/Names.h"

namespace {

std::string NoSuchVariable(const std::string& name) {
  return W("Ошибка !\r\rНет описания переменной\rс именем ") + name + ".";
}

// Checks an index formula with the parser; the text becomes the one the parser returned.
bool CheckIndexText(std::string& text) {
  ExprTree tree;
  ParseArith(text, tree, CurrentStores());
  return FormulaErrMsg.empty();
}

// Room for one more entry in IOList (and, for a constant, in ActConst).
bool RoomInList(bool constant) {
  // The list room is tested first, so a constant that finds no room in IOList gets the list
  // message, not the constant one.
  if (NIO >= MaxIO) {
    ShowError(W("Ошибка:  слишком много элементов списка!\r\rЧисло элементов списка должно "
                "быть\rв пределах от  1  до  ") +
              IntToStr(MaxIO) + ".");
    return false;
  }
  if (constant && NActConst >= MaxActConst) {
    ShowError(W("Ошибка:  слишком много констант в списке!\r\rЧисло констант в списке должно "
                "быть\rв пределах от  1  до  ") +
              IntToStr(MaxActConst) + ".");
    return false;
  }
  return true;
}

// The caller must have called RoomInList first; the entry goes to slot NIO + 1.
void AppendEntry(uint8_t kind, int idx, const std::string& ind1, const std::string& ind2) {
  InOutElem& e = IOList[++NIO];
  e.IOKind = kind;
  e.Idx = static_cast<uint8_t>(idx);
  e.Ind1 = ind1;
  e.Ind2 = ind2;
}

// Evaluates one index formula and rounds it. False when the evaluator showed a fault.
bool IndexValue(const std::string& text, const StoreSet& stores, long double& value) {
  bool error = false;
  const long double v = EvalArith(text, stores, error);
  if (error) return false;
  value = RoundEven(v);
  return true;
}

bool InRange(long double v, int hi) { return v >= 1 && v <= hi; }  // false for NaN

}  // namespace

std::string RoundedIntText(long double v) { return WholeNumberText(v); }

// A "[" anywhere in the text makes it an element reference. Otherwise only VarList is searched, so
// the name of a whole vector or matrix gets the "no variable" message. CheckName trims text in
// place and may cut it to MaxNameLen before the lookup.
void ResolveTarget(const std::string& source, uint8_t& kind, int& idx, std::string& ind1,
                   std::string& ind2, bool& error) {
  error = true;
  kind = pkVar;
  idx = 0;
  ind1.clear();
  ind2.clear();
  std::string text = Trim(source);
  if (text.empty()) {
    ShowError(W("Ошибка!\r\rНе задано имя переменной."));
    return;
  }
  if (Pos("[", text) > 0) {
    ParseElemRef(text, kind, idx, ind1, ind2, error);
    return;
  }
  bool bad = false;
  CheckName(text, nkVariable, bad);
  if (bad) return;
  idx = FindVar(VarList, NVar, text, false);
  if (idx == 0) {
    ShowError(NoSuchVariable(text));
    return;
  }
  kind = pkVar;
  error = false;
}

// A variable found but not tyInteger is refused with its own message, after the lookup has
// succeeded.
void CheckLoopParam(const std::string& source, int& idx, bool& error) {
  error = true;
  idx = 0;
  std::string name = Trim(source);
  if (name.empty()) {
    ShowError(W("Ошибка!\r\rНе задано имя параметра цикла."));
    return;
  }
  bool bad = false;
  CheckName(name, nkVariable, bad);
  if (bad) return;
  const int k = FindVar(VarList, NVar, name, false);
  if (k == 0) {
    ShowError(NoSuchVariable(name));
    return;
  }
  if (VarList[k].VarType != tyInteger) {
    ShowError(W("Ошибка !\r\rПараметр цикла должен быть\rпеременной целого типа."));
    return;
  }
  idx = k;
  error = false;
}

void ParseElemRef(const std::string& text, uint8_t& kind, int& idx, std::string& ind1,
                  std::string& ind2, bool& error) {
  error = true;
  kind = pkVect;
  idx = 0;
  ind1.clear();
  ind2.clear();
  // Only the first "[" and the first "]" count; anything after that "]" is ignored.
  const int b = Pos("[", text);
  const int e = Pos("]", text);
  if (b == 0 || e == 0) {
    ShowError(W("Ощибка в записи переменной с индексом!"));
    return;
  }
  std::string name = Copy(text, 1, b - 1);
  bool bad = false;
  CheckName(name, nkTable, bad);
  if (bad) return;
  const int v = FindVect(VectList, NVect, name, false);
  // Vectors are searched first; the matrix list is searched only when no vector has the name.
  const int m = v > 0 ? 0 : FindMatr(MatrList, NMatr, name, false);
  if (v == 0 && m == 0) {
    ShowError(W("Ошибка !\r\rНет описания массива с именем ") + name + ".");
    return;
  }
  // A "]" written before the "[" leaves an empty index text.
  const std::string index = Copy(text, b + 1, e - b - 1);
  std::string first, second;
  if (v > 0) {
    first = index;
  } else {
    // A matrix index is split at its first comma: "A[i,j+1]" gives "i" and "j+1". A vector index
    // is kept whole, and its second text stays empty.
    const int c = Pos(",", index);
    if (c == 0) {
      ShowError(W("Ошибка !\r\rПропущен разделитель индексов в записи\rэлемента матрицы ") +
                text + ".");
      return;
    }
    first = Copy(index, 1, c - 1);
    second = Copy(index, c + 1, static_cast<int>(index.size()));
  }
  // Both texts are checked before any output is written, so on a fault kind, idx, ind1 and ind2
  // keep the cleared values set at the top.
  if (!CheckIndexText(first)) return;
  if (m > 0 && !CheckIndexText(second)) return;
  kind = v > 0 ? pkVect : pkMatr;
  idx = v > 0 ? v : m;
  ind1 = first;
  ind2 = second;
  error = false;
}

// With constsAllowed, a text for which ValReal reports no error position is taken as a number
// before any name lookup, and its entry's Idx is its place in ActConst. Otherwise the lookup runs
// variable, vector, matrix, and the first list holding the name wins.
void AddListItem(const std::string& item, bool constsAllowed, bool& error) {
  error = true;
  if (constsAllowed) {
    long double value = 0;
    if (ValReal(item, value) == 0) {
      if (!RoomInList(true)) return;
      ActConst[++NActConst] = value;
      AppendEntry(pkConst, NActConst, "", "");
      error = false;
      return;
    }
  }
  std::string name = item;
  bool bad = false;
  CheckName(name, nkVariable, bad);
  if (bad) return;
  uint8_t kind = pkVar;
  int idx = FindVar(VarList, NVar, name, false);
  if (idx == 0) {
    kind = pkVect;
    idx = FindVect(VectList, NVect, name, false);
  }
  if (idx == 0) {
    kind = pkMatr;
    idx = FindMatr(MatrList, NMatr, name, false);
  }
  if (idx == 0) {
    ShowError(W("Ошибка !\r\rНет описания переменной или массива\rс именем ") + name + ".");
    return;
  }
  if (!RoomInList(false)) return;
  AppendEntry(kind, idx, "", "");
  error = false;
}

// Both counts are reset first, so after a fault only the entries added before it remain. Example
// "x, B[i,1], y": the inner loop takes "x". The comma inside B's brackets lies after "[" and is
// skipped. Copy up to the first "]" hands " B[i,1]" to ParseElemRef, whose CheckName trims the
// blank. The comma after it is dropped, and "y", with no "[", ends the list.
void ParseIOList(const std::string& list, bool constsAllowed, bool& error) {
  error = false;
  NIO = 0;
  NActConst = 0;
  std::string rest = Trim(list);
  // An item ends at the first "," that comes before any "["; an element reference runs to its
  // "]" and may hold commas of its own.
  auto bracketPos = [&rest] {
    // Without a "[" the whole length is the limit, so every remaining comma separates items.
    const int b = Pos("[", rest);
    return b > 0 ? b : static_cast<int>(rest.size());
  };
  while (!rest.empty()) {
    int b = bracketPos();
    int c = Pos(",", rest);
    while (c > 0 && c < b) {
      AddListItem(Copy(rest, 1, c - 1), constsAllowed, error);
      if (error) return;
      Delete(rest, 1, c);
      b = bracketPos();
      c = Pos(",", rest);
    }
    // An item without "[" is the last one, and its result becomes the result of the whole list.
    if (Pos("[", rest) == 0) {
      AddListItem(rest, constsAllowed, error);
      return;
    }
    const int r = Pos("]", rest);
    if (r == 0) {
      ShowError(W("Ошибка в записи элемента массива!\r\rНет закрывающей скобки \"]\"."));
      error = true;
      return;
    }
    uint8_t kind = pkVect;
    int idx = 0;
    std::string ind1, ind2;
    ParseElemRef(Copy(rest, 1, r), kind, idx, ind1, ind2, error);
    if (error) return;
    if (!RoomInList(false)) {
      error = true;
      return;
    }
    AppendEntry(kind, idx, ind1, ind2);
    Delete(rest, 1, r);
    rest = Trim(rest);
    if (!rest.empty() && rest[0] == ',') rest.erase(0, 1);
  }
}

// pkConst and pkVar return at once with i = j = 0 and no fault. An idx outside the store set's
// counts fails without a message. The range test sees the rounded value: for a matrix with Rows 3,
// a first index evaluating to 4 is refused with the bounds shown as [1..3,...].
void EvalElemIndex(uint8_t kind, int idx, const std::string& ind1, const std::string& ind2,
                   const StoreSet& stores, int32_t& i, int32_t& j, bool& error) {
  error = false;
  i = 0;
  j = 0;
  if (kind != pkVect && kind != pkMatr) return;
  error = true;
  long double v = 0;
  if (kind == pkVect) {
    if (idx < 1 || idx > stores.NVect) return;
    const int len = stores.Vects[idx].Len;
    if (!IndexValue(ind1, stores, v)) return;
    if (!InRange(v, len)) {
      ShowError(W("Ошибка !\r\rЗначение индекса массива = ") + RoundedIntText(v) + "\r" +
                W("вне допустимых пределов [1..") + IntToStr(len) + "].");
      return;
    }
    i = static_cast<int32_t>(v);
    error = false;
    return;
  }
  if (idx < 1 || idx > stores.NMatr) return;
  const MatrElem& m = stores.Matrs[idx];
  if (!IndexValue(ind1, stores, v)) return;
  if (!InRange(v, m.Rows)) {
    ShowError(W("Ошибка !\r\rЗначение 1-го индекса массива = ") + RoundedIntText(v) + "\r" +
              W("вне допустимых пределов [1..") + IntToStr(m.Rows) + ",...].");
    return;
  }
  // i is set before the second index is evaluated, so a fault in the second index leaves i holding
  // the row while error stays true.
  i = static_cast<int32_t>(v);
  if (!IndexValue(ind2, stores, v)) return;
  if (!InRange(v, m.Cols)) {
    ShowError(W("Ошибка !\r\rЗначение 2-го индекса массива = ") + RoundedIntText(v) + "\r" +
              W("вне допустимых пределов [...,1..") + IntToStr(m.Cols) + "].");
    return;
  }
  j = static_cast<int32_t>(v);
  error = false;
}

void EvalElemIndex(uint8_t kind, int idx, const std::string& ind1, const std::string& ind2,
                   int32_t& i, int32_t& j, bool& error) {
  EvalElemIndex(kind, idx, ind1, ind2, CurrentStores(), i, j, error);
}
