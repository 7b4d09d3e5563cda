// Procedure calls: the analysis of a call block's text into the actual parameter lists, the
// binding of actual to formal parameters when the procedure is entered (inputs) and when it
// ends (outputs), the rows of the parameter table that each binding writes, and the saving and
// restoring of the calling scheme's context.
//
// While the procedure runs, the current store set (VarList, VectList, MatrList) is the
// procedure's own and the caller's lives in CallerVarList, CallerVectList, CallerMatrList: the
// actual parameters are read from there and written there. Only one level of call is kept.
//
// Every fault is shown in a message box before `error` comes back set.
#pragma once

#include <string>

#include "scheme/DataBlSch.h"

// Analyses a call text against the current store set (the caller's): CurProc (0 when the
// procedure is not in ProcList, and always when the call names none), ActInList/NActIn
// (numeric constants allowed, their values in ActConst, their count in NActConst) and
// ActOutList/NActOut. Both lists are empty after a fault in them.
void CallBlock(const std::string& text, bool& error);

// Copies the values of the actual inputs into the formal inputs placed in the procedure's
// store set, with the checks of type, dimension, size and defined value. Writes rows
// 1..NFormIn of the parameter table; rows not reached stay blank.
void BindInputs(bool& error);

// Copies the values of the formal outputs into the actual outputs of the caller store set.
// Writes rows 1..NFormOut of the parameter table.
void BindOutputs(bool& error);

// Evaluates the bounds of a formal table against the procedure's store set and sets the Len
// (vector) or Rows and Cols (matrix) of its place. A bound below 1 gives size 0 here; the
// length check of the binding then refuses it.
void SizeFormalTable(const FormParam& param, bool& error);

// The data side of entering and leaving a procedure: Blocks, the grid size, the current block,
// the scroll offsets and the current store set go to the caller's copies and come back;
// BackColor turns light blue on entry and light grey on return, and the counts of formal
// parameters return to 0. The trace picture is the front end's to save and restore.
void SaveCallerContext();
void RestoreCallerContext();

// Empties the parameter table: every row blank (no texts, value Undefined), NParRows = rows.
void ClearParamRows(int rows);
