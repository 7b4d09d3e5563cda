#include "proc/ProcCall.h"

#include <cmath>

#include "expr/Expr.h"
#include "platform/Platform.h"
#include "proc/ProcHeader.h"
#include "scheme/ElemRefs.h"

namespace {

// A value of magnitude above this has never been given (Undefined is 1e20).
constexpr long double kUndefinedAbove = 9.99e19L;

bool HasNoValue(long double v) { return std::fabs(v) > kUndefinedAbove; }

// Copies an item list just analysed (IOList/NIO) into a parameter list.
void TakeIOList(InOutElem* list, int32_t& count) {
  count = NIO < MaxIO ? NIO : MaxIO;
  for (int i = 1; i <= count; ++i) list[i] = IOList[i];
}

// The type code of an actual parameter in the caller store set; a constant takes the formal's.
// 0 when the actual does not point at an entry of its store.
uint8_t ActualType(const InOutElem& a, const FormParam& f) {
  switch (a.IOKind) {
    case pkConst:
      return f.ParType;
    case pkVar:
      return a.Idx >= 1 && a.Idx <= CallerNVar ? CallerVarList[a.Idx].VarType : 0;
    case pkVect:
      return a.Idx >= 1 && a.Idx <= CallerNVect ? CallerVectList[a.Idx].ElemType : 0;
    case pkMatr:
      return a.Idx >= 1 && a.Idx <= CallerNMatr ? CallerMatrList[a.Idx].ElemType : 0;
  }
  return 0;
}

bool TypesDiffer(const InOutElem& a, const FormParam& f, bool& error) {
  if (ActualType(a, f) == f.ParType) return false;
  ShowError(W("Ошибка !\r\rНе совпадают типы формального и\rфактического параметров."));
  error = true;
  return true;
}

bool KindsDiffer(const InOutElem& a, const FormParam& f, bool& error) {
  if (a.IOKind == f.ParKind) return false;
  ShowError(W("Ошибка !\r\rНе совпадаeт число измерений формального\rи фактического параметров."));
  error = true;
  return true;
}

// The element of the caller's table named by an element actual, with its text as written.
// False when the index check failed (its message has been shown): the parameter is skipped.
bool ActualElement(const InOutElem& a, long double*& place, std::string& text) {
  // A whole table has no index text; it counts as index 0 and so fails the range check.
  std::string ind1 = a.Ind1.empty() ? "0" : a.Ind1;
  std::string ind2 = a.Ind2.empty() ? "0" : a.Ind2;
  int32_t i = 0, j = 0;
  bool error = false;
  EvalElemIndex(a.IOKind, a.Idx, ind1, ind2, CallerStores(), i, j, error);
  if (error) return false;
  if (a.IOKind == pkVect) {
    place = &CallerVectList[a.Idx].Elems[i];
    text = CallerVectList[a.Idx].Name + "[" + a.Ind1 + "]";
  } else {
    place = &CallerMatrList[a.Idx].Elems[i][j];
    text = CallerMatrList[a.Idx].Name + "[" + a.Ind1 + "," + a.Ind2 + "]";
  }
  return true;
}

std::string VectText(const VectElem& v) { return v.Name + "[" + IntToStr(v.Len) + "]"; }
std::string MatrText(const MatrElem& m) {
  return m.Name + "[" + IntToStr(m.Rows) + "," + IntToStr(m.Cols) + "]";
}

void WriteRow(int i, const std::string& actual, long double value) {
  ParActText[i] = actual;
  ParValue[i] = value;
}

// The formal's place must have been given by PlaceFormals; one that was not placed (its fault
// has been shown) is not bound.
bool Placed(const FormParam& f) {
  switch (f.ParKind) {
    case pkVar:
      return f.Slot >= 1 && f.Slot <= NVar;
    case pkVect:
      return f.Slot >= 1 && f.Slot <= NVect;
    case pkMatr:
      return f.Slot >= 1 && f.Slot <= NMatr;
  }
  return false;
}

// ---- inputs ----

// One scalar input. False when it was skipped after an index fault (no failure).
bool BindScalarIn(int row, const FormParam& f, const InOutElem& a, bool& error) {
  long double value = 0;
  std::string text;
  switch (a.IOKind) {
    case pkConst: {
      long double c = a.Idx >= 1 && a.Idx <= MaxActConst ? ActConst[a.Idx] : Undefined;
      if (f.ParType == tyInteger) {
        value = RoundEven(c);
        text = RoundedIntText(c);
      } else {
        value = c;
        text = FormatGeneral(c, 15);
      }
      break;
    }
    case pkVar:
      value = CallerVarList[a.Idx].Value;
      text = CallerVarList[a.Idx].Name;
      break;
    default: {
      long double* place = nullptr;
      if (!ActualElement(a, place, text)) return false;
      value = *place;
      break;
    }
  }
  VarList[f.Slot].Value = value;
  WriteRow(row, text, value);
  if (HasNoValue(value)) {
    ShowError(W("Ошибка !\r\rНе определено значение входного\rпараметра процедуры ") + f.Name +
              ".");
    error = true;
  }
  return true;
}

void BindVectorIn(int row, const FormParam& f, const InOutElem& a, bool& error) {
  VectElem& formal = VectList[f.Slot];
  const VectElem& actual = CallerVectList[a.Idx];
  if (formal.Len != actual.Len) {
    ShowError(W("Ошибка !\r\rНе совпадают длины формального\rи фактического параметров-векторов."));
    error = true;
    return;
  }
  for (int k = 1; k <= formal.Len; ++k) {
    formal.Elems[k] = actual.Elems[k];
    if (HasNoValue(actual.Elems[k])) {
      ShowError(W("Ошибка !\r\rНе определено значение входного параметра\r"
                  "процедуры - элемента вектора ") +
                f.Name + "[" + IntToStr(k) + "].");
      error = true;
      break;
    }
  }
  WriteRow(row, VectText(actual), Undefined);
}

void BindMatrixIn(int row, const FormParam& f, const InOutElem& a, bool& error) {
  MatrElem& formal = MatrList[f.Slot];
  const MatrElem& actual = CallerMatrList[a.Idx];
  if (formal.Rows != actual.Rows) {
    ShowError(W("Ошибка !\r\rНе совпадает число строк формального\rи фактического параметров-матриц."));
    error = true;
    return;
  }
  if (formal.Cols != actual.Cols) {
    ShowError(W("Ошибка !\r\rНе совпадает число столбцов формального\r"
                "и фактического параметров-матриц."));
    error = true;
    return;
  }
  for (int i = 1; i <= formal.Rows; ++i) {
    for (int j = 1; j <= formal.Cols; ++j) {
      formal.Elems[i][j] = actual.Elems[i][j];
      if (HasNoValue(actual.Elems[i][j])) {
        ShowError(W("Ошибка !\r\rНе определено значение входного параметра\r"
                    "процедуры - элемента матрицы ") +
                  f.Name + "[" + IntToStr(i) + "," + IntToStr(j) + "].");
        error = true;
        return;  // nothing more is written for this parameter
      }
    }
  }
  WriteRow(row, MatrText(actual), Undefined);
}

// ---- outputs ----

// One scalar output. False when it was skipped after an index fault.
bool BindScalarOut(int row, const FormParam& f, const InOutElem& a) {
  long double value = VarList[f.Slot].Value;
  std::string text;
  if (a.IOKind == pkVar) {
    CallerVarList[a.Idx].Value = value;
    text = CallerVarList[a.Idx].Name;
  } else if (a.IOKind == pkVect || a.IOKind == pkMatr) {
    long double* place = nullptr;
    if (!ActualElement(a, place, text)) return false;
    *place = value;
  } else {
    return false;  // an output list holds no constants
  }
  WriteRow(row, text, value);
  return true;
}

void BindVectorOut(int row, const FormParam& f, const InOutElem& a, bool& error) {
  const VectElem& formal = VectList[f.Slot];
  VectElem& actual = CallerVectList[a.Idx];
  if (formal.Len != actual.Len) {
    ShowError(W("Ошибка !\r\rНе совпадают длины формального\rи фактического параметров-векторов."));
    error = true;
    return;
  }
  for (int k = 1; k <= formal.Len; ++k) actual.Elems[k] = formal.Elems[k];
  WriteRow(row, VectText(actual), Undefined);
}

void BindMatrixOut(int row, const FormParam& f, const InOutElem& a, bool& error) {
  const MatrElem& formal = MatrList[f.Slot];
  MatrElem& actual = CallerMatrList[a.Idx];
  if (formal.Rows != actual.Rows) {
    ShowError(W("Ошибка !\r\rНе совпадает число строк формального (") + f.Name + ")" + "\r" +
              W("и фактического (") + actual.Name + W(") параметров-матриц:") + "\r" +
              W("N_форм = ") + IntToStr(formal.Rows) + "\r" + W("N_факт = ") +
              IntToStr(actual.Rows));
    error = true;
    return;
  }
  if (formal.Cols != actual.Cols) {
    ShowError(W("Ошибка !\r\rНе совпадает число столбцов формального\r"
                "и фактического параметров-матриц."));
    error = true;
    return;
  }
  for (int i = 1; i <= formal.Rows; ++i)
    for (int j = 1; j <= formal.Cols; ++j) actual.Elems[i][j] = formal.Elems[i][j];
  WriteRow(row, MatrText(actual), Undefined);
}

// The actual table of a formal table parameter must be a table of the same dimension in the
// caller store set.
bool ActualTableExists(const InOutElem& a) {
  if (a.IOKind == pkVect) return a.Idx >= 1 && a.Idx <= CallerNVect;
  if (a.IOKind == pkMatr) return a.Idx >= 1 && a.Idx <= CallerNMatr;
  return false;
}

bool ActualScalarExists(const InOutElem& a) {
  switch (a.IOKind) {
    case pkConst:
      return true;
    case pkVar:
      return a.Idx >= 1 && a.Idx <= CallerNVar;
    case pkVect:
      return a.Idx >= 1 && a.Idx <= CallerNVect;
    case pkMatr:
      return a.Idx >= 1 && a.Idx <= CallerNMatr;
  }
  return false;
}

// One parameter in either direction. False when it was skipped or failed (error set).
bool BindOne(int row, const FormParam& f, const InOutElem& a, bool input, bool& error) {
  if (TypesDiffer(a, f, error)) return false;
  // A formal without its place (PlaceFormals failed before it and said so) is not bound, and
  // neither is an actual that points outside its store.
  if (!Placed(f) || (f.ParKind == pkVar ? !ActualScalarExists(a) : false)) {
    error = true;
    return false;
  }
  if (f.ParKind == pkVar) return input ? BindScalarIn(row, f, a, error) : BindScalarOut(row, f, a);
  if (KindsDiffer(a, f, error)) return false;
  if (!ActualTableExists(a)) {
    error = true;
    return false;
  }
  SizeFormalTable(f, error);
  if (error) return false;
  if (f.ParKind == pkVect)
    input ? BindVectorIn(row, f, a, error) : BindVectorOut(row, f, a, error);
  else
    input ? BindMatrixIn(row, f, a, error) : BindMatrixOut(row, f, a, error);
  return !error;
}

void Bind(const FormParam* formals, int32_t nFormal, const InOutElem* actuals, int32_t nActual,
          bool input, bool& error) {
  error = false;
  ClearParamRows(nFormal);
  if (nFormal != nActual) {
    ShowError(input ? W("Ошибка !\r\rНе совпадает число входных формальных\r"
                        "и фактических параметров процедуры.")
                    : W("Ошибка !\r\rНе совпадает число выходных формальных\r"
                        "и фактических параметров процедуры."));
    error = true;
    return;
  }
  for (int i = 1; i <= nFormal && i <= MaxFormPar; ++i) {
    bool bound = BindOne(i, formals[i], actuals[i], input, error);
    if (error) return;
    // A parameter skipped after an index fault leaves its row blank.
    if (bound) ParFormText[i] = FormalText(formals[i]);
  }
}

}  // namespace

