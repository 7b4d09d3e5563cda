// Scheme files and example files.
//
// A scheme file holds "#LastBlRow = N", "#LastBlCol = M" and one line per grid row; a row line
// is the row's cell records one after another, each written as
//   kind "\ " text "\ " arrow "\ " level "\\  "
// An example file is the main scheme's section, then one section per procedure, then a line
// beginning with "!" (or "%"). Every line is trimmed before use and blank lines are ignored.
#pragma once

#include <string>
#include <vector>

#include "scheme/DataBlSch.h"

// Reads a scheme file into Blocks, LastBlRow and LastBlCol. Each fault is shown in a message
// box and ends the reading; what was read stays. The caller has emptied the grid before. True
// when the whole file was read without a fault.
bool ReadScheme(const std::string& path);

// Writes rows 1..N and columns 1..M of grid to path, replacing any existing file. N and M are
// kept within the grid. False when the file could not be written (no message).
bool WriteScheme(const std::string& path, const BlockGrid& grid, int N, int M);
// The lines WriteScheme writes, without their line ends.
std::vector<std::string> SchemeFileLines(const BlockGrid& grid, int N, int M);

// Cuts the example file at path into SchemeFile (the main scheme) and "$ProcHlp<k>.prc" in the
// current folder for each procedure section k, and fills ProcSections and NProc. Returns true
// (the error flag) when the example file could not be opened or a scheme file could not be
// written; other faults are shown in message boxes and leave the flag clear.
bool SplitExampleFile(const std::string& path);
