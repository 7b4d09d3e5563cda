// Reading the schemes into a program with the engine's readers. They work on the program's
// stores, so the reading happens in a program state of its own, swapped in for the time of it,
// with the messages collected instead of shown.
#include "codegen/Model.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

#include "expr/Expr.h"
#include "platform/Platform.h"
#include "proc/ProcHeader.h"
#include "scheme/DataBlSch.h"
#include "scheme/ElemRefs.h"
#include "scheme/Names.h"
#include "state/ProgramState.h"
#include "stmt/Statements.h"

namespace codegen {

namespace {

// The engine's messages of a call that the binding refuses (proc/ProcCall), and of a call in a
// procedure (demo/ProcVisits).
const char* const kNestedCall = "Ошибка !\r\rВызов процедуры из процедуры\rне предусмотрен.";
const char* const kInCount =
    "Ошибка !\r\rНе совпадает число входных формальных\rи фактических параметров процедуры.";
const char* const kOutCount =
    "Ошибка !\r\rНе совпадает число выходных формальных\rи фактических параметров процедуры.";
const char* const kTypes = "Ошибка !\r\rНе совпадают типы формального и\rфактического параметров.";
const char* const kKinds =
    "Ошибка !\r\rНе совпадаeт число измерений формального\rи фактического параметров.";

// A program state of its own for the reading, and the messages of the engine's readers. The
// state is kept from one program to the next: a program is written after every edit.
class Scratch {
public:
  // Keeps the message handler in force before the reading so the destructor can put it back; the
  // swap here pairs with the one in the destructor, so the program's own state is away only while
  // this object lives.
  Scratch() : handler_(CurrentMessageHandler()) {
    // One state per thread, made on first use and reused by every later program on that thread, so
    // it is not rebuilt after each edit.
    static thread_local std::unique_ptr<ProgramState> kept;
    if (!kept) kept = std::make_unique<ProgramState>();
    state_ = kept.get();
    SwapProgramState(*state_);
    // The handler captures this object, so it must not outlive it; the destructor restores the
    // previous handler in its body, before messages_ is destroyed.
    SetMessageHandler([this](const std::string& text) { messages_.push_back(text); });
  }
  // Undoes the constructor in reverse: the program state comes back first, then the handler that
  // was in force.
  ~Scratch() {
    SwapProgramState(*state_);
    SetMessageHandler(handler_);
  }
  // A copy would swap the state a second time and leave the handler pointing at the wrong object's
  // messages.
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  void Clear() { messages_.clear(); }
  // The first message since Clear(), or `fallback`.
  std::string First(const std::string& fallback = std::string()) const {
    // Returns a copy of the earliest message, so a reader that reports several lines gives only
    // its first.
    return messages_.empty() ? fallback : messages_.front();
  }

private:
  ProgramState* state_;
  MessageHandler handler_;
  std::vector<std::string> messages_;
};

// The symbol keeps the default Local role and zero bounds; callers set Rows and Cols for tables.
Symbol Named(const std::string& name, uint8_t kind, uint8_t type) {
  Symbol s;
  s.Name = name;
  s.Kind = kind;
  s.Type = type;
  return s;
}

// A block the engine refuses.
struct Refused {
  // Thrown anywhere while a block is read; Seq catches it and turns the block into a
  // Stmt::K::Fault carrying this text.
  std::string Message;
};

// Reads one scheme into program_.Scopes[index_] through the engine's global stores (NVar, VarList,
// IOList…), which it refills from the scope's symbols before each engine call so the engine
// resolves every name.
class SchemeReader {
public:
  SchemeReader(Program& program, int index, Scratch& scratch)
      : program_(program), index_(index), scratch_(scratch) {}

  // All variable declarations are made before any table declaration, wherever the blocks stand,
  // and each Declare refills the stores first. A table block therefore sees every variable of the
  // scheme, and the body is read only after all names exist.
  void Read(const Structure& s) {
    Scope& scope = program_.Scopes[static_cast<size_t>(index_)];
    scope.Header = s.Header;
    // The stores the readers fill, emptied for this scheme.
    NFormVar = NFormVect = NFormMatr = 0;
    NVar = NVect = NMatr = NArr = NIO = NActConst = 0;
    if (s.Procedure) Formals(s.Header, scope);
    std::vector<const StructBlock*> decls;
    // Declarations inside branch arms and loop bodies are collected too, so every name a scheme
    // declares belongs to the whole scope.
    CollectDeclarations(s.Main, decls);
    for (const StructBlock* b : decls)
      if (b->Kind == bkVarDecl) Declare(*b, scope);
    for (const StructBlock* b : decls)
      if (b->Kind == bkTableDecl) Declare(*b, scope);
    // The last refill maps every store index to a symbol before the body's formulas are parsed
    // against the stores.
    FillStores(scope);
    // The top level has an empty path; Block extends it for each arm and loop body.
    scope.Body = Seq(s.Main, {});
  }

private:
  Scope& Here() { return program_.Scopes[static_cast<size_t>(index_)]; }

