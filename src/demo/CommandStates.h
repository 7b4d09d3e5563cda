// The command states of the main window: which block buttons, run commands and menus are
// enabled while a scheme is drawn, edited, ready to run or running, and the empty scheme view
// that a scheme is loaded into. The states are set through Front().
#pragma once

void DrawActiv();
void DrawDeactiv();
void EditOptActiv();
void EditOptDeactiv();
void InitRunOpt();
void RunOptActiv();
// An empty scheme view: command states, scroll ranges, HorzPos = VertPos = 0, ResetScheme,
// both pictures cleared.
void InitQuesPrbParam();
