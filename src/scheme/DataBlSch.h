// The program-wide data: the block grid, every store with its fixed capacity, the cursors,
// the view state and the run state. Each is one global instance that lives from start to end.
// Arrays are numbered from 1 (entry 0 is never used) and each has a count of used entries.
#pragma once

#include <cstdint>
#include <string>

#include "expr/Stores.h"

// ---- the block grid ------------------------------------------------------------------------

constexpr int MaxBlRows = 50;
constexpr int MaxBlCols = 10;
constexpr int CellWidth = 180;   // pixels of one cell in the scheme picture
constexpr int CellHeight = 70;

// Block kinds. A switch over a kind names every kind and has no default, so that the compiler
// lists each switch to update when a kind is added; codes above bkExitPass are never produced,
// and a cell holding one is blank.
enum BlockKind : uint8_t {
  bkEmpty = 0,
  bkBegin = 1,
  bkEnd = 2,
  bkInput = 3,
  bkOutput = 4,
  bkAssign = 5,
  bkTableDecl = 6,
  bkVarDecl = 7,
  bkCall = 8,
  bkUnused9 = 9,  // never produced; blank, ends the flow
  bkPlaceholder = 10,
  bkFork = 11,
  bkForkDown = 12,
  bkForkPass = 13,
  bkJoinPass = 14,
  bkLoopHead = 15,
  bkLoopFoot = 16,
  bkProcBegin = 17,
  bkProcEnd = 18,
  bkExitDown = 19,
  bkExitBack = 20,
  bkExitPass = 21,
};
constexpr int LastBlockKind = bkExitPass;

// Arrow codes: how the flow leaves a cell. Codes above arPassLeft draw no exit and carry the
// flow nowhere.
enum ArrowCode : uint8_t {
  arDown = 0,
  arJoin = 1,
  arTurnLeft = 2,
  arPassLeft = 3,
};

// Loop kinds.
constexpr int lkWhile = 1;  // "ПОКА"
constexpr int lkUntil = 2;  // "ДО"
constexpr int lkFor = 3;    // "ДЛЯ"

struct BlockElem {
  BlockKind BlKind = bkEmpty;
  std::string BlText;
  ArrowCode BlArrow = arDown;
  uint8_t BlLevel = 0;
};

using BlockGrid = BlockElem[MaxBlRows + 1][MaxBlCols + 1];  // [row][col], 1-based

extern BlockGrid Blocks;
extern BlockGrid CallerBlocks;
extern int32_t LastBlRow, LastBlCol;

// ---- cursors and view state ----------------------------------------------------------------

extern int32_t CurRow, CurCol;    // the block being executed; (0, 0) = none
extern int32_t HorzPos, VertPos;  // scroll offsets of the scheme view in pixels
extern uint32_t BackColor;        // $BBGGRR
constexpr uint32_t clSchemeBack = 0xE0E0E0;
constexpr uint32_t clProcBack = 0xFFF0E0;
// Named colours, $BBGGRR as the toolkit writes them.
constexpr uint32_t clBlack = 0x000000;
constexpr uint32_t clWhite = 0xFFFFFF;
constexpr uint32_t clMaroon = 0x000080;
constexpr uint32_t clGreen = 0x008000;
constexpr uint32_t clRed = 0x0000FF;
constexpr uint32_t clLime = 0x00FF00;
extern bool InProc;
extern int32_t NFormVar, NFormVect, NFormMatr;

// ---- topics --------------------------------------------------------------------------------

extern int TopicNo;  // 1..7
// Window title of each topic 1..7 (Windows-1251).
const std::string& TopicName(int topic);

// ---- the current store set -----------------------------------------------------------------

extern VarElem VarList[MaxVars + 1];
extern int32_t NVar;
extern VectElem VectList[MaxVects + 1];
extern int32_t NVect;
extern MatrElem MatrList[MaxMatrs + 1];
extern int32_t NMatr;

// The current store set, as formula operations take it.
StoreSet CurrentStores();

// ---- table declarations --------------------------------------------------------------------

constexpr int MaxArr = 4;
constexpr uint8_t dmVector = 2;
constexpr uint8_t dmMatrix = 3;

struct ArrElem {
  std::string Name;
  uint8_t Dims = dmVector;
  uint8_t ElemType = tyInteger;
  uint8_t N = 0;
  uint8_t M = 0;
};
extern ArrElem ArrList[MaxArr + 1];
extern int32_t NArr;
void ResetArrElem(ArrElem& a);  // empty name, vector, integer, sizes 0

// ---- resolved items and lists --------------------------------------------------------------

constexpr int MaxIO = 21;
constexpr int MaxActConst = 20;

