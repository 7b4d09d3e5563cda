// The small readers shared by the scheme file, the example file splitter and the table file
// reader: data lines, numbers at the front of a text, parameter lines ("#", a name, "=", a
// value), and the folder creation used when an example installs its table folder.
//
// All texts are Windows-1251. Only ReadParamLine and ReadIntParam show messages.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Platform.h"

// Reads lines until one is not blank after trimming (blanks and control characters) or the
// file ends, and gives the last line read, trimmed. When the file is already at its end
// nothing is read and line keeps what it held; when only blank lines were left, line comes back
// empty.
void ReadDataLine(TextFile& f, std::string& line);

// Takes a number from the front of text: leading backspaces, tabs and blanks are removed, then
// the longest run of "0"-"9", "+", "-", ".", "E", "e" is converted as a real number and cut from
// the text; what follows it stays. err is set for an empty text, an empty run or a run that is
// not a number; value is then left as it was and the run stays in the text. No message.
void ScanNumber(std::string& text, long double& value, bool& err);

// Reads data lines up to the next one that begins with "#" and splits it at the first "=":
// name is the text between "#" and "=" as written, value the trimmed text after "=". found
// stays false at the end of the file (no message), and is false after the message for a line
// without "=" or without a value.
void ReadParamLine(TextFile& f, std::string& name, std::string& value, bool& found);

// Reads the next parameter line and gives its value rounded to the nearest integer (a tie to
// the even neighbour); text after the number is ignored and the name is not checked. err is set
// after a message when no parameter line was found or its value is not a number that fits a
// 32-bit integer.
void ReadIntParam(TextFile& f, int32_t& value, bool& err);

// Creates the folder; false when it could not be made (for example, it exists). No message.
bool MakeFolder(const std::string& path);
