// The texts of the blocks checked as they are typed, by the readers the run uses, without
// touching the program's stores: each check runs in a program state of its own, where the
// declarations of the scheme being edited (and a procedure's formal parameters) have been made
// first, so that a name only a declaration makes known is no fault.
//
// Texts are Windows-1251, as in the grid.
#pragma once

#include <string>

#include "structure/Structure.h"
#include "task/Task.h"

struct TextCheck {
  bool Ok = true;
  std::string Message;  // the first message the reader would show ("\r" between lines)
  std::string Marked;   // the formula with "?" where the reader stopped (the message ends with
                        // it too); empty when none
  std::string Warning;  // a text that reads but will not do what it seems meant to (Ok stays
                        // true: the run takes it as it stands); empty when none
};

// The text of a simple block (input .. call) or the condition of a branch (kind bkFork), with
// the declarations of `scheme` made. A declaration block is checked by itself.
TextCheck CheckBlockText(const Structure& scheme, int kind, const std::string& text);
// A loop's condition or its parameter, from, to and step. A counting loop whose step is a
// constant not above zero is warned of once it reads: it goes on while its parameter is not
// greater than its end value, so it makes no pass or never ends.
TextCheck CheckLoop(const Structure& scheme, const LoopSpec& loop);
// A procedure's header, as the run reads it when the procedure is entered.
TextCheck CheckHeader(const std::string& header);

// A test line of the task (its `test` or a `control` line) read as the run reads it, with the
// task's tables: the reader's first message and the line marked by "?" before the item it
// refused. A line that reads but names an input or a result that `scheme` (the main scheme)
// does not declare is warned of (the scheme may come later). An empty line reads with a warning:
// a task is graded on its test line.
// invitation, when given, gets "Протестируйте схему с данными: ..." of a line that reads.
TextCheck CheckTestLine(const Task& task, const Structure& scheme, const std::string& line,
                        std::string* invitation = nullptr);