  // ---- names ----

  int Add(Scope& scope, Symbol sym) {
    for (size_t k = 0; k < scope.Symbols.size(); ++k)
      if (scope.Symbols[k].Name == sym.Name) return static_cast<int>(k);
    scope.Symbols.push_back(std::move(sym));
    return static_cast<int>(scope.Symbols.size()) - 1;
  }

  // The engine's header parser fills ProcName, NFormIn/NFormOut and the 1-based
  // FormInList/FormOutList. On a refused header the scope keeps its name but no symbols, and
  // HeaderFault makes every call to it a Stmt::K::Fault.
  void Formals(const std::string& header, Scope& scope) {
    scratch_.Clear();
    bool error = false;
    ParseProcHeader(header, error);
    if (!error) PlaceFormals(error);
    // Set even when the header is refused, so a call can still find the procedure by name and
    // report the header's message.
    scope.Name = ProcName;
    if (error) {
      scope.HeaderFault = scratch_.First();
      NFormVar = NFormVect = NFormMatr = 0;
      NVar = NVect = NMatr = 0;
      return;
    }
    // Formal tables get the largest bounds the engine allows; their real bounds are formulas,
    // parsed into Dims below.
    const auto formal = [&](const FormParam& f, Symbol::Roles role) {
      Symbol sym;
      sym.Name = f.Name;
      sym.Kind = f.ParKind;
      sym.Type = f.ParType;
      sym.Role = role;
      sym.Rows = f.ParKind == pkMatr ? MaxMatrDim : MaxVectLen;
      sym.Cols = f.ParKind == pkMatr ? MaxMatrDim : 0;
      return sym;
    };
    for (int i = 1; i <= NFormIn; ++i)
      scope.Ins.push_back(Add(scope, formal(FormInList[i], Symbol::In)));
    for (int i = 1; i <= NFormOut; ++i) {
      const FormParam& f = FormOutList[i];
      // An output named like an input shares the input's symbol. Example: inputs (A), outputs (A)
      // leave one symbol A with role InOut, Ins = {0}, Outs = {0}.
      if (f.Shared) {
        const int k = Add(scope, formal(f, Symbol::In));
        scope.Symbols[static_cast<size_t>(k)].Role = Symbol::InOut;
        scope.Outs.push_back(k);
      } else {
        scope.Outs.push_back(Add(scope, formal(f, Symbol::Out)));
      }
    }
    // The bounds of formal tables are formulas over the integer inputs.
    FillStores(scope);
    for (int i = 1; i <= NFormIn + NFormOut; ++i) {
      const FormParam& f = i <= NFormIn ? FormInList[i] : FormOutList[i - NFormIn];
      // Scalars have no bounds, and a shared output's bounds are those of the input it shares.
      if (f.ParKind == pkVar || (i > NFormIn && f.Shared)) continue;
      // Add only finds the existing symbol here; the symbol built for it is discarded.
      Symbol& sym = scope.Symbols[static_cast<size_t>(Add(scope, formal(f, Symbol::In)))];
      // A vector has one bound (Dim1), a matrix two; a bound formula the engine refuses is not
      // added to Dims.
      for (const std::string* dim : {&f.Dim1, &f.Dim2}) {
        if (f.ParKind == pkVect && dim == &f.Dim2) break;
        Expr e;
        std::string fault;
        if (Formula(*dim, false, e, fault)) sym.Dims.push_back(std::move(e));
      }
    }
  }

