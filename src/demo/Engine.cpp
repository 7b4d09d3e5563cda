#include "demo/Engine.h"

#include <algorithm>
#include <vector>

#include "demo/Activation.h"
#include "demo/CommandStates.h"
#include "demo/Frontend.h"
#include "demo/Guidance.h"
#include "demo/ProcVisits.h"
#include "demo/ViewContent.h"
#include "demo/ViewControl.h"
#include "expr/Expr.h"
#include "expr/StdFuncs.h"
#include "platform/Platform.h"
#include "scheme/DataBlSch.h"
#include "scheme/Names.h"
#include "stmt/Statements.h"

namespace {

constinit long long& stepsAsked = LiveState.StepsAsked;
constinit long long& stepsMoved = LiveState.StepsMoved;

bool InUsedGrid(int r, int c) { return r >= 1 && r <= LastBlRow && c >= 1 && c <= LastBlCol; }

// Kind of a cell; cells outside the used grid count as empty.
BlockKind KindAt(int r, int c) { return InUsedGrid(r, c) ? Blocks[r][c].BlKind : bkEmpty; }

bool IsLoopCell(int r, int c, BlockKind kind, int level) {
  return InUsedGrid(r, c) && Blocks[r][c].BlKind == kind && Blocks[r][c].BlLevel == level;
}

// A line into the trace band of the current row.
void Trace(int yOffset, uint32_t colour, const std::string& text, bool underline = false) {
  Front().TraceWrite(CurRow, yOffset, colour, underline, text);
}

// The condition of the last branch or loop with its truth value, at yOffset of the band, and
// the guidance message t (true) or f (false) appended.
void ConditionTrace(int yOffset, GuideNo t, GuideNo f) {
  if (CondResult) {
    GuideMessage(true, t);
    Trace(yOffset, clGreen, CondTraceText);
    Trace(yOffset + 17, clGreen, W("- Истина"), true);
  } else {
    GuideMessage(true, f);
    Trace(yOffset, clRed, CondTraceText);
    Trace(yOffset + 17, clRed, W("- Ложь"), true);
  }
}

// The tables view of every vector, then of every matrix.
void ShowEveryTable(ViewMode mode) {
  for (int i = 1; i <= NVect; ++i) Front().ShowTablesView(BuildTablesView(pkVect, i, mode));
  for (int i = 1; i <= NMatr; ++i) Front().ShowTablesView(BuildTablesView(pkMatr, i, mode));
}

// The single-table view of list item `item`, titled with `caption` (UTF-8); returns the item's
// trace text.
std::string ShowSingleTable(int item, const char* caption) {
  Front().ShowSingleTableView(BuildSingleTableView(item, W(caption)));
  return W("Таблица ") + CurName;
}

// The memory after the end block, then the run is over.
void EndOfScheme() {
  GuideMessage(gmMemoryAfterRun);
  GuideMessage(true, gmPressOk);
  if (NVar > 0) Front().ShowVariablesView(BuildVariablesView(vmResults));
  ShowEveryTable(vmResults);
  GuideMessage(gmPressNext);
  Running = false;
  InitRunOpt();
  Front().SetEnabled(Ctl::ReadyBtn, false);
  Front().SetEnabled(Ctl::ReturnOpt, true);
  GuideMessage(gmFinished);
}

// The items of the output block just executed, by the name of the variable or the table, once
// each: the control test marks a result only when the scheme has shown it. What a procedure
// shows is its formal parameters', not a result.
void RecordOutputNames() {
  if (InProc) return;
  for (int i = 1; i <= NIO && i <= MaxIO; ++i) {
    const InOutElem& item = IOList[i];
    std::string name;
    if (item.IOKind == pkVar && item.Idx >= 1 && item.Idx <= NVar)
      name = VarList[item.Idx].Name;
    else if (item.IOKind == pkVect && item.Idx >= 1 && item.Idx <= NVect)
      name = VectList[item.Idx].Name;
    else if (item.IOKind == pkMatr && item.Idx >= 1 && item.Idx <= NMatr)
      name = MatrList[item.Idx].Name;
    if (!name.empty() &&
        std::find(OutputNames.begin(), OutputNames.end(), name) == OutputNames.end())
      OutputNames.push_back(name);
  }
}

void LoopHead(const std::string& text) {
  ParseLoopText(text);
  bool error = false;
  switch (LoopKind) {
    case lkWhile:
      StepMessage(smWhileHead, LoopCond);
      LoopCondBlock(LoopCond, error);
      ConditionTrace(12, gmLoopBody, gmLoopDone);
      break;
    case lkUntil:
      StepMessage(smUntilHead, LoopCond);  // the body is always entered
      break;
    case lkFor: {
      ForLoopStep(PrevKind, LastLoopName, LoopParam, LoopStep, LoopTo, LoopFrom, LoopName, error);
      StepMessage(smForHead, LoopParam + " <= " + LoopTo);
      const int k = FindVar(VarList, NVar, Trim(LoopParam), false);
      Trace(2, clMaroon, LoopParam + " = " + (k > 0 ? FormatGeneral(VarList[k].Value, 5) : ""));
      ConditionTrace(19, gmLoopBody, gmLoopDone);
      break;
    }
    default:
      break;
  }
  LastLoopName = LoopName;
}

void LoopFoot(const std::string& text) {
  ParseLoopText(text);
  bool error = false;
  if (LoopKind == lkWhile || LoopKind == lkFor) {
    StepMessage(smLoopFoot, "");
  } else if (LoopKind == lkUntil) {
    StepMessage(smUntilFoot, LoopCond);
    LoopCondBlock(LoopCond, error);
    ConditionTrace(12, gmUntilDone, gmUntilBack);
  }
  LastLoopName = LoopName;
}

}  // namespace

