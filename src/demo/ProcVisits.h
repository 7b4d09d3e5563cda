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
extern int CurMenuProc;

// ---- the parameter table window as plain data ----------------------------------------------

struct ParamTableRow {
  std::string Actual;  // column 0, drawn bold
  std::string Formal;  // column 1
  std::string Value;   // column 2: "   " for an undefined value
};

// The window "TOutProcParForm": centred on the screen, with a close box. A panel (lowered frame)
// holds the grid (3 columns, one fixed header row, no fixed column, 1-pixel lines); below it
// the OK button ("Times New Roman", 13-pixel character height, bold). At activation the focus
// goes to OK and the mouse pointer to (window left + OkLeft + 40, window top + OkTop + 32).
// Five rows are visible; with more the grid scrolls.
struct ParamTableData {
  std::string Title;                  // " Входные параметры процедуры " / " Выходные ..."
  std::string Headers[3];             // "Фактические", "Формальные", "Значения"
  std::vector<ParamTableRow> Rows;    // NFormIn or NFormOut rows
  int WindowWidth = 450, WindowHeight = 146;
  int GridRowCount = 1;               // the rows + the header row
  int GridLeft = 20, GridTop = 20, GridWidth = 366, GridHeight = 29;
  int ColWidth = 120, RowHeight = 24;
  int PanelLeft = 20, PanelTop = 12, PanelWidth = 406, PanelHeight = 70;
  uint32_t PanelColor = 0xFFF0E0;
  int OkLeft = 176, OkTop = 89, OkWidth = 75, OkHeight = 25;
  std::string OkCaption = "OK";
};

// The value text of one row: three blanks for an undefined value, else 15 significant digits.
std::string ParamValueText(long double value);
// Which parameter table is shown.
enum ParamTableKind : uint8_t {
  ptInputs = 0,   // after the input binding of a call
  ptOutputs = 1,  // at the return, after the output binding
};
// The content of the parameter table of that kind with the rows of the last binding.
ParamTableData BuildParamTable(ParamTableKind kind);

// ---- operations ----------------------------------------------------------------------------

// CurMenuProc back to its state at program start.
void ResetProcVisits();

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

// Execution of a call block and of an end-of-procedure block during a run.
void CallStep();
void ReturnStep();
// Part of the abort command: when a procedure is running, the caller's scheme comes back.
void AbortInProcedure();

// The message of a call block reached inside a procedure: only one level of call is kept.
std::string NestedCallMessage();
