/*
 * Turns a procedure header text into the formal input and output lists (FormInList/NFormIn,
 * FormOutList/NFormOut), checking names, repeats, counts and table bounds, and shows each fault in
 * a message box before setting `error`. ParseProcHeader cuts off the name, splits the bracketed
 * text into input and output parts and each part into integer and real sections, which
 * ParseSection splits into scalar names and table declarations. Table bounds are parsed against
 * IntInScalars, the integer scalar inputs, which are collected right after the integer input
 * names. PlaceFormals then puts the formals at the front of the current store set; an output that
 * shares its name with an input reuses that input's place.
 */
#include "proc/ProcHeader.h"

#include "expr/Expr.h"
#include "platform/Platform.h"
#include "scheme/Names.h"

namespace {

// header       = name [ "(" parameters ")" ]
// parameters   = [ "Вход:" part ] [ "Выход:" part ]
// part         = [ "Цел " section ] [ "Вещ " section ]
// section      = scalar names [ ";" table declarations ]   (tables only when it has no ";")
// declaration  = name "[" "1.." bound [ "," "1.." bound ] "]"

// The list a section appends to, with its count.
struct FormalList {
  // Read from index 1 up to Count; index 0 is never used.
  FormParam* Params;
  // A reference to the global count (NFormIn or NFormOut), so appending through the list updates
  // that count directly.
  int32_t& Count;
};

// Repeats are checked within one list only, so an input and an output may share a name;
// ParseProcHeader marks such outputs as Shared.
int FindFormal(const FormalList& list, const std::string& name) {
  for (int i = 1; i <= list.Count; ++i)
    if (list.Params[i].Name == name) return i;
  return 0;
}

// Tells the two lists apart by their array, only to choose the word in the message.
bool IsInputList(const FormalList& list) { return list.Params == FormInList; }

// Appends a parameter, refusing a 21st one: the list has room for MaxFormPar records only.
void AppendFormal(const FormalList& list, const FormParam& param, bool& error) {
  // With Count already at MaxFormPar nothing is added and Count stays the same.
  if (list.Count >= MaxFormPar) {
    ShowError(W("Ошибка:  слишком много формальных параметров!\r\rЧисло ") +
              (IsInputList(list) ? W("входных") : W("выходных")) +
              W(" параметров процедуры\rдолжно быть не больше  ") + IntToStr(MaxFormPar) + ".");
    error = true;
    return;
  }
  ++list.Count;
  list.Params[list.Count] = param;
}

void RepeatedNameMessage(const std::string& name) {
  ShowError(W("Ошибка !\r\rИмя ") + name + W(" уже использовано") + "\r" +
            W("для описания формального параметра."));
}

// Scalar names separated by ",", each checked as a variable name.
void ParseScalarNames(const std::string& source, uint8_t type, const FormalList& list,
                      bool& error) {
  // A blank section adds nothing and is not a fault.
  std::string text = Trim(source);
  if (text.empty()) return;
  for (;;) {
    // Pos and Copy count from 1, and Pos gives 0 when nothing is found. For "a,b", p is 2 and the
    // name is "a"; Delete then leaves "b", which the next turn takes whole with p = 0.
    int p = Pos(",", text);
    std::string name = p > 0 ? Copy(text, 1, p - 1) : text;
    CheckName(name, nkVariable, error);
    if (error) return;
    if (FindFormal(list, name) > 0) {
      RepeatedNameMessage(name);
      error = true;
      return;
    }
    FormParam param;
    param.Name = name;
    param.ParKind = pkVar;
    param.ParType = type;
    AppendFormal(list, param, error);
    if (error) return;
    if (p == 0) return;
    Delete(text, 1, p);
  }
}

// One bound of a table declaration: "1.." and an arithmetic expression over the integer scalar
// inputs. Gives the text after "1.." as written.
void ParseBound(const std::string& piece, std::string& bound, bool& error) {
  // The bound is the text after the first "1..": for "1..n+1", p is 1 and the bound is "n+1".
  int p = Pos("1..", piece);
  if (p == 0) {
    ShowError(W("Ошибка в записи размерности массива!"));
    error = true;
    return;
  }
  bound = Copy(piece, p + 3, static_cast<int>(piece.size()));
  std::string text = bound;
  ExprTree tree;
  // Only the integer scalar inputs are visible to a bound, so a bound cannot name a table or a
  // real value.
  StoreSet scalars{IntInScalars, NIntInScalars, nullptr, 0, nullptr, 0};
  ParseArith(text, tree, scalars);
  // Only FormulaErrMsg judges the parse and the tree is dropped; the bound is kept as text for
  // SizeFormalTable to evaluate at call time.
  if (!FormulaErrMsg.empty()) {
    ShowError(W("Ошибка в записи размерности массива!"));
    error = true;
  }
}

void ParseTableDecl(const std::string& decl, uint8_t type, const FormalList& list,
                    bool& error) {
  int open = Pos("[", decl);
  if (open == 0) {
    ShowError(W("Ошибка в записи массива!"));
    error = true;
    return;
  }
  std::string name = Copy(decl, 1, open - 1);
  CheckName(name, nkTable, error);
  if (error) return;
  if (FindFormal(list, name) > 0) {
    RepeatedNameMessage(name);
    error = true;
    return;
  }
  std::string after = Copy(decl, open + 1, static_cast<int>(decl.size()));
  int close = Pos("]", after);
  if (close == 0) {
    ShowError(W("Ошибка в записи массива!"));
    error = true;
    return;
  }
  // For "a[1..n,1..m]", `after` is "1..n,1..m]" and close is 10, so dims is "1..n,1..m" and comma
  // is 5. That gives Dim1 "n", Dim2 "m" and kind pkMatr.
  std::string dims = Copy(after, 1, close - 1);
  int comma = Pos(",", dims);
  FormParam param;
  param.Name = name;
  param.ParType = type;
  ParseBound(comma > 0 ? Copy(dims, 1, comma - 1) : dims, param.Dim1, error);
  if (error) return;
  if (comma == 0) {
    param.ParKind = pkVect;
  } else {
    ParseBound(Copy(dims, comma + 1, static_cast<int>(dims.size())), param.Dim2, error);
    if (error) return;
    param.ParKind = pkMatr;
  }
  // The parameter is appended only after all its bounds are accepted, so a failed declaration
  // leaves the list unchanged.
  AppendFormal(list, param, error);
}

// Table declarations separated by "," or ";", worked off from the front.
void ParseTableDecls(const std::string& source, uint8_t type, const FormalList& list,
                     bool& error) {
  std::string rest = Trim(source);
  while (!rest.empty()) {
    // Each declaration runs up to its first "]". For "a[1..n];b[1..n]" the first turn takes
    // "a[1..n]", and the ";" in front of the rest is removed before the next turn.
    int close = Pos("]", rest);
    if (close == 0) {
      ShowError(W("Ошибка !\r\rСтрока ") + rest + W("не является") + "\r" +
                W("описанием массива."));
      error = true;
      return;
    }
    ParseTableDecl(Copy(rest, 1, close), type, list, error);
    if (error) return;
    rest = Trim(Copy(rest, close + 1, static_cast<int>(rest.size())));
    if (rest.empty()) return;
    // A separator standing last, as in "a[1..n];", leaves an empty rest once removed and ends the
    // loop without a fault.
    if (rest[0] != ',' && rest[0] != ';') {
      ShowError(W("Ошибка в записи разделителя массивов!"));
      error = true;
      return;
    }
    Delete(rest, 1, 1);
  }
}

// Refills IntInScalars from scratch with the integer scalars of FormInList, each with value
// Undefined, up to MaxVars entries.
void RebuildIntInScalars() {
  NIntInScalars = 0;
  for (int i = 1; i <= NFormIn && NIntInScalars < MaxVars; ++i) {
    const FormParam& f = FormInList[i];
    if (f.ParKind != pkVar || f.ParType != tyInteger) continue;
    ++NIntInScalars;
    IntInScalars[NIntInScalars] = VarElem{f.Name, tyInteger, Undefined};
  }
}

// One "Цел " or "Вещ " section: its scalar names, then its table declarations.
void ParseSection(const std::string& section, uint8_t type, const FormalList& list,
                  bool inputInteger, bool& error) {
  std::string names, tables;
  // There are three cases. Without "[" the whole section is names and anything after ";" is
  // dropped. With "[" and ";", as in "n,m;a[1..n]", the names come before ";" and the tables after
  // it. With "[" but no ";" the section is all tables.
  int semi = Pos(";", section);
  if (Pos("[", section) == 0) {
    names = semi > 0 ? Copy(section, 1, semi - 1) : section;
  } else if (semi > 0) {
    names = Copy(section, 1, semi - 1);
    tables = Copy(section, semi + 1, static_cast<int>(section.size()));
  } else {
    tables = section;
  }
  ParseScalarNames(names, type, list, error);
  if (error) return;
  // The rebuild runs before this section's own tables are parsed, so bounds in every section can
  // use the integer scalar inputs.
  if (inputInteger) RebuildIntInScalars();
  ParseTableDecls(tables, type, list, error);
}

// The text of a header or call before its "(" and the text after it (empty without "(").
void CutHeader(const std::string& header, std::string& name, std::string& rest) {
  const std::string text = Trim(header);
  const int open = Pos("(", text);
  name = open > 0 ? Copy(text, 1, open - 1) : text;
  rest = open > 0 ? Copy(text, open + 1, static_cast<int>(text.size())) : "";
}

}  // namespace

