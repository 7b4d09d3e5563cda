/*
 * Builds a program's text in two passes: a writer subclass walks the scopes through Main,
 * Procedure and Statement, recording lines and every helper passed to Use, and only then writes
 * the prelude, which can therefore ask Uses for exactly the helpers the body needed. Naming gives
 * each symbol of each scope a name that clashes with no reserved word and no other name it must
 * live beside. QuotedMessage turns an engine message into a literal. The free functions map
 * CodeLang to command-line names and extensions, and GenerateCode builds the shared Program and
 * hands it to one language's writer.
 */
#include "codegen/Emit.h"

#include <map>

#include "platform/Platform.h"

namespace codegen {

// The indentation is unit_ repeated depth_ times, so Indent and Dedent must pair up around a
// nested body.
void Writer::Line(const std::string& text, const Origin& from, LinePart part) {
  CodeLine l;
  for (int i = 0; i < depth_; ++i) l.Text += unit_;
  l.Text += text;
  l.Scheme = from.Scheme;
  l.At = from.At;
  l.Part = part;
  lines_.push_back(std::move(l));
}

void Writer::Lines(const char* text) {
  // The prelude's texts are converted once: a program is written after every edit.
  static thread_local std::map<const char*, std::vector<std::string>> converted;
  auto it = converted.find(text);
  if (it == converted.end()) {
    std::vector<std::string> lines;
    const std::string t = W(text);
    size_t start = 0;
    // Splitting "a\nb\n" gives "a" and "b" with no empty last line, while "\n\n" inside the text
    // keeps an empty line.
    while (start < t.size()) {
      size_t end = t.find('\n', start);
      if (end == std::string::npos) end = t.size();
      lines.push_back(t.substr(start, end - start));
      start = end + 1;
    }
    it = converted.emplace(text, std::move(lines)).first;
  }
  for (const std::string& l : it->second) Line(l);
}

std::string Writer::Operand(const Expr& e, const Scope& s, int need) {
  int prec = 0;
  const std::string t = Text(e, s, prec);
  // A sum (pAdd 5) in a place asking pMul 6 becomes "(a + b)"; a product (6) where 5 is asked
  // stays bare.
  return prec < need ? "(" + t + ")" : t;
}

GeneratedCode Writer::Write() {
  if (MainFirst()) Main(program_.Scopes[0]);
  for (size_t k = 1; k < program_.Scopes.size(); ++k)
    Procedure(program_.Scopes[k], static_cast<int>(k));
  if (!MainFirst()) Main(program_.Scopes[0]);
  // The body is moved aside and the prelude is written into the emptied buffer at depth 0, then
  // the body is appended, so prelude lines come first although they were written last.
  std::vector<CodeLine> body = std::move(lines_);
  lines_.clear();
  depth_ = 0;
  Prelude();
  GeneratedCode code;
  code.Lines = std::move(lines_);
  for (CodeLine& l : body) code.Lines.push_back(std::move(l));
  return code;
}

std::vector<int> Writer::Hoisted(const Scope& s) {
  // Symbols declared by a top-level declaration block are excluded; every other local is returned
  // in symbol order.
  std::set<int> top;
  for (const Stmt& st : s.Body)
    if (st.Kind == Stmt::K::VarDecl || st.Kind == Stmt::K::TableDecl)
      top.insert(st.Declared.begin(), st.Declared.end());
  std::vector<int> out;
  for (size_t k = 0; k < s.Symbols.size(); ++k)
    if (s.Symbols[k].Role == Symbol::Local && !top.count(static_cast<int>(k)))
      out.push_back(static_cast<int>(k));
  return out;
}

Expr Writer::Negated(const Expr& e) {
  if (e.Kind == Expr::K::Not) return e.Kids[0];
  if (e.Kind == Expr::K::Rel) {
    // Indexed by the operator order in the comment: < (1) becomes >= (5), = (0) becomes <> (3); Op
    // % 6 keeps the index inside the table.
    static const uint8_t kOpposite[] = {3, 5, 4, 0, 2, 1};  // = < > <> <= >=
    Expr n = e;
    n.Op = kOpposite[e.Op % 6];
    return n;
  }
  Expr n;
  n.Kind = Expr::K::Not;
  n.Kids.push_back(e);
  return n;
}

Naming::Naming(const Program& p, const std::vector<std::string>& reserved, bool caseless)
    : caseless_(caseless) {
  for (const std::string& r : reserved) reserved_.insert(Key(r));
  std::set<std::string> global;
  procs_.assign(p.Scopes.size(), std::string());
  // Procedures are named first, so a main-program variable with a procedure's name is the one that
  // gets the suffix.
  for (size_t k = 1; k < p.Scopes.size(); ++k) procs_[k] = Take(global, p.Scopes[k].Name);
  taken_.assign(p.Scopes.size(), std::set<std::string>());
  vars_.assign(p.Scopes.size(), std::vector<std::string>());
  for (size_t k = 0; k < p.Scopes.size(); ++k) {
    // The main program's names live beside the procedures'; a procedure's beside its own name.
    taken_[k] = k == 0 ? global : std::set<std::string>{Key(procs_[k])};
    for (const Symbol& sym : p.Scopes[k].Symbols) vars_[k].push_back(Take(taken_[k], sym.Name));
  }
}

std::string Naming::Key(const std::string& name) const {
  std::string k = name;
  if (caseless_)
    for (char& c : k) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return k;
}

std::string Naming::Take(std::set<std::string>& taken, const std::string& name) {
  std::string n = name;
  // Tries name, then name_, name_2, name_3, and so on: "end" reserved and "end_" taken gives
  // "end_2".
  for (int k = 1; reserved_.count(Key(n)) || taken.count(Key(n)); ++k)
    n = name + "_" + (k == 1 ? std::string() : std::to_string(k));
  taken.insert(Key(n));
  return n;
}

std::string Naming::Fresh(int scope, const std::string& base) {
  return Take(taken_[static_cast<size_t>(scope)], base);
}

std::string QuotedMessage(const std::string& message, bool pascal) {
  if (!pascal) {
    std::string q = "\"";
    for (char c : message) {
      if (c == '\r') q += "\\n";
      else if (c == '"' || c == '\\') q += std::string("\\") + c;
      else q += c;
    }
    return q + "\"";
  }
  // Pascal has no escapes: a line break is the character #10 between quoted pieces.
  std::string q, piece;
  const auto flush = [&] {
    if (!piece.empty()) q += "'" + piece + "'";
    piece.clear();
  };
  for (char c : message) {
    if (c == '\r') {
      flush();
      q += "#10";
    } else {
      piece += c == '\'' ? std::string("''") : std::string(1, c);
    }
  }
  flush();
  return q.empty() ? "''" : q;
}

}  // namespace codegen