  // Depth first in scheme order: each block, then its Yes arm, No arm and loop body.
  static void CollectDeclarations(const BlockSeq& seq, std::vector<const StructBlock*>& out) {
    for (const StructBlock& b : seq) {
      if (b.Shape == BlockShape::Simple && (b.Kind == bkVarDecl || b.Kind == bkTableDecl))
        out.push_back(&b);
      for (const BlockSeq* inner : {&b.Yes, &b.No, &b.Body}) CollectDeclarations(*inner, out);
    }
  }

  // A declaration block, made as the engine makes it; the names it declares are the scope's.
  void Declare(const StructBlock& b, Scope& scope) {
    // The stores are refilled so the declaration parser sees every name declared so far.
    FillStores(scope);
    scratch_.Clear();
    bool error = false;
    // The entry is made even when the block is refused, so Simple always finds a list for it.
    std::vector<int>& declared = declared_[&b];
    if (b.Kind == bkVarDecl) {
      VarDeclBlock(b.Text, error);
      // The parser appends the block's names after those already in the stores; scalar formals, at
      // the front, are skipped, and Add keeps each name once.
      for (int k = NFormVar + 1; k <= NVar; ++k)
        declared.push_back(Add(scope, Named(VarList[k].Name, pkVar, VarList[k].VarType)));
    } else {
      TableDeclBlock(b.Text, error);
      for (int k = 1; k <= NArr; ++k) {
        const ArrElem& a = ArrList[k];
        Symbol sym = Named(a.Name, a.Dims == dmVector ? pkVect : pkMatr, a.ElemType);
        sym.Rows = a.N;
        sym.Cols = a.Dims == dmVector ? 0 : a.M;
        declared.push_back(Add(scope, std::move(sym)));
      }
    }
    // The message is kept rather than thrown, so the names still count; the refusal surfaces when
    // the body reaches this block.
    if (error) refused_[&b] = scratch_.First();
  }

  // The program's stores hold every name of the scope, the formal ones first, so that the
  // engine's readers find them all.
  void FillStores(const Scope& scope) {
    // The maps send an engine store index (1-based) to a symbol index, -1 where no symbol lies.
    // Names past MaxVars, MaxVects or MaxMatrs are not placed in the stores.
    NVar = NVect = NMatr = 0;
    varSym_.assign(MaxVars + 1, -1);
    vectSym_.assign(MaxVects + 1, -1);
    matrSym_.assign(MaxMatrs + 1, -1);
    for (size_t k = 0; k < scope.Symbols.size(); ++k) {
      const Symbol& s = scope.Symbols[k];
      if (s.Kind == pkVar && NVar < MaxVars) {
        VarList[++NVar] = VarElem{s.Name, s.Type, Undefined};
        varSym_[static_cast<size_t>(NVar)] = static_cast<int>(k);
      } else if (s.Kind == pkVect && NVect < MaxVects) {
        VectElem& v = VectList[++NVect];
        v = VectElem{};
        v.Name = s.Name;
        v.ElemType = s.Type;
        v.Len = s.Rows;
        vectSym_[static_cast<size_t>(NVect)] = static_cast<int>(k);
      } else if (s.Kind == pkMatr && NMatr < MaxMatrs) {
        MatrElem& m = MatrList[++NMatr];
        m = MatrElem{};
        m.Name = s.Name;
        m.ElemType = s.Type;
        // Matrix bounds are narrowed to the engine's byte-sized fields.
        m.Rows = static_cast<uint8_t>(s.Rows);
        m.Cols = static_cast<uint8_t>(s.Cols);
        matrSym_[static_cast<size_t>(NMatr)] = static_cast<int>(k);
      }
    }
  }

  // ---- formulas ----

  Expr Tree(const ExprNode* n) {
    Expr e;
    if (!n) return e;
    switch (n->Kind) {
      case ekConstant:
        e.Value = n->Value;
        return e;
      case ekVariable:
        e.Kind = Expr::K::Var;
        e.Sym = varSym_[n->Code];
        return e;
      case ekVectElem:
        e.Kind = Expr::K::Elem;
        e.Sym = vectSym_[n->Code];
        e.Kids.push_back(Tree(n->Left));
        return e;
      case ekMatrElem:
        e.Kind = Expr::K::Elem;
        e.Sym = matrSym_[n->Code];
        e.Kids.push_back(Tree(n->Left));
        e.Kids.push_back(Tree(n->Right));
        return e;
      case ekFunction:
        // Negation gets its own kind so TypeOf can keep its operand's type.
        e.Kind = n->Code == fnNeg ? Expr::K::Neg : Expr::K::Func;
        e.Op = n->Code;
        e.Kids.push_back(Tree(n->Left));
        return e;
      case ekBinary:
      case ekRelation:
        e.Kind = n->Kind == ekBinary ? Expr::K::Bin : Expr::K::Rel;
        e.Op = n->Code;
        e.Kids.push_back(Tree(n->Left));
        e.Kids.push_back(Tree(n->Right));
        return e;
      case ekLogical:
        // Logical code 0 is NOT, which has one operand; 1 is AND and any other code OR.
        e.Kind = n->Code == 0 ? Expr::K::Not : n->Code == 1 ? Expr::K::And : Expr::K::Or;
        e.Kids.push_back(Tree(n->Left));
        if (n->Code != 0) e.Kids.push_back(Tree(n->Right));
        return e;
    }
    return e;
  }

