// Procedure calls: the call analysis, the input and output bindings with the parameter table
// rows they write, the sizing of formal tables and the caller's context.
#include <functional>
#include <string>
#include <vector>

#include "demo/ViewContent.h"
#include "proc/ProcCall.h"
#include "proc/ProcHeader.h"
#include "scheme/DataBlSch.h"
#include "support/TestSupport.h"

namespace {

// The caller's store set used by every case:
//   n = 16, k = 17 (integer), x = 2.5 (real), u (integer, no value), m (integer, no value)
//   B[1..16] integer 46, 56, 42, ..., C[1..12] integer, R[1..3] real 0.5 1.5 2.5,
//   U[1..3] integer with U[2] undefined (four vectors: the store is full),
//   A[1..2,1..3] integer a(i,j) = 10i + j, M[1..2,1..2] integer with M[2,1] undefined.
class CallTest : public CoreTest {
protected:
  void SetUp() override {
    CoreTest::SetUp();
    Var("n", tyInteger, 16);
    Var("k", tyInteger, 17);
    Var("x", tyReal, 2.5L);
    Var("u", tyInteger, Undefined);
    Var("m", tyInteger, Undefined);
    Vect("B", tyInteger, {46, 56, 42, 52, 34, 32, 53, 45, 36, 31, 43, 29, 58, 59, 24, 47});
    Vect("C", tyInteger, std::vector<long double>(12, 1));
    Vect("R", tyReal, {0.5L, 1.5L, 2.5L});
    Vect("U", tyInteger, {1, Undefined, 3});
    Matr("A", tyInteger, 2, 3, [](int i, int j) { return 10.0L * i + j; });
    Matr("M", tyInteger, 2, 2, [](int i, int j) { return i == 2 && j == 1 ? Undefined : 1.0L; });
  }

  static void Var(const char* name, uint8_t type, long double value) {
    VarList[++NVar] = VarElem{name, type, value};
  }
  static void Vect(const char* name, uint8_t type, const std::vector<long double>& values) {
    VectElem& v = VectList[++NVect];
    v = VectElem{};
    v.Name = name;
    v.ElemType = type;
    v.Len = static_cast<int32_t>(values.size());
    for (size_t i = 0; i < values.size(); ++i) v.Elems[i + 1] = values[i];
  }
  static void Matr(const char* name, uint8_t type, int rows, int cols,
                   const std::function<long double(int, int)>& value) {
    MatrElem& m = MatrList[++NMatr];
    m = MatrElem{};
    m.Name = name;
    m.ElemType = type;
    m.Rows = static_cast<uint8_t>(rows);
    m.Cols = static_cast<uint8_t>(cols);
    for (int i = 1; i <= rows; ++i)
      for (int j = 1; j <= cols; ++j) m.Elems[i][j] = value(i, j);
  }

  // Registers a procedure by its header, as the start-up does.
  static void Procedure(const std::string& header) {
    bool error = false;
    ParseProcHeader(header, error);
    ASSERT_FALSE(error);
    ++NProc;
    ProcList[NProc] = ProcEntry{ProcName, "", header};
  }

  // The data side of a call up to the input binding: the call analysed against the caller's
  // stores, the caller's context kept, an empty store set for the procedure, its header
  // analysed and its formals placed, then the inputs bound.
  bool Call(const char* header, const char* callText) {
    Enter(header, callText);
    bool error = false;
    BindInputs(error);
    return error;
  }
  // All of that but the binding.
  void Enter(const char* header, const char* callText) {
    Procedure(U(header));
    bool error = false;
    CallBlock(U(callText), error);
    EXPECT_FALSE(error);
    EXPECT_EQ(CurProc, NProc);
    SaveCallerContext();
    NVar = NVect = NMatr = 0;
    ParseProcHeader(ProcList[CurProc].Header, error);
    EXPECT_FALSE(error);
    PlaceFormals(error);
    EXPECT_FALSE(error);
    messages.Clear();
  }

  // The parameter table as the window shows it: "actual | formal | value" per row.
  static std::vector<std::string> Rows(int dir) {
    std::vector<std::string> out;
    for (const auto& r : BuildParamTable(static_cast<ParamTableKind>(dir)).Rows)
      out.push_back(U8(r.Actual) + " | " + U8(r.Formal) + " | " + U8(r.Value));
    return out;
  }

