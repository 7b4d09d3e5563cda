// The formula language: parsing a formula text into an expression tree, evaluating it over a
// store set, and the readable trace form of a condition.
#pragma once

#include <cstdint>
#include <string>

#include "expr/Stores.h"
#include "expr/StdFuncs.h"

struct ExprNode {
  uint8_t Kind = 0;  // 0 logical, 1 relation, 2 binary arithmetic, 3 function / unary minus,
                     // 4 constant, 5 variable, 6 vector element, 7 matrix element
  uint8_t Code = 0;  // kind 0: 0 NOT, 1 AND, 2 OR; kind 1: 0 "=", 1 "<", 2 ">", 3 "<>", 4 "<=",
                     // 5 ">="; kind 2: '+', '-', '*', '/', '^', ':' DIV, '#' MOD; kind 3: the
                     // function number (StdFuncNo), 25 unary minus; kinds 5-7: 1-based position
                     // in the variable, vector or matrix store
  ExprNode* Left = nullptr;
  ExprNode* Right = nullptr;
  long double Value = 0;  // kind 4
};

// Message of the last failed parse; empty after a successful one.
extern std::string FormulaErrMsg;
// Trace form of the last condition evaluated without error.
extern std::string CondTraceText;

// Parse an arithmetic formula / a condition against a store set. On an error the message box
// has been shown, FormulaErrMsg holds the message and text holds the formula with "?" inserted
// at the error position, and `tree` is left empty. Any tree already in `tree` is released first.
// An empty arithmetic formula becomes "0"; an empty condition gives no tree and no message.
// Only positions 1..255 of the text are examined.
void ParseArith(std::string& text, ExprNode*& tree, const StoreSet& stores);
void ParseLogic(std::string& text, ExprNode*& tree, const StoreSet& stores);
void FreeTree(ExprNode*& tree);

// Evaluation; `error` is set when a fault was found (its message box has been shown).
long double EvalArithTree(const ExprNode* tree, const StoreSet& stores, bool& error);
bool EvalLogicTree(const ExprNode* tree, const StoreSet& stores, bool& error);
long double EvalArith(const std::string& text, const StoreSet& stores, bool& error);
bool EvalCond(const std::string& text, const StoreSet& stores, bool& error);

// The general number format: the one way a number becomes text for a person. Without a
// precision it writes 15 significant digits; FormatGeneral(value, precision) is in StdFuncs.h.
std::string FormatGeneral(long double value);

// Back to the state at program start: the random numbers of RND start again from 0,
// FormulaErrMsg and CondTraceText are emptied.
void ResetFormulaState();
