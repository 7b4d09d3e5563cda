// The program's data as the code names it: the block grid, every store with its fixed capacity,
// the cursors, the view state and the run state. Each name is a reference bound to its member of
// the live program state (state/ProgramState.h), so a reset or a switch of the state shows under
// the same names. Arrays are numbered from 1 (entry 0 is never used) and each has a count of
// used entries. The records and their codes are in state/SchemeRecords.h and state/Stores.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "state/ProgramState.h"

constexpr int CellWidth = 180;  // pixels of one cell in the scheme picture
constexpr int CellHeight = 70;

// ---- the block grid ------------------------------------------------------------------------

extern BlockGrid& Blocks;
extern BlockGrid& CallerBlocks;
extern int32_t& LastBlRow;
extern int32_t& LastBlCol;

// ---- cursors and view state ----------------------------------------------------------------

extern int32_t& CurRow;     // the block being executed; (0, 0) = none
extern int32_t& CurCol;
extern int32_t& HorzPos;    // scroll offsets of the scheme view in pixels
extern int32_t& VertPos;
extern uint32_t& BackColor;  // $BBGGRR: clSchemeBack, clProcBack while a procedure is shown
extern bool& InProc;
// How many leading entries of the stores are formal parameters of the procedure loaded.
extern int32_t& NFormVar;
extern int32_t& NFormVect;
extern int32_t& NFormMatr;

// ---- topics --------------------------------------------------------------------------------

extern int& TopicNo;  // 1..7
// Window title of each topic 1..7 (Windows-1251).
const std::string& TopicName(int topic);

// ---- the current store set -----------------------------------------------------------------

extern VarElem (&VarList)[MaxVars + 1];
extern int32_t& NVar;
extern VectElem (&VectList)[MaxVects + 1];
extern int32_t& NVect;
extern MatrElem (&MatrList)[MaxMatrs + 1];
extern int32_t& NMatr;

// The current store set, as formula operations take it.
StoreSet CurrentStores();

// ---- table declarations --------------------------------------------------------------------

extern ArrElem (&ArrList)[MaxArr + 1];
extern int32_t& NArr;
void ResetArrElem(ArrElem& a);  // empty name, vector, integer, sizes 0

// ---- resolved items and lists --------------------------------------------------------------

extern InOutElem (&IOList)[MaxIO + 1];
extern int32_t& NIO;
extern long double (&ActConst)[MaxActConst + 1];
extern int32_t& NActConst;

// ---- task stores (test specification) ------------------------------------------------------

extern VarElem (&TaskInVars)[MaxVars + 1];
extern int32_t& NTaskInVars;
extern VarElem (&TaskOutVars)[MaxVars + 1];
extern int32_t& NTaskOutVars;
extern VectElem (&TaskInVects)[MaxVects + 1];
extern int32_t& NTaskInVects;
extern VectElem (&TaskOutVects)[MaxVects + 1];
extern int32_t& NTaskOutVects;
extern MatrElem (&TaskInMatrs)[MaxMatrs + 1];
extern int32_t& NTaskInMatrs;
extern MatrElem (&TaskOutMatrs)[MaxMatrs + 1];
extern int32_t& NTaskOutMatrs;
extern std::string (&TaskInVectFiles)[MaxVects + 1];
extern std::string (&TaskOutVectFiles)[MaxVects + 1];
extern std::string (&TaskInMatrFiles)[MaxMatrs + 1];
extern std::string (&TaskOutMatrFiles)[MaxMatrs + 1];
extern std::string& TestInvitation;

// ---- procedures ----------------------------------------------------------------------------

void ResetFormParam(FormParam& f);  // empty name, vector, integer, empty dimensions

