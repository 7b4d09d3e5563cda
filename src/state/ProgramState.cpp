#include "state/ProgramState.h"

#include <utility>

#if defined(__clang__)
// Built before every other initialiser of the program (the references that the layers bind to
// its members are address constants, valid from the start either way).
__attribute__((init_priority(101))) ProgramState LiveState;
#else
// Constant-initialised: the references that the layers bind to its members are valid before
// any code runs.
constinit ProgramState LiveState;
#endif

void SwapProgramState(ProgramState& other) { std::swap(LiveState, other); }

void ResetAllData() { LiveState = ProgramState{}; }