void ClearParamRows(int rows) {
  for (int i = 1; i <= MaxFormPar; ++i) {
    ParFormText[i].clear();
    ParActText[i].clear();
    ParValue[i] = Undefined;
  }
  NParRows = rows < 0 ? 0 : (rows > MaxFormPar ? MaxFormPar : rows);
}

void CallBlock(const std::string& text, bool& error) {
  error = false;
  NActIn = 0;
  NActOut = 0;
  std::string name, inInt, inReal, outInt, outReal;
  SplitCallText(text, name, inInt, inReal, outInt, outReal);

  CurProc = 0;
  // A call whose name is missing or was refused names no procedure, not even one registered
  // without a name (an empty or faulty header).
  for (int k = 1; k <= NProc && !name.empty(); ++k) {
    if (ProcList[k].Name == name) {
      CurProc = k;
      break;
    }
  }
  if (CurProc == 0) {
    ShowError(W("Ошибка!\r\rОтсутствует процедура с именем ") + name + ".");
    error = true;
    return;
  }

  std::string inputs = inInt.empty() ? inReal : (inReal.empty() ? inInt : inInt + "," + inReal);
  ParseIOList(inputs, true, error);
  if (error) return;
  TakeIOList(ActInList, NActIn);
  const int32_t inputConsts = NActConst;

  std::string outputs =
      outInt.empty() ? outReal : (outReal.empty() ? outInt : outInt + "," + outReal);
  ParseIOList(outputs, false, error);
  // The analysis of the outputs starts the constant list afresh but adds nothing to it (an
  // output is never a constant): the values of the inputs' constants are still in place.
  NActConst = inputConsts;
  if (error) return;
  TakeIOList(ActOutList, NActOut);
}