// ---- the run commands ----------------------------------------------------------------------

void RunProgram() {
  Aborted = false;
  ToEndMode = false;
  Running = true;
  OutputNames.clear();
  Front().ClearTrace(BackColor);
  CurRow = 1;
  CurCol = 1;
  PositionBlock();
  if (!InProc) NFormVar = NFormVect = NFormMatr = 0;
  RunOptActiv();
  DrawDeactiv();
  Front().SetEnabled(Ctl::ProcOpt, false);
  Front().SetEnabled(Ctl::StartOpt, false);
  GuideMessage(gmNextBlock);
}

bool NextBlockCommand() {
  ++stepsAsked;
  if (!MoveToNextBlock()) return false;
  ++stepsMoved;
  ExecuteCurrentBlock();
  return true;
}

long long StepsAsked() { return stepsAsked; }
long long StepsMoved() { return stepsMoved; }

void ToEndCommand() {
  ToEndMode = true;
  Front().SetEnabled(Ctl::NextBlBtn, false);
  Front().SetEnabled(Ctl::ToEndBtn, false);
  GuideMessage(gmHowToAbort);
  while (Running) {
    const bool moved = NextBlockCommand();
    // A run standing on a cell it cannot leave goes on only when the learner aborts it:
    // wait for the next window event instead of spinning.
    if (!moved && Running)
      Front().WaitForEvents();
    else
      Front().ProcessPendingEvents();
    if (Aborted) return;
  }
  ToEndMode = false;
}

void AbortCommand() {
  Running = false;
  Aborted = true;
  AbortInProcedure();
  CurRow = 1;
  CurCol = 1;
  PositionBlock();
  CurRow = 0;
  CurCol = 0;
  DrawWholeSchemeH();
  InitRunOpt();
  if (TopicNo == 7) Front().SetEnabled(Ctl::ProcOpt, true);
  Front().SetEnabled(Ctl::ReturnOpt, true);
  Aborted = false;
  GuideMessage(gmRunAborted);
}

// ---- parts of a step -----------------------------------------------------------------------

// Every search stays inside the used grid, and a move whose target would lie outside it is not
// made. Placeholders are passed by moving one row down each, so the move always ends.
bool MoveToNextBlock() {
  int r = CurRow, c = CurCol;
  int prevKind = PrevKind;
  for (;;) {
    const BlockKind kind = KindAt(r, c);
    if (kind > LastBlockKind) return false;  // no block has this code: a blank cell
    prevKind = kind;
    switch (kind) {
      case bkBegin:
      case bkProcBegin:
        ++r;
        break;
      case bkInput:
      case bkOutput:
      case bkAssign:
      case bkTableDecl:
      case bkVarDecl:
      case bkCall:
      case bkPlaceholder: {
        const uint8_t arrow = Blocks[r][c].BlArrow;
        if (arrow == arTurnLeft || arrow == arPassLeft) {
          --c;
          while (InUsedGrid(r, c) &&
                 (Blocks[r][c].BlArrow == arPassLeft || Blocks[r][c].BlKind == bkJoinPass))
            --c;
        }
        ++r;
        break;
      }
      case bkFork:
        if (!CondResult) {
          // The "нет" path turns down at the first bkForkDown to the right; the search ends at
          // the last column of the grid.
          do ++c;
          while (c < LastBlCol && KindAt(r, c) != bkForkDown);
        }
        ++r;
        break;
      case bkLoopHead:
        if ((LoopKind == lkWhile || LoopKind == lkFor) && !CondResult) {
          const int level = Blocks[r][c].BlLevel;
          do ++r;
          while (!IsLoopCell(r, c, bkLoopFoot, level) && r < LastBlRow - 1);
        }
        ++r;
        break;
      case bkLoopFoot: {
        const int level = Blocks[r][c].BlLevel;
        if (LoopKind == lkWhile || LoopKind == lkFor || (LoopKind == lkUntil && !CondResult)) {
          do --r;
          while (!IsLoopCell(r, c, bkLoopHead, level) && r > 1);
        } else if (LoopKind == lkUntil) {
          ++r;  // the do-until loop ends
        }
        // any other loop kind: no move, the foot is executed again
        break;
      }
      case bkEmpty:  // the end blocks, line pieces and blank kinds carry no flow
      case bkEnd:
      case bkUnused9:
      case bkForkDown:
      case bkForkPass:
      case bkJoinPass:
      case bkProcEnd:
      case bkExitDown:
      case bkExitBack:
      case bkExitPass:
        return false;
    }
    if (!InUsedGrid(r, c)) return false;
    if (Blocks[r][c].BlKind != bkPlaceholder) break;
  }
  PrevKind = prevKind;
  CurRow = r;
  CurCol = c;
  return true;
}

