/*
 * Gives the shared program data its working names and supplies small operations on it: topic
 * titles, store-set and view snapshots, the reset of a scheme, and the split of a loop text. Every
 * name below is a reference into LiveState, so code that uses Blocks, VarList or NVar reads and
 * writes the live state directly. ResetScheme empties the grid and zeroes the store, list and
 * formal counts. SplitLoopText cuts a semicolon-separated loop text into fields, and ParseLoopText
 * copies those fields into the Loop* names for the execution step.
 */
#include "scheme/DataBlSch.h"

#include <utility>

#include "expr/Expr.h"
#include "platform/Platform.h"

// Every name bound to its member of the live state.
constinit BlockGrid& Blocks = LiveState.Blocks;
// constinit makes each binding part of constant initialization, so every name refers to its
// LiveState member from program start, whatever order other translation units are initialized in.
constinit BlockGrid& CallerBlocks = LiveState.CallerBlocks;
constinit int32_t& LastBlRow = LiveState.LastBlRow;
constinit int32_t& LastBlCol = LiveState.LastBlCol;
constinit int32_t& CurRow = LiveState.CurRow;
constinit int32_t& CurCol = LiveState.CurCol;
constinit int32_t& HorzPos = LiveState.HorzPos;
constinit int32_t& VertPos = LiveState.VertPos;
constinit uint32_t& BackColor = LiveState.BackColor;
constinit bool& InProc = LiveState.InProc;
constinit int32_t& NFormVar = LiveState.NFormVar;
constinit int32_t& NFormVect = LiveState.NFormVect;
constinit int32_t& NFormMatr = LiveState.NFormMatr;
constinit int& TopicNo = LiveState.TopicNo;
constinit VarElem (&VarList)[MaxVars + 1] = LiveState.VarList;
constinit int32_t& NVar = LiveState.NVar;
constinit VectElem (&VectList)[MaxVects + 1] = LiveState.VectList;
constinit int32_t& NVect = LiveState.NVect;
constinit MatrElem (&MatrList)[MaxMatrs + 1] = LiveState.MatrList;
constinit int32_t& NMatr = LiveState.NMatr;
constinit ArrElem (&ArrList)[MaxArr + 1] = LiveState.ArrList;
constinit int32_t& NArr = LiveState.NArr;
constinit InOutElem (&IOList)[MaxIO + 1] = LiveState.IOList;
constinit int32_t& NIO = LiveState.NIO;
constinit long double (&ActConst)[MaxActConst + 1] = LiveState.ActConst;
constinit int32_t& NActConst = LiveState.NActConst;
constinit VarElem (&TaskInVars)[MaxVars + 1] = LiveState.TaskInVars;
constinit int32_t& NTaskInVars = LiveState.NTaskInVars;
constinit VarElem (&TaskOutVars)[MaxVars + 1] = LiveState.TaskOutVars;
constinit int32_t& NTaskOutVars = LiveState.NTaskOutVars;
constinit VectElem (&TaskInVects)[MaxVects + 1] = LiveState.TaskInVects;
constinit int32_t& NTaskInVects = LiveState.NTaskInVects;
constinit VectElem (&TaskOutVects)[MaxVects + 1] = LiveState.TaskOutVects;
constinit int32_t& NTaskOutVects = LiveState.NTaskOutVects;
constinit MatrElem (&TaskInMatrs)[MaxMatrs + 1] = LiveState.TaskInMatrs;
constinit int32_t& NTaskInMatrs = LiveState.NTaskInMatrs;
constinit MatrElem (&TaskOutMatrs)[MaxMatrs + 1] = LiveState.TaskOutMatrs;
constinit int32_t& NTaskOutMatrs = LiveState.NTaskOutMatrs;
constinit std::string (&TaskInVectFiles)[MaxVects + 1] = LiveState.TaskInVectFiles;
constinit std::string (&TaskOutVectFiles)[MaxVects + 1] = LiveState.TaskOutVectFiles;
constinit std::string (&TaskInMatrFiles)[MaxMatrs + 1] = LiveState.TaskInMatrFiles;
constinit std::string (&TaskOutMatrFiles)[MaxMatrs + 1] = LiveState.TaskOutMatrFiles;
constinit std::string& TestInvitation = LiveState.TestInvitation;
constinit std::string& ProcName = LiveState.ProcName;
constinit std::string& ProcInPart = LiveState.ProcInPart;
constinit std::string& ProcOutPart = LiveState.ProcOutPart;
constinit FormParam (&FormInList)[MaxFormPar + 1] = LiveState.FormInList;
constinit int32_t& NFormIn = LiveState.NFormIn;
constinit FormParam (&FormOutList)[MaxFormPar + 1] = LiveState.FormOutList;
constinit int32_t& NFormOut = LiveState.NFormOut;
constinit VarElem (&IntInScalars)[MaxVars + 1] = LiveState.IntInScalars;
constinit int32_t& NIntInScalars = LiveState.NIntInScalars;
constinit ProcEntry (&ProcList)[MaxProc + 1] = LiveState.ProcList;
constinit int32_t& NProc = LiveState.NProc;
constinit ProcEntry (&ProcSections)[MaxProc + 1] = LiveState.ProcSections;
constinit int32_t& CurProc = LiveState.CurProc;
constinit InOutElem (&ActInList)[MaxIO + 1] = LiveState.ActInList;
constinit int32_t& NActIn = LiveState.NActIn;
constinit InOutElem (&ActOutList)[MaxIO + 1] = LiveState.ActOutList;
constinit int32_t& NActOut = LiveState.NActOut;
constinit VarElem (&CallerVarList)[MaxVars + 1] = LiveState.CallerVarList;
constinit int32_t& CallerNVar = LiveState.CallerNVar;
constinit VectElem (&CallerVectList)[MaxVects + 1] = LiveState.CallerVectList;
constinit int32_t& CallerNVect = LiveState.CallerNVect;
constinit MatrElem (&CallerMatrList)[MaxMatrs + 1] = LiveState.CallerMatrList;
constinit int32_t& CallerNMatr = LiveState.CallerNMatr;
constinit int32_t& CallerLastBlRow = LiveState.CallerLastBlRow;
constinit int32_t& CallerLastBlCol = LiveState.CallerLastBlCol;
constinit int32_t& CallerCurRow = LiveState.CallerCurRow;
constinit int32_t& CallerCurCol = LiveState.CallerCurCol;
constinit int32_t& CallerHorzPos = LiveState.CallerHorzPos;
constinit int32_t& CallerVertPos = LiveState.CallerVertPos;
constinit std::string (&ParFormText)[MaxFormPar + 1] = LiveState.ParFormText;
constinit std::string (&ParActText)[MaxFormPar + 1] = LiveState.ParActText;
constinit long double (&ParValue)[MaxFormPar + 1] = LiveState.ParValue;
constinit int32_t& NParRows = LiveState.NParRows;
constinit int32_t& LoopKind = LiveState.LoopKind;
constinit std::string& LoopName = LiveState.LoopName;
constinit std::string& LoopCond = LiveState.LoopCond;
constinit std::string& LoopParam = LiveState.LoopParam;
constinit std::string& LoopFrom = LiveState.LoopFrom;
constinit std::string& LoopTo = LiveState.LoopTo;
constinit std::string& LoopStep = LiveState.LoopStep;
constinit long double& AssignResult = LiveState.AssignResult;
constinit std::string& CurName = LiveState.CurName;
constinit bool& CondResult = LiveState.CondResult;
constinit bool& Running = LiveState.Running;
constinit bool& ToEndMode = LiveState.ToEndMode;
constinit bool& Aborted = LiveState.Aborted;
constinit int32_t& PrevKind = LiveState.PrevKind;
constinit std::string& LastLoopName = LiveState.LastLoopName;
constinit std::vector<std::string>& OutputNames = LiveState.OutputNames;
constinit std::string& ProblemText = LiveState.ProblemText;
constinit std::string& TestSpec = LiveState.TestSpec;
constinit std::string& WorkDir = LiveState.WorkDir;
constinit std::string& ArraysDir = LiveState.ArraysDir;
constinit std::string& SchemeFile = LiveState.SchemeFile;
constinit std::string& TaskFile = LiveState.TaskFile;
constinit std::string& BmpFile = LiveState.BmpFile;