void SizeFormalTable(const FormParam& param, bool& error) {
  error = false;
  // A size that must not exceed `max`; a value below 1 gives 0, which no actual table has.
  auto size = [&](const std::string& bound, int max, const std::string& what, int& out) {
    long double v = EvalArith(bound, CurrentStores(), error);
    if (error) return;
    v = RoundEven(v);
    if (v > max) {
      ShowError(W("Ошибка !\r\r") + what + RoundedIntText(v) + W(" превышает") + "\r" +
                W("предельно допустимое значение Max = ") + IntToStr(max) + ".");
      error = true;
      return;
    }
    out = v >= 1 ? static_cast<int>(v) : 0;
  };
  if (param.ParKind == pkVect) {
    if (param.Slot < 1 || param.Slot > NVect) return;
    int len = 0;
    size(param.Dim1, MaxVectLen, W("Длина массива = "), len);
    if (!error) VectList[param.Slot].Len = len;
  } else if (param.ParKind == pkMatr) {
    if (param.Slot < 1 || param.Slot > NMatr) return;
    int rows = 0, cols = 0;
    size(param.Dim1, MaxMatrDim, W("Число строк матрицы = "), rows);
    if (error) return;
    MatrList[param.Slot].Rows = static_cast<uint8_t>(rows);
    size(param.Dim2, MaxMatrDim, W("Число столбцов матрицы = "), cols);
    if (error) return;
    MatrList[param.Slot].Cols = static_cast<uint8_t>(cols);
  }
}

