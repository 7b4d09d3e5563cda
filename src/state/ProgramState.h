// Every program-wide store in one object: the block grid and the view, the value stores, the
// task stores, the lists and parameters of procedures, the run state, the example's texts and
// working paths, the formula language's state (its last error, the trace form of the last
// condition, the random numbers of RND, the quiet flag of its messages), the two rich-text
// fields, the procedure menu, the step counters and the example installed.
//
// There is one live instance, LiveState, at a fixed address. The names the code uses (Blocks,
// VarList, GuideField, ...) are references bound once to its members, each declared in the
// header of the layer that owns it. A second state is switched in by swapping contents with the
// live one (SwapProgramState), so every name then shows the other state; swapping again brings
// the first back as it was. A reset is the assignment of a fresh state.
//
// Outside the state, deliberately: services and settings of the process (the front end the
// engine talks to, the message box handler, the decimal separator of the user's locale) and
// pure caches (fonts); neither belongs to one run nor changes what a run computes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "state/RichText.h"
#include "state/SchemeRecords.h"
#include "state/Stores.h"

struct ExampleData;

#if defined(__clang__)
// Not a constant expression: under clang the state is built at start-up (see LiveState).
inline int32_t StateBuiltAtStartUp() { return 0; }
#endif

struct ProgramState {
#if defined(__clang__)
  // Clang (14, with the C++ library here) cannot build std::string at compile time and crashes
  // trying to evaluate the whole state: this member stops the attempt at once.
  int32_t BuiltAtStartUp = StateBuiltAtStartUp();
#endif
  // ---- the block grid and the scheme view ----
  BlockGrid Blocks{};
  BlockGrid CallerBlocks{};  // the main scheme while a procedure's scheme is loaded
  int32_t LastBlRow = 0, LastBlCol = 1;
  int32_t CurRow = 0, CurCol = 0;    // the block being executed; (0, 0) = none
  int32_t HorzPos = 0, VertPos = 0;  // scroll offsets of the scheme view in pixels
  uint32_t BackColor = clSchemeBack;
  bool InProc = false;
  int32_t NFormVar = 0, NFormVect = 0, NFormMatr = 0;
  int TopicNo = 1;

  // ---- the current store set ----
  VarElem VarList[MaxVars + 1]{};
  int32_t NVar = 0;
  VectElem VectList[MaxVects + 1]{};
  int32_t NVect = 0;
  MatrElem MatrList[MaxMatrs + 1]{};
  int32_t NMatr = 0;

  // ---- table declarations and resolved items ----
  ArrElem ArrList[MaxArr + 1]{};
  int32_t NArr = 0;
  InOutElem IOList[MaxIO + 1]{};
  int32_t NIO = 0;
  long double ActConst[MaxActConst + 1]{};
  int32_t NActConst = 0;

  // ---- task stores (test specification) ----
  VarElem TaskInVars[MaxVars + 1]{};
  int32_t NTaskInVars = 0;
  VarElem TaskOutVars[MaxVars + 1]{};
  int32_t NTaskOutVars = 0;
  VectElem TaskInVects[MaxVects + 1]{};
  int32_t NTaskInVects = 0;
  VectElem TaskOutVects[MaxVects + 1]{};
  int32_t NTaskOutVects = 0;
  MatrElem TaskInMatrs[MaxMatrs + 1]{};
  int32_t NTaskInMatrs = 0;
  MatrElem TaskOutMatrs[MaxMatrs + 1]{};
  int32_t NTaskOutMatrs = 0;
  std::string TaskInVectFiles[MaxVects + 1]{};
  std::string TaskOutVectFiles[MaxVects + 1]{};
  std::string TaskInMatrFiles[MaxMatrs + 1]{};
  std::string TaskOutMatrFiles[MaxMatrs + 1]{};
  std::string TestInvitation;

  // ---- procedures ----
  std::string ProcName;
  std::string ProcInPart, ProcOutPart;
  FormParam FormInList[MaxFormPar + 1]{};
  int32_t NFormIn = 0;
  FormParam FormOutList[MaxFormPar + 1]{};
  int32_t NFormOut = 0;
  VarElem IntInScalars[MaxVars + 1]{};
  int32_t NIntInScalars = 0;
  ProcEntry ProcList[MaxProc + 1]{};
  int32_t NProc = 0;
  ProcEntry ProcSections[MaxProc + 1]{};
  int32_t CurProc = 0;
  int CurMenuProc = 0;  // the procedure menu item chosen last: 5..8, 0 = none

  // ---- the call ----
  InOutElem ActInList[MaxIO + 1]{};
  int32_t NActIn = 0;
  InOutElem ActOutList[MaxIO + 1]{};
  int32_t NActOut = 0;
  VarElem CallerVarList[MaxVars + 1]{};
  int32_t CallerNVar = 0;
  VectElem CallerVectList[MaxVects + 1]{};
  int32_t CallerNVect = 0;
  MatrElem CallerMatrList[MaxMatrs + 1]{};
  int32_t CallerNMatr = 0;
  int32_t CallerLastBlRow = 0, CallerLastBlCol = 0, CallerCurRow = 0, CallerCurCol = 0,
          CallerHorzPos = 0, CallerVertPos = 0;
  std::string ParFormText[MaxFormPar + 1]{};
  std::string ParActText[MaxFormPar + 1]{};
  long double ParValue[MaxFormPar + 1]{};
  int32_t NParRows = 0;

  // ---- the loop text parsed last ----
  int32_t LoopKind = 0;
  std::string LoopName, LoopCond, LoopParam, LoopFrom, LoopTo, LoopStep;

  // ---- results of the last block ----
  long double AssignResult = 0;
  std::string CurName;
  bool CondResult = false;

  // ---- the run ----
  bool Running = false;
  bool ToEndMode = false;
  bool Aborted = false;
  int32_t PrevKind = 0;
  std::string LastLoopName;
  long long StepsAsked = 0;  // every "Исполнить следующий блок"
  long long StepsMoved = 0;  // ... and those of them whose move was made
  // The names (a variable's, or a table's for the table or any of its elements) an output block
  // of the main scheme has written since the run began: a result counts only once shown.
  std::vector<std::string> OutputNames;

  // ---- the example ----
  const ExampleData* Example = nullptr;
  std::string ProblemText;
  std::string TestSpec;
  std::string WorkDir, ArraysDir, SchemeFile, TaskFile, BmpFile;

  // ---- the formula language ----
  std::string FormulaErrMsg;  // the message of the last failed parse
  std::string CondTraceText;  // the trace form of the last condition evaluated
  uint32_t RandomState = 0;   // RND's generator
  bool ExprQuiet = false;     // the formula language's messages are dropped

  // ---- the problem and guidance fields ----
  RichText GuideField;
  RichText ProblemField;

  bool operator==(const ProgramState&) const = default;
};

// The live state. Its address never changes; the references of the layers are bound to it.
extern ProgramState LiveState;

// Exchanges the contents of the live state and `other`: the program goes on in what `other`
// held, and `other` keeps the state that was live until it is swapped back.
void SwapProgramState(ProgramState& other);

// Every store of the program back to its state at program start: the live state becomes a
// fresh ProgramState.
void ResetAllData();
