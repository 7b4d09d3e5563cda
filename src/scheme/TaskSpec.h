// Test specifications and table files.
//
// A test specification is one line: the input list, "->", the output list. A list holds items
// separated by ";" (a final ";" is allowed): a scalar "name(цел) = 5" or "name(вещ) = 2.5", or a
// table "$name(цел)[N] = file" (vector) or "$name(вещ)[N,M] = file" (matrix) whose elements come
// from a table file in ArraysDir. The parse fills the six task stores of DataBlSch, the file-name
// lists and TestInvitation.
//
// A table file has any lines, a line beginning with "@", one line per row, and optionally a
// line "@" that ends the rows. Blank lines are skipped.
#pragma once

#include <functional>
#include <string>

#include "state/Stores.h"

// A table named in a test specification is a file of the tables folder: its name holds no
// folder ("/", "\\") and is not "." or "..". Any other name is refused with a message, and
// no file is opened for it.
bool IsPlainTableFileName(const std::string& name);

// Empties the task stores and parses text into them; on success TestInvitation is rebuilt.
// error is set on any fault; a fault in a list has shown the list's message, an empty text or
// one without "->" shows nothing. What was stored before a fault stays. faultAt, when given,
// gets the 1-based position in text of the item that was refused (the first character of the
// line's "->" when a list is empty, 0 for an empty text or one without "->").
void ParseTestSpec(const std::string& text, bool& error, int* faultAt = nullptr);

// Reads rows 1..rows of a table file into the elements of a vector (one number per line) or a
// matrix (cols numbers per line, separated by "," and/or blanks). Integer tables (type 1) get
// rounded values. Every fault is shown in a message box. Sizes beyond the record are refused
// with a message before the file is opened.
void ReadTableFile(const std::string& path, const std::string& name, VectElem& target, int rows,
                   uint8_t type, bool& error);
void ReadTableFile(const std::string& path, const std::string& name, MatrElem& target, int cols,
                   int rows, uint8_t type, bool& error);

// A table file that ends, without its end marker, before all rows of its table were read is no
// fault: the rows not read keep their values (0 in a table just parsed) and nothing is shown. A
// front end that wants to say so sets this notice (the runner does); it gets the file's path,
// the table's name, the rows read and the rows declared. Null: nothing is said.
using ShortTableNotice = std::function<void(const std::string& path, const std::string& name,
                                            int rowsRead, int rows, bool matrix)>;
void SetShortTableNotice(ShortTableNotice notice);