// Shows no message. A refused name gives an empty HeaderText, a missing ")" leaves both parts
// empty, and the name is cut to MaxNameLen.
HeaderText SplitHeaderText(const std::string& header) {
  HeaderText h;
  std::string name, rest;
  CutHeader(header, name, rest);
  name = Trim(name);
  if (NameFault(name) != 0) return h;
  h.Name = name.substr(0, MaxNameLen);
  const int close = Pos(")", rest);
  if (close > 0) SplitProcHeader(Copy(rest, 1, close - 1), h.InPart, h.OutPart);
  return h;
}

void ParseProcHeader(const std::string& header, bool& error) {
  // Everything is reset first, so an empty header gives a procedure with no name and no
  // parameters. After a fault, the lists hold only what was appended before it.
  error = false;
  ProcName.clear();
  ProcInPart.clear();
  ProcOutPart.clear();
  NFormIn = 0;
  NFormOut = 0;
  NIntInScalars = 0;
  for (int i = 1; i <= MaxFormPar; ++i) {
    ResetFormParam(FormInList[i]);
    ResetFormParam(FormOutList[i]);
  }

  if (Trim(header).empty()) return;

  std::string name, rest;
  CutHeader(header, name, rest);
  CheckName(name, nkProcedure, error);
  if (error) return;
  ProcName = name;

  // A header without "(" declares no parameters.
  if (rest.empty()) return;
  int close = Pos(")", rest);
  if (close == 0) {
    ShowError(W("Ошибка в записи заголовка процедуры!\r\rОтсутствует закрывающая скобка \")\"."));
    error = true;
    return;
  }
  // Any text after the first ")" is ignored.
  SplitProcHeader(Copy(rest, 1, close - 1), ProcInPart, ProcOutPart);

  std::string inInt, inReal, outInt, outReal;
  SplitVarDecl(ProcInPart, inInt, inReal);
  SplitVarDecl(ProcOutPart, outInt, outReal);
  FormalList in{FormInList, NFormIn};
  FormalList out{FormOutList, NFormOut};
  ParseSection(inInt, tyInteger, in, true, error);
  if (error) return;
  ParseSection(inReal, tyReal, in, false, error);
  if (error) return;
  ParseSection(outInt, tyInteger, out, false, error);
  if (error) return;
  ParseSection(outReal, tyReal, out, false, error);
  if (error) return;

  // Shared marks an output whose name is also an input; PlaceFormals gives it that input's place
  // instead of a new one.
  for (int i = 1; i <= NFormIn; ++i) FormInList[i].Shared = 0;
  for (int i = 1; i <= NFormOut; ++i) {
    FormOutList[i].Shared = 0;
    for (int k = 1; k <= NFormIn; ++k)
      if (FormInList[k].Name == FormOutList[i].Name) FormOutList[i].Shared = 1;
  }
}

