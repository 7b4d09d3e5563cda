#include "edit/TextCheck.h"

#include <optional>
#include <vector>

#include "expr/Expr.h"
#include "grade/ControlTest.h"
#include "grade/RunState.h"
#include "platform/Platform.h"
#include "proc/ProcHeader.h"
#include "scheme/DataBlSch.h"
#include "scheme/Names.h"
#include "stmt/Statements.h"

namespace {

// A clean state for one check, its messages kept instead of shown.
class Quiet {
public:
  Quiet() {
    SetMessageHandler([this](const std::string& text) {
      if (first_.empty()) first_ = text;
    });
  }
  // The check's result: the first message, if any.
  TextCheck Result(bool error, std::string marked = std::string()) const {
    TextCheck r;
    r.Ok = !error && first_.empty();
    if (!r.Ok) {
      r.Message = first_;
      r.Marked = std::move(marked);
    }
    return r;
  }

private:
  SeparateRunState state_;  // declared first: it restores the message handler at the end
  std::string first_;
};

void CollectDeclarations(const BlockSeq& seq, std::vector<const StructBlock*>& out) {
  for (const StructBlock& b : seq) {
    if (b.Shape == BlockShape::Simple && (b.Kind == bkVarDecl || b.Kind == bkTableDecl))
      out.push_back(&b);
    for (const BlockSeq* inner : {&b.Yes, &b.No, &b.Body}) CollectDeclarations(*inner, out);
  }
}

// The scheme's declarations made in the check's state (a procedure's formal parameters first);
// their own faults are not this check's.
void Declare(const Structure& scheme) {
  std::vector<const StructBlock*> decls;
  CollectDeclarations(scheme.Main, decls);
  const MessageHandler quiet = CurrentMessageHandler();
  SetMessageHandler([](const std::string&) {});
  bool error = false;
  if (scheme.Procedure) {
    ParseProcHeader(scheme.Header, error);
    if (!error) PlaceFormals(error);
  }
  for (const StructBlock* b : decls) {
    error = false;
    if (b->Kind == bkVarDecl) VarDeclBlock(b->Text, error);
  }
  for (const StructBlock* b : decls) {
    error = false;
    if (b->Kind == bkTableDecl) TableDeclBlock(b->Text, error);
  }
  SetMessageHandler(quiet);
}

// A formula parsed against the stores; the marked text on a fault.
bool ParseFormula(std::string text, bool logic, std::string& marked) {
  ExprTree tree;
  if (logic)
    ParseLogic(text, tree, CurrentStores());
  else
    ParseArith(text, tree, CurrentStores());
  const bool ok = FormulaErrMsg.empty();
  if (!ok) marked = text;
  return ok;
}

// Whether a formula's value is the same wherever and whenever it is computed: it names no
// variable or element, and no RND.
bool Constant(const ExprNode* node) {
  if (!node) return true;
  switch (node->Kind) {
    case ekConstant: return true;
    case ekBinary: return Constant(node->Left) && Constant(node->Right);
    case ekFunction: return node->Code != fnRnd && Constant(node->Left) && Constant(node->Right);
    case ekLogical:
    case ekRelation:
    case ekVariable:
    case ekVectElem:
    case ekMatrElem: return false;
  }
  return false;
}

// The value of a formula of constants, computed as the run computes it; nothing when the
// formula is empty (the run then says that it is missing), names a store, or does not compute.
std::optional<long double> ConstantValue(std::string text) {
  if (Trim(text).empty()) return std::nullopt;
  const MessageHandler kept = CurrentMessageHandler();
  SetMessageHandler([](const std::string&) {});
  std::optional<long double> value;
  ExprTree tree;
  ParseArith(text, tree, CurrentStores());
  if (!tree.Empty() && Constant(tree.Root())) {
    bool error = false;
    const long double v = EvalArithTree(tree, CurrentStores(), error);
    if (!error) value = v;
  }
  SetMessageHandler(kept);
  return value;
}

// A counting loop repeats while its parameter is not greater than its end value, whatever its
// step: with a step not above zero it makes no pass when it starts above the end and never ends
// otherwise (a learner used to counting down falls into it). Only a constant step is judged; a
// step that names a store may change while the loop runs.
std::string StepWarning(const LoopSpec& loop) {
  const std::optional<long double> step = ConstantValue(loop.Step);
  if (!step || *step > 0) return {};
  const std::string written = W("При шаге ") + Trim(loop.Step) + W(" цикл ДЛЯ ");
  const std::optional<long double> from = ConstantValue(loop.From), to = ConstantValue(loop.To);
  if (!from || !to)
    return written + W("либо не выполнится ни разу, либо не закончится никогда: он повторяется, "
                       "пока параметр не больше конечного значения, а с этим шагом параметр не "
                       "растёт.");
  if (!ForLoopGoesOn(*from, *to))
    return written + W("не выполнится ни разу: он повторяется, пока параметр не больше "
                       "конечного значения.");
  return written + W("не закончится никогда: он повторяется, пока параметр не больше конечного "
                     "значения, а с этим шагом параметр не растёт.");
}

}  // namespace

