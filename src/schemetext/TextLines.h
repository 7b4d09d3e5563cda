// What one line of a scheme's text says, as the reader and the writer both see it: the writer
// asks what a line it would write reads as, so that the two never disagree.
#pragma once

#include <string>

#include "schemetext/SchemeText.h"

enum class LineKind : uint8_t {
  Comment,
  Begin,      // "начало"
  ProcBegin,  // "процедура HEADER"
  End,        // "конец"
  ProcEnd,    // "конец процедуры"
  Simple,     // input, output, call, declarations, an assignment in either form
  If,
  Else,
  Loop,       // a loop's head; a do-until loop has no condition here
  Until,      // "до CONDITION" under a do-until loop's body
  Fault,      // a line that is none of them
};

struct LineMeaning {
  LineKind Kind = LineKind::Fault;
  uint8_t Block = 0;    // Simple: the block kind
  std::string Text;     // Simple: its text; If, Until: the condition; ProcBegin: the header
  LoopSpec Loop;        // Loop
  bool BareAssignment = false;  // Simple: an assignment written without "присваивание"
  TextFault Fault = TextFault::ExpectedBlock;
  int FaultAt = 0;      // 0-based position in the line's content
  std::vector<std::string> Args;
};

// The meaning of a line's content: the line without its indentation and its trailing blanks,
// not empty.
LineMeaning MeaningOfLine(const std::string& content);

// The words of the text form in Windows-1251 lower case, and the letter case the reader ignores.
char LowerCp1251(char c);
std::string LowerCp1251(const std::string& s);
