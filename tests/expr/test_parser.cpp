// The formula parser: error codes with their marked texts, the trees it builds, name
// resolution, the 255-position window and arbitrary byte strings.

#include <random>

#include "ExprTestEnv.h"
#include "expr/Expr.h"

namespace {

class ParserTest : public CoreTest {
protected:
  void SetUp() override {
    CoreTest::SetUp();
    env.Var("a", 2);
    env.Var("b", 3);
    env.Var("c", 10);
    env.Var("d", 4);
    env.Var("abcdefgh", 7);
    VectElem& B = env.Vect("B", 3);
    B.Elems[1] = 5;
    B.Elems[2] = 6;
    B.Elems[3] = 7;
    MatrElem& M = env.Matr("M", 2, 3);
    for (int i = 1; i <= 2; ++i)
      for (int j = 1; j <= 3; ++j) M.Elems[i][j] = 10 * i + j;
  }

  // Parses a Windows-1251 text; returns the text as the parser left it.
  std::string Parse(const std::string& text, bool logic) {
    std::string t = text;
    if (logic) ParseLogic(t, tree, env.Set());
    else ParseArith(t, tree, env.Set());
    return t;
  }
  long double Value(const std::string& text) {
    bool error = true;
    long double v = EvalArith(text, env.Set(), error);
    EXPECT_FALSE(error) << text;
    return v;
  }

