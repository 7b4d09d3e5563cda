// The places a statement reads or writes: assignment targets, the parameter of a counting loop,
// table elements such as "B[i+1]" or "A[i,j]", and the item lists of input, output and call
// blocks. Names are resolved against the current store set (VarList, VectList, MatrList) when a
// block is checked; index formulas are kept as texts and evaluated when the block is executed.
//
// Every operation shows its own message boxes and reports a fault through `error`.
#pragma once

#include <cstdint>
#include <string>

#include "state/Stores.h"
#include "scheme/DataBlSch.h"

// The target of an assignment: a declared variable (pkVar) or an element of a declared table
// (pkVect / pkMatr with its index texts). A whole table is not a target.
void ResolveTarget(const std::string& text, uint8_t& kind, int& idx, std::string& ind1,
                   std::string& ind2, bool& error);

// The parameter of a counting loop: a declared integer variable; idx is its place in VarList.
void CheckLoopParam(const std::string& text, int& idx, bool& error);

// A table element "B[...]" or "A[...,...]": kind pkVect or pkMatr, the table's place, and the
// index texts as the formula parser returned them (an empty index becomes "0").
void ParseElemRef(const std::string& text, uint8_t& kind, int& idx, std::string& ind1,
                  std::string& ind2, bool& error);

// One item without brackets: a numeric constant (only with constsAllowed; it goes to ActConst),
// a variable, or a whole vector or matrix. Appends one entry to IOList.
void AddListItem(const std::string& item, bool constsAllowed, bool& error);

// A comma-separated list of items and table elements into IOList/NIO (and ActConst/NActConst).
// Both counts start at 0. Numeric constants are items only with constsAllowed (call inputs).
void ParseIOList(const std::string& list, bool constsAllowed, bool& error);

// The index values of an element, checked against the table's bounds in the given store set:
// i (and j for a matrix). Kinds pkConst and pkVar have no index and always succeed.
void EvalElemIndex(uint8_t kind, int idx, const std::string& ind1, const std::string& ind2,
                   const StoreSet& stores, int32_t& i, int32_t& j, bool& error);
// The same against the current store set.
void EvalElemIndex(uint8_t kind, int idx, const std::string& ind1, const std::string& ind2,
                   int32_t& i, int32_t& j, bool& error);

// Decimal text of a value rounded to the nearest integer (a tie to the even neighbour), also
// for values beyond the 64-bit range.
std::string RoundedIntText(long double v);