namespace {

// Drops the first `front` entries of a store, moving the others down.
template <typename Elem>
void DropFront(Elem* list, int32_t& count, int32_t front) {
  // With count below front nothing moves. With count 5 and front 2, entries 3..5 move to 1..3 and
  // count becomes 3.
  if (count < front) return;
  for (int i = front + 1; i <= count; ++i) list[i - front] = list[i];
  count -= front;
}

// Opens a place at position `at` of a store (entries at..count move up by one).
template <typename Elem>
void OpenPlace(Elem* list, int32_t& count, int32_t at) {
  // Copies from the top down so that no entry is overwritten before it has moved. PlaceFormal
  // checks beforehand that the store has room for one more entry.
  for (int i = count; i >= at; --i) list[i + 1] = list[i];
  ++count;
}

}  // namespace

// Formals of each kind fill places 1..NFormVar (or NFormVect, NFormMatr) at the front, so the
// returned place equals the new count of that kind. It returns 0 on a fault.
int PlaceFormal(const FormParam& param, bool& error) {
  error = false;
  bool scalar = param.ParKind == pkVar;
  if (scalar && NVar >= MaxVars) {
    ShowError(W("Ошибка:  слишком много переменных!\r\rЧисло переменных должно быть\r"
                "в пределах от  1  до  ") +
              IntToStr(MaxVars) + ".");
    error = true;
    return 0;
  }
  // Vectors and matrices together count against one limit, MaxVects.
  if (!scalar && NVect + NMatr >= MaxVects) {
    ShowError(W("Ошибка:  слишком много массивов!\r\rЧисло массивов должно быть\r"
                "в пределах от  1  до  ") +
              IntToStr(MaxVects) + ".");
    error = true;
    return 0;
  }
  // Both table stores hold MaxVects == MaxMatrs places; the check above keeps each count below.
  static_assert(MaxVects == MaxMatrs);

  const std::string& name = param.Name;
  // The name must not match any entry of the store, including formals already placed and the
  // procedure's own data.
  if (FindVar(VarList, NVar, name, false) > 0) {
    ShowError(W("Ошибка !\r\rИмя формального параметра ") + name + W(" уже") + "\r" +
              W("использовано для описания переменной."));
    error = true;
    return 0;
  }
  if (FindVect(VectList, NVect, name, false) > 0) {
    ShowError(W("Ошибка !\r\rИмя формального параметра ") + name + W(" уже использовано") +
              "\r" + W("для описания одномерного массива (вектора)."));
    error = true;
    return 0;
  }
  if (FindMatr(MatrList, NMatr, name, false) > 0) {
    ShowError(W("Ошибка !\r\rИмя формального параметра ") + name + W(" уже использовано") +
              "\r" + W("для описания двумерного массива (матрицы)."));
    error = true;
    return 0;
  }

  if (scalar) {
    int at = NFormVar + 1;
    OpenPlace(VarList, NVar, at);
    VarList[at] = VarElem{name, param.ParType, Undefined};
    return ++NFormVar;
  }
  if (param.ParKind == pkVect) {
    int at = NFormVect + 1;
    OpenPlace(VectList, NVect, at);
    VectElem& v = VectList[at];
    v = VectElem{};
    v.Name = name;
    v.ElemType = param.ParType;
    // A table is placed at full size and filled with Undefined; SizeFormalTable sets its real Len,
    // Rows and Cols during binding.
    v.Len = MaxVectLen;
    for (int k = 1; k <= MaxVectLen; ++k) v.Elems[k] = Undefined;
    return ++NFormVect;
  }
  int at = NFormMatr + 1;
  OpenPlace(MatrList, NMatr, at);
  MatrElem& m = MatrList[at];
  m = MatrElem{};
  m.Name = name;
  m.ElemType = param.ParType;
  m.Rows = MaxMatrDim;
  m.Cols = MaxMatrDim;
  for (int i = 1; i <= MaxMatrDim; ++i)
    for (int j = 1; j <= MaxMatrDim; ++j) m.Elems[i][j] = Undefined;
  return ++NFormMatr;
}

