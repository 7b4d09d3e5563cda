#include "state/ProgramState.h"

#include <utility>

// Constant-initialised: the references that the layers bind to its members are valid before
// any code runs.
constinit ProgramState LiveState;

void SwapProgramState(ProgramState& other) { std::swap(LiveState, other); }

void ResetAllData() { LiveState = ProgramState{}; }
