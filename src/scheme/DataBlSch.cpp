#include "scheme/DataBlSch.h"

#include <utility>

#include "expr/Expr.h"
#include "platform/Platform.h"

BlockGrid Blocks;
BlockGrid CallerBlocks;
int32_t LastBlRow = 0, LastBlCol = 1;

int32_t CurRow = 0, CurCol = 0;
int32_t HorzPos = 0, VertPos = 0;
uint32_t BackColor = clSchemeBack;
bool InProc = false;
int32_t NFormVar = 0, NFormVect = 0, NFormMatr = 0;

int TopicNo = 1;

VarElem VarList[MaxVars + 1];
int32_t NVar = 0;
VectElem VectList[MaxVects + 1];
int32_t NVect = 0;
MatrElem MatrList[MaxMatrs + 1];
int32_t NMatr = 0;

ArrElem ArrList[MaxArr + 1];
int32_t NArr = 0;

InOutElem IOList[MaxIO + 1];
int32_t NIO = 0;
long double ActConst[MaxActConst + 1];
int32_t NActConst = 0;

VarElem TaskInVars[MaxVars + 1];
int32_t NTaskInVars = 0;
VarElem TaskOutVars[MaxVars + 1];
int32_t NTaskOutVars = 0;
VectElem TaskInVects[MaxVects + 1];
int32_t NTaskInVects = 0;
VectElem TaskOutVects[MaxVects + 1];
int32_t NTaskOutVects = 0;
MatrElem TaskInMatrs[MaxMatrs + 1];
int32_t NTaskInMatrs = 0;
MatrElem TaskOutMatrs[MaxMatrs + 1];
int32_t NTaskOutMatrs = 0;
std::string TaskInVectFiles[MaxVects + 1];
std::string TaskOutVectFiles[MaxVects + 1];
std::string TaskInMatrFiles[MaxMatrs + 1];
std::string TaskOutMatrFiles[MaxMatrs + 1];
std::string TestInvitation;

std::string ProcName;
std::string ProcInPart, ProcOutPart;
FormParam FormInList[MaxFormPar + 1];
int32_t NFormIn = 0;
FormParam FormOutList[MaxFormPar + 1];
int32_t NFormOut = 0;
VarElem IntInScalars[MaxVars + 1];
int32_t NIntInScalars = 0;
ProcEntry ProcList[MaxProc + 1];
int32_t NProc = 0;
ProcEntry ProcSections[MaxProc + 1];
int32_t CurProc = 0;

InOutElem ActInList[MaxIO + 1];
int32_t NActIn = 0;
InOutElem ActOutList[MaxIO + 1];
int32_t NActOut = 0;
VarElem CallerVarList[MaxVars + 1];
int32_t CallerNVar = 0;
VectElem CallerVectList[MaxVects + 1];
int32_t CallerNVect = 0;
MatrElem CallerMatrList[MaxMatrs + 1];
int32_t CallerNMatr = 0;
int32_t CallerLastBlRow = 0, CallerLastBlCol = 0, CallerCurRow = 0, CallerCurCol = 0,
        CallerHorzPos = 0, CallerVertPos = 0;
std::string ParFormText[MaxFormPar + 1];
std::string ParActText[MaxFormPar + 1];
long double ParValue[MaxFormPar + 1];
int32_t NParRows = 0;

int32_t LoopKind = 0;
std::string LoopName, LoopCond, LoopParam, LoopFrom, LoopTo, LoopStep;

long double AssignResult = 0;
std::string CurName;
bool CondResult = false;

bool Running = false;
bool ToEndMode = false;
bool Aborted = false;
int32_t PrevKind = 0;
std::string LastLoopName;

std::string ProblemText;
std::string TestSpec;
std::string WorkDir, ArraysDir, SchemeFile, TaskFile, BmpFile;

const std::string& TopicName(int topic) {
  static const std::string names[8] = {
      std::string(),
      W("Схемы линейных алгоритмов"),
      W("Схемы алгоритмов с ветвлениями"),
      W("Схемы алгоритмов с циклами \"ПОКА\""),
      W("Схемы алгоритмов с циклами \"ДО\""),
      W("Схемы алгоритмов с циклами \"ДЛЯ\""),
      W("Схемы алгоритмов с массивами"),
      W("Схемы алгоритмов с процедурами"),
  };
  return names[topic >= 1 && topic <= 7 ? topic : 0];
}

StoreSet CurrentStores() { return StoreSet{VarList, NVar, VectList, NVect, MatrList, NMatr}; }

StoreSet CallerStores() {
  return StoreSet{CallerVarList, CallerNVar, CallerVectList, CallerNVect, CallerMatrList,
                  CallerNMatr};
}

void ResetArrElem(ArrElem& a) { a = ArrElem{}; }
void ResetFormParam(FormParam& f) { f = FormParam{}; }