  StoreEnv env;
  ExprTree tree;
  const ExprNode* Root() const { return tree.Root(); }
};

struct ErrCase {
  bool logic;
  std::string text;    // UTF-8
  const char* message;
  std::string marked;  // UTF-8
};

const char* const kMsg1 = "Пропущена левая круглая скобка.";
const char* const kMsg2 = "Пропущена правая круглая скобка.";
const char* const kMsg6 = "Синтаксическая ошибка.";
const char* const kMsg7 = "Недопустимый аргумент или имя функции.";
const char* const kMsg9 = "Ошибка в записи арафметического выражения.";
const char* const kMsg11 = "Ошибка в записи действительной константы.";
const char* const kMsg12 = "Константа выходит за допустимые пределы.";
const char* const kMsg13 = "Слишком длинная формула.";
const char* const kMsg14 = "Недопустимый знак отношения.";
const char* const kMsg15 = "Пропущена левая квадратная скобка.";
const char* const kMsg16 = "Пропущена правая квадратная скобка.";
const char* const kMsg17 = "Пропущен разделитель <,> между индексами.";
const char* const kMsg18 = "Русская буква.";
const char* const kMsg19 = "Ошибка в записи логического выражения.";

TEST_F(ParserTest, EveryErrorCodeWithItsMarkedText) {
  const std::string digits36(36, '1');
  const std::string zeros36(36, '0');
  const ErrCase cases[] = {
      // 1: a function name without "("
      {false, "sin x", kMsg1, "sin ?x"},
      {false, "SQRT 4", kMsg1, "SQRT ?4"},
      // 2: ")" missing
      {false, "(a+b c", kMsg2, "(a+b ?c"},
      {false, "sin(a b", kMsg2, "sin(a ?b"},
      {true, "(a+b", kMsg2, "?(a+b"},
      {true, "(a > b c", kMsg2, "?(a > b c"},
      {true, "(a > b c)", kMsg2, "(a > b ?c)"},
      // 6: no operand, no relational operator
      {false, "a*-b", kMsg6, "a*?-b"},
      {false, ")", kMsg6, "?)"},
      {false, "a+*b", kMsg6, "a+?*b"},
      {false, "--2", kMsg6, "-?-2"},
      {false, "a+Ёж", kMsg6, "a+?Ёж"},  // Ё is not in the Russian letter class
      {true, "a b", kMsg6, "a ?b"},
      // 7: no constant, store entry or function of that name
      {false, "x1", kMsg7, "x?1"},
      {false, "abc(1)", kMsg7, "abc?(1)"},
      {false, "A+1", kMsg7, "A?+1"},  // variable names keep their letter case
      {true, "not not a > b", kMsg7, "not not a ?> b"},
      // 9: left-over text, or an error past the end of the text
      {false, "(a+b", kMsg9, "(a+b?"},
      {false, "a+", kMsg9, "a+?"},
      {false, "a+ ", kMsg9, "a+ ?"},
      {false, "sin", kMsg9, "sin?"},
      {false, "x", kMsg9, "x?"},
      {false, "sin(a)!", kMsg9, "sin(a)?!"},
      {false, "B", kMsg9, "B?"},
      {false, "B[1", kMsg9, "B[1?"},
      {false, "a b", kMsg9, "a ?b"},
      {false, "1e", kMsg9, "1e?"},
      {false, "1e+", kMsg9, "1e+?"},
      {false, "1 .5", kMsg9, "1 ?.5"},
      {false, "1. 5", kMsg9, "1. ?5"},
      {false, "5. e3", kMsg9, "5. ?e3"},
      {false, "abcdefghi", kMsg9, "abcdefgh?i"},  // a ninth name character stays over
      {false, "_ P I", kMsg9, "_ P I?"},
      {true, "a", kMsg9, "a?"},
      {true, "a >", kMsg9, "a >?"},
      {true, "a > b and", kMsg9, "a > b and?"},
      // 11: no exponent digit
      {false, "1ex", kMsg11, "1e?x"},
      {false, "1e+x", kMsg11, "1e+?x"},
      {false, "1e 3", kMsg11, "1e? 3"},
      {false, "2.5E-)", kMsg11, "2.5E-?)"},
      // 12: out of range; the marker stands before the constant or before the 37th digit
      {false, "1e38", kMsg12, "?1e38"},
      {false, "10e37", kMsg12, "?10e37"},
      {false, "2*0.5e38", kMsg12, "2*?0.5e38"},
      {false, "1e999999", kMsg12, "?1e999999"},
      {false, digits36 + "1", kMsg12, digits36 + "?1"},
      {false, "1e" + zeros36 + "0", kMsg12, "1e" + zeros36 + "?0"},
      // 14: relational characters that form no operator
      {true, "a => b", kMsg14, "a => ?b"},
      {true, "a =< b", kMsg14, "a =< ?b"},
      {true, "a >< b", kMsg14, "a >< ?b"},
      {true, "a == b", kMsg14, "a == ?b"},
      // 15, 16, 17: brackets and the index separator
      {false, "B [1]", kMsg15, "B? [1]"},
      {false, "B+1", kMsg15, "B?+1"},
      {false, "M(1,2)", kMsg15, "M?(1,2)"},
      {false, "B[1)", kMsg16, "B[1?)"},
      {false, "M[1,2)", kMsg16, "M[1,2?)"},
      {false, "M[1]", kMsg17, "M[1?]"},
      {false, "M[1;2]", kMsg17, "M[1?;2]"},
      // 18: a Russian letter where an operand or a relational operator is due
      {false, "а+1", kMsg18, "?а+1"},
      {false, "2+ж", kMsg18, "2+?ж"},
      {true, "a ф b", kMsg18, "a ?ф b"},
      // 19: left-over text after a condition
      {true, "a > b c", kMsg19, "a > b ?c"},
      {true, "a > b )", kMsg19, "a > b ?)"},
      {true, "a > b or", kMsg9, "a > b or?"},
  };
  for (const auto& c : cases) {
    messages.Clear();
    std::string text = Parse(U(c.text), c.logic);
    SCOPED_TRACE((c.logic ? "condition " : "formula ") + c.text);
    EXPECT_EQ(U8(FormulaErrMsg), c.message);
    EXPECT_EQ(U8(text), c.marked);
    EXPECT_EQ(Root(), nullptr);
    EXPECT_EQ(messages.Only(), std::string("Ошибка в формуле !\r\r") + c.message + "\r" + c.marked);
  }
}

TEST_F(ParserTest, TheMessageBoxBytesAreExact) {
  Parse(U("sin x"), false);
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0], U("Ошибка в формуле !") + "\r\r" +
                                        U("Пропущена левая круглая скобка.") + "\rsin ?x");
  EXPECT_EQ(FormulaErrMsg, U("Пропущена левая круглая скобка."));
}

