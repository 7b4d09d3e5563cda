#include "demo/ProcVisits.h"

#include "demo/CommandStates.h"
#include "demo/Frontend.h"
#include "demo/Guidance.h"
#include "demo/ViewContent.h"
#include "demo/ViewControl.h"
#include "expr/Expr.h"
#include "platform/Platform.h"
#include "proc/ProcCall.h"
#include "proc/ProcHeader.h"
#include "scheme/SchemeFile.h"
#include "stmt/Statements.h"

constinit int& CurMenuProc = LiveState.CurMenuProc;

namespace {

// Menu item ids of Procedure1..Procedure4, as CurMenuProc counts them.
constexpr int kFirstProcItem = 5;

Ctl ProcItem(int k) {
  static const Ctl items[MaxProc + 1] = {Ctl::Procedure1, Ctl::Procedure1, Ctl::Procedure2,
                                         Ctl::Procedure3, Ctl::Procedure4};
  return items[k];
}

int ProcCount() { return NProc < 0 ? 0 : (NProc > MaxProc ? MaxProc : NProc); }

void SetItem(Ctl control, bool on) {
  Front().SetEnabled(control, on);
  Front().SetVisible(control, on);
}

// The header of the loaded procedure scheme, in cell (1, 1).
const std::string& LoadedHeader() { return Blocks[1][1].BlText; }

}  // namespace

std::string NestedCallMessage() {
  return W("Ошибка !\r\rВызов процедуры из процедуры\rне предусмотрен.");
}

// ---- the procedure menu --------------------------------------------------------------------

void RegisterProcedures() {
  NProc = ProcCount();
  for (int k = 1; k <= NProc; ++k) {
    ProcList[k] = ProcSections[k];
    bool error = false;
    ParseProcHeader(ProcList[k].Header, error);
    ProcList[k].Name = ProcName;
  }
  RefreshProcMenu();
}

void RefreshProcMenu() {
  SetItem(Ctl::Separator4, false);
  for (int k = 1; k <= MaxProc; ++k) SetItem(ProcItem(k), false);
  const int n = ProcCount();
  if (n >= 1) SetItem(Ctl::Separator4, true);
  for (int k = 1; k <= n; ++k) {
    SetItem(ProcItem(k), true);
    Front().SetCaption(ProcItem(k), ProcList[k].Name);
  }
}

void CheckProcMenu() {
  for (int k = 1; k <= MaxProc; ++k) Front().SetChecked(ProcItem(k), false);
  const int k = CurMenuProc - kFirstProcItem + 1;
  if (k >= 1 && k <= MaxProc) Front().SetChecked(ProcItem(k), true);
}

void ProcedureClick(int k) {
  // The menu is closed during a run and a visit; a second entry would overwrite the main
  // scheme kept for the return.
  if (k < 1 || k > ProcCount() || InProc || Running) return;
  CurMenuProc = k + kFirstProcItem - 1;
  CurProc = k;
  EnterCurProcedure();
}

// ---- between the main scheme and a procedure's scheme --------------------------------------

void EnterCurProcedure() {
  Frontend& f = Front();
  f.SaveTracePicture(BmpFile);
  SaveCallerContext();  // BackColor turns light blue
  f.ClearTrace(BackColor);
  InitQuesPrbParam();
  if (CurProc >= 1 && CurProc <= ProcCount()) ReadScheme(ProcList[CurProc].FilePath);
  PrepareProcedureEnter();
  CurRow = 0;
  CurCol = 0;
  DrawWholeSchemeH();
  EditOptDeactiv();
  f.SetEnabled(Ctl::DesignOpt, false);
}

void PrepareProcedureEnter() {
  Frontend& f = Front();
  CheckProcMenu();
  SetItem(Ctl::StartOpt, false);
  SetItem(Ctl::ProcOpt, false);
  f.SetCaption(Ctl::ReturnOpt, W("Возврат в главный алгоритм"));
  f.SetEnabled(Ctl::ReturnOpt, true);
  SetItem(Ctl::BeginBl, false);
  SetItem(Ctl::BegPrBl, true);
  InProc = true;
  if (LastBlRow < 1) return;
  // The formals and the declarations at the head of the procedure; faults are only reported.
  bool error = false;
  ParseProcHeader(LoadedHeader(), error);
  PlaceFormals(error);
  const BlockElem& second = Blocks[2][1];
  if (second.BlKind == bkVarDecl) VarDeclBlock(second.BlText, error);
  if (second.BlKind == bkTableDecl) TableDeclBlock(second.BlText, error);
  const BlockElem& third = Blocks[3][1];
  if (third.BlKind == bkTableDecl) TableDeclBlock(third.BlText, error);
}