void ClearCell(int row, int col) { Blocks[row][col] = BlockElem{}; }

void ClearGrid() {
  for (int c = 1; c <= MaxBlCols; ++c)
    for (int r = 1; r <= MaxBlRows; ++r) ClearCell(r, c);
}

void ResetScheme() {
  ClearGrid();
  LastBlRow = 0;
  LastBlCol = 1;
  CurRow = 0;
  CurCol = 0;
  NVar = 0;
  NVect = 0;
  NMatr = 0;
  NArr = 0;
  NIO = 0;
  for (int i = 1; i <= MaxArr; ++i) ResetArrElem(ArrList[i]);
  NFormVar = 0;
  NFormVect = 0;
  NFormMatr = 0;
}

namespace {

// Takes the trimmed characters before the first ";" of text as a field and cuts the text after
// that ";". Without a ";" the field is empty and the text stays as it is.
std::string TakeField(std::string& text) {
  int p = Pos(";", text);
  std::string field = Trim(Copy(text, 1, p - 1));
  Delete(text, 1, p);
  text = Trim(text);
  return field;
}

}  // namespace

LoopText SplitLoopText(const std::string& source) {
  LoopText loop;
  std::string text = source;
  // A kind that is not an integer (also a text without ";") gives kind 0, which no loop has.
  if (ValInt32(TakeField(text), loop.Kind) != 0) loop.Kind = 0;
  if (text.empty()) return loop;
  loop.Name = TakeField(text);
  if (text.empty()) return loop;
  if (loop.Kind <= 2) {
    loop.Cond = text;
    return loop;
  }
  loop.Param = TakeField(text);
  loop.From = TakeField(text);
  loop.To = TakeField(text);
  loop.Step = text;
  return loop;
}

void ParseLoopText(const std::string& text) {
  LoopText loop = SplitLoopText(text);
  LoopKind = loop.Kind;
  LoopName = std::move(loop.Name);
  LoopCond = std::move(loop.Cond);
  LoopParam = std::move(loop.Param);
  LoopFrom = std::move(loop.From);
  LoopTo = std::move(loop.To);
  LoopStep = std::move(loop.Step);
}

SchemeView CurrentSchemeView() {
  return SchemeView{&Blocks, LastBlRow, LastBlCol, CurRow, CurCol, HorzPos, VertPos, BackColor};
}

void ResetAllData() {
  ResetScheme();
  for (int r = 1; r <= MaxBlRows; ++r)
    for (int c = 1; c <= MaxBlCols; ++c) CallerBlocks[r][c] = BlockElem{};
  HorzPos = VertPos = 0;
  BackColor = clSchemeBack;
  InProc = false;
  for (auto& v : VarList) v = VarElem{};
  for (auto& v : VectList) v = VectElem{};
  for (auto& m : MatrList) m = MatrElem{};
  for (auto& e : IOList) e = InOutElem{};
  NActConst = 0;
  NTaskInVars = NTaskOutVars = NTaskInVects = NTaskOutVects = NTaskInMatrs = NTaskOutMatrs = 0;
  for (int i = 0; i <= MaxVects; ++i) {
    TaskInVects[i] = TaskOutVects[i] = VectElem{};
    TaskInMatrs[i] = TaskOutMatrs[i] = MatrElem{};
    TaskInVectFiles[i].clear();
    TaskOutVectFiles[i].clear();
    TaskInMatrFiles[i].clear();
    TaskOutMatrFiles[i].clear();
  }
  TestInvitation.clear();
  ProcName.clear();
  ProcInPart.clear();
  ProcOutPart.clear();
  for (auto& f : FormInList) ResetFormParam(f);
  for (auto& f : FormOutList) ResetFormParam(f);
  NFormIn = NFormOut = NIntInScalars = 0;
  for (auto& p : ProcList) p = ProcEntry{};
  for (auto& p : ProcSections) p = ProcEntry{};
  NProc = 0;
  CurProc = 0;
  NActIn = NActOut = 0;
  CallerNVar = CallerNVect = CallerNMatr = 0;
  CallerLastBlRow = CallerLastBlCol = CallerCurRow = CallerCurCol = CallerHorzPos =
      CallerVertPos = 0;
  NParRows = 0;
  LoopKind = 0;
  LoopName.clear();
  LoopCond.clear();
  LoopParam.clear();
  LoopFrom.clear();
  LoopTo.clear();
  LoopStep.clear();
  AssignResult = 0;
  CurName.clear();
  CondResult = false;
  Running = ToEndMode = Aborted = false;
  PrevKind = 0;
  LastLoopName.clear();
  ProblemText.clear();
  TestSpec.clear();
  WorkDir.clear();
  ArraysDir.clear();
  SchemeFile.clear();
  TaskFile.clear();
  BmpFile.clear();
  ResetFormulaState();
}