  // The text is parsed against the stores as FillStores last left them. A parse counts only with
  // no engine message and a non-empty tree; the generic text covers a refusal the engine gave
  // without a message.
  bool Formula(std::string text, bool logic, Expr& out, std::string& fault) {
    scratch_.Clear();
    ExprTree tree;
    if (logic)
      ParseLogic(text, tree, CurrentStores());
    else
      ParseArith(text, tree, CurrentStores());
    const bool ok = FormulaErrMsg.empty() && !tree.Empty();
    if (ok) out = Tree(tree.Root());
    if (!ok) fault = scratch_.First(W("Ошибка в формуле !"));
    return ok;
  }

  // A bad formula refuses the whole block it belongs to.
  Expr Must(const std::string& text, bool logic) {
    Expr e;
    std::string fault;
    if (!Formula(text, logic, e, fault)) throw Refused{fault};
    return e;
  }

  // ---- places ----

  Item ItemOf(const InOutElem& io) {
    Item item;
    if (io.IOKind == pkVar) {
      item.Sym = varSym_[io.Idx];
      return item;
    }
    item.Sym = io.IOKind == pkVect ? vectSym_[io.Idx] : matrSym_[io.Idx];
    if (!io.Ind1.empty()) {
      item.Index.push_back(Must(io.Ind1, false));
      if (io.IOKind == pkMatr) item.Index.push_back(Must(io.Ind2, false));
    }
    return item;
  }

  std::vector<InOutElem> Items(const std::string& list, bool constants, std::vector<long double>* values) {
    scratch_.Clear();
    bool error = false;
    ParseIOList(list, constants, error);
    if (error) throw Refused{scratch_.First()};
    // The engine's lists are 1-based and are cut at their capacities. A constant item's Idx counts
    // into the constant values from 1.
    std::vector<InOutElem> items(IOList + 1, IOList + 1 + std::min<int>(NIO, MaxIO));
    if (values) values->assign(ActConst + 1, ActConst + 1 + std::min<int>(NActConst, MaxActConst));
    return items;
  }

  // ---- blocks ----

  std::vector<Stmt> Seq(const BlockSeq& seq, std::vector<PlaceStep> path) {
    std::vector<Stmt> out;
    for (size_t i = 0; i < seq.size(); ++i) {
      const Place at{path, static_cast<int>(i)};
      Stmt st;
      try {
        st = Block(seq[i], path, static_cast<int>(i));
      } catch (const Refused& r) {
        st = Stmt{};
        st.Kind = Stmt::K::Fault;
        st.Text = r.Message;
      }
      st.From = Origin{index_, at};
      out.push_back(std::move(st));
    }
    return out;
  }

