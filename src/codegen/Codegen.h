// The program of a scheme in Pascal (Free Pascal), Python 3, C++ and the school algorithmic
// language, for a learner to read beside the scheme and for anyone to run.
//
// The meaning is the engine's, not the target language's. Every value is computed as the engine
// computes it: integer DIV and MOD, the standard functions with their ranges, a counting loop
// that repeats while its parameter is not greater than its end whatever the step, a do-until
// loop tested after its body, tables with their declared bounds; where a target cannot say
// something plainly a small prelude of helper functions does, and only the helpers a program
// uses are written. A fault after which the engine goes on with a substitute value (the
// logarithm of a negative number) is written to standard error and the program goes on; a
// fault that stops the engine's formula (division by zero, an index out of range, a block whose
// text the engine refuses) ends the program with the engine's message on standard error.
//
// Input and output are the same for every language: the program reads whitespace-separated
// numbers from standard input in the order the scheme's input blocks read them (a table element
// by element, row after row) and writes one line "NAME = VALUE" for each value an output block
// writes ("NAME[i] = VALUE", "NAME[i,j] = VALUE" for table elements), an integer as a whole
// number and a real number in the engine's general format of 15 digits.
//
// Integer variables are the target's 64-bit integers unless a fraction can reach them (the
// engine stores 7/2 into an integer variable as 3.5): such a variable is real in the target and
// shown rounded, as the engine shows it. Real values are 80-bit in Pascal and C++, as in the
// engine; Python has only 64-bit reals.
//
// Texts are Windows-1251, as everywhere in the core; each line of a program knows the block it
// comes from, so that a window can show the lines of the block being executed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "structure/Structure.h"

enum class CodeLang : uint8_t { Pascal, Python, Cpp, School };

// The name of a language on the command line ("pascal", "python", "cpp", "school") and back.
const char* CodeLangName(CodeLang lang);
bool CodeLangOfName(const std::string& name, CodeLang& lang);
// The file name extension of a language's programs (".pas", ".py", ".cpp", ".kum").
const char* CodeLangExtension(CodeLang lang);

// The schemes of one program: its main scheme and its procedures, in the order of the task.
struct ProgramSchemes {
  Structure Main;
  std::vector<Structure> Procedures;
  std::string Title;  // a comment at the top of the program; may be empty
};

// Which part of its block a line is: the whole block (an assignment, a branch's "if"), a loop's
// head or its foot (the lines of the loop's end and of its step), or the closing lines of a
// branch.
enum class LinePart : uint8_t { Block, Head, Foot };

struct CodeLine {
  std::string Text;
  int Scheme = -1;  // -1: no block (the prelude); 0: the main scheme; k: procedure k
  Place At;         // the block; the begin block is index -1, the end block one past the last
  LinePart Part = LinePart::Block;
};

struct GeneratedCode {
  std::vector<CodeLine> Lines;
  // The lines joined, each ended by "\n".
  std::string Text() const;
};

GeneratedCode GenerateCode(const ProgramSchemes& schemes, CodeLang lang);
