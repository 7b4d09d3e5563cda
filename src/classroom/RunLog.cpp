/*
 * Keeps what a run needs for stepping back and for the trace tables: snapshots of the stores as
 * name and value texts, the difference between two snapshots, a block's caption, and the RunLog's
 * record of steps and entered values. BeginStep opens a record at the block about to run and drops
 * any steps past Current(). EndStep closes it with the changes found by comparing snapshots taken
 * around the step. AddEntry ties each entered value to the step going on. forgotten_ grows
 * whenever recorded steps are thrown away, so a view can tell a log that only grew from one that
 * was rewritten.
 */
#include "classroom/RunLog.h"

#include <algorithm>
#include <map>

#include "demo/ViewContent.h"
#include "platform/Platform.h"
#include "scheme/DataBlSch.h"

namespace {

const char kUndefinedText[] = "...";

// Gives the word a caption starts with for each block kind; any kind not listed gets the general
// word.
std::string KindWord(uint8_t kind) {
  switch (kind) {
    case bkBegin: return W("Начало");
    case bkEnd: return W("Конец");
    case bkInput: return W("Ввод данных");
    case bkOutput: return W("Вывод данных");
    case bkAssign: return W("Присваивание");
    case bkTableDecl: return W("Описание таблиц");
    case bkVarDecl: return W("Описание переменных");
    case bkCall: return W("Вызов процедуры");
    case bkFork: return W("Ветвление");
    case bkLoopHead: return W("Начало цикла");
    case bkLoopFoot: return W("Конец цикла");
    case bkProcBegin: return W("Начало процедуры");
    case bkProcEnd: return W("Конец процедуры");
    default: return W("Блок");
  }
}

// A loop cell's text in the words of its picture in the scheme ("пока", "до", "Для ... от ...
// до ... с шагом ...", a missing part as "***").
std::string LoopCaption(const std::string& text) {
  const LoopText l = SplitLoopText(text);
  // A part that is blank after trimming shows as three stars, so a counting loop with no step
  // reads "... с шагом ***".
  auto part = [](const std::string& s) { return Trim(s).empty() ? std::string("***") : Trim(s); };
  switch (l.Kind) {
    case lkWhile: return W("пока ") + l.Cond;
    case lkUntil: return W("до ") + l.Cond;
    case lkFor:
      return W("Для ") + part(l.Param) + W(" от ") + part(l.From) + W(" до ") + part(l.To) +
             W(" с шагом ") + part(l.Step);
    // Any other loop kind keeps its text as written.
    default: return text;
  }
}

// One line: the line breaks of a block's text become blanks.
std::string OneLine(std::string s) {
  // Tabs become blanks as well as line breaks, so the caption fits on one line of a table cell.
  for (char& c : s)
    if (c == '\r' || c == '\n' || c == '\t') c = ' ';
  return s;
}

}  // namespace

StoreValues CurrentStoreValues() {
  StoreValues values;
  // Stores are numbered from 1, and the loop is bounded both by the count in use and by the
  // array's capacity.
  for (int k = 1; k <= NVar && k <= MaxVars; ++k)
    values.emplace_back(VarList[k].Name, ViewValueText(VarList[k].Value, VarList[k].VarType));
  for (int k = 1; k <= NVect && k <= MaxVects; ++k) {
    const VectElem& v = VectList[k];
    // Each element of a vector is its own entry, named like "B[3]", up to its used length, capped
    // at MaxVectLen.
    for (int i = 1; i <= std::min<int>(v.Len, MaxVectLen); ++i)
      values.emplace_back(v.Name + "[" + IntToStr(i) + "]", ViewValueText(v.Elems[i], v.ElemType));
  }
  for (int k = 1; k <= NMatr && k <= MaxMatrs; ++k) {
    const MatrElem& a = MatrList[k];
    // Matrix elements go row by row: "A[1,1]", "A[1,2]", ..., "A[2,1]".
    for (int i = 1; i <= std::min<int>(a.Rows, MaxMatrDim); ++i)
      for (int j = 1; j <= std::min<int>(a.Cols, MaxMatrDim); ++j)
        values.emplace_back(a.Name + "[" + IntToStr(i) + "," + IntToStr(j) + "]",
                            ViewValueText(a.Elems[i][j], a.ElemType));
  }
  return values;
}

std::vector<std::string> ChangedValues(const StoreValues& before, const StoreValues& after) {
  // Points into `before`, which outlives the map for the whole call, so no value text is copied.
  std::map<std::string, const std::string*> was;
  for (const auto& [name, value] : before) was[name] = &value;
  std::vector<std::string> changed;
  for (const auto& [name, value] : after) {
    const auto it = was.find(name);
    // Skipped: a name missing before whose value is still "...", and a name whose text did not
    // change. For example, before {N=3} and after {N=3, S=..., F=6} give only "F = 6".
    if (it == was.end() ? value == kUndefinedText : *it->second == value) continue;
    changed.push_back(name + " = " + value);
  }
  return changed;
}

