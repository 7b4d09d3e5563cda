// The two rich-text fields that talk to the learner: the guidance field below the scheme and the
// problem field at the top. Their content is kept here as data; after each change the front end
// (if one is set) is handed the new content.
#pragma once

#include <string>

#include "demo/Frontend.h"

// The numbers of the guidance catalogue (GuideText).
enum GuideNo : uint8_t {
  gmPressOk = 7,          // the learner confirms a window
  gmFinished = 12,        // the run is over
  gmNextBlock = 13,       // press "Исполнить следующий блок"
  gmHowToAbort = 14,      // a run to the end: "Прервать исполнение" stops it
  gmVarsAllocated = 24,   // after a variable declaration
  gmTableAllocated = 25,  // after a table declaration
  gmMemoryAfterRun = 26,  // the memory views of the end block
  gmStartRun = 27,        // press "Исполнить алгоритм"
  gmRunAborted = 28,
  gmBranchYes = 40,       // a branch condition is true ...
  gmBranchNo = 41,        // ... or false
  gmLoopBody = 42,        // a loop head's condition is true: the body runs
  gmLoopDone = 43,        // ... false: the loop ends
  gmUntilDone = 44,       // a do-until foot's condition is true: the loop ends
  gmUntilBack = 45,       // ... false: back to the head
  gmReadProblem = 46,
  gmPressStart = 47,      // press " Начать "
  gmPressNext = 49,       // the memory views are over
  gmInputParams = 50,     // the parameter table after a call's input binding
  gmOutputParams = 51,    // the parameter table at the return
};

// The numbers of the step catalogue (StepText).
enum StepNo : uint8_t {
  smInputOne = 3,    // an input block of one item, its text as the argument
  smInputMany = 4,   // ... of several items
  smOutputOne = 5,
  smOutputMany = 6,
  smAssign = 7,      // the assigned name as the argument
  smBranch = 12,     // the condition as the argument
  smWhileHead = 13,  // the condition as the argument
  smLoopFoot = 14,   // the foot of a while or counting loop, no argument
  smUntilHead = 15,
  smUntilFoot = 16,  // the condition as the argument
  smForHead = 17,    // "parameter <= end" as the argument
};

// Current content of the guidance field ("HelpREdit") and of the problem field ("ProblREdit").
extern RichText& GuideField;
extern RichText& ProblemField;

// Both fields emptied (activation, tests); the front end is told.
void ResetGuidance();

// Text of guidance entry n (Windows-1251); empty for a number that has no entry.
// Entry gmVarsAllocated depends on NVar.
std::string GuideText(int n);
// Text of step entry n with its argument a (Windows-1251); empty for a number without entry.
// The loop entries (smWhileHead to smForHead) use LoopName, smForHead also LoopParam.
std::string StepText(int n, const std::string& a);

// Guidance entry n as a new paragraph; unless append, the field is emptied first.
// A number without an entry adds nothing.
void GuideMessage(bool append, int n);
// GuideMessage(false, n): the entry replaces the field's text.
inline void GuideMessage(int n) { GuideMessage(false, n); }
// Step entry n with argument a replaces the field's text.
void StepMessage(int n, const std::string& a);

// Appends text as a new paragraph of a guidance-style field: "Times New Roman", bold, 9 points,
// character set 1, first line indented by 10 points, following lines back at the margin.
void AddGuideLine(RichText& field, const std::string& text);
// Shows every "-" (and every "#") of the field as "-" in the "Symbol" font, bold, black,
// 10 points.
void SymbolDashes(RichText& field);
// Rewrites the problem field: the underlined heading, the problem text and the test invitation.
void ShowProblem();
