// The statements of the executable blocks: input and output lists, assignment, the two
// declaration blocks, the branch, and the conditions and steps of loops. Each operation
// analyses the block text anew against the current store set and carries it out in the same
// pass. Faults are shown in message boxes and reported through `error`; whatever was stored
// before a fault stays stored.
//
// Results of the last block go to the run-state globals of DataBlSch: IOList/NIO, AssignResult,
// CurName, CondResult, and CondTraceText of the formula language.
#pragma once

#include <cstdint>
#include <string>

// Input and output blocks: the item list into IOList/NIO (no numeric constants).
void ParseIOBlock(const std::string& text, bool& error);

// The line an output block shows for item k of IOList: name + " = " + value, with an integer
// value rounded (a tie to the even neighbour) and a real one in the general format. An
// undefined value is reported and leaves the value text empty. An element whose index is out
// of range has been reported and gives an empty result (no line).
std::string OutItemText(int k);

// The parts of an assignment "target := expression". The character just before ":=" is taken
// as the blank of the written form and dropped. Sets CurName to the target text.
void SplitAssignment(const std::string& text, uint8_t& kind, int& idx, std::string& ind1,
                     std::string& ind2, std::string& expr, bool& error);
// Carries an assignment out: CurName, AssignResult and the target's value. A fault leaves the
// target and AssignResult unchanged. The value is stored as computed, also into an integer
// place.
void AssignBlock(const std::string& text, bool& error);

// Variable declaration block "Цел a, b; Вещ x": the local variables are declared anew (all
// undefined) after the formal scalar parameters of the running procedure.
void VarDeclBlock(const std::string& text, bool& error);
// Table declaration block "Цел B[1..16]; Вещ A[1..3,1..4]": the local tables are built anew
// (all undefined) after the formal tables of the running procedure.
void TableDeclBlock(const std::string& text, bool& error);

// Branch condition: CondResult (true: the "да" exit) and CondTraceText.
void BranchBlock(const std::string& text, bool& error);
// Condition of a while loop (at its head) or a do-until loop (at its foot).
void LoopCondBlock(const std::string& cond, bool& error);

// Head of a counting loop. Coming from the foot of the same loop (prevKind is the loop-foot
// kind and lastLoopName equals loopName) the parameter advances by the step; otherwise it
// starts at `from`. CondResult: value <= end + 1e-8 (there is no decreasing form);
// CondTraceText: value + " <= " + end.
void ForLoopStep(int prevKind, const std::string& lastLoopName, const std::string& param,
                 const std::string& step, const std::string& to, const std::string& from,
                 const std::string& loopName, bool& error);
// Whether a counting loop makes a pass with its parameter at `value` and its end value at
// `end`: the one rule of ForLoopStep, also for the editor's check of a loop's step.
bool ForLoopGoesOn(long double value, long double end);