void BindInputs(bool& error) { Bind(FormInList, NFormIn, ActInList, NActIn, true, error); }

void BindOutputs(bool& error) { Bind(FormOutList, NFormOut, ActOutList, NActOut, false, error); }

void SaveCallerContext() {
  for (int r = 1; r <= MaxBlRows; ++r)
    for (int c = 1; c <= MaxBlCols; ++c) CallerBlocks[r][c] = Blocks[r][c];
  CallerLastBlRow = LastBlRow;
  CallerLastBlCol = LastBlCol;
  CallerCurRow = CurRow;
  CallerCurCol = CurCol;
  CallerHorzPos = HorzPos;
  CallerVertPos = VertPos;
  for (int i = 1; i <= MaxVars; ++i) CallerVarList[i] = VarList[i];
  CallerNVar = NVar;
  for (int i = 1; i <= MaxVects; ++i) CallerVectList[i] = VectList[i];
  CallerNVect = NVect;
  for (int i = 1; i <= MaxMatrs; ++i) CallerMatrList[i] = MatrList[i];
  CallerNMatr = NMatr;
  BackColor = clProcBack;
}

void RestoreCallerContext() {
  for (int r = 1; r <= MaxBlRows; ++r)
    for (int c = 1; c <= MaxBlCols; ++c) Blocks[r][c] = CallerBlocks[r][c];
  LastBlRow = CallerLastBlRow;
  LastBlCol = CallerLastBlCol;
  CurRow = CallerCurRow;
  CurCol = CallerCurCol;
  HorzPos = CallerHorzPos;
  VertPos = CallerVertPos;
  for (int i = 1; i <= MaxVars; ++i) VarList[i] = CallerVarList[i];
  NVar = CallerNVar;
  for (int i = 1; i <= MaxVects; ++i) VectList[i] = CallerVectList[i];
  NVect = CallerNVect;
  for (int i = 1; i <= MaxMatrs; ++i) MatrList[i] = CallerMatrList[i];
  NMatr = CallerNMatr;
  NFormVar = 0;
  NFormVect = 0;
  NFormMatr = 0;
  BackColor = clSchemeBack;
}
