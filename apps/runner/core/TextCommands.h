// skhemy-run --text FILE: the text form of every scheme of a task, example or scheme file (or of
// a built-in example), as the [algorithm] sections of a task file would hold it.
// skhemy-run --text FILE OUT: the task written to OUT with its schemes as text; --grid FILE OUT:
// with its schemes as grids. An example or scheme file becomes a task as the studio opens it;
// everything else of a task stays as it stands.
//
// A grid written by hand that breaks the layout rules has no text of its own: its text follows
// its flow, as --relayout lays it out again, and a note on standard error says so.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "structure/Structure.h"
#include "task/Task.h"

// skhemy-run --code LANG FILE: the program of FILE's schemes in LANG (pascal, python, cpp or
// school), UTF-8.
//
// Runs the command when args hold one of the options; returns its exit status: 0 done, 1 a
// scheme whose flow cannot be followed (it has no structure, so no text), 2 bad arguments or a
// file that cannot be read or written. -1 when args are no text command.
int RunTextCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
std::string TextUsage();

// ---- shared with the other commands on schemes ----------------------------------------------

// One scheme of a file: the section its text would stand in and its structure.
struct FileStructure {
  std::string Section;  // "[algorithm]", "[algorithm MaxMin]"
  Structure Scheme;
  bool Relaid = false;  // read as its flow goes: its grid breaks the layout rules
};

// The task of FILE: a task, example or scheme file, or a built-in example by its name. False
// after the reason on err.
bool LoadFileTask(const std::string& file, Task& task, std::ostream& err);
// The task of FILE and the
// structures of its schemes, the main scheme first. False after the reason on err (status 2), or
// with flowFault set when a scheme's flow cannot be followed (status 1). A scheme read as its
// flow goes is said on err as a note.
bool LoadFileStructures(const std::string& file, Task& task, std::vector<FileStructure>& schemes,
                        bool& flowFault, std::ostream& err);
