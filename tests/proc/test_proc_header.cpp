// Procedure headers, the placing of formal parameters and the split of call texts.
#include <string>
#include <vector>

#include "expr/Expr.h"
#include "proc/ProcHeader.h"
#include "scheme/DataBlSch.h"
#include "support/TestSupport.h"

namespace {

// A formal parameter as the tests write it: name, kind, type, Dim1, Dim2.
struct Formal {
  std::string Name;
  int Kind;
  int Type;
  // Dim1 and Dim2 default to empty, so a scalar row lists only name, kind and type, and a vector
  // row adds just Dim1.
  std::string Dim1 = "";
  std::string Dim2 = "";
};

// Copies entries 1 through count of a parameter list into comparable values. The lists are read
// from index 1, so index 0 is never looked at. Names and bounds are turned to UTF-8 so they can be
// compared with the test literals.
std::vector<Formal> Formals(const FormParam* list, int count) {
  std::vector<Formal> out;
  for (int i = 1; i <= count; ++i)
    out.push_back({U8(list[i].Name), list[i].ParKind, list[i].ParType, U8(list[i].Dim1),
                   U8(list[i].Dim2)});
  return out;
}

// Compares all five fields, so EXPECT_EQ on vectors of Formal fails on a mismatch in any one of
// them.
bool operator==(const Formal& a, const Formal& b) {
  return a.Name == b.Name && a.Kind == b.Kind && a.Type == b.Type && a.Dim1 == b.Dim1 &&
         a.Dim2 == b.Dim2;
}

// Lets a failed vector comparison print each parameter's fields as readable text.
std::ostream& operator<<(std::ostream& os, const Formal& f) {
  return os << "{" << f.Name << " kind " << f.Kind << " type " << f.Type << " [" << f.Dim1
            << "," << f.Dim2 << "]}";
}

class ProcHeaderTest : public CoreTest {};

// ---- headers that are accepted -------------------------------------------------------------

struct GoodHeader {
  const char* Header;
  const char* Name;
  // Expected input formals, in list order.
  std::vector<Formal> In;
  std::vector<Formal> Out;
  // Names of the integer scalar inputs, in order. Each is also expected to be left Undefined after
  // the analysis.
  std::vector<std::string> IntInScalars;
};

TEST_F(ProcHeaderTest, AcceptedHeadersGiveTheirFormalLists) {
  // Each row gives a header and what the analysis should leave. The empty, bare-name and "MaxMin("
  // rows show that a missing or unclosed empty parameter part is accepted with no formals. The
  // later rows fix how sections group names and how bounds are read.
  const std::vector<GoodHeader> cases = {
      {"MaxMin", "MaxMin", {}, {}, {}},
      {"MaxMin(", "MaxMin", {}, {}, {}},
      {"  Proc1  ", "Proc1", {}, {}, {}},
      {"", "", {}, {}, {}},
      {"MaxMin(Вход: Цел n; B[1..n] Выход: Цел Max)",
       "MaxMin",
       {{"n", pkVar, tyInteger}, {"B", pkVect, tyInteger, "n"}},
       {{"Max", pkVar, tyInteger}},
       {"n"}},
      // a section without tables ignores what follows its first ";"
      {"P(Вход: Цел a, b; c)", "P", {{"a", pkVar, 1}, {"b", pkVar, 1}}, {}, {"a", "b"}},
      // order: integer scalars, integer tables, real scalars, real tables
      {"P(Вход: Цел n; W[1..n] Вещ x, y; V[1..n + 1] Выход: Вещ s)",
       "P",
       {{"n", pkVar, 1}, {"W", pkVect, 1, "n"}, {"x", pkVar, 2}, {"y", pkVar, 2},
        {"V", pkVect, 2, "n + 1"}},
       {{"s", pkVar, 2}},
       {"n"}},
      // a matrix and tables separated by ";" after the scalar names
      {"M(Вход: Цел n, m; A[1..n,1..m]; C[1..2*n] Выход: Цел A)",
       "M",
       {{"n", pkVar, 1}, {"m", pkVar, 1}, {"A", pkMatr, 1, "n", "m"}, {"C", pkVect, 1, "2*n"}},
       {{"A", pkVar, 1}},  // shares the input A's place once placed
       {"n", "m"}},
      // a section with "[" and no ";" is all tables; constant bounds need no scalar
      {"T(Вход: Цел B[1..16], D[1..3] Выход: Вещ R[1..2,1..5])",
       "T",
       {{"B", pkVect, 1, "16"}, {"D", pkVect, 1, "3"}},
       {{"R", pkMatr, 2, "2", "5"}},
       {}},
      // only outputs; the "1.." is cut where it is first found
      {"Q(Выход: Цел k; Z[11..16])", "Q", {}, {{"k", pkVar, 1}, {"Z", pkVect, 1, "16"}}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Header);
    messages.Clear();
    // error starts true, so the check below proves the call clears it rather than leaving it as it
    // was.
    bool error = true;
    ParseProcHeader(U(c.Header), error);
    EXPECT_FALSE(error);
    // The streamed front() is evaluated only when the check fails, so an empty message list is
    // never indexed here.
    EXPECT_TRUE(messages.Messages().empty()) << U8(messages.Messages().front());
    EXPECT_EQ(U8(ProcName), c.Name);
    EXPECT_EQ(Formals(FormInList, NFormIn), c.In);
    EXPECT_EQ(Formals(FormOutList, NFormOut), c.Out);
    std::vector<std::string> ints;
    // IntInScalars is read from index 1, like the formal lists.
    for (int i = 1; i <= NIntInScalars; ++i) {
      ints.push_back(U8(IntInScalars[i].Name));
      // The analysis records which integer inputs exist but gives them no value; bounds that name
      // them stay as text.
      EXPECT_EQ(IntInScalars[i].Value, Undefined);
    }
    EXPECT_EQ(ints, c.IntInScalars);
  }
}

// ProcInPart and ProcOutPart keep the text between the markers with its spaces. Here only the
// output k, whose name is also an input, is flagged Shared.
TEST_F(ProcHeaderTest, KeepsTheTwoPartsAsSplitAndFlagsSharedOutputs) {
  bool error = true;
  ParseProcHeader(U("Inc(Вход: Цел n, k Выход: Цел k, r)"), error);
  ASSERT_FALSE(error);
  EXPECT_EQ(U8(ProcInPart), " Цел n, k ");
  EXPECT_EQ(U8(ProcOutPart), " Цел k, r");
  ASSERT_EQ(NFormOut, 2);
  EXPECT_EQ(FormOutList[1].Shared, 1);  // k is also an input
  EXPECT_EQ(FormOutList[2].Shared, 0);
  EXPECT_EQ(FormInList[1].Shared, 0);
  EXPECT_EQ(FormInList[2].Shared, 0);
}

// The picture of a procedure's begin and end reads the header through SplitHeaderText: the
// name and the two parts that the analysis leaves in ProcName, ProcInPart and ProcOutPart,
// found without a message and without touching them.
TEST_F(ProcHeaderTest, TheHeaderSplitForAPictureGivesWhatTheAnalysisLeaves) {
  // The headers mix accepted, refused and odd forms. For every one, the split must match what
  // ParseProcHeader leaves, even when the analysis fails.
  for (const char* header :
       {"MaxMin(Вход: Цел n; B[1..n] Выход: Цел Max)", "Inc(Вход: Цел n, k Выход: Цел k, r)",
        "  Sq ( Вход: Цел x Выход: Цел y )  ", "NoParams", "", "LongName12(Вход: Цел n)",
        "MaxMin(Вход: Цел n", "1P(Вход: Цел n)", "P(Вход: Цел a b)", "Q()"}) {
    SCOPED_TRACE(header);
    // Setting the globals to a marker shows that SplitHeaderText leaves them unchanged.
    ProcName = ProcInPart = ProcOutPart = "old";
    messages.Clear();
    const HeaderText h = SplitHeaderText(U(header));
    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_EQ(ProcName, "old");
    EXPECT_EQ(ProcInPart, "old");
    EXPECT_EQ(ProcOutPart, "old");
    // error is not checked, since some of these headers are refused.
    bool error = false;
    ParseProcHeader(U(header), error);
    EXPECT_EQ(h.Name, ProcName);
    EXPECT_EQ(h.InPart, ProcInPart);
    EXPECT_EQ(h.OutPart, ProcOutPart);
  }
  // A name longer than eight characters is cut to its first eight; for example, "LongName12"
  // becomes "LongName". The loop above shows the analysis does the same.
  EXPECT_EQ(SplitHeaderText(U("LongName12(Вход: Цел n)")).Name, "LongName");
  EXPECT_EQ(U8(SplitHeaderText(U("Sq(Вход: Цел x Выход: Цел y)")).OutPart), " Цел y");
}

// A second analysis must clear every slot of both lists, not just the counts, so names, bounds and
// kinds from the first header cannot remain. Cleared input entries carry pkVect as their kind.
TEST_F(ProcHeaderTest, EveryAnalysisStartsFromEmptyLists) {
  bool error = false;
  ParseProcHeader(U("A(Вход: Цел n; B[1..n] Выход: Вещ x)"), error);
  ASSERT_FALSE(error);
  ParseProcHeader(U("B"), error);
  ASSERT_FALSE(error);
  EXPECT_EQ(NFormIn, 0);
  EXPECT_EQ(NFormOut, 0);
  EXPECT_EQ(NIntInScalars, 0);
  EXPECT_TRUE(ProcInPart.empty());
  for (int i = 1; i <= MaxFormPar; ++i) {
    EXPECT_TRUE(FormInList[i].Name.empty());
    EXPECT_EQ(FormInList[i].ParKind, pkVect);
    EXPECT_TRUE(FormInList[i].Dim1.empty());
    EXPECT_TRUE(FormOutList[i].Name.empty());
  }
}

// ---- headers that are refused --------------------------------------------------------------

struct BadHeader {
  const char* Header;
  std::vector<std::string> Messages;  // UTF-8, "\r" as in the program
  const char* Name;                   // ProcName after the failure
  int NIn;                            // parameters appended before the failure
};

// Each refused header must set error and give exactly the listed messages. ProcName and NFormIn
// show how far the analysis got: for "P(Вход: Цел a, b, a)" two parameters are appended before the
// repeated a is refused, and for "1P" no name is kept.
TEST_F(ProcHeaderTest, RefusedHeadersShowTheirMessages) {
  // Shared by the rows whose bound is refused, such as a lower bound of 0.
  const std::string dim = "Ошибка в записи размерности массива!";
  const std::vector<BadHeader> cases = {
      {"MaxMin(Вход: Цел n",
       {"Ошибка в записи заголовка процедуры!\r\rОтсутствует закрывающая скобка \")\"."},
       "MaxMin",
       0},
      {"MaxMin(Вход: Цел n; B[0..n])", {dim}, "MaxMin", 1},
      {"P(Вход: Цел a, b, a)",
       {"Ошибка !\r\rИмя a уже использовано\rдля описания формального параметра."},
       "P",
       2},
      {"P(Вход: Цел n; n[1..5])",
       {"Ошибка !\r\rИмя n уже использовано\rдля описания формального параметра."},
       "P",
       1},
      {"P(Вход: Цел n; B[1..n] C[1..n])", {"Ошибка в записи разделителя массивов!"}, "P", 2},
      {"P(Вход: Цел n; B[1..n], C)",
       {"Ошибка !\r\rСтрока  Cне является\rописанием массива."},
       "P",
       2},
      {"P(Вход: Цел n; B[1..n], [1..n])", {"Ошибка!\r\rНе задано имя массива."}, "P", 2},
      {"1P(Вход: Цел n)",
       {"Ошибка!\r\rСтрока  1P  не является\rименем процедуры."},
       "",
       0},
      {"P(Вход: Цел a b)",
       {"Ошибка!\r\rСтрока  a b  не является\rименем переменной (русская буква  )."},
       "P",
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Header);
    messages.Clear();
    bool error = false;
    ParseProcHeader(U(c.Header), error);
    EXPECT_TRUE(error);
    EXPECT_EQ(messages.MessagesUtf8(), c.Messages);
    EXPECT_EQ(U8(ProcName), c.Name);
    EXPECT_EQ(NFormIn, c.NIn);
  }
}

// A bound may only name integer scalar inputs: a real input or an output is unknown to the
// parser, whose message comes first.
TEST_F(ProcHeaderTest, BoundsNamingOtherParametersAreRefusedAfterTheParserMessage) {
  // The bounds name a real input x, an output m and an undeclared k. Each is refused.
  for (const char* header : {"P(Вход: Цел n Вещ x; C[1..x])",
                             "P(Вход: Цел n Выход: Цел m; D[1..m])",
                             "P(Вход: Цел n; B[1..n, 1..k])"}) {
    SCOPED_TRACE(header);
    messages.Clear();
    bool error = false;
    ParseProcHeader(U(header), error);
    EXPECT_TRUE(error);
    // Exactly two messages come out: first the formula parser's, which holds FormulaErrMsg, then
    // the dimension message.
    ASSERT_EQ(messages.Messages().size(), 2u);
    EXPECT_FALSE(FormulaErrMsg.empty());
    EXPECT_NE(messages.Messages()[0].find(FormulaErrMsg), std::string::npos);
    EXPECT_EQ(messages.MessagesUtf8()[1], "Ошибка в записи размерности массива!");
  }
}

// Builds comma-separated names from prefix1 to prefix<count>; for example, ("a", 3) gives "a1, a2,
// a3".
std::string NamesList(const char* prefix, int count) {
  std::string s;
  for (int i = 1; i <= count; ++i) s += (i > 1 ? ", " : "") + std::string(prefix) + std::to_string(i);
  return s;
}

// The lists have room for 20 parameters each; a 21st is refused and nothing is written past.
TEST_F(ProcHeaderTest, TwentyParametersPerListFitAndTheTwentyFirstIsRefused) {
  // error starts true, so twenty inputs and twenty outputs must be accepted and clear it.
  bool error = true;
  ParseProcHeader("P(" + U("Вход: Цел ") + NamesList("a", 20) + U(" Выход: Вещ ") +
                      NamesList("b", 20) + ")",
                  error);
  EXPECT_FALSE(error);
  EXPECT_EQ(NFormIn, 20);
  EXPECT_EQ(NFormOut, 20);
  EXPECT_EQ(FormOutList[20].Name, "b20");

  // The 21st input is refused, and the count stays at 20.
  ParseProcHeader("P(" + U("Вход: Цел ") + NamesList("a", 21) + ")", error);
  EXPECT_TRUE(error);
  EXPECT_EQ(NFormIn, 20);
  EXPECT_EQ(messages.Only(),
            "Ошибка:  слишком много формальных параметров!\r\rЧисло входных параметров "
            "процедуры\rдолжно быть не больше  20.");

  messages.Clear();
  // tables count too: 15 scalars and 6 tables make 21
  std::string tables;
  // Builds "T1[1..2], T2[1..2]" and so on, up to T6.
  for (int i = 1; i <= 6; ++i) tables += (i > 1 ? ", T" : "T") + std::to_string(i) + "[1..2]";
  ParseProcHeader("P(" + U("Выход: Цел ") + NamesList("a", 15) + "; " + tables + ")", error);
  EXPECT_TRUE(error);
  // Fifteen scalars plus five tables fill the twenty places, so T5 is the last entry and T6 is
  // refused.
  EXPECT_EQ(NFormOut, 20);
  EXPECT_EQ(FormOutList[20].Name, "T5");
  EXPECT_EQ(messages.MessagesUtf8().back(),
            "Ошибка:  слишком много формальных параметров!\r\rЧисло выходных параметров "
            "процедуры\rдолжно быть не больше  20.");
}

// ---- placing the formal parameters ---------------------------------------------------------

class PlaceFormalsTest : public CoreTest {
protected:
  // Runs the analysis and fails the test on an error. An ASSERT inside a void helper returns only
  // from the helper, so the calling test goes on.
  void Header(const char* text) {
    bool error = true;
    ParseProcHeader(U(text), error);
    ASSERT_FALSE(error);
  }
  // Appends a local integer variable with value 7, so tests can see that a local keeps its value
  // once formals are placed in front of it.
  static void AddVar(const char* name) { VarList[++NVar] = VarElem{name, tyInteger, 7}; }
  // Appends a local vector of length 3 after the current ones.
  static void AddVect(const char* name) {
    VectList[++NVect] = VectElem{};
    VectList[NVect].Name = name;
    VectList[NVect].Len = 3;
  }
  static void AddMatr(const char* name) {
    MatrList[++NMatr] = MatrElem{};
    MatrList[NMatr].Name = name;
  }
};

// Placing puts formals first in VarList and VectList, with the locals after them. Slot is an
// entry's index in its own list, so n (a variable) and B (a vector) both get slot 1, and Max gets
// slot 2.
TEST_F(PlaceFormalsTest, FormalsGoInFrontOfTheLocalsWithTheirSlots) {
  Header("MaxMin(Вход: Цел n; B[1..n] Выход: Цел Max)");
  AddVar("i");
  AddVect("L");
  bool error = true;
  PlaceFormals(error);
  ASSERT_FALSE(error);
  EXPECT_EQ(NVar, 3);
  EXPECT_EQ(NFormVar, 2);
  EXPECT_EQ(VarList[1].Name, "n");
  EXPECT_EQ(VarList[2].Name, "Max");
  EXPECT_EQ(VarList[3].Name, "i");
  EXPECT_EQ(VarList[3].Value, 7);
  EXPECT_EQ(VarList[1].Value, Undefined);
  EXPECT_EQ(FormInList[1].Slot, 1);
  EXPECT_EQ(FormInList[2].Slot, 1);
  EXPECT_EQ(FormOutList[1].Slot, 2);
  ASSERT_EQ(NVect, 2);
  EXPECT_EQ(NFormVect, 1);
  EXPECT_EQ(VectList[1].Name, "B");
  // A formal vector takes 20 elements whatever its bound, each Undefined.
  EXPECT_EQ(VectList[1].Len, 20);
  for (int k = 1; k <= 20; ++k) EXPECT_EQ(VectList[1].Elems[k], Undefined);
  EXPECT_EQ(VectList[2].Name, "L");

  // placing again first removes the formals placed before
  PlaceFormals(error);
  ASSERT_FALSE(error);
  EXPECT_EQ(NVar, 3);
  EXPECT_EQ(NVect, 2);
  EXPECT_EQ(VarList[3].Name, "i");
  EXPECT_EQ(VectList[2].Name, "L");
}

// An output with an input's name reuses that input's slot and kind. The lists gain one variable
// and one vector, not two of each.
TEST_F(PlaceFormalsTest, SharedOutputUsesTheInputsPlace) {
  Header("Inc(Вход: Цел n; V[1..n] Выход: Цел n; V[1..n])");
  bool error = true;
  PlaceFormals(error);
  ASSERT_FALSE(error);
  EXPECT_EQ(NVar, 1);
  EXPECT_EQ(NVect, 1);
  EXPECT_EQ(FormOutList[1].Slot, FormInList[1].Slot);
  EXPECT_EQ(FormOutList[2].Slot, FormInList[2].Slot);
  EXPECT_EQ(FormOutList[2].ParKind, pkVect);
  EXPECT_EQ(FormOutList[1].Shared, 1);

  // placed a second time without a new analysis, the outputs still share
  PlaceFormals(error);
  EXPECT_FALSE(error);
  EXPECT_TRUE(messages.Messages().empty());
  EXPECT_EQ(NVar, 1);
  EXPECT_EQ(NVect, 1);
}

// A formal matrix gets 10 rows and 10 columns of Undefined whatever its bounds. A's slot is 1
// because it is the first entry of MatrList.
TEST_F(PlaceFormalsTest, AMatrixTakesTenByTenUndefinedElements) {
  Header("M(Вход: Цел n; A[1..n,1..n])");
  bool error = true;
  PlaceFormals(error);
  ASSERT_FALSE(error);
  ASSERT_EQ(NMatr, 1);
  EXPECT_EQ(MatrList[1].Rows, 10);
  EXPECT_EQ(MatrList[1].Cols, 10);
  EXPECT_EQ(MatrList[1].Elems[10][10], Undefined);
  EXPECT_EQ(FormInList[2].Slot, 1);
  EXPECT_EQ(NFormMatr, 1);
}

// Each row adds locals after the analysis and before placing, so PlaceFormals finds the clash. It
// must stop with one message, leave NVar as listed and stay inside the vector and matrix lists. In
// the second row, two local vectors, a local matrix and two formal arrays together pass the limit
// of four named in the message.
TEST_F(PlaceFormalsTest, FailuresShowTheirMessagesAndKeepWhatWasPlaced) {
  struct Case {
    const char* Header;
    void (*Setup)();
    std::string Message;
    int NVarAfter;
  };
  const std::vector<Case> cases = {
      {"P(Вход: Цел n; A[1..n], B[1..n], C[1..n], D[1..n], E[1..n])", [] {},
       "Ошибка:  слишком много массивов!\r\rЧисло массивов должно быть\rв пределах от  1  до  4.",
       1},
      {"P(Вход: Цел n; A[1..n,1..n], B[1..n])", [] { AddVect("L1"), AddVect("L2"), AddMatr("L3"); },
       "Ошибка:  слишком много массивов!\r\rЧисло массивов должно быть\rв пределах от  1  до  4.",
       1},
      {"P(Вход: Цел n)", [] { for (int i = 1; i <= 50; ++i) AddVar(("v" + std::to_string(i)).c_str()); },
       "Ошибка:  слишком много переменных!\r\rЧисло переменных должно быть\rв пределах от  1  до  50.",
       50},
      {"P(Вход: Цел k, i)", [] { AddVar("i"); },
       "Ошибка !\r\rИмя формального параметра i уже\rиспользовано для описания переменной.", 2},
      {"P(Вход: Цел L)", [] { AddVect("L"); },
       "Ошибка !\r\rИмя формального параметра L уже использовано\rдля описания одномерного "
       "массива (вектора).",
       0},
      {"P(Выход: Вещ S[1..2,1..2])", [] { AddMatr("S"); },
       "Ошибка !\r\rИмя формального параметра S уже использовано\rдля описания двумерного "
       "массива (матрицы).",
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Header);
    // Fresh data per row, so locals from an earlier row don't count against the next.
    ResetAllData();
    messages.Clear();
    Header(c.Header);
    c.Setup();
    bool error = false;
    PlaceFormals(error);
    EXPECT_TRUE(error);
    EXPECT_EQ(messages.Only(), c.Message);
    // For "k, i", k is placed before i clashes with the local i, giving 2. For a clash on the
    // first formal, 0.
    EXPECT_EQ(NVar, c.NVarAfter);
    // Whatever fails, the counts must stay within their capacities.
    EXPECT_LE(NVect, MaxVects);
    EXPECT_LE(NMatr, MaxMatrs);
  }
}

// ---- call texts ----------------------------------------------------------------------------

struct CallCase {
  const char* Text;
  const char* Name;
  // The four sections are the integer and real actuals of the inputs and of the outputs, kept as
  // raw text.
  const char* InInt;
  const char* InReal;
  const char* OutInt;
  const char* OutReal;
  std::vector<std::string> Messages;
};

// Sections are split at the Цел and Вещ markers inside Вход and Выход. Text in brackets, such as
// B[i+1] or A[1,2], is kept as written. A failing text leaves all four sections empty, and the
// only message is the listed one.
TEST_F(ProcHeaderTest, CallTextsSplitIntoNameAndFourSections) {
  const std::vector<CallCase> cases = {
      {"MaxMin(Вход: Цел 16, B Выход: Цел M)", "MaxMin", "16, B", "", "M", "", {}},
      {"P(Вход: Цел a; B[i+1] Вещ 2.5, x Выход: Цел k Вещ y, A[1,2])", "P", "a; B[i+1]",
       "2.5, x", "k", "y, A[1,2]", {}},
      {"  Q  ", "Q", "", "", "", "", {}},
      {"Q(", "Q", "", "", "", "", {}},
      {"", "", "", "", "", "", {}},
      {"MaxMin(Вход: Цел 16, B",
       "MaxMin", "", "", "", "",
       {"Ошибка в записи вызова процедуры!\r\rОтсутствует закрывающая скобка \")\"."}},
      {"2P(Вход: Цел 1)", "", "", "", "", "",
       {"Ошибка!\r\rСтрока  2P  не является\rименем процедуры."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    messages.Clear();
    // Presetting every output to "x" shows that each one is overwritten, even when the text is
    // refused.
    std::string name = "x", ii = "x", ir = "x", oi = "x", orl = "x";
    SplitCallText(U(c.Text), name, ii, ir, oi, orl);
    EXPECT_EQ(U8(name), c.Name);
    EXPECT_EQ(U8(ii), c.InInt);
    EXPECT_EQ(U8(ir), c.InReal);
    EXPECT_EQ(U8(oi), c.OutInt);
    EXPECT_EQ(U8(orl), c.OutReal);
    EXPECT_EQ(messages.MessagesUtf8(), c.Messages);
  }
}

// FormalText writes the name, then the upper bounds in brackets, then the type in lowercase; the
// "1.." lower bounds are dropped. For example, A[1..n,1..3], declared in the real section, becomes
// "A[n,3](вещ)".
TEST_F(ProcHeaderTest, FormalTextShowsBoundsAndType) {
  bool error = true;
  ParseProcHeader(U("P(Вход: Цел n; B[1..n] Вещ x; A[1..n,1..3])"), error);
  ASSERT_FALSE(error);
  EXPECT_EQ(U8(FormalText(FormInList[1])), "n(цел)");
  EXPECT_EQ(U8(FormalText(FormInList[2])), "B[n](цел)");
  EXPECT_EQ(U8(FormalText(FormInList[3])), "x(вещ)");
  EXPECT_EQ(U8(FormalText(FormInList[4])), "A[n,3](вещ)");
}

}  // namespace
