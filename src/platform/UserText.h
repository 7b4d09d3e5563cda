// A text file that comes from a user (an example file, a test specification, a task file) taken
// apart into Windows-1251 lines, with the checks every reader of such files makes: a regular file
// of bounded size (SafeFiles.h), lines of at most kMaxLineBytes, text rather than binary data, and
// its encoding. A file in UTF-8 (the usual editor default, with or without a byte order mark) is
// read as UTF-8: valid UTF-8 that holds characters beyond ASCII is practically never
// Windows-1251 text, where a Russian letter is followed by another letter, never by a byte
// 0x80-0xBF as UTF-8 wants.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/SafeFiles.h"

enum class TextFault {
  None,
  File,         // the file could not be opened or read: see UserText::File
  Binary,       // a byte that no text holds (NUL and the other control characters but tab,
                // backspace, vertical tab, form feed and the old end-of-text mark 0x1A)
  LongLine,     // a line longer than kMaxLineBytes
  NotCp1251,    // UTF-8 with a character that Windows-1251 does not have
};

struct UserText {
  std::vector<std::string> Lines;    // the lines taken, Windows-1251, without their ends
  bool Utf8 = false;                 // the file was UTF-8 and has been converted
  TextFault Fault = TextFault::None;
  FileFault File = FileFault::None;  // with TextFault::File
  int Line = 0;                      // the 1-based line of a fault in the text
};

// What a reader does with a line: leave it out, take it, or take it and read no further.
enum class LineTake { Skip, Take, TakeAndStop };
using LineFilter = std::function<LineTake(const std::string& cp1251Line)>;

// Reads the file at path; every line (CR LF, LF or CR ends one) goes through `filter` (null: every
// line is taken). False, with Fault set, when the file cannot be used.
bool ReadUserText(const std::string& path, UserText& text, const LineFilter& filter = nullptr);
// The same for bytes already in memory.
bool SplitUserText(const std::string& bytes, UserText& text, const LineFilter& filter = nullptr);

// Whether bytes are valid UTF-8 holding at least one character beyond ASCII.
bool IsUtf8BeyondAscii(const std::string& bytes);
// UTF-8 -> Windows-1251; false (and out incomplete) at the first character without a
// Windows-1251 byte.
bool Utf8ToCp1251(const std::string& utf8, std::string& out);
