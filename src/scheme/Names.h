// Names of variables, tables, procedures and loops; the lookups of a name in the three stores;
// the splitting of declaration and procedure-header texts; the declarations that fill the
// variable store and the table declaration list; the checked text-to-number conversions.
//
// Every operation shows its own message box (Windows-1251 text) and reports a fault through
// its `error` out-parameter (true = a fault was found and shown); the caller only stops.
#pragma once

#include <cstdint>
#include <string>

#include "state/Stores.h"

// Name kinds; each has its own word in the messages.
constexpr int nkVariable = 1;   // "переменной"
constexpr int nkTable = 2;      // "массива"
constexpr int nkProcedure = 3;  // "процедуры"
constexpr int nkLoop = 4;       // "цикла"

constexpr int MaxNameLen = 8;

// Trims the name in place and checks it: a letter ("A"-"Z", "a"-"z", "_"), then letters and
// digits. A correct name longer than 8 characters only gets a warning and is cut to 8.
void CheckName(std::string& name, int kind, bool& error);
// The same check without a message and without trimming: 0 when the text is a name of any
// length, otherwise the 1-based position of the first character a name cannot have there
// (1 for an empty text).
int NameFault(const std::string& name);

// 1-based position of the first used entry (1..count) whose Name equals name exactly, or 0.
// With report on, a found name also shows the duplicate message of that store.
int FindVar(const VarElem* list, int count, const std::string& name, bool report);
int FindVect(const VectElem* list, int count, const std::string& name, bool report);
int FindMatr(const MatrElem* list, int count, const std::string& name, bool report);

// "Цел a, b; Вещ x" -> "a, b" and "x": both parts trimmed, one final ";" removed.
void SplitVarDecl(const std::string& text, std::string& intPart, std::string& realPart);
// "Вход: a, b Выход: c" -> " a, b " and " c": the parts are not trimmed.
void SplitProcHeader(const std::string& text, std::string& inPart, std::string& outPart);

// Appends one variable of the given type (value Undefined) to vars[1..nvar], refusing a name
// already used by a variable, a vector or a matrix, and a 51st variable.
void AddVar(const std::string& name, uint8_t type, VarElem* vars, int32_t& nvar,
            const VectElem* vects, int nvect, const MatrElem* matrs, int nmatr, bool& error);
// The names of a comma-separated list, left to right; the first fault stops the list.
void AddVarList(const std::string& list, uint8_t type, VarElem* vars, int32_t& nvar,
                const VectElem* vects, int nvect, const MatrElem* matrs, int nmatr,
                bool& error);

// One table declaration such as "B[1..16]" or "A[1..3,1..4]", appended to ArrList. The name is
// checked against the current variables (VarList) and the tables already in ArrList. Inside a
// procedure the formal tables (NFormVect, NFormMatr) count against the 4 places of each store.
void AddTableDecl(const std::string& decl, uint8_t type, bool& error);
// A list of table declarations separated by "," or ";", into ArrList.
void AddTableList(const std::string& list, uint8_t type, bool& error);
// Rebuilds the declared tables after the formal ones: VectList/NVect and MatrList/NMatr get one
// table per ArrList entry, every element Undefined.
void BuildTables();

// The platform's decimal conversions; on failure the message "Ошибка ввода в позиции:  " and
// the position are shown. The result is 0, or the 1-based position of the first bad character.
int StrToIntChecked(const std::string& text, int32_t& value);
int StrToRealChecked(const std::string& text, long double& value);
