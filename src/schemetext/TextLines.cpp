#include "schemetext/TextLines.h"

#include <cstring>

#include "platform/Platform.h"

namespace {

// The words of the text form, lower case, Windows-1251.
struct Words {
  std::string Begin = W("начало"), End = W("конец"), Procedure = W("процедура"),
              OfProcedure = W("процедуры"), Input = W("ввод"), Output = W("вывод"),
              Call = W("вызов"), Describe = W("описание"), Variables = W("переменных"),
              Tables = W("таблиц"), Assign = W("присваивание"), If = W("если"),
              Else = W("иначе"), Loop = W("цикл"), While = W("пока"), For = W("для"),
              Until = W("до"), From = W("от"), To = W("до"), Step = W("шаг");
};

const Words& K() {
  static const Words words;
  return words;
}

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

size_t SkipBlanks(const std::string& s, size_t pos) {
  while (pos < s.size() && IsBlank(s[pos])) ++pos;
  return pos;
}

// Whether s holds `word` (lower case) at pos in any letter case, followed by a blank, the end
// of the line or one of the characters of `also`; end is then the position after it.
bool WordAt(const std::string& s, size_t pos, const std::string& word, size_t& end,
            const char* also = "") {
  if (pos > s.size() || s.size() - pos < word.size()) return false;
  for (size_t k = 0; k < word.size(); ++k)
    if (LowerCp1251(s[pos + k]) != word[k]) return false;
  const size_t e = pos + word.size();
  if (e < s.size() && !IsBlank(s[e]) && (s[e] == '\0' || !std::strchr(also, s[e]))) return false;
  end = e;
  return true;
}

// The first place at or after `from` where `word` stands as a word of its own (a blank or the
// start of the line before it, a blank or the end after it); npos when there is none.
size_t FindWord(const std::string& s, size_t from, const std::string& word) {
  for (size_t i = from; i < s.size(); ++i) {
    size_t end = 0;
    if ((i == 0 || IsBlank(s[i - 1])) && WordAt(s, i, word, end)) return i;
  }
  return std::string::npos;
}

LineMeaning Faulty(TextFault fault, size_t at, std::vector<std::string> args = {}) {
  LineMeaning m;
  m.Kind = LineKind::Fault;
  m.Fault = fault;
  m.FaultAt = static_cast<int>(at);
  m.Args = std::move(args);
  return m;
}

LineMeaning Simple(uint8_t kind, std::string text) {
  LineMeaning m;
  m.Kind = LineKind::Simple;
  m.Block = kind;
  m.Text = std::move(text);
  return m;
}

// A line that is its word alone.
LineMeaning Alone(const std::string& c, size_t end, LineKind kind) {
  const size_t rest = SkipBlanks(c, end);
  if (rest < c.size()) return Faulty(TextFault::ExtraText, rest, {ToUtf8(c.substr(0, end))});
  LineMeaning m;
  m.Kind = kind;
  return m;
}

// The parts of a counting loop after "для": "P от FROM до TO [шаг STEP]" or ": P; FROM; TO;
// STEP". at is the position of the text in the line, for the messages.
LineMeaning ForParts(const std::string& c, size_t at, LineMeaning m) {
  const Words& k = K();
  LoopSpec& l = m.Loop;
  l.Kind = lkFor;
  const size_t colon = SkipBlanks(c, at);
  if (colon < c.size() && c[colon] == ':') {
    std::string rest = c.substr(colon + 1);
    std::string* parts[] = {&l.Param, &l.From, &l.To};
    for (std::string* part : parts) {
      const size_t semi = rest.find(';');
      if (semi == std::string::npos) return Faulty(TextFault::ExpectedForParts, c.size());
      *part = Trim(rest.substr(0, semi));
      rest.erase(0, semi + 1);
    }
    l.Step = Trim(rest);
    return m;
  }
  const size_t from = FindWord(c, at, k.From);
  if (from == std::string::npos) return Faulty(TextFault::ExpectedFrom, c.size());
  const size_t to = FindWord(c, from + k.From.size(), k.To);
  if (to == std::string::npos) return Faulty(TextFault::ExpectedTo, c.size());
  const size_t step = FindWord(c, to + k.To.size(), k.Step);
  l.Param = Trim(c.substr(at, from - at));
  l.From = Trim(c.substr(from + k.From.size(), to - from - k.From.size()));
  const size_t toEnd = step == std::string::npos ? c.size() : step;
  l.To = Trim(c.substr(to + k.To.size(), toEnd - to - k.To.size()));
  l.Step = step == std::string::npos ? "1" : Trim(c.substr(step + k.Step.size()));
  if (l.Param.empty()) return Faulty(TextFault::EmptyForPart, from, {"parameter"});
  if (l.From.empty()) return Faulty(TextFault::EmptyForPart, to, {"from"});
  if (l.To.empty()) return Faulty(TextFault::EmptyForPart, toEnd, {"to"});
  if (l.Step.empty()) return Faulty(TextFault::EmptyForPart, c.size(), {"step"});
  return m;
}

// "цикл" [NAME] ["пока" CONDITION | "для" PARTS]; pos is the position after "цикл".
LineMeaning LoopLine(const std::string& c, size_t pos) {
  const Words& k = K();
  LineMeaning m;
  m.Kind = LineKind::Loop;
  m.Loop.Kind = lkUntil;
  pos = SkipBlanks(c, pos);
  if (pos < c.size() && c[pos] == '"') {
    size_t i = pos + 1;
    for (;; ++i) {
      if (i >= c.size()) return Faulty(TextFault::UnclosedQuote, pos);
      if (c[i] != '"') {
        m.Loop.Name += c[i];
      } else if (i + 1 < c.size() && c[i + 1] == '"') {
        m.Loop.Name += '"';
        ++i;
      } else {
        break;
      }
    }
    pos = i + 1;
    if (pos < c.size() && !IsBlank(c[pos])) return Faulty(TextFault::ExpectedLoopKind, pos);
  } else if (size_t e = 0; pos < c.size() && !WordAt(c, pos, k.While, e) &&
                           !WordAt(c, pos, k.For, e, ":")) {
    size_t end = pos;
    while (end < c.size() && !IsBlank(c[end])) ++end;
    m.Loop.Name = c.substr(pos, end - pos);
    pos = end;
  }
  pos = SkipBlanks(c, pos);
  if (pos >= c.size()) return m;  // a do-until loop: its condition comes under its body
  size_t end = 0;
  if (WordAt(c, pos, k.While, end)) {
    m.Loop.Kind = lkWhile;
    m.Loop.Cond = Trim(c.substr(end));
    return m;
  }
  if (WordAt(c, pos, k.For, end, ":")) return ForParts(c, end, std::move(m));
  return Faulty(TextFault::ExpectedLoopKind, pos);
}

}  // namespace

