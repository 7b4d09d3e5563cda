// The program a set of schemes stands for, as the code of every language is written from it:
// each scheme's names with their types, and its blocks as statements over expression trees.
// The blocks are read by the engine's own readers (formulas, item lists, assignments, headers,
// calls), so a program says exactly what the engine does; a block the engine refuses becomes a
// fault with the engine's message.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "codegen/Codegen.h"

namespace codegen {

// The type a value has in a program: whole numbers or reals.
enum class Ty : uint8_t { Int, Real };

struct Expr {
  enum class K : uint8_t { Const, Var, Elem, Neg, Bin, Func, Rel, Not, And, Or };
  K Kind = K::Const;
  uint8_t Op = 0;        // Bin: '+' '-' '*' '/' '^' ':' (DIV) '#' (MOD); Rel: 0..5 as the
                         // engine's ("=" "<" ">" "<>" "<=" ">="); Func: the function's number
  long double Value = 0; // Const
  int Sym = -1;          // Var, Elem
  std::vector<Expr> Kids;
};

// A name of a scheme.
struct Symbol {
  std::string Name;             // as in the scheme (Windows-1251; Latin letters, digits, "_")
  uint8_t Kind = 1;             // pkVar, pkVect, pkMatr
  uint8_t Type = 1;             // tyInteger, tyReal: as declared
  bool Dirty = false;           // an integer scalar a fraction can reach: real in the program
  int Rows = 0, Cols = 0;       // a declared table's bounds
  enum Roles : uint8_t { Local, In, Out, InOut };
  Roles Role = Local;
  std::vector<Expr> Dims;       // a formal table's bounds, over the integer inputs
  bool Written = false;         // an input table the procedure changes (copied in)

  bool IsScalar() const { return Kind == 1; }
  // Whole numbers in the program: an integer scalar no fraction reaches, or an integer table.
  bool Whole() const { return Type == 1 && !Dirty; }
};

// A place a value is read into or written from: a scalar, an element, or a whole table.
struct Item {
  int Sym = -1;
  std::vector<Expr> Index;  // none: the scalar or the whole table
};

struct Origin {
  int Scheme = -1;
  Place At;
};

struct Stmt {
  enum class K : uint8_t {
    VarDecl, TableDecl, Input, Output, Assign, Call, If, While, Until, For, Fault
  };
  K Kind = K::Fault;
  Origin From;
  std::string Text;              // the block's text (declarations, comments); a fault's message
  std::vector<int> Declared;     // VarDecl, TableDecl: the names the block declares
  std::vector<Item> Items;       // Input, Output
  Item Target;                   // Assign
  Expr Value, Cond;              // Assign: the formula; If, While, Until: the condition
  int Proc = -1;                 // Call: the procedure's scope
  struct Actual {
    bool Constant = false;
    long double Value = 0;
    Item Place;
  };
  std::vector<Actual> Ins, Outs;  // Call, in the order of the formal parameters
  int Param = -1;                 // For
  Expr Start, End, Step;          // For
  std::string LoopName;
  std::vector<Stmt> Yes, No, Body;
};

struct Scope {
  bool Procedure = false;
  std::string Name;               // a procedure's name
  std::string Header;             // a procedure's header as written
  std::vector<Symbol> Symbols;    // the formal parameters first, in the header's order
  std::vector<int> Ins, Outs;     // the formal inputs and outputs (an output sharing an input's
                                  // place is that input's symbol)
  std::vector<Stmt> Body;
  std::string HeaderFault;        // the header the engine refuses: every call faults
};

struct Program {
  std::string Title;
  std::vector<Scope> Scopes;      // the main scheme, then each procedure
  // Whether an expression is whole in the program (see Symbol::Whole).
  Ty TypeOf(const Expr& e, const Scope& s) const;
};

// The program of the schemes: every block read, the types settled.
Program BuildProgram(const ProgramSchemes& schemes);

// ---- what the languages share ---------------------------------------------------------------

// A constant as the shortest decimal that gives the same value: in 80 bits ("0.1"), in 64 bits
// (for Python). Whole values within 2^53 are written as integers.
std::string ExtendedText(long double v);
std::string DoubleText(long double v);
bool IsWholeConstant(long double v);

// Whether evaluating an expression can end the program or say something (a division, a
// function, an element out of range, RND): such an operand of AND or OR must still be
// evaluated when the other already decides, as the engine evaluates both.
bool HasEffects(const Expr& e);

// The engine's name of a standard function ("SQRT").
std::string FunctionName(int code);

}  // namespace codegen