std::string GeneratedCode::Text() const {
  std::string t;
  // Every line, the last included, ends with "\n".
  for (const CodeLine& l : Lines) t += l.Text + "\n";
  return t;
}

const char* CodeLangName(CodeLang lang) {
  switch (lang) {
    case CodeLang::Pascal: return "pascal";
    case CodeLang::Python: return "python";
    case CodeLang::Cpp: return "cpp";
    case CodeLang::School: return "school";
  }
  return "";
}

bool CodeLangOfName(const std::string& name, CodeLang& lang) {
  // lang is written only when a name matches; on false it keeps its value.
  for (CodeLang l : {CodeLang::Pascal, CodeLang::Python, CodeLang::Cpp, CodeLang::School})
    if (name == CodeLangName(l)) {
      lang = l;
      return true;
    }
  return false;
}

const char* CodeLangExtension(CodeLang lang) {
  switch (lang) {
    case CodeLang::Pascal: return ".pas";
    case CodeLang::Python: return ".py";
    case CodeLang::Cpp: return ".cpp";
    case CodeLang::School: return ".kum";
  }
  return "";
}

GeneratedCode GenerateCode(const ProgramSchemes& schemes, CodeLang lang) {
  const codegen::Program p = codegen::BuildProgram(schemes);
  switch (lang) {
    case CodeLang::Pascal: return codegen::WritePascal(p);
    case CodeLang::Python: return codegen::WritePython(p);
    case CodeLang::Cpp: return codegen::WriteCpp(p);
    case CodeLang::School: return codegen::WriteSchool(p);
  }
  return {};
}