  Stmt Block(const StructBlock& b, std::vector<PlaceStep> path, int index) {
    Stmt st;
    st.Text = b.Text;
    switch (b.Shape) {
      case BlockShape::Simple:
        Simple(b, st);
        return st;
      case BlockShape::Branch: {
        st.Kind = Stmt::K::If;
        if (b.Text.empty())
          throw Refused{W("Ошибка!\r\rНе задано логическое выражение\rв операторе ветвления.")};
        // If the condition is refused the whole branch becomes one Stmt::K::Fault, and its arms
        // are not read.
        st.Cond = Must(b.Text, true);
        auto yes = path, no = path;
        yes.push_back({index, Arm::Yes});
        no.push_back({index, Arm::No});
        st.Yes = Seq(b.Yes, yes);
        st.No = Seq(b.No, no);
        return st;
      }
      case BlockShape::Loop: {
        const LoopSpec& l = b.Loop;
        st.LoopName = l.Name;
        if (l.Kind == lkFor) {
          st.Kind = Stmt::K::For;
          scratch_.Clear();
          bool error = false;
          int idx = 0;
          // The engine checks the loop parameter and gives its store index.
          CheckLoopParam(l.Param, idx, error);
          if (error) throw Refused{scratch_.First()};
          st.Param = varSym_[static_cast<size_t>(idx)];
          // Blank parts get the engine's own message for the missing value; others must parse as
          // arithmetic.
          const auto part = [this](const std::string& text, const char* missing) {
            if (Trim(text).empty()) throw Refused{W(missing)};
            return Must(text, false);
          };
          st.Start = part(l.From, "Ошибка!\r\rНе задано начальное значение\rпараметра цикла.");
          st.End = part(l.To, "Ошибка!\r\rНе задано конечное значение\rпараметра цикла.");
          st.Step = part(l.Step, "Ошибка!\r\rНе задан шаг параметра цикла.");
        } else if (l.Kind == lkWhile || l.Kind == lkUntil) {
          st.Kind = l.Kind == lkWhile ? Stmt::K::While : Stmt::K::Until;
          if (l.Cond.empty())
            throw Refused{W("Ошибка!\r\rНе задано условие завершения\rв операторе цикла.")};
          st.Cond = Must(l.Cond, true);
        } else {
          throw Refused{W("Вид цикла должен быть 1 (ПОКА), 2 (ДО) или 3 (ДЛЯ).")};
        }
        // path is this call's own copy, so extending it leaves the caller's path intact.
        path.push_back({index, Arm::Body});
        st.Body = Seq(b.Body, path);
        return st;
      }
    }
    return st;
  }

  void Simple(const StructBlock& b, Stmt& st) {
    switch (b.Kind) {
      case bkVarDecl:
      case bkTableDecl: {
        // Refusals recorded by Declare are raised here, where the block stands in the body.
        if (auto it = refused_.find(&b); it != refused_.end()) throw Refused{it->second};
        st.Kind = b.Kind == bkVarDecl ? Stmt::K::VarDecl : Stmt::K::TableDecl;
        st.Declared = declared_[&b];
        return;
      }
      case bkInput:
      case bkOutput:
        st.Kind = b.Kind == bkInput ? Stmt::K::Input : Stmt::K::Output;
        for (const InOutElem& io : Items(b.Text, false, nullptr)) st.Items.push_back(ItemOf(io));
        return;
      case bkAssign: {
        st.Kind = Stmt::K::Assign;
        scratch_.Clear();
        uint8_t kind = pkVar;
        int idx = 0;
        std::string ind1, ind2, expr;
        bool error = false;
        // The engine splits the assignment into target kind, store index, index texts and formula
        // text. The target is then read like an input item so it gets the same index formulas.
        SplitAssignment(b.Text, kind, idx, ind1, ind2, expr, error);
        if (error) throw Refused{scratch_.First()};
        InOutElem target;
        target.IOKind = kind;
        target.Idx = static_cast<uint8_t>(idx);
        target.Ind1 = ind1;
        target.Ind2 = ind2;
        st.Target = ItemOf(target);
        st.Value = Must(expr, false);
        return;
      }
      case bkCall:
        st.Kind = Stmt::K::Call;
        Call(b.Text, st);
        return;
      default:
        throw Refused{W("Блок вида ") + IntToStr(b.Kind) + W(" нельзя поставить в схему.")};
    }
  }

