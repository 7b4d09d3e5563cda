// Writing a scheme's text. Each line is written in its plainest form and read back at once
// (MeaningOfLine); when it would read differently (an assignment without ":=", a loop's name
// with a blank, a counting loop whose parts hold the words "от" or "до"), the form that holds
// any text is written instead.
#include "platform/Platform.h"
#include "schemetext/SchemeText.h"
#include "schemetext/TextLines.h"

namespace {

const std::string kIndent = "    ";

std::string Joined(const std::string& word, const std::string& text) {
  return text.empty() ? word : word + " " + text;
}

std::string SimpleLine(uint8_t kind, const std::string& text) {
  switch (kind) {
    case bkInput: return Joined(W("ввод"), text);
    case bkOutput: return Joined(W("вывод"), text);
    case bkCall: return Joined(W("вызов"), text);
    case bkVarDecl: return Joined(W("описание переменных:"), text);
    case bkTableDecl: return Joined(W("описание таблиц:"), text);
    default: break;
  }
  // A line beginning with "[" would open a section of a task file.
  if (!text.empty() && text[0] != '[') {
    const LineMeaning m = MeaningOfLine(text);
    if (m.Kind == LineKind::Simple && m.BareAssignment && m.Text == text) return text;
  }
  return Joined(W("присваивание"), text);
}

bool ReadsAs(const std::string& line, const LoopSpec& loop) {
  const LineMeaning m = MeaningOfLine(line);
  return m.Kind == LineKind::Loop && m.Loop == loop;
}

std::string Quoted(const std::string& name) {
  std::string q = "\"";
  for (char c : name) q += c == '"' ? std::string("\"\"") : std::string(1, c);
  return q + "\"";
}

// The head line of a loop: "цикл", the name, the kind with its condition or parts. (The
// condition of a do-until loop goes under its body.)
std::string LoopHead(const LoopSpec& loop) {
  LoopSpec head = loop;
  if (head.Kind == lkUntil) head.Cond.clear();
  const auto line = [&head](const std::string& name, bool explicitParts) {
    std::string t = W("цикл") + name;
    if (head.Kind == lkWhile) return t + " " + Joined(W("пока"), head.Cond);
    if (head.Kind != lkFor) return t;
    if (explicitParts)
      return TrimRight(t + W(" для: ") + head.Param + "; " + head.From + "; " + head.To + "; " +
                       head.Step);
    return t + W(" для ") + head.Param + W(" от ") + head.From + W(" до ") + head.To + W(" шаг ") +
           head.Step;
  };
  for (const std::string& name : {head.Name.empty() ? std::string() : " " + head.Name,
                                  " " + Quoted(head.Name)}) {
    for (bool explicitParts : {false, true}) {
      const std::string t = line(name, explicitParts);
      if (ReadsAs(t, head)) return t;
    }
  }
  return line(" " + Quoted(head.Name), true);
}

void Seq(const BlockSeq& seq, const std::string& indent, std::vector<std::string>& out) {
  const std::string inner = indent + kIndent;
  for (const StructBlock& b : seq) {
    switch (b.Shape) {
      case BlockShape::Simple:
        out.push_back(indent + SimpleLine(b.Kind, b.Text));
        break;
      case BlockShape::Branch:
        out.push_back(indent + Joined(W("если"), b.Text));
        Seq(b.Yes, inner, out);
        if (!b.No.empty()) {
          out.push_back(indent + W("иначе"));
          Seq(b.No, inner, out);
        }
        break;
      case BlockShape::Loop:
        out.push_back(indent + LoopHead(b.Loop));
        Seq(b.Body, inner, out);
        if (b.Loop.Kind == lkUntil) out.push_back(indent + Joined(W("до"), b.Loop.Cond));
        break;
    }
  }
}

}  // namespace

std::vector<std::string> SchemeTextLines(const Structure& s) {
  std::vector<std::string> out;
  out.push_back(s.Procedure ? Joined(W("процедура"), s.Header) : W("начало"));
  Seq(s.Main, "", out);
  out.push_back(s.Procedure ? W("конец процедуры") : W("конец"));
  return out;
}