void ExecuteCurrentBlock() {
  const int row = CurRow, col = CurCol;
  if (!InUsedGrid(row, col)) return;
  Front().StepStarted(row, col);
  PositionBlock();
  Front().ClearTraceRow(row, BackColor);
  const std::string text = Blocks[row][col].BlText;
  bool error = false;  // faults have been shown; the step goes on with the values as they are
  switch (Blocks[row][col].BlKind) {
    case bkEnd:
      EndOfScheme();
      break;
    case bkInput:
      ParseIOBlock(text, error);
      StepMessage(NIO == 1 ? smInputOne : smInputMany, text);
      GuideMessage(true, gmPressOk);
      EnterDataList();
      GuideMessage(gmNextBlock);
      break;
    case bkOutput:
      ParseIOBlock(text, error);
      StepMessage(NIO == 1 ? smOutputOne : smOutputMany, text);
      OutputDataList();
      RecordOutputNames();
      break;
    case bkAssign:
      AssignBlock(text, error);
      StepMessage(smAssign, CurName);
      Trace(17, clMaroon, CurName + " = " + FormatGeneral(AssignResult, 8));
      break;
    case bkTableDecl:
      TableDeclBlock(text, error);
      if (!InProc) {
        GuideMessage(gmTableAllocated);
        ShowEveryTable(vmAllocation);
      }
      GuideMessage(gmNextBlock);
      break;
    case bkVarDecl:
      VarDeclBlock(text, error);
      if (!InProc) {
        GuideMessage(gmVarsAllocated);
        GuideMessage(true, gmPressOk);
        Front().ShowVariablesView(BuildVariablesView(vmAllocation));
      }
      GuideMessage(gmNextBlock);
      break;
    case bkCall:
      CallStep();  // redraws the scheme itself unless the call fails
      return;
    case bkFork:
      BranchBlock(text, error);
      StepMessage(smBranch, text);
      ConditionTrace(12, gmBranchYes, gmBranchNo);
      break;
    case bkLoopHead:
      LoopHead(text);
      break;
    case bkLoopFoot:
      LoopFoot(text);
      break;
    case bkProcEnd:
      // Back in the caller, the call block shows the actual outputs.
      if (ReturnStep()) OutputDataList();
      break;
    case bkBegin:  // begin blocks: passed only; a move ends on no other kind
    case bkProcBegin:
    case bkEmpty:
    case bkUnused9:
    case bkPlaceholder:
    case bkForkDown:
    case bkForkPass:
    case bkJoinPass:
    case bkExitDown:
    case bkExitBack:
    case bkExitPass:
      break;
  }
  DrawWholeSchemeH();
}

void EnterDataList() {
  for (int i = 1; i <= NIO && i <= MaxIO; ++i) {
    // The test values are taken by position in the input list; a position beyond them proposes
    // no value.
    const long double proposed = i <= NTaskInVars ? TaskInVars[i].Value : Undefined;
    const InOutElem& item = IOList[i];
    std::string line;
    if (item.IOKind == pkVar || ((item.IOKind == pkVect || item.IOKind == pkMatr) &&
                                 !item.Ind1.empty())) {
      EntryPlace place;
      const ValueEntryContent content = BuildValueEntry(i, proposed, place);
      const std::string entered = Front().EnterValue(content);
      long double value = proposed;
      const bool stored = StoreEntryValue(place, entered, value);
      Front().ValueEntryClosed(stored, place.Valid ? CurName : std::string(), value);
      if (!place.Valid) continue;  // an index fault: nothing entered, no line
      line = CurName + " = " + (stored ? FormatGeneral(value, 8) : std::string());
    } else if (item.IOKind == pkVect && item.Idx >= 1 && item.Idx <= NVect) {
      VectElem& v = VectList[item.Idx];
      CurName = v.Name;
      for (int k = 1; k <= NTaskInVects; ++k) {
        if (TaskInVects[k].Name != v.Name) continue;
        const int n = std::min<int>({v.Len, TaskInVects[k].Len, MaxVectLen});
        for (int e = 1; e <= n; ++e) v.Elems[e] = TaskInVects[k].Elems[e];
        break;
      }
      line = ShowSingleTable(i, "Ввод.  Таблица  ");
    } else if (item.IOKind == pkMatr && item.Idx >= 1 && item.Idx <= NMatr) {
      MatrElem& a = MatrList[item.Idx];
      CurName = a.Name;
      for (int k = 1; k <= NTaskInMatrs; ++k) {
        if (TaskInMatrs[k].Name != a.Name) continue;
        const int rows = std::min<int>({a.Rows, TaskInMatrs[k].Rows, MaxMatrDim});
        const int cols = std::min<int>({a.Cols, TaskInMatrs[k].Cols, MaxMatrDim});
        for (int r = 1; r <= rows; ++r)
          for (int c = 1; c <= cols; ++c) a.Elems[r][c] = TaskInMatrs[k].Elems[r][c];
        break;
      }
      line = ShowSingleTable(i, "Ввод.  Таблица  ");
    } else {
      continue;
    }
    Trace((i - 1) * 13 + 1, clMaroon, line);
  }
}

