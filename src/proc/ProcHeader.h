// Procedure headers: the text of the begin-of-procedure block, such as
//   MaxMin(Вход: Цел n; B[1..n] Выход: Цел Max)
// analysed into the two formal parameter lists (FormInList, FormOutList), and the placing of the
// formal parameters as the first variables and tables of the procedure's own store set.
// Also the split of a call text, which has the shape of a header with item lists in place of
// declarations.
//
// Every fault is shown in a message box before `error` comes back set.
#pragma once

#include <string>

#include "scheme/DataBlSch.h"

// Analyses a header into ProcName, ProcInPart, ProcOutPart, FormInList/NFormIn,
// FormOutList/NFormOut, IntInScalars/NIntInScalars and the Shared flags of the outputs.
// An empty header is a procedure without name and parameters. Each list holds at most
// MaxFormPar (20) parameters; a 21st is refused with a message.
void ParseProcHeader(const std::string& header, bool& error);

// The name and the two parameter parts of a header as its picture shows them, found without a
// message and without changing anything: the name (cut to 8 characters) is empty when the text
// before "(" is not a name, and the parts, as SplitProcHeader gives them, are empty when the
// name is or when ")" is missing.
struct HeaderText {
  std::string Name;
  std::string InPart;
  std::string OutPart;
};
HeaderText SplitHeaderText(const std::string& header);

// Removes the formal parameters placed before from the front of the current store set and
// places those of FormInList and FormOutList, setting every Slot. An output parameter with the
// name of an input parameter shares that input's place.
void PlaceFormals(bool& error);

// Inserts one formal parameter into its store right after the formal parameters of that store
// placed before: a scalar into VarList, a vector into VectList (length 20), a matrix into
// MatrList (10 x 10), every value Undefined. Returns the new Slot (0 after a fault).
int PlaceFormal(const FormParam& param, bool& error);

// Splits a call text into the procedure name and its four item sections: input "Цел ", input
// "Вещ ", output "Цел ", output "Вещ ". A bad name leaves the name empty; a missing ")" is
// reported and leaves the sections empty.
void SplitCallText(const std::string& text, std::string& name, std::string& inInt,
                   std::string& inReal, std::string& outInt, std::string& outReal);

// The text of a formal parameter in the parameter table: the name, for a table "[" + Dim1
// (+ "," + Dim2) + "]", then "(цел)" or "(вещ)".
std::string FormalText(const FormParam& param);