char LowerCp1251(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDF)) return static_cast<char>(u + 32);
  if (u == 0xA8) return static_cast<char>(0xB8);  // Ё
  return c;
}

std::string LowerCp1251(const std::string& s) {
  std::string t = s;
  for (char& c : t) c = LowerCp1251(c);
  return t;
}

LineMeaning MeaningOfLine(const std::string& c) {
  const Words& k = K();
  LineMeaning m;
  if (!c.empty() && c[0] == '#') {
    m.Kind = LineKind::Comment;
    return m;
  }
  size_t e = 0;
  const auto rest = [&c](size_t from) { return Trim(c.substr(from)); };
  if (WordAt(c, 0, k.Begin, e)) return Alone(c, e, LineKind::Begin);
  if (WordAt(c, 0, k.End, e)) {
    const size_t word = SkipBlanks(c, e);
    if (word >= c.size()) return Alone(c, e, LineKind::End);
    size_t end = 0;
    if (WordAt(c, word, k.OfProcedure, end)) return Alone(c, end, LineKind::ProcEnd);
    return Faulty(TextFault::ExtraText, word, {ToUtf8(c.substr(0, e))});
  }
  if (WordAt(c, 0, k.Procedure, e)) {
    m.Kind = LineKind::ProcBegin;
    m.Text = rest(e);
    return m;
  }
  if (WordAt(c, 0, k.Input, e)) return Simple(bkInput, rest(e));
  if (WordAt(c, 0, k.Output, e)) return Simple(bkOutput, rest(e));
  if (WordAt(c, 0, k.Call, e)) return Simple(bkCall, rest(e));
  if (WordAt(c, 0, k.Describe, e)) {
    const size_t word = SkipBlanks(c, e);
    size_t end = 0;
    uint8_t kind = 0;
    if (WordAt(c, word, k.Variables, end, ":")) kind = bkVarDecl;
    if (WordAt(c, word, k.Tables, end, ":")) kind = bkTableDecl;
    if (kind == 0) return Faulty(TextFault::ExpectedDeclKind, word);
    end = SkipBlanks(c, end);
    if (end < c.size() && c[end] == ':') ++end;
    return Simple(kind, rest(end));
  }
  if (WordAt(c, 0, k.Assign, e)) return Simple(bkAssign, rest(e));
  if (WordAt(c, 0, k.If, e)) {
    m.Kind = LineKind::If;
    m.Text = rest(e);
    return m;
  }
  if (WordAt(c, 0, k.Else, e)) return Alone(c, e, LineKind::Else);
  if (WordAt(c, 0, k.Loop, e)) return LoopLine(c, e);
  if (WordAt(c, 0, k.Until, e)) {
    m.Kind = LineKind::Until;
    m.Text = rest(e);
    return m;
  }
  if (c.find(":=") == std::string::npos) return Faulty(TextFault::ExpectedBlock, 0);
  m = Simple(bkAssign, Trim(c));
  m.BareAssignment = true;
  return m;
}