extern std::string& ProcName;
extern std::string& ProcInPart;
extern std::string& ProcOutPart;
extern FormParam (&FormInList)[MaxFormPar + 1];
extern int32_t& NFormIn;
extern FormParam (&FormOutList)[MaxFormPar + 1];
extern int32_t& NFormOut;
extern VarElem (&IntInScalars)[MaxVars + 1];
extern int32_t& NIntInScalars;
extern ProcEntry (&ProcList)[MaxProc + 1];
extern int32_t& NProc;
extern ProcEntry (&ProcSections)[MaxProc + 1];
extern int32_t& CurProc;

// Call state.
extern InOutElem (&ActInList)[MaxIO + 1];
extern int32_t& NActIn;
extern InOutElem (&ActOutList)[MaxIO + 1];
extern int32_t& NActOut;
extern VarElem (&CallerVarList)[MaxVars + 1];
extern int32_t& CallerNVar;
extern VectElem (&CallerVectList)[MaxVects + 1];
extern int32_t& CallerNVect;
extern MatrElem (&CallerMatrList)[MaxMatrs + 1];
extern int32_t& CallerNMatr;
extern int32_t& CallerLastBlRow;
extern int32_t& CallerLastBlCol;
extern int32_t& CallerCurRow;
extern int32_t& CallerCurCol;
extern int32_t& CallerHorzPos;
extern int32_t& CallerVertPos;
extern std::string (&ParFormText)[MaxFormPar + 1];
extern std::string (&ParActText)[MaxFormPar + 1];
extern long double (&ParValue)[MaxFormPar + 1];
extern int32_t& NParRows;

StoreSet CallerStores();

// ---- loop text -----------------------------------------------------------------------------

// The fields of a loop text; a field the text lacks is empty.
struct LoopText {
  int32_t Kind = 0;  // lkWhile, lkUntil, lkFor; 0 when the text does not start with a number
  std::string Name, Cond, Param, From, To, Step;
};

// The loop text executed last, as ParseLoopText left it.
extern int32_t& LoopKind;
extern std::string& LoopName;
extern std::string& LoopCond;
extern std::string& LoopParam;
extern std::string& LoopFrom;
extern std::string& LoopTo;
extern std::string& LoopStep;

// ---- results of the last block -------------------------------------------------------------

extern long double& AssignResult;
extern std::string& CurName;
extern bool& CondResult;

// ---- run state -----------------------------------------------------------------------------

extern bool& Running;
extern bool& ToEndMode;
extern bool& Aborted;
extern int32_t& PrevKind;
extern std::string& LastLoopName;
extern std::vector<std::string>& OutputNames;

// ---- the example ---------------------------------------------------------------------------

extern std::string& ProblemText;
extern std::string& TestSpec;
extern std::string& WorkDir;
extern std::string& ArraysDir;
extern std::string& SchemeFile;
extern std::string& TaskFile;
extern std::string& BmpFile;

// ---- operations ----------------------------------------------------------------------------

void ClearCell(int row, int col);
void ClearGrid();
void ResetScheme();
// Splits a loop text into its fields and changes nothing else: what a picture of a loop cell
// reads.
LoopText SplitLoopText(const std::string& text);
// SplitLoopText into LoopKind, LoopName, LoopCond, LoopParam, LoopFrom, LoopTo, LoopStep: what
// the execution of a loop cell leaves for the move and the guidance of the step.
void ParseLoopText(const std::string& text);

// ---- what a picture of the scheme shows ----------------------------------------------------

// The grid with its used size, the block drawn lime, the scroll offsets of the view and the
// background colour. The engine hands it to the front end; a picture reads nothing else.
struct SchemeView {
  const BlockGrid* Grid = nullptr;
  int32_t LastRow = 0, LastCol = 1;  // the used part of the grid
  int32_t CurRow = 0, CurCol = 0;    // drawn lime; (0, 0) = none
  int32_t HorzPos = 0, VertPos = 0;
  uint32_t Back = clSchemeBack;
  const BlockElem& Cell(int row, int col) const { return (*Grid)[row][col]; }
};
// The scheme as it stands: Blocks, LastBlRow, LastBlCol, CurRow, CurCol, HorzPos, VertPos and
// BackColor.
SchemeView CurrentSchemeView();
