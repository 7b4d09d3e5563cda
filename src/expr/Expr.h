// The formula language: parsing a formula text into an expression tree, evaluating it over a
// store set, and the readable trace form of a condition.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "expr/StdFuncs.h"
#include "state/Stores.h"

// Kinds of the nodes of an expression tree, with what their Code holds.
enum ExprKind : uint8_t {
  ekLogical = 0,   // 0 NOT, 1 AND, 2 OR
  ekRelation = 1,  // 0 "=", 1 "<", 2 ">", 3 "<>", 4 "<=", 5 ">="
  ekBinary = 2,    // '+', '-', '*', '/', '^', ':' DIV, '#' MOD
  ekFunction = 3,  // the function number (StdFuncNo), fnNeg for the unary minus
  ekConstant = 4,  // nothing: the value is in Value
  ekVariable = 5,  // the 1-based place in the variable store
  ekVectElem = 6,  // the 1-based place in the vector store; Left the index
  ekMatrElem = 7,  // the 1-based place in the matrix store; Left and Right the indices
};

struct ExprNode {
  ExprKind Kind = ekLogical;
  uint8_t Code = 0;
  // The operands, nodes of the same tree: the tree owns every node, a node none.
  ExprNode* Left = nullptr;
  ExprNode* Right = nullptr;
  long double Value = 0;  // ekConstant
};

// A parsed formula: its nodes, owned together, and the root among them. An empty tree has no
// root (a failed parse, an empty condition).
class ExprTree {
public:
  ExprTree() = default;
  ExprTree(std::vector<std::unique_ptr<ExprNode>> nodes, const ExprNode* root)
      : nodes_(std::move(nodes)), root_(root) {}
  ExprTree(ExprTree&&) noexcept = default;
  ExprTree& operator=(ExprTree&&) noexcept = default;

  const ExprNode* Root() const { return root_; }
  bool Empty() const { return root_ == nullptr; }
  void Clear() {
    root_ = nullptr;
    nodes_.clear();
  }

private:
  std::vector<std::unique_ptr<ExprNode>> nodes_;
  const ExprNode* root_ = nullptr;
};

// Message of the last failed parse; empty after a successful one.
extern std::string& FormulaErrMsg;
// Trace form of the last condition evaluated without error.
extern std::string& CondTraceText;

// Parse an arithmetic formula / a condition against a store set. On an error the message box
// has been shown, FormulaErrMsg holds the message and text holds the formula with "?" inserted
// at the error position, and `tree` is left empty. Any tree already in `tree` is replaced.
// An empty arithmetic formula becomes "0"; an empty condition gives no tree and no message.
// Only positions 1..255 of the text are examined.
void ParseArith(std::string& text, ExprTree& tree, const StoreSet& stores);
void ParseLogic(std::string& text, ExprTree& tree, const StoreSet& stores);

// Evaluation; `error` is set when a fault was found (its message box has been shown).
long double EvalArithTree(const ExprTree& tree, const StoreSet& stores, bool& error);
bool EvalLogicTree(const ExprTree& tree, const StoreSet& stores, bool& error);
long double EvalArith(const std::string& text, const StoreSet& stores, bool& error);
bool EvalCond(const std::string& text, const StoreSet& stores, bool& error);

// The general number format: the one way a number becomes text for a person. Without a
// precision it writes 15 significant digits; FormatGeneral(value, precision) is in StdFuncs.h.
std::string FormatGeneral(long double value);