TEST_F(ParserTest, TheParserLooksNoFurtherThanPosition255) {
  std::string chain;  // "a+a+...+a", 255 characters, a complete formula
  for (int i = 0; i < 127; ++i) chain += "a+";
  chain += "a";
  ASSERT_EQ(chain.size(), 255u);
  struct Case { bool logic; std::string text; const char* message; size_t markAt; };
  const Case cases[] = {
      // an operand due at position 256
      {false, " " + chain.substr(0, 254) + "a", kMsg13, 255},
      {false, std::string(255, ' ') + "1", kMsg13, 255},
      // the first 255 characters are correct, more follow
      {false, chain + "+a", kMsg9, 255},
      {false, chain + "a", kMsg9, 255},
      // the same text ending at 255 with its operand missing ends too early
      {false, chain.substr(0, 254), kMsg9, 254},
      {true, "a>b" + std::string(252, ' ') + "c", kMsg19, 255},
      // the look-ahead of a parenthesis stops at position 255
      {true, "(a > b" + std::string(250, ' ') + ")", kMsg2, 0},
  };
  for (const auto& c : cases) {
    messages.Clear();
    std::string text = Parse(c.text, c.logic);
    SCOPED_TRACE(c.text);
    EXPECT_EQ(U8(FormulaErrMsg), c.message);
    std::string marked = c.text;
    marked.insert(c.markAt, "?");
    EXPECT_EQ(text, marked);
    EXPECT_EQ(messages.Messages().size(), 1u);
  }
  // 255 characters that form a formula are accepted.
  messages.Clear();
  EXPECT_EQ(Parse(chain, false), chain);
  EXPECT_TRUE(FormulaErrMsg.empty());
  EXPECT_NE(Root(), nullptr);
  EXPECT_TRUE(messages.Messages().empty());
}

struct ValueCase {
  const char* text;
  long double value;
};

TEST_F(ParserTest, FormulasParseToTheirValues) {
  const ValueCase cases[] = {
      {"2^3^2", 64},          {"-2^2", -4},           {"-a*b+c", 4},
      {"10 div 3", 3},        {"10DIV3", 3},          {"10 Div 3", 3},
      {"a div2", 1},          {"c mod3", 1},          {"c MoD 4", 2},
      {"3!", 6},              {"(2+1)!", 6},          {"3!!", 720},
      {"a !", 2},             {"B[2]!", 720},         {".", 0},
      {".5", 0.5L},           {"5.", 5},              {"1e-35", 0},
      {"1e-34", 1e-34L},      {"1e37", 1e37L},        {"1.2 3", 1.23L},
      {"1.2 e3", 1200},       {"1.2 3 e1", 12.3L},    {"1.5e+2", 150},
      {"1.5E2", 150},         {"25e-1", 2.5L},        {"_pi", 3.141592653589L},
      {"_PI", 3.141592653589L}, {"_P I", 3.141592653589L}, {"_e", 2.718281828459L},
      {"_E*2", 2 * 2.718281828459L}, {"S IN(0)", 0},  {"sIn(0)", 0},
      {"ARC SIN(1)", 1.5707963267945L}, {" 1 + 2 * 3 ", 7}, {"+2", 2},
      {"-2+3", 1},            {"2-3-4", -5},          {"16/4/2", 2},
      {"2*(3+4)", 14},        {"B[1]", 5},            {"B[ a ]", 6},
      {"M[2,3]", 23},         {"M[ 1 , a+1 ]", 13},   {"sqrt (4)", 2},
      {"FACT(3)", 6},         {"a*b + c/d - SQRT(4)", 6.5L}, {"abcdefgh", 7},
      {"10e36", 1e37L},       {"9.9e37", 9.9e37L},    {"999999999999999999999999999999999999", 1e36L},
      {"-(a+b)*2", -10},
  };
  for (const auto& c : cases) {
    messages.Clear();
    long double v = Value(c.text);
    EXPECT_TRUE(NearlyEqual(v, c.value))
        << c.text << " gives " << U8(FormatGeneral(v, 18));
    EXPECT_TRUE(messages.Messages().empty()) << c.text;
  }
  // A sign belongs to the start of an expression only.
  std::string t = Parse("2^-1", false);
  EXPECT_EQ(t, "2^?-1");
}

