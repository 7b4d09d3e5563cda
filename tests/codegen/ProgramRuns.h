// What the tests of the generated programs need: the engine's run of a test of a task as the
// programs see it (the numbers its input blocks read, the lines its output blocks write), and
// the programs built and run with the real tools in a folder of their own.
#pragma once

#include <string>
#include <vector>

#include "codegen/Codegen.h"
#include "task/Task.h"

// ---- the engine ----------------------------------------------------------------------------

struct EngineRun {
  std::string Input;                // the numbers read, one per line, as a program reads them
  std::vector<std::string> Output;  // "NAME = VALUE" for each value written
  std::vector<std::string> Messages;  // the engine's messages (Windows-1251)
  bool Ended = false;
};

// Test `test` of the task (0 its test line, k its control line k) run by the engine.
EngineRun RunOnEngine(const Task& task, int test);

// The structures of a task's schemes as a program's schemes.
ProgramSchemes SchemesOfTask(const Task& task);

// ---- the programs --------------------------------------------------------------------------

struct ProgramRun {
  std::string Out, Err;
  int Status = -1;
};

// A program of one language and the inputs it is run on; Runs gets one result per input.
struct ProgramJob {
  std::string Name;  // for messages
  std::string Source;  // UTF-8
  std::vector<std::string> Inputs;
  std::vector<ProgramRun> Runs;
  std::string BuildLog;  // the compiler's words when the program did not build
};

// Builds and runs the jobs of one language in the folder `dir`: C++ programs as one program of
// them all (each in a namespace of its own, chosen by an argument), Pascal programs each with
// fpc (two at a time), Python programs all in one interpreter, each run with a fresh module.
// False when a tool is missing.
bool RunCpp(std::vector<ProgramJob>& jobs, const std::string& dir, std::string& fault);
bool RunPascal(std::vector<ProgramJob>& jobs, const std::string& dir, std::string& fault);
bool RunPython(std::vector<ProgramJob>& jobs, const std::string& dir, std::string& fault);
