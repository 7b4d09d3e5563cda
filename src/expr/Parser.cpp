// The formula parser: one short function per grammar rule, the rule written above it.
//
// Positions are 1-based as the learner counts them. The parser looks no further than position
// 255: a character there or beyond, like one past the end of the text, reads as code 0 and
// matches no token.

#include <string>
#include <vector>

#include "expr/Expr.h"
#include "platform/Platform.h"
#include "state/ProgramState.h"

constinit std::string& FormulaErrMsg = LiveState.FormulaErrMsg;

namespace {

constexpr int kLastPos = 255;  // the last position ever examined
constexpr int kEndPos = 256;   // scanning stops here

bool IsLetter(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsRussian(unsigned char c) { return c >= 0xC0; }
bool IsRelChar(unsigned char c) { return c == '=' || c == '<' || c == '>'; }
char Upper(unsigned char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : static_cast<char>(c); }

int ClampCount(int n, int max, const void* list) {
  if (!list || n < 0) return 0;
  return n > max ? max : n;
}

// Error codes of the parser; the numbers are those the messages have always had.
enum ParseError : uint8_t {
  peNone = 0,
  peLeftParen = 1,
  peRightParen = 2,
  peSyntax = 6,
  peFunction = 7,
  peArith = 9,
  peRealConst = 11,
  peConstRange = 12,
  peTooLong = 13,
  peRelation = 14,
  peLeftBracket = 15,
  peRightBracket = 16,
  peIndexSep = 17,
  peRussian = 18,
  peLogic = 19,
};

std::string ErrText(ParseError code) {
  switch (code) {
    case peLeftParen: return W("Пропущена левая круглая скобка.");
    case peRightParen: return W("Пропущена правая круглая скобка.");
    case peSyntax: return W("Синтаксическая ошибка.");
    case peFunction: return W("Недопустимый аргумент или имя функции.");
    case peArith: return W("Ошибка в записи арафметического выражения.");
    case peRealConst: return W("Ошибка в записи действительной константы.");
    case peConstRange: return W("Константа выходит за допустимые пределы.");
    case peTooLong: return W("Слишком длинная формула.");
    case peRelation: return W("Недопустимый знак отношения.");
    case peLeftBracket: return W("Пропущена левая квадратная скобка.");
    case peRightBracket: return W("Пропущена правая квадратная скобка.");
    case peIndexSep: return W("Пропущен разделитель <,> между индексами.");
    case peRussian: return W("Русская буква.");
    case peLogic: return W("Ошибка в записи логического выражения.");
    case peNone: break;
  }
  return "";
}

class Parser {
public:
  Parser(const std::string& text, const StoreSet& stores) : text_(text) {
    len_ = static_cast<long long>(text.size());
    nVar_ = ClampCount(stores.NVar, MaxVars, stores.Vars);
    nVect_ = ClampCount(stores.NVect, MaxVects, stores.Vects);
    nMatr_ = ClampCount(stores.NMatr, MaxMatrs, stores.Matrs);
    stores_ = stores;
  }
  // ParseArith, rule 13: an expression and nothing after it.
  ExprTree WholeArith() {
    Skip();
    ExprNode* t = Expression();
    if (!failed_ && pos_ <= len_) Fail(peArith);
    return Tree(t);
  }
  // ParseLogic, rule 14: a condition and nothing after it.
  ExprTree WholeLogic() {
    Skip();
    ExprNode* t = Condition();
    if (!failed_ && pos_ <= len_) Fail(peLogic);
    return Tree(t);
  }

  bool Failed() const { return failed_; }
  // The code as reported: an error past the end of the text is an error of the arithmetic.
  ParseError ErrCode() const { return errPos_ > len_ ? peArith : errCode_; }
  long long ErrPos() const { return errPos_; }

private:
  // ---- scanning primitives ----

  unsigned char Ch(long long p) const {
    if (p < 1 || p > len_ || p > kLastPos) return 0;
    return static_cast<unsigned char>(text_[static_cast<size_t>(p - 1)]);
  }
  void Skip() {
    while (pos_ < kEndPos && Ch(pos_) == ' ') ++pos_;
  }
  void Advance() {
    ++pos_;
    Skip();
  }
  // The letters of `word` (upper case) at the position, in any letter case, no blanks.
  bool AtWord(const char* word) const {
    for (int i = 0; word[i]; ++i) {
      if (Upper(Ch(pos_ + i)) != word[i]) return false;
    }
    return true;
  }
  void TakeWord(int length) {
    pos_ += length;
    Skip();
  }

  void Fail(ParseError code) { Fail(code, pos_); }
  void Fail(ParseError code, long long at) {
    if (failed_) return;
    failed_ = true;
    errCode_ = code;
    errPos_ = at;
  }

  ExprNode* Node(ExprKind kind, uint8_t code, ExprNode* left = nullptr,
                 ExprNode* right = nullptr) {
    auto n = std::make_unique<ExprNode>();
    n->Kind = kind;
    n->Code = code;
    n->Left = left;
    n->Right = right;
    nodes_.push_back(std::move(n));
    return nodes_.back().get();
  }
  // The nodes made, as the tree of `root`; none after a failure.
  ExprTree Tree(const ExprNode* root) {
    if (failed_) return ExprTree();
    return ExprTree(std::move(nodes_), root);
  }
  ExprNode* Constant(long double v) {
    ExprNode* n = Node(ekConstant, 0);
    n->Value = v;
    return n;
  }

  // ---- arithmetic grammar ----

  // expression = ["+" | "-"] term {("+" | "-") term}
  // A leading "-" negates the first term only.
  ExprNode* Expression() {
    unsigned char sign = Ch(pos_);
    if (sign == '+' || sign == '-') Advance();
    ExprNode* t = Term();
    if (failed_) return nullptr;
    if (sign == '-') t = Node(ekFunction, fnNeg, t);
    for (;;) {
      unsigned char op = Ch(pos_);
      if (op != '+' && op != '-') break;
      Advance();
      ExprNode* r = Term();
      if (failed_) return nullptr;
      t = Node(ekBinary, op, t, r);
    }
    return t;
  }

  // term = power {("*" | "/" | "DIV" | "MOD") power}
  ExprNode* Term() {
    ExprNode* t = Power();
    if (failed_) return nullptr;
    for (;;) {
      unsigned char c = Ch(pos_);
      uint8_t op;
      if (c == '*' || c == '/') {
        op = c;
        Advance();
      } else if (AtWord("DIV")) {
        op = ':';
        TakeWord(3);
      } else if (AtWord("MOD")) {
        op = '#';
        TakeWord(3);
      } else {
        break;
      }
      ExprNode* r = Power();
      if (failed_) return nullptr;
      t = Node(ekBinary, op, t, r);
    }
    return t;
  }

  // power = primary {"^" primary}, left-associative
  ExprNode* Power() {
    ExprNode* t = Primary();
    if (failed_) return nullptr;
    while (Ch(pos_) == '^') {
      Advance();
      ExprNode* r = Primary();
      if (failed_) return nullptr;
      t = Node(ekBinary, '^', t, r);
    }
    return t;
  }

  // primary = named constant | number | variable | vector "[" expression "]"
  //         | matrix "[" expression "," expression "]" | "(" expression ")"
  //         | function "(" expression ")"
  // Every alternative but the function call may be followed by "!"s.
  ExprNode* Primary() {
    if (pos_ >= kEndPos) {
      Fail(peTooLong);
      return nullptr;
    }
    if (ExprNode* t = NamedConstant()) return Factorials(t);
    unsigned char c = Ch(pos_);
    if (IsDigit(c) || c == '.') {
      long double v = Number();
      if (failed_) return nullptr;
      return Factorials(Constant(v));
    }
    if (IsLetter(c)) {
      ExprNode* t = StoreReference();
      if (failed_) return nullptr;
      if (t) return Factorials(t);
    }
    if (c == '(') {
      Advance();
      ExprNode* t = Expression();
      if (failed_) return nullptr;
      if (Ch(pos_) != ')') {
        Fail(peRightParen);
        return nullptr;
      }
      Advance();
      return Factorials(t);
    }
    return FunctionCall();
  }

  // {"!"}: each wraps the tree so far in FACT.
  ExprNode* Factorials(ExprNode* t) {
    while (Ch(pos_) == '!') {
      t = Node(ekFunction, fnFact, t);
      Advance();
    }
    return t;
  }

  // "_E" | "_PI": the letters within 4 positions (blanks included), in any letter case.
  ExprNode* NamedConstant() {
    const long long start = pos_;
    std::string run;
    while (pos_ < start + 4 && IsLetter(Ch(pos_))) {
      run += Upper(Ch(pos_));
      Advance();
    }
    if (run == "_E") return Constant(EValue);
    if (run == "_PI") return Constant(PiValue);
    pos_ = start;
    return nullptr;
  }

  // number = digits ["." [digits]] [("e" | "E") ["+" | "-"] digits]
  long double Number() {
    const long long start = pos_;
    long double value = 0;
    if (!Digits(value)) return 0;
    const long double intPart = value;
    if (Ch(pos_) == '.') {
      ++pos_;
      // The first fraction digit follows the point at once; blanks after a digit are passed.
      long double scale = 0.1L;
      while (IsDigit(Ch(pos_))) {
        value += (Ch(pos_) - '0') * scale;
        scale *= 0.1L;
        Advance();
      }
    }
    unsigned char c = Ch(pos_);
    if (c == 'e' || c == 'E') {
      ++pos_;
      unsigned char sign = Ch(pos_);
      if (sign == '+' || sign == '-') ++pos_;
      if (!IsDigit(Ch(pos_))) {
        Fail(peRealConst);
        return 0;
      }
      long double exponent = 0;
      if (!Digits(exponent)) return 0;
      if (sign == '-') {
        value *= ::Power(0.1L, exponent);
      } else if (exponent >= 38 || exponent + DecExponent(intPart) >= 38) {
        Fail(peConstRange, start);  // marks the constant as a whole
        return 0;
      } else {
        value *= ::Power(10, exponent);
      }
    }
    Skip();
    return value;
  }

  // Up to 36 decimal digits, no blanks between them; a 37th is error 12.
  bool Digits(long double& value) {
    int count = 0;
    while (IsDigit(Ch(pos_))) {
      if (++count > 36) {
        Fail(peConstRange);
        return false;
      }
      value = value * 10 + (Ch(pos_) - '0');
      ++pos_;
    }
    return true;
  }

  // A name of a used variable, vector or matrix (exact letter case, 8 characters at most).
  // Returns nullptr without an error when the name is none of them.
  ExprNode* StoreReference() {
    const long long start = pos_;
    long long p = pos_;
    std::string name;
    while (name.size() < 8 && (IsLetter(Ch(p)) || IsDigit(Ch(p)))) {
      name += static_cast<char>(Ch(p));
      ++p;
    }
    for (int i = 1; i <= nVar_; ++i) {
      if (stores_.Vars[i].Name == name) {
        pos_ = p;
        Skip();
        return Node(ekVariable, static_cast<uint8_t>(i));
      }
    }
    for (int i = 1; i <= nVect_; ++i) {
      if (stores_.Vects[i].Name == name) {
        pos_ = p;
        if (!OpenBracket()) return nullptr;
        ExprNode* index = Expression();
        if (failed_ || !CloseBracket()) return nullptr;
        return Node(ekVectElem, static_cast<uint8_t>(i), index);
      }
    }
    for (int i = 1; i <= nMatr_; ++i) {
      if (stores_.Matrs[i].Name == name) {
        pos_ = p;
        if (!OpenBracket()) return nullptr;
        ExprNode* row = Expression();
        if (failed_) return nullptr;
        if (Ch(pos_) != ',') {
          Fail(peIndexSep);
          return nullptr;
        }
        Advance();
        ExprNode* col = Expression();
        if (failed_ || !CloseBracket()) return nullptr;
        return Node(ekMatrElem, static_cast<uint8_t>(i), row, col);
      }
    }
    pos_ = start;
    return nullptr;
  }
  // "[" right after the table name, no blank between.
  bool OpenBracket() {
    if (Ch(pos_) != '[') {
      Fail(peLeftBracket);
      return false;
    }
    Advance();
    return true;
  }
  bool CloseBracket() {
    if (Ch(pos_) != ']') {
      Fail(peRightBracket);
      return false;
    }
    Advance();
    return true;
  }

  // function "(" expression ")": up to 7 letters, blanks between them passed over. The name
  // ends as soon as its letters spell a function (no name is the beginning of another), so
  // «sin x» is SIN lacking its "(".
  ExprNode* FunctionCall() {
    unsigned char c = Ch(pos_);
    std::string name;
    int no = -1;
    while (no < 0 && name.size() < 7 && IsLetter(Ch(pos_))) {
      name += Upper(Ch(pos_));
      Advance();
      no = FindStdFunc(name);
    }
    if (name.empty()) {
      Fail(IsRussian(c) ? peRussian : peSyntax);
      return nullptr;
    }
    if (no < 0) {
      Fail(peFunction);
      return nullptr;
    }
    if (Ch(pos_) != '(') {
      Fail(peLeftParen);
      return nullptr;
    }
    Advance();
    ExprNode* arg = Expression();
    if (failed_) return nullptr;
    if (Ch(pos_) != ')') {
      Fail(peRightParen);
      return nullptr;
    }
    Advance();
    return Node(ekFunction, static_cast<uint8_t>(no), arg);
  }

  // ---- logical grammar ----

  // condition = and-part {"OR" and-part}
  ExprNode* Condition() {
    ExprNode* t = AndPart();
    if (failed_) return nullptr;
    while (AtWord("OR")) {
      TakeWord(2);
      ExprNode* r = AndPart();
      if (failed_) return nullptr;
      t = Node(ekLogical, 2, t, r);
    }
    return t;
  }

  // and-part = not-part {"AND" not-part}
  ExprNode* AndPart() {
    ExprNode* t = NotPart();
    if (failed_) return nullptr;
    while (AtWord("AND")) {
      TakeWord(3);
      ExprNode* r = NotPart();
      if (failed_) return nullptr;
      t = Node(ekLogical, 1, t, r);
    }
    return t;
  }

  // not-part = ["NOT"] relation; one NOT at most.
  ExprNode* NotPart() {
    Skip();
    if (AtWord("NOT")) {
      TakeWord(3);
      ExprNode* r = Relation();
      if (failed_) return nullptr;
      return Node(ekLogical, 0, r);
    }
    return Relation();
  }

  // relation = "(" condition ")" | expression relop expression
  // A parenthesis encloses a condition when "=", "<" or ">" occurs before its matching ")".
  ExprNode* Relation() {
    if (Ch(pos_) == '(') {
      const long long last = len_ < kLastPos ? len_ : kLastPos;
      int depth = 1;
      bool relational = false;
      bool closed = false;
      for (long long p = pos_ + 1; p <= last; ++p) {
        unsigned char c = Ch(p);
        if (c == '(') {
          ++depth;
        } else if (c == ')') {
          if (--depth == 0) {
            closed = true;
            break;
          }
        } else if (IsRelChar(c)) {
          relational = true;
        }
      }
      if (!closed) {
        Fail(peRightParen);
        return nullptr;
      }
      if (relational) {
        Advance();
        ExprNode* t = Condition();
        if (failed_) return nullptr;
        if (Ch(pos_) != ')') {
          Fail(peRightParen);
          return nullptr;
        }
        Advance();
        return t;
      }
    }
    ExprNode* l = Expression();
    if (failed_) return nullptr;
    int op = RelOp();
    if (failed_) return nullptr;
    ExprNode* r = Expression();
    if (failed_) return nullptr;
    return Node(ekRelation, static_cast<uint8_t>(op), l, r);
  }

  // relop = "=" | "<" | ">" | "<>" | "<=" | ">=", blanks between the two characters passed.
  int RelOp() {
    unsigned char c = Ch(pos_);
    if (!IsRelChar(c)) {
      Fail(IsRussian(c) ? peRussian : peSyntax);
      return -1;
    }
    std::string run;
    while (run.size() < 2 && IsRelChar(Ch(pos_))) {
      run += static_cast<char>(Ch(pos_));
      Advance();
    }
    static const char* const kOps[] = {"=", "<", ">", "<>", "<=", ">="};
    for (int i = 0; i < 6; ++i) {
      if (run == kOps[i]) return i;
    }
    Fail(peRelation);
    return -1;
  }

  const std::string& text_;
  long long len_ = 0;
  long long pos_ = 1;
  bool failed_ = false;
  ParseError errCode_ = peNone;
  long long errPos_ = 0;
  StoreSet stores_;
  int nVar_ = 0, nVect_ = 0, nMatr_ = 0;
  std::vector<std::unique_ptr<ExprNode>> nodes_;
};

// The report of a failed parse: FormulaErrMsg, the "?" marker, one message box.
void Report(std::string& text, const Parser& p) {
  FormulaErrMsg = ErrText(p.ErrCode());
  long long at = p.ErrPos() - 1;
  if (at < 0) at = 0;
  if (at > static_cast<long long>(text.size())) at = static_cast<long long>(text.size());
  text.insert(static_cast<size_t>(at), "?");
  ShowError(W("Ошибка в формуле !\r\r") + FormulaErrMsg + "\r" + text);
}

}  // namespace

void ParseArith(std::string& text, ExprTree& tree, const StoreSet& stores) {
  tree.Clear();
  FormulaErrMsg.clear();
  if (text.empty()) text = "0";
  Parser p(text, stores);
  ExprTree t = p.WholeArith();
  if (p.Failed()) {
    Report(text, p);
    return;
  }
  tree = std::move(t);
}

void ParseLogic(std::string& text, ExprTree& tree, const StoreSet& stores) {
  tree.Clear();
  FormulaErrMsg.clear();
  if (text.empty()) return;
  Parser p(text, stores);
  ExprTree t = p.WholeLogic();
  if (p.Failed()) {
    Report(text, p);
    return;
  }
  tree = std::move(t);
}
