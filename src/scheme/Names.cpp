/*
 * Checks and looks up names, and builds store declarations from their texts. CheckName and
 * NameFault decide whether a text is a name; FindVar, FindVect and FindMatr search a list by exact
 * name and can report it as taken; SplitVarDecl and SplitProcHeader cut a declaration or a header
 * into its parts. Variable lists go straight into a given store through AddVar. Table declarations
 * are first collected in ArrList by AddTableDecl, and BuildTables later turns them into VectList
 * and MatrList entries after the formal tables.
 */
#include "scheme/Names.h"

#include <algorithm>

#include "platform/Platform.h"
#include "scheme/DataBlSch.h"

namespace {

// Only ASCII letters and "_" can start a name; NameFault also allows digits after the first
// character.
bool IsLetter(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsDigitChar(unsigned char c) { return c >= '0' && c <= '9'; }
// Used only to choose the wording of CheckName's message.
bool IsRussianLetter(unsigned char c) { return c >= 0xC0; }

// The word the messages use for a kind of name.
std::string KindWord(int kind) {
  switch (kind) {
    case nkVariable: return W("переменной");
    case nkTable: return W("массива");
    case nkProcedure: return W("процедуры");
    case nkLoop: return W("цикла");
    default: return std::string();
  }
}

// The index of the first entry 1..count called `name`, 0 when there is none; with `report`, a
// name found is also reported as taken, `usedFor` (UTF-8) completing the message.
template <class Elem>
int FindNamed(const Elem* list, int count, const std::string& name, bool report,
              const char* usedFor) {
  // The comparison is exact byte for byte, so case matters. The first match wins, so with
  // duplicates the lowest index is returned.
  for (int k = 1; k <= count; ++k) {
    if (list[k].Name != name) continue;
    if (report) ShowError(W("Ошибка !\r\rИмя ") + name + W(usedFor));
    return k;
  }
  return 0;
}

std::string TooManyTables(int limit) {
  return W("Ошибка:  слишком много таблиц!\r\rЧисло таблиц должно быть\rв пределах от  1  до  ") +
         IntToStr(limit) + ".";
}

// Formal tables of a procedure sit in front of the declared ones in the same 4 places.
std::string NoPlaceForTable(bool vector) {
  return W("Ошибка:  слишком много таблиц!\r\rЧисло ") +
         (vector ? W("векторов") : W("матриц")) +
         W(" вместе с параметрами\rпроцедуры должно быть не больше  ") +
         IntToStr(vector ? MaxVects : MaxMatrs) + ".";
}

// Reads one dimension "1..N" (everything up to the first "1.." is dropped). Returns false when
// a message has been shown.
bool ReadDimension(const std::string& dimText, const std::string& letter, int limit,
                   const std::string& whatCount, int32_t& value) {
  // Example "1..20": p is 1, Delete removes p + 2 = 3 characters and leaves "20"; " 1..10" gives p
  // 2 and leaves "10". StrToIntChecked shows its own message, so a bad number returns without a
  // second one.
  int p = Pos("1..", dimText);
  if (p == 0) {
    ShowError(W("Ошибка в записи размерности таблицы!"));
    return false;
  }
  std::string rest = dimText;
  Delete(rest, 1, p + 2);
  if (StrToIntChecked(rest, value) != 0) return false;
  // A parsed value outside 1..limit is refused too: "1..0" parses to 0 and is refused.
  if (value < 1 || value > limit) {
    ShowError(W("Ошибка:   ") + letter + " = " + IntToStr(value) + " !" + "\r" + "\r" +
              W("Число ") + whatCount + W("должно быть") + "\r" + W("в пределах от  1  до  ") +
              IntToStr(limit) + ".");
    return false;
  }
  return true;
}

}  // namespace

// ---- names ---------------------------------------------------------------------------------

void CheckName(std::string& name, int kind, bool& error) {
  // The caller's string is trimmed in place, and callers go on to look up that trimmed form.
  error = false;
  name = Trim(name);
  const std::string word = KindWord(kind);
  if (name.empty()) {
    ShowError(W("Ошибка!\r\rНе задано имя ") + word + ".");
    error = true;
    return;
  }
  // NameFault's 1-based position picks the offending character for the message: "a-b" is refused
  // at position 2.
  if (const int bad = NameFault(name)) {
    const unsigned char c = static_cast<unsigned char>(name[bad - 1]);
    std::string msg = W("Ошибка!\r\rСтрока  ") + name + W("  не является") + "\r" + W("именем ") +
                      word;
    if (IsRussianLetter(c) || c == ' ' || c == ',')
      msg += W(" (русская буква ") + std::string(1, static_cast<char>(c)) + ").";
    else
      msg += ".";
    ShowError(msg);
    error = true;
    return;
  }
  // A name that is too long gets a message but is not refused. It is cut to MaxNameLen and error
  // stays false, so the caller continues with the shortened name.
  if (static_cast<int>(name.size()) > MaxNameLen) {
    ShowError(W("Слишком длинное имя !\r\rЧисло символов в имени ") + word + "\r" +
              W("не длжно быть больше ") + IntToStr(MaxNameLen) + ".");
    name.resize(MaxNameLen);
  }
}

// Returns 0 for a valid name, otherwise the 1-based position of the first character that breaks
// the rule: "x1" gives 0, "1x" gives 1, and an empty text gives 1.
int NameFault(const std::string& name) {
  if (name.empty()) return 1;
  for (size_t k = 0; k < name.size(); ++k) {
    const unsigned char c = static_cast<unsigned char>(name[k]);
    if (!(k == 0 ? IsLetter(c) : (IsLetter(c) || IsDigitChar(c)))) return static_cast<int>(k) + 1;
  }
  return 0;
}

// The three lookups differ only in the list type and in the ending of the "already used" message.
int FindVar(const VarElem* list, int count, const std::string& name, bool report) {
  return FindNamed(list, count, name, report, " уже использовано\rдля описания переменной.");
}

int FindVect(const VectElem* list, int count, const std::string& name, bool report) {
  return FindNamed(list, count, name, report,
                   " уже использовано для\rописания одномерного массива (вектора).");
}

int FindMatr(const MatrElem* list, int count, const std::string& name, bool report) {
  return FindNamed(list, count, name, report,
                   " уже использовано для\rописания двумерного массива (матрицы).");
}

// ---- splitting -----------------------------------------------------------------------------

namespace {
// After trimming, at most one trailing ";" is removed.
std::string CleanDeclPart(const std::string& part) {
  std::string s = Trim(part);
  if (!s.empty() && s.back() == ';') s.pop_back();
  return s;
}
}  // namespace

// Example "Цел a, b; Вещ x": the integer part runs from the blank after "Цел" up to "Вещ", i.e. "
// a, b; ", which CleanDeclPart turns into "a, b"; the real part becomes "x". A part whose word is
// absent stays empty.
void SplitVarDecl(const std::string& source, std::string& intPart, std::string& realPart) {
  intPart.clear();
  realPart.clear();
  const std::string text = Trim(source);
  if (text.empty()) return;
  const int p = Pos(W("Цел "), text);
  const int q = Pos(W("Вещ "), text);
  const int len = static_cast<int>(text.size());
  // The parts start at the blank after the word. With "Вещ " before "Цел " the count below is
  // negative and the integer part stays empty.
  if (p > 0) intPart = q == 0 ? Copy(text, p + 3, len) : Copy(text, p + 3, q - (p + 3));
  if (q > 0) realPart = Copy(text, q + 3, len);
  intPart = CleanDeclPart(intPart);
  realPart = CleanDeclPart(realPart);
}

// Unlike SplitVarDecl, the parts are not trimmed, and the output part runs to the end of the text.
// "MaxMin(Вход: Цел n; B[1..n] Выход: Цел Max)" gives " Цел n; B[1..n] " and " Цел Max)". The skip
// after each word uses that word's own length.
void SplitProcHeader(const std::string& source, std::string& inPart, std::string& outPart) {
  inPart.clear();
  outPart.clear();
  const std::string text = Trim(source);
  if (text.empty()) return;
  const std::string inWord = W("Вход:");
  const std::string outWord = W("Выход:");
  const int p = Pos(inWord, text);
  const int q = Pos(outWord, text);
  const int len = static_cast<int>(text.size());
  const int inStart = p + static_cast<int>(inWord.size());
  if (p > 0) inPart = q == 0 ? Copy(text, inStart, len) : Copy(text, inStart, q - inStart);
  if (q > 0) outPart = Copy(text, q + static_cast<int>(outWord.size()), len);
}

// ---- variable declarations -----------------------------------------------------------------

void AddVar(const std::string& name, uint8_t type, VarElem* vars, int32_t& nvar,
            const VectElem* vects, int nvect, const MatrElem* matrs, int nmatr, bool& error) {
  // The name must be free in all three lists; the Find calls with report set show the "already
  // used" message themselves. A new variable starts Undefined.
  error = true;
  if (FindVar(vars, nvar, name, true) > 0) return;
  if (FindVect(vects, nvect, name, true) > 0) return;
  if (FindMatr(matrs, nmatr, name, true) > 0) return;
  if (nvar >= MaxVars) {
    ShowError(W("Ошибка:  слишком много переменных!\r\rЧисло переменных должно быть\rв пределах "
                "от  1  до  ") +
              IntToStr(MaxVars) + ".");
    return;
  }
  ++nvar;
  vars[nvar].Name = name;
  vars[nvar].VarType = type;
  vars[nvar].Value = Undefined;
  error = false;
}

// One name is taken per comma, and the first bad or taken name stops the list, while variables
// added before it stay in the store. For "a, b": "a" is added, Delete removes "a," and CheckName
// trims " b".
void AddVarList(const std::string& list, uint8_t type, VarElem* vars, int32_t& nvar,
                const VectElem* vects, int nvect, const MatrElem* matrs, int nmatr,
                bool& error) {
  error = false;
  std::string rest = Trim(list);
  if (rest.empty()) return;
  while (true) {
    const int c = Pos(",", rest);
    std::string name = c == 0 ? rest : Copy(rest, 1, c - 1);
    CheckName(name, nkVariable, error);
    if (error) return;
    AddVar(name, type, vars, nvar, vects, nvect, matrs, nmatr, error);
    if (error) return;
    if (c == 0) return;
    Delete(rest, 1, c);
  }
}

// ---- table declarations --------------------------------------------------------------------

void AddTableDecl(const std::string& source, uint8_t type, bool& error) {
  // An empty text counts as no declaration and succeeds. The name is checked only against VarList
  // and ArrList, since VectList and MatrList are filled later from ArrList by BuildTables.
  error = true;
  const std::string text = Trim(source);
  if (text.empty()) {
    error = false;
    return;
  }
  const int b = Pos("[", text);
  if (b == 0) {
    ShowError(W("Ошибка в записи таблицы!"));
    return;
  }
  std::string name = Copy(text, 1, b - 1);
  bool bad = false;
  CheckName(name, nkTable, bad);
  if (bad) return;
  if (FindVar(VarList, NVar, name, true) > 0) return;
  if (FindNamed(ArrList, NArr, name, true, " уже использовано\rдля описания таблицы.") > 0) return;
  const std::string afterBracket = Copy(text, b + 1, static_cast<int>(text.size()));
  const int e = Pos("]", afterBracket);
  if (e == 0) {
    ShowError(W("Ошибка в записи таблицы!"));
    return;
  }
  const std::string dims = Copy(afterBracket, 1, e - 1);
  const int comma = Pos(",", dims);
  // A comma inside the brackets makes a matrix: "C[1..3,1..4]" gives N 3 and M 4, while "B[1..5]"
  // is a vector with N 5 and M 0.
  const bool vector = comma == 0;
  int32_t n = 0, m = 0;
  if (vector) {
    if (!ReadDimension(dims, "N", MaxVectLen, W("элементов вектора "), n)) return;
  } else {
    if (!ReadDimension(Copy(dims, 1, comma - 1), "N", MaxMatrDim, W("строк матрицы "), n)) return;
    if (!ReadDimension(Copy(dims, comma + 1, static_cast<int>(dims.size())), "M", MaxMatrDim,
                       W("строк матрицы "), m))
      return;
  }
  if (NArr >= MaxArr) {
    ShowError(TooManyTables(MaxArr));
    return;
  }
  // The stores have 4 places for vectors and 4 for matrices; the formal tables of a procedure
  // take the first of them.
  int sameKind = vector ? NFormVect : NFormMatr;
  // sameKind counts the formal tables plus the declared tables of the same shape. One formal
  // vector and two declared vectors give 3, and a new vector is refused once that count reaches
  // MaxVects.
  for (int k = 1; k <= NArr; ++k)
    if ((ArrList[k].Dims == dmVector) == vector) ++sameKind;
  if (sameKind >= (vector ? MaxVects : MaxMatrs)) {
    ShowError(NoPlaceForTable(vector));
    return;
  }
  ++NArr;
  ArrElem& a = ArrList[NArr];
  a.Name = name;
  a.Dims = vector ? dmVector : dmMatrix;
  a.ElemType = type;
  a.N = static_cast<uint8_t>(n);
  a.M = static_cast<uint8_t>(vector ? 0 : m);
  error = false;
}

// Each declaration runs to the next "]": "A[1..5], C[1..3,1..4]" yields "A[1..5]", then the "," is
// removed and " C[1..3,1..4]" follows. A "," or ";" must separate declarations; a trailing one
// just ends the list.
void AddTableList(const std::string& list, uint8_t type, bool& error) {
  error = false;
  std::string rest = Trim(list);
  while (!rest.empty()) {
    const int r = Pos("]", rest);
    if (r == 0) {
      ShowError(W("Ошибка !\r\rСтрока ") + rest + W("не является") + "\r" +
                W("описанием таблицы."));
      error = true;
      return;
    }
    const std::string decl = Copy(rest, 1, r);
    Delete(rest, 1, r);
    AddTableDecl(decl, type, error);
    if (error) return;
    rest = Trim(rest);
    if (rest.empty()) return;
    if (rest[0] != ',' && rest[0] != ';') {
      ShowError(W("Ошибка в записи разделителя таблиц!"));
      error = true;
      return;
    }
    rest.erase(0, 1);
  }
}

// The counts start at the formal tables, so formals keep places 1..NFormVect and 1..NFormMatr, and
// each call rebuilds the declared tables after them in ArrList order. Every element of a new table
// starts Undefined, with sizes cut to MaxVectLen and MaxMatrDim.
void BuildTables() {
  NVect = NFormVect;
  NMatr = NFormMatr;
  for (int k = 1; k <= NArr; ++k) {
    const ArrElem& a = ArrList[k];
    if (a.Dims == dmVector) {
      if (NVect >= MaxVects) continue;  // refused when declared; never written past
      VectElem& v = VectList[++NVect];
      v.Name = a.Name;
      v.ElemType = a.ElemType;
      v.Len = std::min<int>(a.N, MaxVectLen);
      for (int i = 1; i <= v.Len; ++i) v.Elems[i] = Undefined;
    } else {
      if (NMatr >= MaxMatrs) continue;
      MatrElem& mt = MatrList[++NMatr];
      mt.Name = a.Name;
      mt.ElemType = a.ElemType;
      mt.Rows = std::min<uint8_t>(a.N, MaxMatrDim);
      mt.Cols = std::min<uint8_t>(a.M, MaxMatrDim);
      for (int i = 1; i <= mt.Rows; ++i)
        for (int j = 1; j <= mt.Cols; ++j) mt.Elems[i][j] = Undefined;
    }
  }
}

// ---- numbers -------------------------------------------------------------------------------

int StrToIntChecked(const std::string& text, int32_t& value) {
  // Returns the reader's error position, 0 on success, and shows that position in a message when
  // it is not 0; StrToRealChecked below does the same for reals.
  const int pos = ValInt32(text, value);
  if (pos != 0) ShowError(W("Ошибка ввода в позиции:  ") + IntToStr(pos));
  return pos;
}

int StrToRealChecked(const std::string& text, long double& value) {
  const int pos = ValReal(text, value);
  if (pos != 0) ShowError(W("Ошибка ввода в позиции:  ") + IntToStr(pos));
  return pos;
}