  void Call(const std::string& text, Stmt& st) {
    // Only the main scheme may call; a call inside a procedure is refused as the engine refuses
    // it.
    if (Here().Procedure) throw Refused{W(kNestedCall)};
    scratch_.Clear();
    std::string name, inInt, inReal, outInt, outReal;
    SplitCallText(text, name, inInt, inReal, outInt, outReal);
    // The splitter reports only through messages, so any message refuses the call.
    if (!scratch_.First().empty()) throw Refused{scratch_.First()};
    // Scope 0 is the main scheme, so the search starts at 1.
    for (size_t k = 1; k < program_.Scopes.size() && !name.empty(); ++k)
      if (program_.Scopes[k].Name == name) st.Proc = static_cast<int>(k);
    if (st.Proc < 0) throw Refused{W("Ошибка!\r\rОтсутствует процедура с именем ") + name + "."};
    const Scope& callee = program_.Scopes[static_cast<size_t>(st.Proc)];
    // A procedure whose header was refused cannot be called; the call gets the header's message.
    if (!callee.HeaderFault.empty()) throw Refused{callee.HeaderFault};
    // Joins the integer and real parts of a list. Example: "A" and "" give "A"; "A" and "X" give
    // "A,X".
    const auto joined = [](const std::string& a, const std::string& b) {
      return a.empty() ? b : (b.empty() ? a : a + "," + b);
    };
    std::vector<long double> constants;
    const std::vector<InOutElem> ins = Items(joined(inInt, inReal), true, &constants);
    const std::vector<InOutElem> outs = Items(joined(outInt, outReal), false, nullptr);
    // Counts are checked before any parameter is matched by position.
    if (ins.size() != callee.Ins.size()) throw Refused{W(kInCount)};
    if (outs.size() != callee.Outs.size()) throw Refused{W(kOutCount)};
    // A constant may only stand for a scalar formal; a constant index outside the read values
    // gives 0. A place must have the formal's declared type, and an indexed element counts as a
    // scalar. Example: M[1,2] for a vector formal, or a vector for a matrix formal, are refused as
    // the wrong kind.
    const auto actual = [&](const InOutElem& io, int formal) {
      const Symbol& f = callee.Symbols[static_cast<size_t>(formal)];
      Stmt::Actual a;
      if (io.IOKind == pkConst) {
        a.Constant = true;
        a.Value = io.Idx >= 1 && io.Idx <= constants.size() ? constants[io.Idx - 1] : 0;
        if (f.Kind != pkVar) throw Refused{W(kKinds)};
        return a;
      }
      a.Place = ItemOf(io);
      const Symbol& s = Here().Symbols[static_cast<size_t>(a.Place.Sym)];
      if (s.Type != f.Type) throw Refused{W(kTypes)};
      const bool scalar = s.Kind == pkVar || !a.Place.Index.empty();
      if (scalar != (f.Kind == pkVar) || (!scalar && s.Kind != f.Kind)) throw Refused{W(kKinds)};
      return a;
    };
    for (size_t k = 0; k < ins.size(); ++k) st.Ins.push_back(actual(ins[k], callee.Ins[k]));
    for (size_t k = 0; k < outs.size(); ++k) st.Outs.push_back(actual(outs[k], callee.Outs[k]));
  }

  // Maps from store index to symbol index, rebuilt by every FillStores. The two maps below are
  // keyed by block address, so the schemes must stay in place while reading.
  Program& program_;
  int index_;
  Scratch& scratch_;
  std::vector<int> varSym_, vectSym_, matrSym_;
  std::map<const StructBlock*, std::vector<int>> declared_;
  std::map<const StructBlock*, std::string> refused_;
};

// ---- types ----------------------------------------------------------------------------------

class Typing {
public:
  // Settles which integer scalars are real in the program, then marks the input tables each
  // procedure changes.
  explicit Typing(Program& p) : p_(p) {}

  // Repeats passes until one makes no symbol dirty. This ends because Dirty only ever turns from
  // false to true. Example: main passes integer K as output to formal R, and the procedure assigns
  // X/2 to R. The first pass soils R after the call was seen, the second soils K.
  void Settle() {
    for (bool changed = true; changed;) {
      changed_ = false;
      for (size_t k = 0; k < p_.Scopes.size(); ++k) Visit(p_.Scopes[k].Body, p_.Scopes[k]);
      changed = changed_;
    }
    for (Scope& s : p_.Scopes) Written(s.Body, s);
  }

private:
  // Only integer scalars can be soiled, and only once, which bounds the passes.
  void Soil(Symbol& s) {
    if (s.Kind == pkVar && s.Type == tyInteger && !s.Dirty) {
      s.Dirty = true;
      changed_ = true;
    }
  }

