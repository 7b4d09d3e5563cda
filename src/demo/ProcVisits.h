// Procedures seen from the main window: registering the procedures of the example, the
// " Процедуры " menu, visiting a procedure's scheme from that menu and going back, and, during
// a run, the call block (kind 8) and the end-of-procedure block (kind 18). The bindings and the
// saving of the caller's context live in proc/; the window only shows what is decided here.
#pragma once

#include <string>
#include <vector>

#include "scheme/DataBlSch.h"

// ---- state ---------------------------------------------------------------------------------

// The procedure menu item chosen last: 5..8 for Procedure1..Procedure4, 0 = none.
extern int& CurMenuProc;

// ---- operations ----------------------------------------------------------------------------

// At activation, after the example file has been split into ProcSections.
void RegisterProcedures();
void RefreshProcMenu();
void CheckProcMenu();

// The menu items Procedure1..Procedure4: k = 1..4.
void ProcedureClick(int k);

void EnterCurProcedure();
void PrepareProcedureEnter();
void PrepareProgramEnter();
void LeaveProcedure();
// The exit item "Возврат в главный алгоритм" during a visit from the menu.
void ReturnFromVisit();

// Execution of a call block and of an end-of-procedure block during a run. ReturnStep binds
// the outputs and goes back to the calling scheme, whose call block becomes the current block
// again with the call's actual outputs in IOList; it returns true then, and the caller writes
// them into the call block's trace band. Outside a procedure it does nothing and returns false.
void CallStep();
bool ReturnStep();
// Part of the abort command: when a procedure is running, the caller's scheme comes back.
void AbortInProcedure();

// The message of a call block reached inside a procedure: only one level of call is kept.
std::string NestedCallMessage();
