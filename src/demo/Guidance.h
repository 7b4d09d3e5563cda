// The two rich-text fields that talk to the learner: the guidance field below the scheme and the
// problem field at the top. Their content is kept here as data; after each change the front end
// (if one is set) is handed the new content.
#pragma once

#include <string>

#include "demo/Frontend.h"

// Current content of the guidance field ("HelpREdit") and of the problem field ("ProblREdit").
extern RichText GuideField;
extern RichText ProblemField;

// Both fields emptied (activation, tests); the front end is told.
void ResetGuidance();

// Text of guidance entry n (Windows-1251); empty for a number that has no entry.
// Entry 24 depends on NVar.
std::string GuideText(int n);
// Text of step entry n with its argument a (Windows-1251); empty for a number without entry.
// Entries 13-17 use LoopName, entry 17 also LoopParam.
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