void PlaceFormals(bool& error) {
  error = false;
  // Removes the previous call's formals while the old counts still say how many there are, so the
  // procedure's own entries move back to the front.
  DropFront(VarList, NVar, NFormVar);
  DropFront(VectList, NVect, NFormVect);
  DropFront(MatrList, NMatr, NFormMatr);
  NFormVar = 0;
  NFormVect = 0;
  NFormMatr = 0;

  for (int i = 1; i <= NFormIn; ++i) {
    FormInList[i].Slot = static_cast<uint8_t>(PlaceFormal(FormInList[i], error));
    if (error) return;
  }
  for (int i = 1; i <= NFormOut; ++i) {
    FormParam& f = FormOutList[i];
    if (f.Shared) {
      for (int k = 1; k <= NFormIn; ++k) {
        if (FormInList[k].Name == f.Name) {
          // Copies the whole input record, Slot included, so the output reads and writes the same
          // place the input was bound to.
          f = FormInList[k];
          f.Shared = 1;  // still the output that shares the input's place
          break;
        }
      }
      continue;
    }
    f.Slot = static_cast<uint8_t>(PlaceFormal(f, error));
    if (error) return;
  }
}

void SplitCallText(const std::string& source, std::string& name, std::string& inInt,
                   std::string& inReal, std::string& outInt, std::string& outReal) {
  name.clear();
  inInt.clear();
  inReal.clear();
  outInt.clear();
  outReal.clear();
  if (Trim(source).empty()) return;

  std::string rest;
  CutHeader(source, name, rest);
  // The fault stays local. A refused name only clears `name`, so CallBlock finds no procedure and
  // reports that instead.
  bool error = false;
  CheckName(name, nkProcedure, error);
  if (error) {
    name.clear();
    return;
  }
  if (rest.empty()) return;
  int close = Pos(")", rest);
  // The message is shown, but the name is kept and all the parameter texts stay empty.
  if (close == 0) {
    ShowError(W("Ошибка в записи вызова процедуры!\r\rОтсутствует закрывающая скобка \")\"."));
    return;
  }
  std::string inPart, outPart;
  SplitProcHeader(Copy(rest, 1, close - 1), inPart, outPart);
  SplitVarDecl(inPart, inInt, inReal);
  SplitVarDecl(outPart, outInt, outReal);
}

// For a real vector "a" with Dim1 "n" this gives "a[n](вещ)".
std::string FormalText(const FormParam& param) {
  std::string text = param.Name;
  if (param.ParKind == pkVect) text += "[" + param.Dim1 + "]";
  if (param.ParKind == pkMatr) text += "[" + param.Dim1 + "," + param.Dim2 + "]";
  text += param.ParType == tyReal ? W("(вещ)") : W("(цел)");
  return text;
}