// Place kinds.
constexpr uint8_t pkConst = 0;
constexpr uint8_t pkVar = 1;
constexpr uint8_t pkVect = 2;
constexpr uint8_t pkMatr = 3;

struct InOutElem {
  uint8_t IOKind = pkVar;
  uint8_t Idx = 0;
  std::string Ind1;
  std::string Ind2;
};
extern InOutElem IOList[MaxIO + 1];
extern int32_t NIO;
extern long double ActConst[MaxActConst + 1];
extern int32_t NActConst;

// ---- task stores (test specification) ------------------------------------------------------

extern VarElem TaskInVars[MaxVars + 1];
extern int32_t NTaskInVars;
extern VarElem TaskOutVars[MaxVars + 1];
extern int32_t NTaskOutVars;
extern VectElem TaskInVects[MaxVects + 1];
extern int32_t NTaskInVects;
extern VectElem TaskOutVects[MaxVects + 1];
extern int32_t NTaskOutVects;
extern MatrElem TaskInMatrs[MaxMatrs + 1];
extern int32_t NTaskInMatrs;
extern MatrElem TaskOutMatrs[MaxMatrs + 1];
extern int32_t NTaskOutMatrs;
extern std::string TaskInVectFiles[MaxVects + 1];
extern std::string TaskOutVectFiles[MaxVects + 1];
extern std::string TaskInMatrFiles[MaxMatrs + 1];
extern std::string TaskOutMatrFiles[MaxMatrs + 1];
extern std::string TestInvitation;

// ---- procedures ----------------------------------------------------------------------------

constexpr int MaxFormPar = 20;
constexpr int MaxProc = 4;

struct FormParam {
  std::string Name;
  uint8_t ParKind = pkVect;  // 1 scalar, 2 vector, 3 matrix
  uint8_t ParType = tyInteger;
  std::string Dim1;
  std::string Dim2;
  uint8_t Slot = 0;
  uint8_t Shared = 0;
};
void ResetFormParam(FormParam& f);  // empty name, vector, integer, empty dimensions

extern std::string ProcName;
extern std::string ProcInPart, ProcOutPart;
extern FormParam FormInList[MaxFormPar + 1];
extern int32_t NFormIn;
extern FormParam FormOutList[MaxFormPar + 1];
extern int32_t NFormOut;
extern VarElem IntInScalars[MaxVars + 1];
extern int32_t NIntInScalars;

struct ProcEntry {
  std::string Name;      // procedure name, or section id "ProcHlp" + k in ProcSections
  std::string FilePath;  // its scheme file
  std::string Header;    // header text
};
extern ProcEntry ProcList[MaxProc + 1];
extern int32_t NProc;
extern ProcEntry ProcSections[MaxProc + 1];
extern int32_t CurProc;

// Call state.
extern InOutElem ActInList[MaxIO + 1];
extern int32_t NActIn;
extern InOutElem ActOutList[MaxIO + 1];
extern int32_t NActOut;
extern VarElem CallerVarList[MaxVars + 1];
extern int32_t CallerNVar;
extern VectElem CallerVectList[MaxVects + 1];
extern int32_t CallerNVect;
extern MatrElem CallerMatrList[MaxMatrs + 1];
extern int32_t CallerNMatr;
extern int32_t CallerLastBlRow, CallerLastBlCol, CallerCurRow, CallerCurCol, CallerHorzPos,
    CallerVertPos;
extern std::string ParFormText[MaxFormPar + 1];
extern std::string ParActText[MaxFormPar + 1];
extern long double ParValue[MaxFormPar + 1];
extern int32_t NParRows;

StoreSet CallerStores();

// ---- loop text -----------------------------------------------------------------------------

// The fields of a loop text; a field the text lacks is empty.
struct LoopText {
  int32_t Kind = 0;  // lkWhile, lkUntil, lkFor; 0 when the text does not start with a number
  std::string Name, Cond, Param, From, To, Step;
};

// The loop text executed last, as ParseLoopText left it.
extern int32_t LoopKind;
extern std::string LoopName, LoopCond, LoopParam, LoopFrom, LoopTo, LoopStep;

// ---- results of the last block -------------------------------------------------------------

extern long double AssignResult;
extern std::string CurName;
extern bool CondResult;

// ---- run state -----------------------------------------------------------------------------

extern bool Running;
extern bool ToEndMode;
extern bool Aborted;
extern int32_t PrevKind;
extern std::string LastLoopName;

// ---- the example ---------------------------------------------------------------------------

extern std::string ProblemText;
extern std::string TestSpec;
extern std::string WorkDir, ArraysDir, SchemeFile, TaskFile, BmpFile;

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

// Puts every global of the program back to its state at program start (for tests and for a
// runner that runs several examples in one process).
void ResetAllData();