TextCheck CheckBlockText(const Structure& scheme, int kind, const std::string& text) {
  Quiet q;
  bool error = false;
  std::string marked;
  switch (kind) {
    case bkVarDecl:
      VarDeclBlock(text, error);
      return q.Result(error);
    case bkTableDecl:
      TableDeclBlock(text, error);
      return q.Result(error);
    default:
      break;
  }
  Declare(scheme);
  switch (kind) {
    case bkInput:
    case bkOutput:
      ParseIOBlock(text, error);
      break;
    case bkAssign: {
      uint8_t target = 0;
      int idx = 0;
      std::string ind1, ind2, expr;
      SplitAssignment(text, target, idx, ind1, ind2, expr, error);
      if (!error) error = !ParseFormula(expr, false, marked);
      break;
    }
    case bkFork:
      error = !ParseFormula(text, true, marked);
      break;
    case bkCall: {
      std::string name, inInt, inReal, outInt, outReal;
      SplitCallText(text, name, inInt, inReal, outInt, outReal);
      if (name.empty() && q.Result(false).Ok) {
        TextCheck r;
        r.Ok = false;
        r.Message = W("Имя процедуры задано неверно.");
        return r;
      }
      break;
    }
    default:
      break;
  }
  return q.Result(error, marked);
}

TextCheck CheckLoop(const Structure& scheme, const LoopSpec& loop) {
  Quiet q;
  Declare(scheme);
  std::string marked;
  if (loop.Kind != lkFor) return q.Result(!ParseFormula(loop.Cond, true, marked), marked);
  for (const std::string* part : {&loop.Param, &loop.From, &loop.To, &loop.Step})
    if (!ParseFormula(*part, false, marked)) return q.Result(true, marked);
  TextCheck r = q.Result(false);
  if (r.Ok) r.Warning = StepWarning(loop);
  return r;
}

TextCheck CheckHeader(const std::string& header) {
  Quiet q;
  bool error = false;
  ParseProcHeader(header, error);
  return q.Result(error);
}

TextCheck CheckTestLine(const Task& task, const Structure& scheme, const std::string& line,
                        std::string* invitation) {
  TextCheck r;
  if (Trim(line).empty()) {
    r.Warning = W("Строка теста пуста: схему с ней не проверить.");
    return r;
  }
  const TestLineReading reading = ReadTestLine(task, line);
  if (!reading.Ok) {
    r.Ok = false;
    // The line without "->" is refused by the reader without a word.
    r.Message = reading.Messages.empty()
                    ? W("Ошибка в файле заданий.\r\rНет знака «->» между входными данными и "
                        "результатами.")
                    : reading.Messages.front();
    const size_t at = reading.FaultAt > 0 ? static_cast<size_t>(reading.FaultAt - 1) : line.size();
    r.Marked = line.substr(0, at) + "?" + line.substr(at);
    r.Message += "\r" + r.Marked;
    return r;
  }
  if (invitation) *invitation = reading.Invitation;
  // The names the scheme declares, made in a state of its own.
  std::string inputs, outputs;
  {
    Quiet q;
    Declare(scheme);
    const auto declared = [](const std::string& name) {
      return FindVar(VarList, NVar, name, false) != 0 || FindVect(VectList, NVect, name, false) != 0 ||
             FindMatr(MatrList, NMatr, name, false) != 0;
    };
    for (const std::string& n : reading.Inputs)
      if (!declared(n)) inputs += (inputs.empty() ? "" : ", ") + n;
    for (const std::string& n : reading.Outputs)
      if (!declared(n)) outputs += (outputs.empty() ? "" : ", ") + n;
  }
  if (!inputs.empty() || !outputs.empty()) {
    r.Warning = W("Схема не описывает");
    if (!inputs.empty()) r.Warning += W(" входные данные ") + inputs;
    if (!inputs.empty() && !outputs.empty()) r.Warning += W(" и");
    if (!outputs.empty()) r.Warning += W(" результаты ") + outputs;
    r.Warning += W(". Тест пройдёт, когда схема их опишет.");
  }
  return r;
}