TEST_F(ParserTest, TreesHaveTheirShape) {
  Parse("-a*b+c", false);
  ASSERT_NE(Root(), nullptr);
  EXPECT_EQ(Root()->Kind, 2);
  EXPECT_EQ(Root()->Code, '+');
  ASSERT_NE(Root()->Left, nullptr);
  EXPECT_EQ(Root()->Left->Kind, 3);
  EXPECT_EQ(Root()->Left->Code, 25);  // the sign binds the first term
  EXPECT_EQ(Root()->Left->Left->Kind, 2);
  EXPECT_EQ(Root()->Left->Left->Code, '*');
  EXPECT_EQ(Root()->Left->Left->Left->Kind, 5);
  EXPECT_EQ(Root()->Left->Left->Left->Code, 1);
  EXPECT_EQ(Root()->Left->Left->Right->Code, 2);
  EXPECT_EQ(Root()->Right->Kind, 5);
  EXPECT_EQ(Root()->Right->Code, 3);

  Parse("a div b MOD c", false);
  EXPECT_EQ(Root()->Code, '#');
  EXPECT_EQ(Root()->Left->Code, ':');

  Parse("2^3^2", false);
  EXPECT_EQ(Root()->Code, '^');
  EXPECT_EQ(Root()->Left->Code, '^');
  EXPECT_EQ(Root()->Right->Kind, 4);
  EXPECT_EQ(Root()->Right->Value, 2);

  Parse("3!!", false);
  EXPECT_EQ(Root()->Kind, 3);
  EXPECT_EQ(Root()->Code, 24);
  EXPECT_EQ(Root()->Left->Kind, 3);
  EXPECT_EQ(Root()->Left->Code, 24);
  EXPECT_EQ(Root()->Left->Left->Kind, 4);

  Parse("B[a]", false);
  EXPECT_EQ(Root()->Kind, 6);
  EXPECT_EQ(Root()->Code, 1);
  EXPECT_EQ(Root()->Left->Kind, 5);

  Parse("M[1,a]", false);
  EXPECT_EQ(Root()->Kind, 7);
  EXPECT_EQ(Root()->Code, 1);
  EXPECT_EQ(Root()->Left->Kind, 4);
  EXPECT_EQ(Root()->Right->Kind, 5);

  Parse("arctg(a)", false);
  EXPECT_EQ(Root()->Kind, 3);
  EXPECT_EQ(Root()->Code, 8);

  Parse("_Pi", false);
  EXPECT_EQ(Root()->Kind, 4);
  EXPECT_EQ(Root()->Value, 3.141592653589L);
}