  static int FormalVar(const char* name) {
    for (int i = 1; i <= NVar; ++i)
      if (VarList[i].Name == name) return i;
    return 0;
  }
};

// ---- the call analysis ---------------------------------------------------------------------

TEST_F(CallTest, CallAnalysisGivesTheProcedureAndBothActualLists) {
  Procedure(U("Other"));
  Procedure(U("MaxMin(Вход: Цел n; B[1..n] Выход: Цел Max)"));
  bool error = true;
  CallBlock(U("MaxMin(Вход: Цел 16, B[n] Вещ x, 2.5 Выход: Цел m Вещ A[1,k])"), error);
  ASSERT_FALSE(error);
  EXPECT_EQ(CurProc, 2);
  ASSERT_EQ(NActIn, 4);
  EXPECT_EQ(ActInList[1].IOKind, pkConst);
  EXPECT_EQ(ActConst[ActInList[1].Idx], 16);
  EXPECT_EQ(ActInList[2].IOKind, pkVect);
  EXPECT_EQ(ActInList[2].Ind1, "n");
  EXPECT_EQ(ActInList[3].IOKind, pkVar);
  EXPECT_EQ(VarList[ActInList[3].Idx].Name, "x");
  EXPECT_EQ(ActInList[4].IOKind, pkConst);
  EXPECT_EQ(ActConst[ActInList[4].Idx], 2.5L);
  ASSERT_EQ(NActOut, 2);
  EXPECT_EQ(ActOutList[1].IOKind, pkVar);
  EXPECT_EQ(ActOutList[2].IOKind, pkMatr);
  EXPECT_EQ(ActOutList[2].Ind1, "1");
  EXPECT_EQ(ActOutList[2].Ind2, "k");
  // the outputs, analysed last, leave the count of the inputs' constants standing
  EXPECT_EQ(NActConst, 2);
  EXPECT_TRUE(messages.Messages().empty());
}

// The constants counted are those of the inputs, however the outputs end.
TEST_F(CallTest, TheConstantCountIsThatOfTheInputs) {
  Procedure(U("P(Вход: Цел a, b, c Выход: Цел r)"));
  const struct {
    const char* Text;
    int Consts;
    bool Error;
  } cases[] = {
      {"P(Вход: Цел 1, n, 3 Выход: Цел m)", 2, false},
      {"P(Вход: Цел 1, 2, 3)", 3, false},
      {"P(Вход: Цел n, k, x Выход: Цел m)", 0, false},
      {"P(Вход: Цел 7, n, k Выход: Цел Z)", 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    messages.Clear();
    NActConst = 9;
    bool error = !c.Error;
    CallBlock(U(c.Text), error);
    EXPECT_EQ(error, c.Error);
    EXPECT_EQ(NActConst, c.Consts);
    for (int i = 1; i <= NActIn; ++i) {
      if (ActInList[i].IOKind == pkConst) {
        EXPECT_LE(ActInList[i].Idx, NActConst);
      }
    }
  }
}

// A call that names no procedure (an empty text, or a name refused by the check) finds none,
// not even a procedure registered without a name.
TEST_F(CallTest, ACallWithoutANameFindsNoProcedure) {
  Procedure("");
  ++NProc;  // a header refused at registration leaves its entry without a name as well
  ProcList[NProc] = ProcEntry{"", "", U("2P(Вход: Цел a)")};
  ASSERT_EQ(NProc, 2);
  ASSERT_EQ(ProcList[1].Name, "");
  const std::string none = "Ошибка!\r\rОтсутствует процедура с именем .";
  const struct {
    const char* Text;
    std::vector<std::string> Messages;
  } cases[] = {
      {"", {none}},
      {"   ", {none}},
      {"2P(Вход: Цел 1)", {"Ошибка!\r\rСтрока  2P  не является\rименем процедуры.", none}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    messages.Clear();
    CurProc = 5;
    bool error = false;
    CallBlock(U(c.Text), error);
    EXPECT_TRUE(error);
    EXPECT_EQ(CurProc, 0);
    EXPECT_EQ(messages.MessagesUtf8(), c.Messages);
  }
}

TEST_F(CallTest, FaultsOfTheCallTextLeaveEmptyLists) {
  Procedure(U("MaxMin(Вход: Цел n; B[1..n] Выход: Цел Max)"));
  struct Case {
    const char* Text;
    std::string Message;
    int CurProcAfter;
  };
  const std::vector<Case> cases = {
      {"Nope(Вход: Цел 1)", "Ошибка!\r\rОтсутствует процедура с именем Nope.", 0},
      {"MaxMin(Вход: Цел 16, Z Выход: Цел m)",
       "Ошибка !\r\rНет описания переменной или массива\rс именем Z.", 1},
      {"MaxMin(Вход: Цел 16, B Выход: Цел 5)",
       "Ошибка!\r\rСтрока  5  не является\rименем переменной.", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    messages.Clear();
    NActIn = NActOut = 9;
    bool error = false;
    CallBlock(U(c.Text), error);
    EXPECT_TRUE(error);
    EXPECT_EQ(messages.Only(), c.Message);
    EXPECT_EQ(CurProc, c.CurProcAfter);
    EXPECT_EQ(NActOut, 0);
  }
}

// ---- input binding -------------------------------------------------------------------------

// A binding case, inputs or outputs: the procedure's header, the call, the messages, the rows
// of the parameter table and the error flag.
struct BindCase {
  const char* Header;
  const char* Call;
  std::vector<std::string> Messages;
  std::vector<std::string> Rows;
  bool Error;
};

TEST_F(CallTest, InputBindingChecksAndRows) {
  const std::string blank = "   ";
  const std::string typeMsg = "Ошибка !\r\rНе совпадают типы формального и\rфактического параметров.";
  const std::string dimMsg =
      "Ошибка !\r\rНе совпадаeт число измерений формального\rи фактического параметров.";
  const std::vector<BindCase> cases = {
      {"MaxMin(Вход: Цел n; B[1..n] Выход: Цел Max)", "MaxMin(Вход: Цел n, B Выход: Цел m)",
       {}, {"n | n(цел) | 16", "B[16] | B[n](цел) | " + blank}, false},
      {"MaxMin(Вход: Цел n; B[1..n] Выход: Цел Max)", "MaxMin(Вход: Цел n, C Выход: Цел m)",
       {"Ошибка !\r\rНе совпадают длины формального\rи фактического параметров-векторов."},
       {"n | n(цел) | 16", " |  | " + blank}, true},
      // constants: rounded to even for an integer formal, as they are for a real one
      {"P(Вход: Цел a, b, e Вещ c, d)", "P(Вход: Цел 5, 2.5, 3.5 Вещ 2.5, -0.125)",
       {},
       {"5 | a(цел) | 5", "2 | b(цел) | 2", "4 | e(цел) | 4", "2.5 | c(вещ) | 2.5",
        "-0.125 | d(вещ) | -0.125"},
       false},
      {"P(Вход: Вещ y)", "P(Вход: Цел n)", {typeMsg}, {" |  | " + blank}, true},
      {"P(Вход: Цел a)", "P(Вход: Вещ x)", {typeMsg}, {" |  | " + blank}, true},
      {"P(Вход: Вещ S[1..3])", "P(Вход: Цел B)", {typeMsg}, {" |  | " + blank}, true},
      {"P(Вход: Вещ r; S[1..3])", "P(Вход: Вещ 1, R)", {},
       {"1 | r(вещ) | 1", "R[3] | S[3](вещ) | " + blank}, false},
      // an undefined input: the row is written, the formal text is not
      {"P(Вход: Цел a, b)", "P(Вход: Цел 1, u)",
       {"Ошибка !\r\rНе определено значение входного\rпараметра процедуры b."},
       {"1 | a(цел) | 1", "u |  | " + blank}, true},
      {"P(Вход: Цел n; V[1..n+9])", "P(Вход: Цел n, B)",
       {"Ошибка !\r\rДлина массива = 25 превышает\rпредельно допустимое значение Max = 20."},
       {"n | n(цел) | 16", " |  | " + blank}, true},
      {"P(Вход: Цел a, b, c)", "P(Вход: Цел 1, 2)",
       {"Ошибка !\r\rНе совпадает число входных формальных\rи фактических параметров процедуры."},
       {" |  | " + blank, " |  | " + blank, " |  | " + blank}, true},
      // a whole vector for a scalar counts as index 0: skipped, binding goes on
      {"P(Вход: Цел a, b)", "P(Вход: Цел B, 7)",
       {"Ошибка !\r\rЗначение индекса массива = 0\rвне допустимых пределов [1..16]."},
       {" |  | " + blank, "7 | b(цел) | 7"}, false},
      {"P(Вход: Цел a, b, c)", "P(Вход: Цел B[k], B[n-1], A[2,k-14])",
       {"Ошибка !\r\rЗначение индекса массива = 17\rвне допустимых пределов [1..16]."},
       {" |  | " + blank, "B[n-1] | b(цел) | 24", "A[2,k-14] | c(цел) | 23"}, false},
      {"P(Вход: Цел n; V[1..n])", "P(Вход: Цел n, n)", {dimMsg},
       {"n | n(цел) | 16", " |  | " + blank}, true},
      {"P(Вход: Цел n; V[1..n])", "P(Вход: Цел n, A)", {dimMsg},
       {"n | n(цел) | 16", " |  | " + blank}, true},
      {"P(Вход: Цел V[1..3])", "P(Вход: Цел 5)", {dimMsg}, {" |  | " + blank}, true},
      {"P(Вход: Цел Q[1..2,1..3])", "P(Вход: Цел B)", {dimMsg}, {" |  | " + blank}, true},
      // an element of a table of the right kind stands for the whole table
      {"P(Вход: Цел n; V[1..n])", "P(Вход: Цел n, B[3])", {},
       {"n | n(цел) | 16", "B[16] | V[n](цел) | " + blank}, false},
      {"P(Вход: Цел W[1..3])", "P(Вход: Цел U)",
       {"Ошибка !\r\rНе определено значение входного параметра\rпроцедуры - элемента вектора W[2]."},
       {"U[3] |  | " + blank}, true},
      {"P(Вход: Цел Q[1..2,1..3])", "P(Вход: Цел A)", {},
       {"A[2,3] | Q[2,3](цел) | " + blank}, false},
      {"P(Вход: Цел Q[1..3,1..3])", "P(Вход: Цел A)",
       {"Ошибка !\r\rНе совпадает число строк формального\rи фактического параметров-матриц."},
       {" |  | " + blank}, true},
      {"P(Вход: Цел Q[1..2,1..2])", "P(Вход: Цел A)",
       {"Ошибка !\r\rНе совпадает число столбцов формального\rи фактического параметров-матриц."},
       {" |  | " + blank}, true},
      {"P(Вход: Цел Q[1..2,1..2])", "P(Вход: Цел M)",
       {"Ошибка !\r\rНе определено значение входного параметра\rпроцедуры - элемента матрицы Q[2,1]."},
       {" |  | " + blank}, true},
      {"P(Вход: Цел Q[1..11,1..2])", "P(Вход: Цел A)",
       {"Ошибка !\r\rЧисло строк матрицы = 11 превышает\rпредельно допустимое значение Max = 10."},
       {" |  | " + blank}, true},
      {"P(Вход: Цел Q[1..2,1..12])", "P(Вход: Цел A)",
       {"Ошибка !\r\rЧисло столбцов матрицы = 12 превышает\rпредельно допустимое значение Max = 10."},
       {" |  | " + blank}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Header) + "  <-  " + c.Call);
    ResetAllData();
    SetUp();
    bool error = Call(c.Header, c.Call);
    EXPECT_EQ(error, c.Error);
    EXPECT_EQ(messages.MessagesUtf8(), c.Messages);
    EXPECT_EQ(Rows(0), c.Rows);
  }
}

TEST_F(CallTest, BoundInputsHoldTheActualValues) {
  ASSERT_FALSE(Call("MaxMin(Вход: Цел n; B[1..n], Q[1..n-14,1..3] Вещ r Выход: Цел Max)",
                    "MaxMin(Вход: Цел n, B, A Вещ 0.1 Выход: Цел m)"));
  EXPECT_EQ(VarList[FormInList[1].Slot].Value, 16);
  EXPECT_EQ(VarList[FormInList[4].Slot].Value, 0.1L);
  const VectElem& b = VectList[FormInList[2].Slot];
  EXPECT_EQ(b.Name, "B");
  ASSERT_EQ(b.Len, 16);
  for (int i = 1; i <= 16; ++i) EXPECT_EQ(b.Elems[i], CallerVectList[1].Elems[i]) << i;
  const MatrElem& q = MatrList[FormInList[3].Slot];
  ASSERT_EQ(q.Rows, 2);
  ASSERT_EQ(q.Cols, 3);
  EXPECT_EQ(q.Elems[2][3], 23);
  // the caller's stores are untouched, only kept aside
  EXPECT_EQ(CallerNVar, 5);
  EXPECT_EQ(CallerVectList[1].Elems[16], 47);
}

// An input vector is copied element by element up to the first one without a value, which is
// copied and named; the elements after it keep what the formal held, the row of the table is
// written, and the next parameter is not bound.
TEST_F(CallTest, AnInputVectorStopsCopyingAtItsFirstUndefinedElement) {
  const long double held = -7;
  const struct {
    std::vector<long double> actual;
    int fault;  // 0: none
  } cases[] = {
      {{Undefined, 2, 3, 4}, 1},
      {{1, Undefined, 3, 4}, 2},
      {{1, 2, 3, Undefined}, 4},
      {{1, -2e20L, Undefined, 4}, 2},  // a magnitude above 9.99e19 has no value either
      {{1, 2, 3, 4}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    ResetAllData();
    SetUp();
    NVect = 3;  // the store is full: V takes the place of U
    Vect("V", tyInteger, c.actual);
    Enter("P(Вход: Цел ; W[1..4] Вещ y)", "P(Вход: Цел V Вещ 5)");
    VectElem& w = VectList[FormInList[1].Slot];
    for (int k = 1; k <= 4; ++k) w.Elems[k] = held;
    bool error = false;
    BindInputs(error);
    EXPECT_EQ(error, c.fault != 0);
    const std::string named = "Ошибка !\r\rНе определено значение входного параметра\r"
                              "процедуры - элемента вектора W[" + std::to_string(c.fault) + "].";
    EXPECT_EQ(messages.MessagesUtf8(),
              c.fault ? std::vector<std::string>{named} : std::vector<std::string>{});
    const int copied = c.fault ? c.fault : 4;
    for (int k = 1; k <= 4; ++k)
      EXPECT_EQ(w.Elems[k], k <= copied ? c.actual[k - 1] : held) << "W[" << k << "]";
    const std::string blank = "   ";
    EXPECT_EQ(Rows(0), (std::vector<std::string>{
                           c.fault ? "V[4] |  | " + blank : "V[4] | W[4](цел) | " + blank,
                           c.fault ? " |  | " + blank : "5 | y(вещ) | 5"}));
    EXPECT_EQ(VarList[FormInList[2].Slot].Value, c.fault ? Undefined : 5);
  }
}

TEST_F(CallTest, AFormalBoundBelowOneGivesSizeZeroAndTheLengthMessage) {
  EXPECT_TRUE(Call("P(Вход: Цел n; V[1..n-20])", "P(Вход: Цел n, B)"));
  EXPECT_EQ(messages.Only(),
            "Ошибка !\r\rНе совпадают длины формального\rи фактического параметров-векторов.");
  EXPECT_EQ(VectList[FormInList[2].Slot].Len, 0);
  ResetAllData();
  SetUp();
  EXPECT_TRUE(Call("P(Вход: Цел n; Q[1..n-100,1..2])", "P(Вход: Цел n, A)"));
  EXPECT_EQ(MatrList[FormInList[2].Slot].Rows, 0);
  EXPECT_EQ(messages.Only(),
            "Ошибка !\r\rНе совпадает число строк формального\rи фактического параметров-матриц.");
}

// ---- output binding ------------------------------------------------------------------------

TEST_F(CallTest, OutputsReachTheCallerAfterTheReturn) {
  ASSERT_FALSE(Call("MaxMin(Вход: Цел n; B[1..n] Выход: Цел Max, Min; V[1..12] Вещ s)",
                    "MaxMin(Вход: Цел n, B Выход: Цел m, B[2], C Вещ x)"));
  // what the procedure leaves in its formal outputs
  VarList[FormalVar("Max")].Value = 59;
  VarList[FormalVar("Min")].Value = 24;
  VarList[FormalVar("s")].Value = 0.25L;
  VectElem& v = VectList[FormOutList[3].Slot];
  v.Elems[1] = 7;
  v.Elems[2] = 8;
  v.Elems[12] = 9;
  bool error = true;
  BindOutputs(error);
  EXPECT_FALSE(error);
  EXPECT_TRUE(messages.Messages().empty());
  EXPECT_EQ(Rows(1), (std::vector<std::string>{"m | Max(цел) | 59", "B[2] | Min(цел) | 24",
                                               "C[12] | V[12](цел) |    ", "x | s(вещ) | 0.25"}));
  RestoreCallerContext();
  EXPECT_EQ(VarList[5].Name, "m");
  EXPECT_EQ(VarList[5].Value, 59);
  EXPECT_EQ(VectList[1].Elems[2], 24);
  EXPECT_EQ(VarList[3].Value, 0.25L);
  ASSERT_EQ(VectList[2].Name, "C");
  EXPECT_EQ(VectList[2].Elems[1], 7);
  EXPECT_EQ(VectList[2].Elems[2], 8);
  EXPECT_EQ(VectList[2].Elems[12], 9);
}

TEST_F(CallTest, ASharedOutputReturnsTheInputsVariable) {
  ASSERT_FALSE(Call("Inc(Вход: Цел n, d Выход: Цел n)", "Inc(Вход: Цел k, 1 Выход: Цел m)"));
  EXPECT_EQ(NVar, 2);  // n and d; the output n has no variable of its own
  VarList[FormOutList[1].Slot].Value += VarList[FormalVar("d")].Value;
  bool error = true;
  BindOutputs(error);
  EXPECT_FALSE(error);
  EXPECT_EQ(Rows(1), std::vector<std::string>{"m | n(цел) | 18"});
  RestoreCallerContext();
  EXPECT_EQ(VarList[5].Value, 18);
}

TEST_F(CallTest, OutputBindingChecksAndRows) {
  const std::string blank = "   ";
  const std::vector<BindCase> cases = {
      // no value check on output: a formal never set comes back undefined, silently
      {"P(Выход: Цел r)", "P(Выход: Цел m)", {}, {"m | r(цел) | " + blank}, false},
      {"P(Выход: Цел r, s)", "P(Выход: Цел m)",
       {"Ошибка !\r\rНе совпадает число выходных формальных\rи фактических параметров процедуры."},
       {" |  | " + blank, " |  | " + blank}, true},
      {"P(Выход: Вещ r)", "P(Выход: Цел m)",
       {"Ошибка !\r\rНе совпадают типы формального и\rфактического параметров."},
       {" |  | " + blank}, true},
      // an index fault skips that output only
      {"P(Выход: Цел r, s)", "P(Выход: Цел B[k], m)",
       {"Ошибка !\r\rЗначение индекса массива = 17\rвне допустимых пределов [1..16]."},
       {" |  | " + blank, "m | s(цел) | " + blank}, false},
      {"P(Выход: Цел V[1..3])", "P(Выход: Цел m)",
       {"Ошибка !\r\rНе совпадаeт число измерений формального\rи фактического параметров."},
       {" |  | " + blank}, true},
      {"P(Вход: Цел n Выход: Цел V[1..n])", "P(Вход: Цел 4 Выход: Цел C)",
       {"Ошибка !\r\rНе совпадают длины формального\rи фактического параметров-векторов."},
       {" |  | " + blank}, true},
      {"P(Выход: Цел Q[1..3,1..3])", "P(Выход: Цел A)",
       {"Ошибка !\r\rНе совпадает число строк формального (Q)\rи фактического (A) "
        "параметров-матриц:\rN_форм = 3\rN_факт = 2"},
       {" |  | " + blank}, true},
      {"P(Выход: Цел Q[1..2,1..4])", "P(Выход: Цел A)",
       {"Ошибка !\r\rНе совпадает число столбцов формального\rи фактического параметров-матриц."},
       {" |  | " + blank}, true},
      {"P(Выход: Цел Q[1..2,1..3])", "P(Выход: Цел A[1,1])", {},
       {"A[2,3] | Q[2,3](цел) | " + blank}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Header) + "  ->  " + c.Call);
    ResetAllData();
    SetUp();
    Call(c.Header, c.Call);
    messages.Clear();
    bool error = !c.Error;
    BindOutputs(error);
    EXPECT_EQ(error, c.Error);
    EXPECT_EQ(messages.MessagesUtf8(), c.Messages);
    EXPECT_EQ(Rows(1), c.Rows);
  }
}

// ---- the caller's context ------------------------------------------------------------------

TEST_F(CallTest, TheCallersContextComesBackWhole) {
  LastBlRow = 18;
  LastBlCol = 3;
  Blocks[5][1] = BlockElem{bkCall, U("MaxMin(Вход: Цел n, B Выход: Цел m)"), arDown, 0};
  Blocks[18][3] = BlockElem{bkExitBack, "", arDown, 1};
  CurRow = 5;
  CurCol = 1;
  HorzPos = 180;
  VertPos = 70;
  SaveCallerContext();
  EXPECT_EQ(BackColor, clProcBack);

  // the procedure's own world
  ResetScheme();
  Blocks[1][1] = BlockElem{bkProcBegin, "MaxMin", arDown, 0};
  LastBlRow = 4;
  HorzPos = VertPos = 0;
  NFormVar = 1;
  NFormVect = 1;
  VarList[1] = VarElem{"Max", tyInteger, 3};
  NVar = 1;

  RestoreCallerContext();
  EXPECT_EQ(BackColor, clSchemeBack);
  EXPECT_EQ(LastBlRow, 18);
  EXPECT_EQ(LastBlCol, 3);
  EXPECT_EQ(CurRow, 5);
  EXPECT_EQ(CurCol, 1);
  EXPECT_EQ(HorzPos, 180);
  EXPECT_EQ(VertPos, 70);
  EXPECT_EQ(Blocks[1][1].BlKind, bkEmpty);
  EXPECT_EQ(Blocks[5][1].BlText, U("MaxMin(Вход: Цел n, B Выход: Цел m)"));
  EXPECT_EQ(Blocks[18][3].BlKind, bkExitBack);
  EXPECT_EQ(NFormVar, 0);
  EXPECT_EQ(NFormVect, 0);
  EXPECT_EQ(NVar, 5);
  EXPECT_EQ(VarList[1].Name, "n");
  EXPECT_EQ(NVect, 4);
  EXPECT_EQ(NMatr, 2);
  EXPECT_EQ(MatrList[1].Elems[2][3], 23);
}

// ---- the parameter table window ------------------------------------------------------------

TEST_F(CallTest, ParameterTableLayoutFollowsTheNumberOfRows) {
  struct Case {
    int Dir, NIn, NOut;
    const char* Title;
    int WinW, WinH, GridW, GridH, Rows, PanelW, PanelH, OkLeft, OkTop;
  };
  const std::vector<Case> cases = {
      {0, 2, 7, " Входные параметры процедуры ", 450, 196, 366, 79, 3, 406, 120, 176, 139},
      {1, 2, 1, " Выходные параметры процедуры ", 450, 171, 366, 54, 2, 406, 95, 176, 114},
      {0, 5, 0, " Входные параметры процедуры ", 450, 271, 366, 154, 6, 406, 195, 176, 214},
      {1, 0, 6, " Выходные параметры процедуры ", 466, 271, 382, 154, 7, 422, 195, 184, 214},
      {0, 0, 0, " Входные параметры процедуры ", 450, 146, 366, 29, 1, 406, 70, 176, 89},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Title);
    NFormIn = c.NIn;
    NFormOut = c.NOut;
    ParamTableData t = BuildParamTable(static_cast<ParamTableKind>(c.Dir));
    EXPECT_EQ(U8(t.Title), c.Title);
    EXPECT_EQ(t.WindowWidth, c.WinW);
    EXPECT_EQ(t.WindowHeight, c.WinH);
    EXPECT_EQ(t.GridWidth, c.GridW);
    EXPECT_EQ(t.GridHeight, c.GridH);
    EXPECT_EQ(t.GridRowCount, c.Rows);
    EXPECT_EQ(static_cast<int>(t.Rows.size()), c.Rows - 1);
    EXPECT_EQ(t.PanelWidth, c.PanelW);
    EXPECT_EQ(t.PanelHeight, c.PanelH);
    EXPECT_EQ(t.OkLeft, c.OkLeft);
    EXPECT_EQ(t.OkTop, c.OkTop);
    EXPECT_EQ(U8(t.Headers[0]), "Фактические");
    EXPECT_EQ(U8(t.Headers[1]), "Формальные");
    EXPECT_EQ(U8(t.Headers[2]), "Значения");
  }
}

TEST_F(CallTest, ValueTextsOfTheParameterTable) {
  EXPECT_EQ(ParamValueText(Undefined), "   ");
  EXPECT_EQ(ParamValueText(9.995e19L), "   ");
  EXPECT_EQ(ParamValueText(16), "16");
  EXPECT_EQ(ParamValueText(1.0L / 3), "0.333333333333333");
  EXPECT_EQ(ParamValueText(-2.5L), "-2.5");
}

}  // namespace