  void Visit(const std::vector<Stmt>& body, Scope& s) {
    for (const Stmt& st : body) {
      switch (st.Kind) {
        case Stmt::K::Assign:
          // A real value stored in an element leaves the table integer; only a whole scalar target
          // is soiled.
          if (st.Target.Index.empty() && p_.TypeOf(st.Value, s) == Ty::Real)
            Soil(s.Symbols[static_cast<size_t>(st.Target.Sym)]);
          break;
        case Stmt::K::For:
          // The end value is not considered; a real start or step makes the parameter real.
          if (p_.TypeOf(st.Start, s) == Ty::Real || p_.TypeOf(st.Step, s) == Ty::Real)
            Soil(s.Symbols[static_cast<size_t>(st.Param)]);
          break;
        case Stmt::K::Call: {
          Scope& callee = p_.Scopes[static_cast<size_t>(st.Proc)];
          // An input takes the value as it is; an output is bound to its actual both ways.
          for (size_t k = 0; k < st.Ins.size(); ++k) {
            const Stmt::Actual& a = st.Ins[k];
            if (a.Constant || !a.Place.Index.empty()) continue;
            const Symbol& actual = s.Symbols[static_cast<size_t>(a.Place.Sym)];
            // Only a whole-scalar actual passes its type inward; constants and elements keep the
            // formal as it is.
            if (actual.IsScalar() && actual.Dirty)
              Soil(callee.Symbols[static_cast<size_t>(callee.Ins[k])]);
          }
          for (size_t k = 0; k < st.Outs.size(); ++k) {
            const Stmt::Actual& a = st.Outs[k];
            if (!a.Place.Index.empty()) continue;
            Symbol& actual = s.Symbols[static_cast<size_t>(a.Place.Sym)];
            Symbol& formal = callee.Symbols[static_cast<size_t>(callee.Outs[k])];
            if (!actual.IsScalar()) continue;
            if (actual.Dirty) Soil(formal);
            if (formal.Dirty) Soil(actual);
          }
          break;
        }
        default:
          break;
      }
      Visit(st.Yes, s);
      Visit(st.No, s);
      Visit(st.Body, s);
    }
  }

  // Only tables with the plain In role are marked; an InOut table is already bound to its actual.
  void Mark(const Item& item, Scope& s) {
    Symbol& sym = s.Symbols[static_cast<size_t>(item.Sym)];
    if (!sym.IsScalar() && sym.Role == Symbol::In) sym.Written = true;
  }

  // Assignments and input blocks write; call outputs are not counted here.
  void Written(const std::vector<Stmt>& body, Scope& s) {
    for (const Stmt& st : body) {
      if (st.Kind == Stmt::K::Assign) Mark(st.Target, s);
      if (st.Kind == Stmt::K::Input)
        for (const Item& item : st.Items) Mark(item, s);
      Written(st.Yes, s);
      Written(st.No, s);
      Written(st.Body, s);
    }
  }