// The table is built once, on the first call, and the reference returned stays valid for the rest
// of the program. Any topic outside 1..7 maps to entry 0, the empty string: TopicName(0) and
// TopicName(9) both give an empty title.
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

// Packs the current names in the order StoreSet expects, each list followed by its count.
StoreSet CurrentStores() { return StoreSet{VarList, NVar, VectList, NVect, MatrList, NMatr}; }

// The same packing for the Caller* stores of the call state.
StoreSet CallerStores() {
  return StoreSet{CallerVarList, CallerNVar, CallerVectList, CallerNVect, CallerMatrList,
                  CallerNMatr};
}

// Assigning a value-initialized record resets every field to its default, whatever the record
// held.
void ResetArrElem(ArrElem& a) { a = ArrElem{}; }
void ResetFormParam(FormParam& f) { f = FormParam{}; }

void ClearCell(int row, int col) { Blocks[row][col] = BlockElem{}; }

void ClearGrid() {
  for (int c = 1; c <= MaxBlCols; ++c)
    for (int r = 1; r <= MaxBlRows; ++r) ClearCell(r, c);
}

// LastBlRow 0 with LastBlCol 1 matches the default used part of a SchemeView, and CurRow = CurCol
// = 0 means no block is executing. Only the counts of VarList, VectList, MatrList and IOList go to
// 0, and their entries keep old values until they are overwritten; every ArrList entry, by
// contrast, is reset. HorzPos, VertPos, BackColor and TopicNo are not touched.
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
  // With no formal tables counted, BuildTables starts the declared tables at place 1 and
  // AddTableDecl counts no formal tables against the limits.
  NFormVar = 0;
  NFormVect = 0;
  NFormMatr = 0;
}

