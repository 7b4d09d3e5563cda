/*
 * Checks a task's scheme against the topic it is set for. TopicAllowsLoop and TopicAllowsBlock map
 * a topic number to the loop kinds and block kinds it admits. BlocksTopicLacks walks the row lines
 * of the scheme and of each procedure with ForEachCell and passes every parsed cell to those
 * checks. LoopKindOf reads which loop a loop head opens. Each refused kind is collected by name,
 * once.
 */
#include "task/TopicRules.h"

#include <algorithm>

#include "platform/Platform.h"
#include "state/SchemeRecords.h"

namespace {

// Calls f(kind, text) for each cell of the row lines of a scheme section.
template <class F>
void ForEachCell(const std::vector<std::string>& lines, F f) {
  for (const std::string& l : lines) {
    // Blank lines and lines that start with '#' after trimming are skipped. The cells are then cut
    // from the untrimmed line, so their text keeps its spaces.
    const std::string t = Trim(l);
    if (t.empty() || t[0] == '#') continue;
    size_t at = 0;
    while (at < l.size()) {
      // Cells are separated by a double backslash, and the last cell runs to the end of the line.
      const size_t end = l.find("\\\\", at);
      const std::string cell = l.substr(at, end == std::string::npos ? std::string::npos : end - at);
      const size_t bs = cell.find('\\');
      int32_t kind = 0;
      // The kind is the trimmed text before the first single backslash. A cell without a
      // backslash, or whose kind does not parse, is passed over. The text stops at the next
      // backslash, so the cell "3\a;b\c" gives kind 3 and text "a;b".
      if (bs != std::string::npos && ValInt32(Trim(cell.substr(0, bs)), kind) == 0) {
        const size_t next = cell.find('\\', bs + 1);
        f(kind, cell.substr(bs + 1, next == std::string::npos ? std::string::npos : next - bs - 1));
      }
      if (end == std::string::npos) break;
      // Steps over both backslashes of the separator.
      at = end + 2;
    }
  }
}

// The loop kind of a loop text "kind;name;...", 0 when it names none.
int LoopKindOf(const std::string& text) {
  const size_t semi = text.find(';');
  int32_t kind = 0;
  // A text without ';', with a prefix that does not parse, or with a value outside lkWhile..lkFor
  // gives 0. BlocksTopicLacks never names a loop of kind 0.
  if (semi == std::string::npos || ValInt32(Trim(text.substr(0, semi)), kind) != 0) return 0;
  return kind >= lkWhile && kind <= lkFor ? kind : 0;
}

}  // namespace

bool TopicAllowsLoop(int topic, int loopKind) {
  switch (loopKind) {
    case lkWhile: return topic >= 3;
    case lkUntil: return topic >= 4;
    case lkFor: return topic >= 5;
    default: return false;
  }
}

bool TopicAllowsBlock(int topic, int kind) {
  switch (kind) {
    case bkFork: return topic >= 2;
    case bkTableDecl:
    case bkLoopHead:
    case bkLoopFoot: return topic >= 3;
    case bkCall:
    case bkProcBegin:
    // Calls and procedures belong to topic 7 alone, not to the topics above it.
    case bkProcEnd: return topic == 7;
    default: return true;  // the begin and end, declarations of variables, input, output,
                           // assignment, and the lines and places of the layout
  }
}

std::vector<std::string> BlocksTopicLacks(const Task& task, int topic) {
  std::vector<std::string> names;
  // Keeps each name once, in the order it is first met.
  const auto note = [&names](const char* name) {
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  };
  const auto cell = [&](int kind, const std::string& text) {
    if (kind == bkLoopHead) {
      const int loop = LoopKindOf(text);
      if (loop == lkWhile && !TopicAllowsLoop(topic, loop)) note("Цикл ПОКА");
      if (loop == lkUntil && !TopicAllowsLoop(topic, loop)) note("Цикл ДО");
      if (loop == lkFor && !TopicAllowsLoop(topic, loop)) note("Цикл ДЛЯ");
      // A loop head is judged only by its loop kind, not by the bkLoopHead rule of
      // TopicAllowsBlock.
      return;
    }
    if (kind == bkFork && !TopicAllowsBlock(topic, kind)) note("Ветвление");
    if (kind == bkTableDecl && !TopicAllowsBlock(topic, kind)) note("Описание таблиц");
    if (kind == bkCall && !TopicAllowsBlock(topic, kind)) note("Вызов процедуры");
  };
  ForEachCell(task.Scheme, cell);
  // Procedures are named before anything found inside them, because their lines are walked after
  // this check. The same cell lambda holds their contents to the same topic.
  if (!task.Procedures.empty() && topic != 7) note("Процедуры");
  for (const TaskProcedure& p : task.Procedures) ForEachCell(p.Lines, cell);
  return names;
}