void PrepareProgramEnter() {
  Frontend& f = Front();
  SetItem(Ctl::ProcOpt, true);
  f.SetCaption(Ctl::ReturnOpt, W("Выход"));
  f.SetHint(Ctl::RunBtn, W("Исполнить схему алгоритма"));
  RefreshProcMenu();
  f.SetScrollBar(false, HorzPos);
  f.SetScrollBar(true, VertPos);
  f.PaintViews(CurrentSchemeView());
}

void LeaveProcedure() {
  RestoreCallerContext();  // BackColor back to light grey
  Front().ClearTrace(BackColor);
  Front().LoadTracePicture(BmpFile);
  PrepareProgramEnter();
  InProc = false;
}

void ReturnFromVisit() {
  // Only a visit from the menu goes back this way; a running call returns at its end block.
  if (!InProc || Running) return;
  if (CurProc >= 1 && CurProc <= ProcCount()) {
    WriteScheme(ProcList[CurProc].FilePath, Blocks, LastBlRow, LastBlCol);
    bool error = false;
    ParseProcHeader(LoadedHeader(), error);
    ProcList[CurProc].Name = ProcName;
    ProcList[CurProc].Header = LoadedHeader();
  }
  LeaveProcedure();
  CurRow = 0;
  CurCol = 0;
  DrawWholeSchemeH();
  Front().SetEnabled(Ctl::RunBtn, true);
}

void AbortInProcedure() {
  if (InProc) LeaveProcedure();
}

// ---- the call block and the end-of-procedure block during a run ----------------------------

void CallStep() {
  if (CurRow < 1 || CurRow > MaxBlRows || CurCol < 1 || CurCol > MaxBlCols) return;
  // Only one level of call is kept: a call inside a procedure would overwrite the main
  // scheme's saved context. The run stays on the call block.
  if (InProc) {
    ShowError(NestedCallMessage());
    return;
  }
  bool error = false;
  CallBlock(Blocks[CurRow][CurCol].BlText, error);
  if (CurProc == 0) return;

  EnterCurProcedure();
  ParseProcHeader(LoadedHeader(), error);
  if (error) {
    // The call is abandoned: back to the calling scheme, which stands on the call block.
    LeaveProcedure();
    RunOptActiv();
    EditOptDeactiv();
    DrawWholeSchemeH();
    return;
  }
  PlaceFormals(error);
  BindInputs(error);

  Frontend& f = Front();
  if (!ToEndMode) {
    GuideMessage(gmInputParams);
    GuideMessage(true, gmPressOk);
    f.ShowParamTable(BuildParamTable(ptInputs));
  }
  GuideMessage(gmNextBlock);
  CurRow = 1;
  CurCol = 1;
  RunOptActiv();
  EditOptDeactiv();
  f.SetEnabled(Ctl::DesignOpt, false);
  f.SetEnabled(Ctl::ReturnOpt, false);
  f.ProcessPendingEvents();
  DrawWholeSchemeH();
}

bool ReturnStep() {
  // An end-of-procedure block outside a procedure has no caller to return to: it is passed.
  if (!InProc) return false;
  bool error = false;
  BindOutputs(error);
  if (!ToEndMode) {
    GuideMessage(gmOutputParams);
    GuideMessage(true, gmPressOk);
    Front().ShowParamTable(BuildParamTable(ptOutputs));
  }
  GuideMessage(gmNextBlock);
  LeaveProcedure();  // the current block is the call block again

  NIO = NActOut < MaxIO ? NActOut : MaxIO;
  for (int i = 1; i <= NIO; ++i) IOList[i] = ActOutList[i];
  return true;
}