void OutputDataList() {
  for (int i = 1; i <= NIO && i <= MaxIO; ++i) {
    const InOutElem& item = IOList[i];
    std::string line;
    if (item.IOKind == pkVar || !item.Ind1.empty()) {
      line = OutItemText(i);
      if (line.empty()) continue;  // an index fault, already reported
    } else if (item.IOKind == pkVect || item.IOKind == pkMatr) {
      line = ShowSingleTable(i, "Вывод.  Таблица  ");
    } else {
      continue;
    }
    Trace((i - 1) * 13 + 1, clMaroon, line);
  }
}

// ---- start-up and close --------------------------------------------------------------------

bool FormActivate(const ExampleData& example) {
  Frontend& f = Front();
  SelectExample(example);
  TopicNo = example.Topic;
  f.SetWindowCaption("  " + TopicName(TopicNo));
  PrepareWorkFiles();

  BackColor = clSchemeBack;
  Running = false;
  Aborted = false;
  ToEndMode = false;
  f.SetEnabled(Ctl::DeleteBtn, false);
  f.SetEnabled(Ctl::EditBtn, false);

  // The topic decides which block buttons and menus exist.
  std::vector<Ctl> hidden;
  if (TopicNo == 1)
    hidden = {Ctl::ForkBl, Ctl::DimArBl, Ctl::WhileBl, Ctl::ProcBl, Ctl::ProcOpt};
  else if (TopicNo == 2)
    hidden = {Ctl::DimArBl, Ctl::WhileBl, Ctl::ProcBl, Ctl::ProcOpt};
  else if (TopicNo >= 3 && TopicNo <= 6)
    hidden = {Ctl::ProcBl, Ctl::ProcOpt};
  for (Ctl c : hidden) {
    f.SetVisible(c, false);
    f.SetEnabled(c, false);
  }

  for (Ctl c : {Ctl::NewProc, Ctl::FileProc, Ctl::SaveProc, Ctl::DeleteProc})
    f.SetEnabled(c, false);
  InProc = false;
  f.SetEnabled(Ctl::BegPrBl, false);
  f.SetVisible(Ctl::BegPrBl, false);
  f.SetEnabled(Ctl::HelpOptH, false);
  ResetGuidance();  // both fields emptied and shown

  InitQuesPrbParam();
  EditOptDeactiv();
  f.SetEnabled(Ctl::DesignOpt, false);

  const bool whole = InstallExample();  // the example, its scheme read into Blocks
  RegisterProcedures();

  ShowProblem();
  f.SetEnabled(Ctl::ReadyBtn, false);
  GuideMessage(gmReadProblem);
  GuideMessage(true, gmPressStart);
  return whole;
}

void ActivateExample(const ExampleData& example) {
  SelectExample(example);
  TopicNo = example.Topic;
  PrepareWorkFiles();
  ResetScheme();
  InstallExample();
  RegisterProcedures();
}

void StartOptClick() {
  Frontend& f = Front();
  DrawWholeSchemeH();
  GuideMessage(gmStartRun);
  f.SetEnabled(Ctl::RunBtn, true);
  if (TopicNo == 7) f.SetEnabled(Ctl::ProcOpt, true);
  f.SetEnabled(Ctl::StartOpt, false);
  f.SetEnabled(Ctl::ReturnOpt, true);
}

void ReturnOptClick() {
  if (InProc)
    ReturnFromVisit();
  else
    Front().CloseWindow();
}

void FormClose() {
  // A run to the end in progress stops after its current step.
  if (Running) {
    Running = false;
    Aborted = true;
  }
  DeleteWorkFiles();
}
