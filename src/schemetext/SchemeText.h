// The text form of a scheme: what a person writes and reads in a text editor, one block a line,
// nesting by indentation, in the words of the block dialogs and pictures.
//
//   процедура MaxMin(Вход: Цел n; X[1..n] Выход: Цел Max, Min)
//   описание переменных: Цел  i;  Вещ  ;
//   Max := X[1]
//   Min := X[1]
//   цикл C1 для i от 2 до n шаг 1
//       если X[i] > Max
//           Max := X[i]
//       если X[i] < Min
//           Min := X[i]
//   конец процедуры
//
// A main scheme runs from "начало" to "конец", a procedure from "процедура HEADER" to "конец
// процедуры"; the blocks between stand at the indentation of those two lines. A line is
//
//   ввод LIST | вывод LIST | вызов CALL            input, output, call
//   описание переменных: TEXT                       variable declaration
//   описание таблиц: TEXT                           table declaration
//   NAME := FORMULA                                 assignment (any line holding ":=" that
//   присваивание TEXT                               begins with no word of this list; the
//                                                   second form holds any text)
//   если CONDITION                                  a branch: its "да" path indented below it,
//   иначе                                           then, at its indentation, "иначе" and
//                                                   the "нет" path (left out when empty)
//   цикл NAME пока CONDITION                        a while loop, its body indented below it
//   цикл NAME для P от FROM до TO шаг STEP          a counting loop ("шаг 1" may be left out;
//   цикл NAME для: P; FROM; TO; STEP                the second form takes any parts)
//   цикл NAME  ...  до CONDITION                    a do-until loop: "до" at the indentation
//                                                   of "цикл", under the body
//
// A loop's name is one word; a name with a blank or a quote, or the name "пока" or "для", is
// written in double quotes ("" for a quote in it), and a loop without a name has none. The words
// are read in any letter case. A line whose first non-blank character is "#" is a comment;
// comments and blank lines may stand anywhere. Indentation is made of blanks (the writer puts
// four per level); a tab in it is refused.
//
// Every text is Windows-1251, as in the grid; the lines have no line ends. The writer gives the
// one text that reads back to the same structure (text -> structure -> text is exact for every
// text it writes). Messages are UTF-8, in Russian for the windows and in English for a terminal.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "structure/Layout.h"
#include "structure/SchemeGrid.h"
#include "structure/Structure.h"

enum class TextFault : uint8_t {
  ExpectedBegin,        // the first line is neither "начало" nor "процедура ..."
  ExpectedMainBegin,    // a main scheme was expected
  ExpectedProcBegin,    // a procedure was expected
  ExpectedEnd,          // the text ends before "конец" / "конец процедуры"; Args: that line
  WrongEnd,             // Args: the end line the begin asks for
  TextAfterEnd,
  EndInside,            // the end line indented, inside a branch or a loop
  BeginInside,
  TabInIndent,
  UnexpectedIndent,
  BadDedent,            // an indentation that matches no enclosing line
  ExpectedBlock,
  ExpectedDeclKind,     // "описание" without "переменных" or "таблиц"
  ExtraText,            // Args: the line's word ("начало", "иначе", ...) after which nothing goes
  ElseWithoutIf,
  UntilWithoutLoop,
  MissingUntil,         // Args: the loop's name as written
  ExpectedLoopKind,     // after "цикл NAME": neither "пока", "для" nor the end of the line
  UnclosedQuote,
  ExpectedFrom,         // "для P от ...": the parts of a counting loop
  ExpectedTo,
  ExpectedForParts,     // "для: P; FROM; TO; STEP" with fewer parts
  EmptyForPart,         // Args: which part ("параметр", ...)
  TooManyRows,          // Args: the rows the scheme needs
  TooManyCols,          // Args: the columns the scheme needs
};

struct TextError {
  TextFault Fault = TextFault::ExpectedBegin;
  int Line = 0;    // 1-based in the lines given; 0 for the scheme as a whole
  int Column = 0;  // 1-based; 0 when the line as a whole is meant
  std::vector<std::string> Args;  // UTF-8
};

struct TextReadResult {
  bool Ok = false;
  Structure Scheme;
  TextError Error;
};

// The structure of a scheme's text; role asks for a main scheme or a procedure.
TextReadResult ReadSchemeText(const std::vector<std::string>& lines,
                              SchemeRole role = SchemeRole::Any);
// The text of a structure, one line per block and the begin and end lines.
std::vector<std::string> SchemeTextLines(const Structure& s);

// ---- with the grid -------------------------------------------------------------------------

// The grid laid out from a scheme's text, as the editor lays it out. A scheme larger than the
// grid is refused (TooManyRows, TooManyCols).
bool GridOfSchemeText(const std::vector<std::string>& lines, SchemeRole role, SchemeGrid& grid,
                      TextError& error);
// The text of a grid laid out as the editor lays it out; false for a grid that breaks the
// layout rules (ReadStructure refuses it), whose text would give another grid.
bool TextOfGrid(const SchemeGrid& grid, SchemeRole role, std::vector<std::string>& lines);

// ---- messages ------------------------------------------------------------------------------

enum class TextLang : uint8_t { Russian, English };

// "ожидается «конец»" / "expected \"конец\"", without the place.
std::string TextFaultText(const TextError& error, TextLang lang);
// The same after its place: "строка 4, столбец 9: ..." / "line 4, column 9: ...".
std::string TextErrorWhat(const TextError& error, TextLang lang);
