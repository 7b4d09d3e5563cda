// The demonstration engine: the walk over the block grid one block per step, the four run
// commands of the main window, the input and output of list items, and the start-up and close
// of the program. Keeping the current block in view is in ViewControl.h, the command states of
// the window in CommandStates.h, the procedure visits in ProcVisits.h.
//
// There is no compiled form of a scheme: the current position (CurRow, CurCol), the kinds,
// arrow codes and levels of the cells, and the result of the last condition (CondResult,
// LoopKind) are the whole control state. Everything the learner sees goes through Front().
#pragma once

#include <string>

#include "examples/Examples.h"

// ---- the run commands ----------------------------------------------------------------------

// "Исполнить алгоритм": a run starts at the begin block with a cleared trace.
void RunProgram();
// "Исполнить следующий блок": one step, a move to the next executable cell and its execution.
// Returns false when the move could not be made (the step then did nothing at all).
bool NextBlockCommand();
// How many steps were asked for (every NextBlockCommand) and how many of them moved, since
// program start; a transcript tells a run that stands still from one that goes on.
long long StepsAsked();
long long StepsMoved();
// "Исполнить до конца": steps until the run ends or is aborted; pending window events are
// delivered between steps.
void ToEndCommand();
// "Прервать исполнение".
void AbortCommand();

// ---- parts of a step -----------------------------------------------------------------------

// The move of a step: from (CurRow, CurCol) to the next executable cell, passing over
// placeholders. False when it cannot be made; the position and PrevKind are then unchanged.
bool MoveToNextBlock();
// The execution of the cell at (CurRow, CurCol).
void ExecuteCurrentBlock();
// The values of the items of IOList for an input block / an output block, written into the
// trace band of the current row.
void EnterDataList();
void OutputDataList();
// ---- start-up and close --------------------------------------------------------------------

// The main window's activation: topic and caption, working files, command states, the example
// installed and its scheme read (not drawn yet), its procedures registered, the problem field
// and the first guidance. Faults of the example's files are shown as they are found and the
// window goes on with what was read; the result says whether the main scheme was read whole
// (see InstallExample), for a caller that must not run a scheme that was not.
bool FormActivate(const ExampleData& example);
// The same steps for a front end without a window state (tests, tools): the example selected,
// TopicNo set, working paths and table file, the scheme reset, the example installed and its
// procedures registered.
void ActivateExample(const ExampleData& example);
// " Начать ": the scheme is drawn and the run command enabled.
void StartOptClick();
// " Выход ": back to the main scheme during a procedure visit, otherwise the window closes.
void ReturnOptClick();
// Closing the window: a run to the end in progress stops after its current step, and the
// working files are deleted.
void FormClose();
