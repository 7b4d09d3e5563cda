// What the writers of the four languages share: the lines with the blocks they come from, the
// indentation, the helpers a program uses (its prelude is written once the body is known), and
// the layout of expressions by precedence.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "codegen/Model.h"

namespace codegen {

// Precedence levels, the tightest last; every language writes an expression by them, putting a
// comparison or a logical operation that is an operand of AND, OR or NOT in parentheses.
enum Prec : int { pLogic = 1, pRel = 4, pAdd = 5, pMul = 6, pPrimary = 9 };

class Writer {
public:
  explicit Writer(const Program& program) : program_(program) {}
  virtual ~Writer() = default;

  GeneratedCode Write();

protected:
  // ---- the parts every language writes ----
  virtual bool MainFirst() const { return false; }  // the main program before the procedures
  virtual void Prelude() = 0;           // the helpers in Used(), the program's head
  virtual void Procedure(const Scope& s, int index) = 0;
  virtual void Main(const Scope& s) = 0;
  virtual void Statement(const Stmt& st, const Scope& s) = 0;
  // An expression and its precedence.
  virtual std::string Text(const Expr& e, const Scope& s, int& prec) = 0;

  // ---- lines ----
  void Line(const std::string& text, const Origin& from = {}, LinePart part = LinePart::Block);
  // A block of the prelude: its lines as they stand.
  void Lines(const char* text);
  void Indent() { ++depth_; }
  void Dedent() { --depth_; }
  void Body(const std::vector<Stmt>& body, const Scope& s) {
    for (const Stmt& st : body) Statement(st, s);
  }
  void SetIndentUnit(const std::string& unit) { unit_ = unit; }

  // The helpers the program uses, each written once in the prelude.
  void Use(const std::string& helper) { used_.insert(helper); }
  bool Uses(const std::string& helper) const { return used_.count(helper) > 0; }
  const std::set<std::string>& Used() const { return used_; }

  // An expression written as an operand where `need` is the precedence its place asks for.
  std::string Operand(const Expr& e, const Scope& s, int need);
  std::string Text(const Expr& e, const Scope& s) {
    int prec = 0;
    return Text(e, s, prec);
  }
  // An operand of AND or OR: in brackets unless it is a NOT.
  std::string LogicOperand(const Expr& e, const Scope& s) {
    const std::string t = Text(e, s);
    return e.Kind == Expr::K::Not ? t : "(" + t + ")";
  }
  // A binary operation written as a call of the prelude's helper `name`, which `helper` brings.
  std::string HelperCall(const char* helper, const char* name, const Expr& e, const Scope& s) {
    Use(helper);
    return std::string(name) + "(" + Text(e.Kids[0], s) + ", " + Text(e.Kids[1], s) + ")";
  }

  // Origins of the scheme's begin and end blocks and of a loop's parts.
  static Origin Begin(int scheme) { return Origin{scheme, Place{{}, -1}}; }
  static Origin End(int scheme, const std::vector<Stmt>& body) {
    return Origin{scheme, Place{{}, static_cast<int>(body.size())}};
  }

  const Symbol& Sym(const Scope& s, int k) const { return s.Symbols[static_cast<size_t>(k)]; }
  // The local names of a scope that no declaration block of its top level declares (a block
  // inside a branch or a loop): a language that declares names where they are first needed
  // declares these at the start.
  static std::vector<int> Hoisted(const Scope& s);
  // The condition that is true when e is false: a comparison turned round, NOT dropped.
  static Expr Negated(const Expr& e);
  // Whether an expression is a real value of the program's own type (a real name, a function,
  // an operation on one), not a constant whose type the language may take smaller.
  bool IsWide(const Expr& e, const Scope& s) const {
    return TypeOf(e, s) == Ty::Real && e.Kind != Expr::K::Const;
  }
  Ty TypeOf(const Expr& e, const Scope& s) const { return program_.TypeOf(e, s); }
  // The scheme's index of a scope in the program.
  int IndexOf(const Scope& s) const { return static_cast<int>(&s - program_.Scopes.data()); }

  const Program& program_;

private:
  std::vector<CodeLine> lines_;
  std::set<std::string> used_;
  int depth_ = 0;
  std::string unit_ = "    ";
};

// The names of a program in a language: the scheme's own names, those that the language
// reserves or the prelude uses (or that another name of the scope takes, in a language that does
// not tell letter cases apart) get "_", "_2", ... after them.
class Naming {
public:
  Naming(const Program& p, const std::vector<std::string>& reserved, bool caseless);
  const std::string& Var(int scope, int sym) const {
    return vars_[static_cast<size_t>(scope)][static_cast<size_t>(sym)];
  }
  const std::string& Proc(int scope) const { return procs_[static_cast<size_t>(scope)]; }
  // A name no other in the scope has (a variable of the program's own).
  std::string Fresh(int scope, const std::string& base);

private:
  std::string Key(const std::string& name) const;
  std::string Take(std::set<std::string>& taken, const std::string& name);

  bool caseless_;
  std::set<std::string> reserved_;
  std::vector<std::set<std::string>> taken_;
  std::vector<std::vector<std::string>> vars_;
  std::vector<std::string> procs_;
};

// The program in each language.
GeneratedCode WritePascal(const Program& p);
GeneratedCode WritePython(const Program& p);
GeneratedCode WriteCpp(const Program& p);
GeneratedCode WriteSchool(const Program& p);

// A message of the engine (Windows-1251, "\r" line breaks) as a string literal: quotes and
// backslashes escaped, the line breaks as the language writes them.
std::string QuotedMessage(const std::string& message, bool pascal);

}  // namespace codegen
