// Which call of a procedure runs, for the studio's caption while a run is inside a procedure:
// "Процедура MaxMin — вызов 2 из 2, из блока «MaxMin(Вход: Цел 5, B …)»". The call is counted
// among the call blocks of that procedure in the calling scheme, row by row; the block's text
// is shown up to its outputs.
#pragma once

#include <string>

// The text for the live state (Windows-1251); empty when no run is inside a procedure.
std::string RunningCallText();