namespace {

// Takes the trimmed characters before the first ";" of text as a field and cuts the text after
// that ";". Without a ";" the field is empty and the text stays as it is.
std::string TakeField(std::string& text) {
  // Example: for "1; L; x > 0" the field is "1" and the text becomes "L; x > 0", because Delete
  // removes everything up to and including the ";" at p.
  int p = Pos(";", text);
  std::string field = Trim(Copy(text, 1, p - 1));
  Delete(text, 1, p);
  text = Trim(text);
  return field;
}

}  // namespace

// Works on a copy, so the caller's text is unchanged. An empty remainder after the kind or the
// name stops the split and leaves the later fields empty. Example: "1; L; x > 0" gives Kind 1,
// Name "L" and Cond "x > 0".
LoopText SplitLoopText(const std::string& source) {
  LoopText loop;
  std::string text = source;
  // A kind that is not an integer (also a text without ";") gives kind 0, which no loop has.
  if (ValInt32(TakeField(text), loop.Kind) != 0) loop.Kind = 0;
  if (text.empty()) return loop;
  loop.Name = TakeField(text);
  if (text.empty()) return loop;
  // Kinds up to 2, including the 0 of an unreadable kind, take everything left as the condition,
  // inner semicolons included; a higher kind reads three more fields.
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

// All seven Loop* names are overwritten on every call, so a field the text lacks becomes empty
// instead of keeping the previous loop's value.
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

// Grid points at the live Blocks, while the cursors, offsets and colour are copied at the moment
// of the call. A view kept after the scheme changes therefore shows the new cells with the old
// cursor and offsets.
SchemeView CurrentSchemeView() {
  return SchemeView{&Blocks, LastBlRow, LastBlCol, CurRow, CurCol, HorzPos, VertPos, BackColor};
}
