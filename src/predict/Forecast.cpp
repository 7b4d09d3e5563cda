/*
 * Works out what the coming step will do by running the engine's own move and execution inside a
 * separate run state that starts from a copy of the live state. The move comes first and fixes the
 * block. At a branch or a loop head or foot, the move is replayed from the pre-move copy with the
 * condition or loop kind altered, to find where a misreading leads. The block is then executed,
 * and the right answer and the catalogue's variants are read from the stores before and after.
 * PassMemory supplies the value a block gave on an earlier pass.
 */
#include "predict/Forecast.h"

#include <algorithm>
#include <cctype>

#include "demo/Engine.h"
#include "expr/Expr.h"
#include "grade/RunState.h"
#include "platform/Platform.h"
#include "scheme/DataBlSch.h"
#include "scheme/Names.h"
#include "state/ProgramState.h"

// ---- the memory of passes ------------------------------------------------------------------

void PassMemory::Remember(int proc, int row, int col, int step, long double value) {
  // Entries at or after `step` are dropped before the append, so each list stays in step order and
  // a step taken again after going back replaces whatever followed it.
  auto& list = values_[{proc, row, col}];
  std::erase_if(list, [step](const auto& e) { return e.first >= step; });
  list.emplace_back(step, value);
}

// Because lists are in step order, the last entry below `step` is the latest earlier pass.
std::optional<long double> PassMemory::Before(int proc, int row, int col, int step) const {
  const auto it = values_.find({proc, row, col});
  if (it == values_.end()) return std::nullopt;
  std::optional<long double> last;
  for (const auto& [s, v] : it->second)
    if (s < step) last = v;
  return last;
}

void PassMemory::ForgetFrom(int step) {
  for (auto& [block, list] : values_)
    std::erase_if(list, [step](const auto& e) { return e.first >= step; });
}

// ---- the forecast --------------------------------------------------------------------------

namespace {

// Rows and columns count from 1, and anything off the grid reads as an empty block.
uint8_t KindOf(int r, int c) {
  if (r < 1 || r > LastBlRow || c < 1 || c > LastBlCol) return bkEmpty;
  return Blocks[r][c].BlKind;
}

std::string Upper(std::string s) {
  // The cast keeps bytes above 0x7F from reaching toupper as negative values. Byte-wise conversion
  // keeps the length, so positions found in the copy hold in the original text.
  for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return s;
}

// Bytes from 0xC0 up are the Windows-1251 Cyrillic letters, so Russian names count as words.
bool WordChar(char ch) {
  return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' ||
         static_cast<unsigned char>(ch) >= 0xC0;
}

// Where `word` stands in `text` as a whole word (ASCII letters compared in either case).
std::vector<size_t> WordsAt(const std::string& text, const std::string& word) {
  std::vector<size_t> at;
  const std::string t = Upper(text), w = Upper(word);
  // An empty word finds nothing. A hit is kept only with no word character on either side, so in
  // "S + S1" the word S is found at 0 but not at 4.
  for (size_t p = t.find(w); !w.empty() && p != std::string::npos; p = t.find(w, p + 1)) {
    const bool startOk = p == 0 || !WordChar(t[p - 1]);
    const bool endOk = p + w.size() >= t.size() || !WordChar(t[p + w.size()]);
    if (startOk && endOk) at.push_back(p);
  }
  return at;
}

// The formula is a name or a table element, nothing computed.
bool BareReference(const std::string& expr) {
  const std::string e = Trim(expr);
  // Inside brackets anything may stand, outside them only name characters: "A[I+1]" is bare, while
  // "A + 1", "2" and unbalanced brackets are not.
  if (e.empty() || !WordChar(e[0]) || std::isdigit(static_cast<unsigned char>(e[0]))) return false;
  int depth = 0;
  for (char ch : e) {
    if (ch == '[') ++depth;
    else if (ch == ']') --depth;
    else if (depth == 0 && !WordChar(ch)) return false;
  }
  return depth == 0;
}

// A formula's value in the live state, or nothing when it cannot be computed (a fault, an
// undefined value).
std::optional<long double> Value(const std::string& formula) {
  bool error = false;
  // The result depends on whichever state is live at the call, which is why ForecastStep sets
  // LiveState before each group of calls.
  const long double v = EvalArith(formula, CurrentStores(), error);
  if (error || IsUndefined(v)) return std::nullopt;
  return v;
}

std::optional<long double> VarValue(const std::string& name) {
  const int k = FindVar(VarList, NVar, Trim(name), false);
  if (k < 1 || IsUndefined(VarList[k].Value)) return std::nullopt;
  return VarList[k].Value;
}

}  // namespace