std::string BlockCaption(int row, int col) {
  // Coordinates off the grid give an empty caption and the grid is not read.
  if (row < 1 || row > LastBlRow || col < 1 || col > LastBlCol) return std::string();
  const BlockElem& b = Blocks[row][col];
  std::string text = b.BlKind == bkLoopHead || b.BlKind == bkLoopFoot ? LoopCaption(b.BlText)
                                                                      : b.BlText;
  text = Trim(OneLine(text));
  const std::string kind = KindWord(b.BlKind);
  // The kind word alone when the text is empty or just repeats it; otherwise "Присваивание: F :=
  // F*I".
  return text.empty() || text == kind ? kind : kind + ": " + text;
}

// ---- the log -------------------------------------------------------------------------------

void RunLog::Begin(const ProgramState& start) {
  // Counted as forgetting even when the log was empty, so any table that follows it rebuilds for
  // the new run.
  ++forgotten_;
  overflowed_ = false;
  start_ = std::make_unique<ProgramState>(start);
  steps_.clear();
  entries_.clear();
  current_ = 0;
}

// Checked before a step is logged. At kMaxSteps the whole log is dropped, not only the oldest
// steps.
bool RunLog::Room() {
  if (!Active()) return false;
  if (current_ < kMaxSteps) return true;
  Clear();
  // Set after Clear, because Clear resets the flag; it then stays set until Begin starts the next
  // run.
  overflowed_ = true;
  return false;
}

void RunLog::Clear() {
  ++forgotten_;
  overflowed_ = false;
  start_.reset();
  steps_.clear();
  entries_.clear();
  current_ = 0;
}

StepRecord& RunLog::BeginStep(int row, int col) {
  // Steps past Current() exist only after a step back, and only then is forgetting counted. A step
  // added at the end leaves the count alone, so a view can just append.
  if (Reached() > current_) ++forgotten_;
  steps_.resize(current_);
  // An entry carries the step that was current when it was added. With current_ 3 and five steps
  // reached, steps 4 and 5 and their entries go, and the new step becomes 4.
  std::erase_if(entries_, [this](const auto& e) { return e.first > current_; });
  ++current_;
  StepRecord& s = steps_.emplace_back();
  s.Row = row;
  s.Col = col;
  // Off the grid, Kind stays 0.
  if (row >= 1 && row <= LastBlRow && col >= 1 && col <= LastBlCol) s.Kind = Blocks[row][col].BlKind;
  s.Block = BlockCaption(row, col);
  const std::string& text = Blocks[row][col].BlText;
  if (s.Kind == bkFork) {
    s.Condition = Trim(OneLine(text));
  } else if (s.Kind == bkLoopHead || s.Kind == bkLoopFoot) {
    // As the condition is checked: a counting loop compares its parameter with the end.
    const LoopText l = SplitLoopText(text);
    // "Для I от 1 до N" is recorded as "I <= N"; "пока" and "до" loops record their condition as
    // written.
    s.Condition = Trim(OneLine(l.Kind == lkFor ? Trim(l.Param) + " <= " + Trim(l.To) : l.Cond));
  } else if (s.Kind == bkAssign) {
    // The text before ":=", trimmed, so "B[I] := 0" gives "B[I]". When there is no ":=", find
    // returns npos and the whole text is kept.
    s.Assigned = Trim(text.substr(0, text.find(":=")));
  }
  return s;
}

StepRecord* RunLog::OpenStep() {
  // Only the step at Current() can be open, and only while it is not Done. After a step back onto
  // an ended step, or to step 0, there is none.
  if (current_ < 1 || current_ > Reached() || steps_[current_ - 1].Done) return nullptr;
  return &steps_[current_ - 1];
}

void RunLog::EndStep(const std::vector<std::string>& changes) {
  // With no open step, the changes are dropped.
  if (StepRecord* s = OpenStep()) {
    s->Changes = changes;
    s->Done = true;
  }
}

bool RunLog::HasPredictions() const {
  return std::any_of(steps_.begin(), steps_.end(),
                     [](const StepRecord& s) { return !s.Prediction.empty(); });
}

// Tagged with current_, which BeginStep has already advanced, so the value belongs to the step
// going on.
void RunLog::AddEntry(const std::string& text) { entries_.emplace_back(current_, text); }

// Entries are kept in the order they were entered, so a replay gets them back in that order.
std::vector<std::string> RunLog::EntriesUpTo(int step) const {
  std::vector<std::string> texts;
  for (const auto& [s, text] : entries_)
    if (s <= step) texts.push_back(text);
  return texts;
}