  Program& p_;
  bool changed_ = false;
};

}  // namespace

// Follows the program's typing rather than the declared types: Whole() treats dirty integers as
// real, and a symbol index below 0 is real.
Ty Program::TypeOf(const Expr& e, const Scope& s) const {
  switch (e.Kind) {
    case Expr::K::Const:
      return IsWholeConstant(e.Value) ? Ty::Int : Ty::Real;
    case Expr::K::Var:
    case Expr::K::Elem:
      return e.Sym >= 0 && s.Symbols[static_cast<size_t>(e.Sym)].Whole() ? Ty::Int : Ty::Real;
    case Expr::K::Neg:
      return TypeOf(e.Kids[0], s);
    case Expr::K::Bin: {
      const Ty l = TypeOf(e.Kids[0], s), r = TypeOf(e.Kids[1], s);
      switch (e.Op) {
        // DIV and MOD give whole numbers and '/' always a real.
        case ':':
        case '#':
          return Ty::Int;
        case '/':
          return Ty::Real;
        case '^': {
          const Expr& a = e.Kids[1];
          // A power is whole only for a whole base and a constant exponent that is whole and not
          // negative. Example: N^2 is Int; N^-1, N^0.5 and N^K are Real.
          const bool count = a.Kind == Expr::K::Const && a.Value >= 0 && IsWholeConstant(a.Value);
          return l == Ty::Int && count ? Ty::Int : Ty::Real;
        }
        default:
          // '+', '-', '*' are whole only when both operands are.
          return l == Ty::Int && r == Ty::Int ? Ty::Int : Ty::Real;
      }
    }
    case Expr::K::Func:
      switch (e.Op) {
        case fnTrunc:
        case fnRound:
        case fnSgn:
        case fnH:
          return Ty::Int;
        // ABS keeps its operand's type; other functions not listed above are real.
        case fnAbs:
          return TypeOf(e.Kids[0], s);
        default:
          return Ty::Real;
      }
    // Conditions are whole, as the engine keeps truth as a number.
    case Expr::K::Rel:
    case Expr::K::Not:
    case Expr::K::And:
    case Expr::K::Or:
      return Ty::Int;
  }
  return Ty::Real;
}

// Scope 0 is the main scheme and k+1 the procedure k. Procedures are read first because a call
// looks up the callee's name, formals and header message. The Scratch lives only in the inner
// block, so the engine's state and handler are back before typing, which needs no stores.
Program BuildProgram(const ProgramSchemes& schemes) {
  Program p;
  p.Title = schemes.Title;
  p.Scopes.resize(schemes.Procedures.size() + 1);
  {
    Scratch scratch;
    // The procedures first: a call names them.
    for (size_t k = 0; k < schemes.Procedures.size(); ++k) {
      p.Scopes[k + 1].Procedure = true;
      SchemeReader(p, static_cast<int>(k + 1), scratch).Read(schemes.Procedures[k]);
    }
    SchemeReader(p, 0, scratch).Read(schemes.Main);
  }
  Typing(p).Settle();
  return p;
}

// ---- what the languages share ---------------------------------------------------------------

bool IsWholeConstant(long double v) {
  // Example: 3.0 is whole; 2.5, 1e16 (above 2^53), infinity and NaN are not.
  return std::isfinite(v) && v == std::truncl(v) && std::fabs(v) < 9007199254740992.0L;
}

namespace {

// The shortest of the texts "%.{p}Lg" (p = 1..max) that reads back as v through `back`.
template <typename Back>
std::string Shortest(long double v, int max, Back back) {
  char buf[64];
  for (int p = 1; p <= max; ++p) {
    std::snprintf(buf, sizeof buf, "%.*Lg", p, v);
    if (back(buf)) break;
  }
  std::string t = buf;
  // A real constant always shows it is one: "1e+20" -> "1e20", "100" -> "100.0".
  const size_t e = t.find('e');
  if (e != std::string::npos) {
    std::string exp = t.substr(e + 1);
    // %g always writes a sign and at least two digits after 'e', so exp is never empty. Leading
    // zeros are dropped: "1.5e-07" becomes "1.5e-7".
    const bool minus = exp[0] == '-';
    exp = exp.substr(exp[0] == '-' || exp[0] == '+' ? 1 : 0);
    while (exp.size() > 1 && exp[0] == '0') exp.erase(0, 1);
    t = t.substr(0, e) + "e" + (minus ? "-" : "") + exp;
  } else if (t.find('.') == std::string::npos && t.find('n') == std::string::npos) {
    t += ".0";
  }
  return t;
}

}  // namespace

std::string ExtendedText(long double v) {
  // The check reads back in long double, so the text keeps every bit of v.
  return Shortest(v, 21, [v](const char* t) { return std::strtold(t, nullptr) == v; });
}

std::string DoubleText(long double v) {
  // Narrowing first makes the text give back the value a 64-bit reader will hold; 17 significant
  // digits suffice for any double.
  const double d = static_cast<double>(v);
  return Shortest(d, 17, [d](const char* t) { return std::strtod(t, nullptr) == d; });
}

// Example: X/2 and SIN(X) have no effects; X/Y, A[I] and N^2 do. Anything not refused at its own
// node is still checked through its operands.
bool HasEffects(const Expr& e) {
  switch (e.Kind) {
    case Expr::K::Elem:
      return true;
    case Expr::K::Bin:
      // Division by a constant other than zero cannot stop the program; any other divisor can.
      if (e.Op == '/' && !(e.Kids[1].Kind == Expr::K::Const && e.Kids[1].Value != 0)) return true;
      if (e.Op == '^' || e.Op == ':' || e.Op == '#') return true;
      break;
    case Expr::K::Func:
      switch (e.Op) {
        case fnAbs:
        case fnArcTg:
        case fnH:
        case fnRound:
        case fnFrac:
        case fnSgn:
        case fnDeg:
        case fnRad:
        case fnSin:
        case fnCos:
        case fnTh:
          break;
        default:
          return true;
      }
      break;
    default:
      break;
  }
  for (const Expr& k : e.Kids)
    if (HasEffects(k)) return true;
  return false;
}

// Names come from the engine's own table.
std::string FunctionName(int code) { return StdFuncName(code); }

}  // namespace codegen