TEST_F(ParserTest, ConditionTreesHaveTheirShape) {
  struct RelCase { const char* text; int code; };
  const RelCase rels[] = {{"a = b", 0},  {"a < b", 1},  {"a > b", 2},
                          {"a <> b", 3}, {"a <= b", 4}, {"a >= b", 5},
                          {"a < = b", 4}, {"a> =b", 5}, {"a<>b", 3}};
  for (const auto& r : rels) {
    Parse(r.text, true);
    ASSERT_NE(Root(), nullptr) << r.text;
    EXPECT_EQ(Root()->Kind, 1) << r.text;
    EXPECT_EQ(Root()->Code, r.code) << r.text;
  }

  Parse("not a > b", true);
  EXPECT_EQ(Root()->Kind, 0);
  EXPECT_EQ(Root()->Code, 0);
  EXPECT_EQ(Root()->Left->Kind, 1);
  EXPECT_EQ(Root()->Right, nullptr);

  Parse("nota > 1", true);  // NOT is not separated from the letters after it
  EXPECT_EQ(Root()->Kind, 0);
  EXPECT_EQ(Root()->Code, 0);
  EXPECT_EQ(Root()->Left->Left->Kind, 5);

  Parse("(a > b) and (c < d) OR a = b", true);
  EXPECT_EQ(Root()->Kind, 0);
  EXPECT_EQ(Root()->Code, 2);
  EXPECT_EQ(Root()->Left->Kind, 0);
  EXPECT_EQ(Root()->Left->Code, 1);
  EXPECT_EQ(Root()->Left->Left->Kind, 1);
  EXPECT_EQ(Root()->Left->Right->Kind, 1);
  EXPECT_EQ(Root()->Right->Kind, 1);

  Parse("a > b or c > d and a < b", true);  // AND binds closer than OR
  EXPECT_EQ(Root()->Code, 2);
  EXPECT_EQ(Root()->Right->Code, 1);

  Parse("(a+b)*2 > c", true);  // no relational character inside: arithmetic
  EXPECT_EQ(Root()->Kind, 1);
  EXPECT_EQ(Root()->Left->Code, '*');

  Parse("((a > b))", true);
  EXPECT_EQ(Root()->Kind, 1);
  EXPECT_EQ(Root()->Code, 2);

  Parse("((a) > b)", true);
  EXPECT_EQ(Root()->Kind, 1);
  EXPECT_EQ(Root()->Left->Kind, 5);
  EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(ParserTest, EmptyFormulas) {
  std::string t;
  ParseArith(t, tree, env.Set());
  EXPECT_EQ(t, "0");
  ASSERT_NE(Root(), nullptr);
  EXPECT_EQ(Root()->Kind, 4);
  EXPECT_EQ(Root()->Value, 0);
  EXPECT_TRUE(FormulaErrMsg.empty());

  // An empty condition: the tree held is released, no tree, no message.
  std::string e;
  ParseLogic(e, tree, env.Set());
  EXPECT_EQ(e, "");
  EXPECT_EQ(Root(), nullptr);
  EXPECT_TRUE(FormulaErrMsg.empty());
  EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(ParserTest, EachParseStartsAfresh) {
  Parse("a+", false);
  EXPECT_FALSE(FormulaErrMsg.empty());
  std::string t = Parse("a+b", false);
  EXPECT_TRUE(FormulaErrMsg.empty());
  EXPECT_EQ(t, "a+b");
  ASSERT_NE(Root(), nullptr);
  Parse("c", false);  // the tree held is replaced
  ASSERT_NE(Root(), nullptr);
  EXPECT_EQ(Root()->Kind, 5);
  EXPECT_EQ(Root()->Code, 3);
  Parse("a >", true);  // a failed parse leaves no tree
  EXPECT_EQ(Root(), nullptr);
  EXPECT_EQ(messages.Messages().size(), 2u);
}

TEST_F(ParserTest, NamesResolveInTheirOrder) {
  StoreEnv e;
  e.Var("H", 1);
  e.Var("sin", 2);
  e.Var("_E", 5);
  e.Var("T", 8);
  e.Var("T", 9);  // the first equal name wins
  e.Vect("T", 2);
  e.Vect("V", 2).Elems[1] = 4;
  e.Matr("V", 1, 1).Elems[1][1] = 6;
  struct Case { const char* text; const char* marked; uint8_t kind; uint8_t code; };
  const Case cases[] = {
      {"H(1)", "H?(1)", 0, 0},        // a variable hides the function
      {"sin(1)", "sin?(1)", 0, 0},
      {"_E", nullptr, 4, 0},          // a named constant hides the variable
      {"T", nullptr, 5, 4},
      {"V[1]", nullptr, 6, 2},        // vectors before matrices
      {"h(1)", nullptr, 3, 16},       // the function, in any letter case
      {"t", "t?", 0, 0},
  };
  for (const auto& c : cases) {
    messages.Clear();
    std::string t = c.text;
    ParseArith(t, tree, e.Set());
    SCOPED_TRACE(c.text);
    if (c.marked) {
      EXPECT_EQ(t, c.marked);
      EXPECT_EQ(Root(), nullptr);
      EXPECT_EQ(messages.Messages().size(), 1u);
    } else {
      ASSERT_NE(Root(), nullptr);
      EXPECT_EQ(Root()->Kind, c.kind);
      if (c.kind == 4) {
        EXPECT_EQ(Root()->Value, 2.718281828459L);
      } else {
        EXPECT_EQ(Root()->Code, c.code);
      }
      EXPECT_TRUE(messages.Messages().empty());
    }
  }
}

TEST_F(ParserTest, StoreSetsWithoutTablesOrWithCountsBeyondCapacity) {
  // Formal parameter dimensions are checked against scalars only.
  StoreSet scalars = env.Set();
  scalars.Vects = nullptr;
  scalars.NVect = 0;
  scalars.Matrs = nullptr;
  scalars.NMatr = 0;
  std::string t = "B[1]";
  ParseArith(t, tree, scalars);
  EXPECT_EQ(t, "B?[1]");
  EXPECT_EQ(U8(FormulaErrMsg), kMsg7);

  // A count beyond the capacity never makes the parser read past the store.
  StoreSet wild = env.Set();
  wild.NVar = 1000;
  wild.NVect = -3;
  t = "zz";
  ParseArith(t, tree, wild);
  EXPECT_EQ(t, "zz?");
  t = "abcdefgh + 1";
  ParseArith(t, tree, wild);
  EXPECT_TRUE(FormulaErrMsg.empty());
}

// Any byte string: the parse either succeeds silently with a tree, or fails with one message
// box, no tree and the text with one "?" inserted. Trees that come out are evaluated.
TEST_F(ParserTest, AnyByteStringIsParsedSafely) {
  std::mt19937 rng(20240607);
  const std::string alphabet = "abcdBMHx_ 0123456789.eE+-*/^!()[],=<>DIVMODNOTANDOR sinfact" +
                               U("аЯЁ") + std::string("\0\t\xff", 3);
  for (int round = 0; round < 4000; ++round) {
    size_t len = rng() % 300;
    std::string text;
    for (size_t i = 0; i < len; ++i) {
      if (rng() % 10 == 0) text += static_cast<char>(rng() % 256);
      else text += alphabet[rng() % alphabet.size()];
    }
    for (bool logic : {false, true}) {
      messages.Clear();
      std::string t = text;
      if (logic) ParseLogic(t, tree, env.Set());
      else ParseArith(t, tree, env.Set());
      if (FormulaErrMsg.empty()) {
        ASSERT_TRUE(messages.Messages().empty());
        if (text.empty() && logic) {
          ASSERT_EQ(Root(), nullptr);
          continue;
        }
        ASSERT_NE(Root(), nullptr) << text;
        ASSERT_EQ(t, text.empty() ? "0" : text);
        bool error = false;
        if (logic) EvalLogicTree(tree, env.Set(), error);
        else EvalArithTree(tree, env.Set(), error);
      } else {
        ASSERT_EQ(Root(), nullptr);
        ASSERT_EQ(messages.Messages().size(), 1u) << text;
        ASSERT_EQ(t.size(), (text.empty() ? 1 : text.size()) + 1) << text;
      }
    }
  }
}

}  // namespace