StepForecast ForecastStep(const PassMemory& memory, int step) {
  StepForecast f;
  // The snapshot is taken before the separate run state is made and assigned again after, so the
  // forecast starts from the values the live run had.
  const ProgramState now = LiveState;
  SeparateRunState separate;
  int faults = 0;
  // Any message raised during the forecast counts as a fault, and a step with a fault is not asked
  // about.
  SetMessageHandler([&faults](const std::string&) { ++faults; });
  LiveState = now;

  const int fromRow = CurRow, fromCol = CurCol;
  const uint8_t fromKind = KindOf(fromRow, fromCol);
  if (!MoveToNextBlock()) return f;
  f.Moves = true;
  f.Proc = InProc ? CurProc : 0;
  f.Row = CurRow;
  f.Col = CurCol;
  f.Kind = KindOf(CurRow, CurCol);
  const ProgramState moved = LiveState;

  // Where the move would go for a learner who misreads the condition or the loop.
  if (fromKind == bkFork || fromKind == bkLoopHead || fromKind == bkLoopFoot) {
    f.AskNext = true;
    const LoopText loop = SplitLoopText(Blocks[fromRow][fromCol].BlText);
    // Replays the move from before it with the misreading applied. The result is kept only when it
    // reaches a block other than the right one; each forecast calls this once.
    auto other = [&](Mistake why, auto change) {
      LiveState = now;
      change();
      if (!MoveToNextBlock() || (CurRow == f.Row && CurCol == f.Col)) return;
      for (const OtherTarget& o : f.Others)
        if (o.Row == CurRow && o.Col == CurCol) return;
      f.Others.push_back({CurRow, CurCol, why});
    };
    const bool until = fromKind != bkFork && loop.Kind == lkUntil;
    // At an until head the loop is taken as a while whose condition fails, so the body is skipped.
    if (fromKind == bkLoopHead && until) {
      other(Mistake::UntilAsWhile, [] {
        LoopKind = lkWhile;
        CondResult = false;
      });
    } else if (fromKind == bkLoopFoot && !until) {
      other(Mistake::LoopBackForgotten, [] {
        LoopKind = lkUntil;
        CondResult = true;
      });
    } else {
      other(Mistake::OtherBranch, [] { CondResult = !CondResult; });
    }
  }

  LiveState = moved;
  const std::string text = Blocks[f.Row][f.Col].BlText;
  switch (f.Kind) {
    case bkAssign: {
      // Pos and Copy count from 1, and Pos gives 0 when the text is absent. For "F:=F*I", p is 2
      // and the formula is "F*I"; a block with no ":=" is executed but nothing is asked.
      const int p = Pos(":=", text);
      const std::string expr = p > 0 ? Trim(Copy(text, p + 2, static_cast<int>(text.size()))) : "";
      ExecuteCurrentBlock();
      if (faults > 0 || p < 1) break;
      f.AskValue = true;
      f.Name = CurName;
      f.Value = AssignResult;
      const ProgramState after = LiveState;
      ValueVariants& v = f.Variants;
      v.PassEarlier = memory.Before(f.Proc, f.Row, f.Col, step);
      v.Copy = BareReference(expr);
      // The target's own name in its formula: a counter or an accumulator, whose next pass is
      // the step taken once more.
      std::string base = Trim(Copy(text, 1, p - 1));
      if (const size_t b = base.find('['); b != std::string::npos) base = Trim(base.substr(0, b));
      if (!WordsAt(expr, base).empty()) v.PassLater = Value(expr);
      LiveState = moved;
      v.Before = Value(f.Name);
      if (expr.find('/') != std::string::npos) {
        std::string e = expr;
        // The search resumes past the five inserted characters, so "A/B/C" becomes "A DIV B DIV
        // C".
        for (size_t at = e.find('/'); at != std::string::npos; at = e.find('/', at + 5))
          e.replace(at, 1, " DIV ");
        v.SlashAsDiv = Value(e);
      }
      if (const auto divs = WordsAt(expr, "DIV"); !divs.empty()) {
        std::string e = expr;
        // Replacements run from the last match back, because each one shortens the text by two and
        // would shift the later positions.
        for (auto it = divs.rbegin(); it != divs.rend(); ++it) e.replace(*it, 3, "/");
        v.DivAsSlash = Value(e);
      }
      LiveState = after;
      break;
    }
    case bkFork:
      ExecuteCurrentBlock();
      if (faults > 0) break;
      f.AskCondition = true;
      f.Condition = CondResult;
      f.CondText = Trim(text);
      f.CondTrace = CondTraceText;
      break;
    case bkLoopHead: {
      const LoopText loop = SplitLoopText(text);
      if (loop.Kind == lkWhile) {
        ExecuteCurrentBlock();
        if (faults > 0) break;
        f.AskCondition = true;
        f.Condition = CondResult;
        f.CondText = Trim(loop.Cond);
        f.CondTrace = CondTraceText;
      } else if (loop.Kind == lkFor) {
        const std::optional<long double> before = VarValue(loop.Param);
        const std::optional<long double> stepBy = Value(loop.Step);
        const std::optional<long double> from = Value(loop.From);
        // The head is reached from its own loop's foot only on a repeat pass, and only then are an
        // earlier pass and a restart offered.
        const bool goesOn = PrevKind == bkLoopFoot && LastLoopName == loop.Name;
        ExecuteCurrentBlock();
        const std::optional<long double> right = VarValue(loop.Param);
        if (faults > 0 || !right) break;
        f.AskValue = true;
        f.Name = Trim(loop.Param);
        f.Value = *right;
        ValueVariants& v = f.Variants;
        v.Before = before;
        // For a loop from 1 by 1 on its third pass, the right value is 3, Before 2, PassLater 4,
        // PassEarlier 2 and Restarted 1.
        if (stepBy) {
          v.PassLater = *right + *stepBy;
          if (goesOn) v.PassEarlier = *right - *stepBy;
        }
        if (goesOn) v.Restarted = from;
      }
      break;
    }
    case bkLoopFoot: {
      const LoopText loop = SplitLoopText(text);
      // Only an until foot tests a condition; other feet are moved past without being executed.
      if (loop.Kind != lkUntil) break;
      ExecuteCurrentBlock();
      if (faults > 0) break;
      f.AskCondition = true;
      f.Condition = CondResult;
      f.CondText = Trim(loop.Cond);
      f.CondTrace = CondTraceText;
      break;
    }
    default:
      break;  // nothing is asked: the block is not executed here
  }
  return f;
}
