// Runs of whole schemes through the engine with a recording front end: the worked examples,
// a do-until loop, the input and output of values, aborts and repeated runs.
#include <algorithm>
#include <memory>

#include "demo/Engine.h"
#include "demo/ViewControl.h"
#include "demo/Guidance.h"
#include "examples/Examples.h"
#include "scheme/DataBlSch.h"
#include "support/TestSupport.h"
#include "EngineRecorder.h"

namespace {

class EngineRun : public CoreTest {
protected:
  void SetUp() override {
    CoreTest::SetUp();
    ResetGuidance();
  }
  void TearDown() override { FormClose(); }

  // The main window activated with a built-in example and " Начать " pressed.
  void Start(const ExampleData& example) {
    FormActivate(example);
    StartOptClick();
  }
  // The same with an example file of our own (Windows-1251 lines from UTF-8).
  void StartOwn(int topic, const std::string& spec, const std::vector<std::string>& lines) {
    own_ = std::make_unique<ExampleData>();
    own_->ProgramName = "own";
    own_->Topic = topic;
    own_->TestSpec = U(spec);
    for (const auto& l : lines) own_->SchemeLines.push_back(U(l));
    Start(*own_);
  }
  // Steps until the run ends; false when a step could not move or after `limit` steps.
  bool StepToEnd(int limit = 1000) {
    // Checks Running before each step, so a run already over takes no step; a step that returns
    // false ends the loop at once, and reaching `limit` with the run still going returns false.
    for (int i = 0; i < limit && Running; ++i)
      if (!NextBlockCommand()) return false;
    return !Running;
  }
  // Returns the index in the step record of the first step onto `row`, in any column, or -1 if the
  // run never came there.
  int StepsTo(int row) const {
    for (size_t i = 0; i < fe.Steps.size(); ++i)
      if (fe.Steps[i].first == row) return static_cast<int>(i);
    return -1;
  }
  int Var(const std::string& name) const {
    // Searches VarList from 1 to NVar by name, compared after the same conversion the scheme lines
    // get; 0 means no variable has that name.
    for (int k = 1; k <= NVar; ++k)
      if (VarList[k].Name == U(name)) return k;
    return 0;
  }

  // Each test gets its own working directory and its own recording front end; `own_` lives in the
  // fixture, not in a local, so a hand-made example stays alive for the whole test.
  TempWorkDir dir;
  EngineRecorder fe;
  std::unique_ptr<ExampleData> own_;
};

// Guidance texts are compared as UTF-8, so each one is converted before it is joined with literals
// in the expectations.
std::string Msg(int n) { return U8(GuideText(n)); }

// ---- the worked examples --------------------------------------------------------------------

TEST_F(EngineRun, MaxMinVisitsTheRowsInOrderAndSkipsThePlaceholders) {
  // After RunProgram the begin block on row 1 is current; each step afterwards records the row and
  // column of the block it moves to.
  Start(Example_demo_arrays_maxmin());
  RunProgram();
  EXPECT_EQ(CurRow, 1);
  for (int i = 0; i < 15; ++i) ASSERT_TRUE(NextBlockCommand());
  // B[2] = 56 > MaxB = 46 goes down the "да" path (rows 11, 12); 56 < 46 is false and goes
  // round the placeholders of column 2 to the foot; B[3] = 42 > 56 is false and goes
  // straight to the second branch.
  const std::vector<std::pair<int, int>> rows = {{2, 1},  {3, 1},  {4, 1},  {5, 1},  {6, 1},
                                                 {7, 1},  {8, 1},  {9, 1},  {10, 1}, {11, 1},
                                                 {12, 1}, {13, 1}, {16, 1}, {9, 1},  {10, 1}};
  EXPECT_EQ(fe.Steps, rows);
  // The sixteenth step takes B[3] = 42 back to the second comparison on row 13, as the comment
  // above traces.
  ASSERT_TRUE(NextBlockCommand());
  EXPECT_EQ(fe.Steps.back(), std::make_pair(13, 1));
  // The band of a block executed again shows only its latest trace.
  EXPECT_EQ(fe.ShownInRow(10),
            (std::vector<TraceLine>{{10, 12, clRed, false, "42 > 56"},
                                    {10, 29, clRed, true, "- Ложь"}}));
  EXPECT_EQ(fe.LastGuide(), "Проверяеется условие  B[i] < MinB.\r" + Msg(40));
}

TEST_F(EngineRun, CountingLoopEndsAtSeventeenAndGoesOnBelowTheFoot) {
  Start(Example_demo_arrays_maxmin());
  RunProgram();
  // StepToEnd must reach the end within its default limit of 1000 steps.
  ASSERT_TRUE(StepToEnd());
  // The last pass through the head: i = 17, "17 <= 16" false, the next block is the output.
  auto head = std::find(fe.Traces.rbegin(), fe.Traces.rend(),
                        TraceLine{9, 2, clMaroon, false, "i = 17"});
  ASSERT_NE(head, fe.Traces.rend());
  // The reverse iterator's base() points one past the found trace, so base() - 1 is the trace
  // itself and base() + 2 ends the slice after the two traces that follow it.
  const std::vector<TraceLine> last(head.base() - 1, head.base() + 2);
  EXPECT_EQ(last, (std::vector<TraceLine>{{9, 2, clMaroon, false, "i = 17"},
                                          {9, 19, clRed, false, "17 <= 16"},
                                          {9, 36, clRed, true, "- Ложь"}}));
  const auto at = std::find(fe.Steps.begin(), fe.Steps.end(), std::make_pair(17, 1));
  ASSERT_NE(at, fe.Steps.end());
  // The step just before the output block is the loop head: a false head condition jumps straight
  // out, below the foot.
  EXPECT_EQ(*(at - 1), std::make_pair(9, 1));
  // The four items of one block start at columns 1, 14, 27 and 40, 13 columns apart; the same
  // spacing appears in every input and output trace below.
  EXPECT_EQ(fe.TracesOfRow(17), (std::vector<TraceLine>{{17, 1, clMaroon, false, "MaxB = 59"},
                                                       {17, 14, clMaroon, false, "Nmax = 14"},
                                                       {17, 27, clMaroon, false, "MinB = 24"},
                                                       {17, 40, clMaroon, false, "Nmin = 15"}}));
  // The counter keeps the value that failed the test, 17, after the loop exits.
  EXPECT_EQ(VarList[Var("i")].Value, 17);
  EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(EngineRun, WholeVectorInputFillsItFromTheTestTable) {
  Start(Example_demo_arrays_maxmin());
  RunProgram();
  // Three steps: the variable declaration, the table declaration, then the input of the whole
  // vector B.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(NextBlockCommand());
  ASSERT_EQ(fe.SingleViews.size(), 1u);
  const TableViewContent& v = fe.SingleViews[0];
  EXPECT_EQ(U8(v.Title), "Ввод.  Таблица  \"B\"");
  EXPECT_EQ(U8(v.Label), "Целый вектор  B[1..16]");
  // Grid cells are indexed [row][column]; row k holds element k, so rows 1 to 16 cover B[1..16],
  // with the values in column 1.
  EXPECT_EQ(v.Grid.Cells[1][1], "46");
  EXPECT_EQ(v.Grid.Cells[16][1], "47");
  EXPECT_EQ(U8(CurName), "B");
  // B[14] = 59 is the maximum that the output later reports as MaxB = 59 and Nmax = 14.
  EXPECT_EQ(VectList[1].Elems[14], 59);
  EXPECT_EQ(fe.TracesOfRow(4), (std::vector<TraceLine>{{4, 1, clMaroon, false, "Таблица B"}}));
  // Before it, the declaration blocks showed the memory just allocated.
  ASSERT_EQ(fe.VarViews.size(), 1u);
  EXPECT_EQ(U8(fe.VarViews[0].Title), " Переменные программы. Выделение памяти");
  ASSERT_EQ(fe.TableViews.size(), 1u);
  // An element that has memory but no value is shown as "...".
  EXPECT_EQ(fe.TableViews[0].Grid.Cells[3][1], "...");
}

TEST_F(EngineRun, FourInputsProposeTheTestValuesInTurn) {
  Start(Example_demo_linear_fraction());
  RunProgram();
  // The first step is the declaration and the second is the input block, which opens one entry per
  // item in the list.
  ASSERT_TRUE(NextBlockCommand());
  ASSERT_TRUE(NextBlockCommand());
  ASSERT_EQ(fe.Entries.size(), 4u);
  const char* names[] = {"a", "b", "c", "d"};
  const char* values[] = {"5", "9", "7", "13"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(U8(fe.Entries[i].Title), "   Ввод данных");
    EXPECT_EQ(U8(fe.Entries[i].Prompt), std::string("Введите значение переменной ") + names[i] + ":");
    // Each entry proposes the next test value in list order: a = 5, b = 9, c = 7, d = 13.
    EXPECT_EQ(fe.Entries[i].FieldText, values[i]);
  }
  EXPECT_EQ(fe.TracesOfRow(3), (std::vector<TraceLine>{{3, 1, clMaroon, false, "a = 5"},
                                                      {3, 14, clMaroon, false, "b = 9"},
                                                      {3, 27, clMaroon, false, "c = 7"},
                                                      {3, 40, clMaroon, false, "d = 13"}}));
  EXPECT_EQ(fe.LastGuide(), Msg(13));
}

TEST_F(EngineRun, RunToTheEndStopsOnlyForTheWindows) {
  Start(Example_demo_while_factorial());
  RunProgram();
  // ToEndCommand runs every remaining step in one call and leaves both Running and ToEndMode
  // cleared.
  ToEndCommand();
  EXPECT_FALSE(Running);
  EXPECT_FALSE(ToEndMode);
  EXPECT_EQ(fe.Steps.back(), std::make_pair(11, 1));
  // The windows of the run in order: allocation, the value of N, the memory at the end.
  std::vector<std::string> windows;
  // rfind(prefix, 0) == 0 checks that the log line starts with the prefix; only window openings
  // are kept.
  for (const auto& l : fe.Log)
    if (l.rfind("variables_view", 0) == 0 || l.rfind("value_entry", 0) == 0 ||
        l.rfind("table_view", 0) == 0 || l.rfind("single_table_view", 0) == 0)
      windows.push_back(l);
  EXPECT_EQ(windows, (std::vector<std::string>{
                         "variables_view  Переменные программы. Выделение памяти",
                         "value_entry Введите значение переменной N: [5]",
                         "variables_view  Переменные программы. Выходные значения"}));
  // The output grid's row 2 holds F = 120, the factorial of the entered N = 5 (5·4·3·2·1).
  EXPECT_EQ(fe.VarViews.back().IntGrid.Cells[2], (std::vector<std::string>{"F", "120"}));
  EXPECT_EQ(fe.LastGuide(), Msg(12));
  // Msg(14) must appear exactly once in the guidance of the whole run.
  EXPECT_EQ(std::count(fe.Guides.begin(), fe.Guides.end(), Msg(14)), 1);
  // Once the run is over, Run is enabled again and Abort is disabled.
  EXPECT_TRUE(fe.IsEnabled(Ctl::RunBtn));
  EXPECT_FALSE(fe.IsEnabled(Ctl::AbortBtn));
}

// ---- a do-until loop ------------------------------------------------------------------------

const std::vector<std::string> kUntilScheme = {
    "#LastBlRow = 8",
    "#LastBlCol = 1",
    "1\\ \\ 0\\ 0\\\\",
    "7\\ Цел  x, k;  Вещ  ;\\ 0\\ 0\\\\",
    "3\\ x\\ 0\\ 0\\\\",
    "15\\ 2;D1;k >= x\\ 0\\ 1\\\\",
    "5\\ k := k + 1\\ 0\\ 1\\\\",
    "16\\ 2;D1;k >= x\\ 0\\ 1\\\\",
    "4\\ k\\ 0\\ 0\\\\",
    "2\\ \\ 0\\ 0\\\\",
    "!"};

TEST_F(EngineRun, DoUntilLoopDecidesAtItsFoot) {
  StartOwn(4, "x(цел) = 2; -> k(цел) = 2;", kUntilScheme);
  // Loading the hand-made scheme must raise no message before the run starts.
  ASSERT_TRUE(messages.Messages().empty());
  RunProgram();
  ASSERT_TRUE(NextBlockCommand());  // declaration
  ASSERT_TRUE(NextBlockCommand());  // input x = 2
  // Only x is entered, so k is set to 0 here to give k := k + 1 a defined start; ClearRecords then
  // keeps only the steps of the loop.
  VarList[Var("k")].Value = 0;
  fe.ClearRecords();
  ASSERT_TRUE(StepToEnd());
  // The head (4), body (5) and foot (6) run twice, because k goes 0→1 (1 >= 2 false) and then 1→2
  // (2 >= 2 true); after that come the output (7) and the end (8).
  EXPECT_EQ(fe.Steps, (std::vector<std::pair<int, int>>{
                          {4, 1}, {5, 1}, {6, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}}));
  // The head evaluates nothing and writes no trace; it only names the loop.
  EXPECT_TRUE(fe.TracesOfRow(4).empty());
  const auto headGuide = std::find(fe.Guides.begin(), fe.Guides.end(),
                                   "Начало цикла D1.    Исполняется тело цикла.");
  EXPECT_NE(headGuide, fe.Guides.end());
  // First pass: 1 >= 2 false, back to the head; second pass: 2 >= 2 true, the loop ends.
  EXPECT_EQ(fe.TracesOfRow(6), (std::vector<TraceLine>{{6, 12, clRed, false, "1 >= 2"},
                                                      {6, 29, clRed, true, "- Ложь"},
                                                      {6, 12, clGreen, false, "2 >= 2"},
                                                      {6, 29, clGreen, true, "- Истина"}}));
  // The foot's guidance appears with two suffixes, Msg(45) and Msg(44), one for each outcome of
  // the test.
  EXPECT_NE(std::find(fe.Guides.begin(), fe.Guides.end(),
                      "Конец цикла D1.    Проверяется условие завершения  k >= x.\r" + Msg(45)),
            fe.Guides.end());
  EXPECT_NE(std::find(fe.Guides.begin(), fe.Guides.end(),
                      "Конец цикла D1.    Проверяется условие завершения  k >= x.\r" + Msg(44)),
            fe.Guides.end());
  // Unlike TracesOfRow above, only the second pass stays visible in the foot's band.
  EXPECT_EQ(fe.ShownInRow(6), (std::vector<TraceLine>{{6, 12, clGreen, false, "2 >= 2"},
                                                     {6, 29, clGreen, true, "- Истина"}}));
  EXPECT_EQ(fe.TracesOfRow(7), (std::vector<TraceLine>{{7, 1, clMaroon, false, "k = 2"}}));
}

// ---- tables of both kinds -------------------------------------------------------------------

const std::vector<std::string> kTablesScheme = {
    "#LastBlRow = 6",
    "#LastBlCol = 1",
    "1\\ \\ 0\\ 0\\\\",
    "7\\ Цел  k;  Вещ  ;\\ 0\\ 0\\\\",
    "6\\ Цел  V[1..3];  Вещ  A[1..2,1..3];\\ 0\\ 0\\\\",
    "3\\ A, k, V\\ 0\\ 0\\\\",
    "4\\ A, k\\ 0\\ 0\\\\",
    "2\\ \\ 0\\ 0\\\\",
    "!"};

// The windows and guidance of every block kind in the order they come: the declarations show
// the vectors before the matrices, a whole matrix is filled from the test table of its name, a
// whole vector without a test table stays as it was, and the end block shows the variables,
// then every vector, then every matrix.
TEST_F(EngineRun, TablesOfBothKindsComeVectorsFirstInEveryView) {
  own_ = std::make_unique<ExampleData>();
  own_->ProgramName = "own";
  own_->Topic = 6;
  // A comes from the file A.arr as a 2 by 3 real matrix; p is not in the scheme, and V has no
  // entry, so it gets no values.
  own_->TestSpec = U("$A(вещ)[2,3] = A.arr; p(цел) = 9; k(цел) = 2; -> k(цел) = 2;");
  own_->TableFile = "A.arr";
  // One row of the file separates its values with commas and the other with spaces; the cells
  // checked below show both are read the same way.
  own_->TableLines = {"@", "1.5, 2, 3", "4 5 6.25", "@"};
  for (const auto& l : kTablesScheme) own_->SchemeLines.push_back(U(l));
  Start(*own_);
  // The streamed message is evaluated only when the assertion fails, that is, when the list is not
  // empty, so front() is never taken on an empty list.
  ASSERT_TRUE(messages.Messages().empty()) << messages.MessagesUtf8().front();
  RunProgram();
  // Records are cleared after RunProgram, so the log starts at the first step.
  fe.ClearRecords();
  ASSERT_TRUE(StepToEnd());
  std::vector<std::string> seen;
  for (const auto& l : fe.Log)
    for (const char* prefix : {"guide ", "variables_view", "table_view", "single_table_view",
                               "value_entry"})
      if (l.rfind(prefix, 0) == 0) seen.push_back(l);
  const std::string in = "Выпоняется ввод значений переменных  A, k, V";
  const std::string out = "Выпоняется вывод значений переменных  A, k";
  // Each window and guide in the order it came: at the allocation and again at the end the vector
  // V comes before the matrix A; in the input the list order A, k, V holds.
  const std::vector<std::string> expected = {
      "guide " + Msg(24),
      "guide " + Msg(24) + "\r" + Msg(7),
      "variables_view  Переменные программы. Выделение памяти",
      "guide " + Msg(13),
      "guide " + Msg(25),
      "table_view Целый вектор  V[1..3]",
      "table_view Вещественная матрица  A[1..2,1..3]",
      "guide " + Msg(13),
      "guide " + in,
      "guide " + in + "\r" + Msg(7),
      "single_table_view Ввод.  Таблица  \"A\"",
      "value_entry Введите значение переменной k: [2]",
      "single_table_view Ввод.  Таблица  \"V\"",
      "guide " + Msg(13),
      "guide " + out,
      "single_table_view Вывод.  Таблица  \"A\"",
      "guide " + Msg(26),
      "guide " + Msg(26) + "\r" + Msg(7),
      "variables_view  Переменные программы. Выходные значения",
      "table_view Целый вектор  V[1..3]",
      "table_view Вещественная матрица  A[1..2,1..3]",
      "guide " + Msg(49),
      "guide " + Msg(12)};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(Msg(24), "Выделена память для хранения переменной.    Но её значение не определено.");

  // The views' titles and cells.
  ASSERT_EQ(fe.TableViews.size(), 4u);
  for (int k : {0, 1}) {
    EXPECT_EQ(U8(fe.TableViews[k].Title), " Таблицы программы. Выделение памяти");
    EXPECT_EQ(U8(fe.TableViews[k + 2].Title), " Таблицы программы. Выходные значения");
  }
  // Matrix cells are indexed the same way: cell [2][3] is A[2,3], not yet defined after
  // allocation.
  EXPECT_EQ(fe.TableViews[1].Grid.Cells[2][3], "...");
  // Row 0 holds the column numbers and column 0 the row numbers; both 1.5 and 6.25 are kept as
  // written.
  EXPECT_EQ(fe.TableViews[3].Grid.Cells,
            (std::vector<std::vector<std::string>>{
                {"", "1", "2", "3"}, {"1", "1.5", "2", "3"}, {"2", "4", "5", "6.25"}}));
  // V had no test table, so element 3 is still undefined at the end.
  EXPECT_EQ(fe.TableViews[2].Grid.Cells[3], (std::vector<std::string>{"3", "..."}));
  ASSERT_EQ(fe.SingleViews.size(), 3u);
  // The input view of A already holds the same cells as the final view, since nothing in between
  // changes A.
  EXPECT_EQ(fe.SingleViews[0].Grid.Cells, fe.TableViews[3].Grid.Cells);
  EXPECT_EQ(U8(fe.SingleViews[1].Label), "Целый вектор  V[1..3]");
  EXPECT_EQ(fe.SingleViews[1].Grid.Cells[1], (std::vector<std::string>{"1", "..."}));
  EXPECT_EQ(fe.TracesOfRow(4), (std::vector<TraceLine>{{4, 1, clMaroon, false, "Таблица A"},
                                                      {4, 14, clMaroon, false, "k = 2"},
                                                      {4, 27, clMaroon, false, "Таблица V"}}));
  EXPECT_EQ(fe.TracesOfRow(5), (std::vector<TraceLine>{{5, 1, clMaroon, false, "Таблица A"},
                                                      {5, 14, clMaroon, false, "k = 2"}}));
  EXPECT_TRUE(messages.Messages().empty());
}

// ---- abort and a second run -----------------------------------------------------------------

TEST_F(EngineRun, AbortDuringARunToTheEndStopsAfterTheStepInProgress) {
  Start(Example_demo_arrays_maxmin());
  // With a view 300 pixels high, the run has to scroll as the current block moves down.
  fe.ViewHeight = 300;  // small enough that the run scrolls down
  RunProgram();
  int seen = 0;
  // The front end calls this hook while it pumps events; aborting on the twentieth call leaves
  // exactly 20 recorded steps, so the step in progress finishes before the abort takes effect.
  fe.OnPendingEvents = [&] {
    if (++seen == 20) AbortCommand();
  };
  ToEndCommand();
  EXPECT_EQ(fe.Steps.size(), 20u);
  EXPECT_FALSE(Running);
  // Aborted is cleared again once the abort has been handled; the state left behind matches a run
  // that never started.
  EXPECT_FALSE(Aborted);
  EXPECT_FALSE(ToEndMode);
  EXPECT_EQ(CurRow, 0);
  EXPECT_EQ(CurCol, 0);
  EXPECT_EQ(VertPos, 1) << "back to the begin block's row";
  EXPECT_EQ(HorzPos, 0);
  EXPECT_EQ(fe.Log.back(), "guide " + Msg(28));
  const auto lastRedraw = std::find_if(fe.Log.rbegin(), fe.Log.rend(), [](const std::string& l) {
    return l.rfind("redraw", 0) == 0;
  });
  // The last redraw highlights no block, at 0,0.
  EXPECT_EQ(*lastRedraw, "redraw 0,0") << "no block highlighted";
  EXPECT_TRUE(fe.IsEnabled(Ctl::RunBtn));
  EXPECT_TRUE(fe.IsEnabled(Ctl::ReturnOpt));
  for (Ctl c : {Ctl::NextBlBtn, Ctl::ToEndBtn, Ctl::AbortBtn}) EXPECT_FALSE(fe.IsEnabled(c));
  EXPECT_FALSE(NextBlockCommand()) << "no current block after an abort";
}

TEST_F(EngineRun, RunToTheEndStuckOnACellWaitsForTheAbortInsteadOfSpinning) {
  // The begin block leads onto a line piece that carries no flow: the run stands there.
  StartOwn(1, "-> x(цел) = 1;", {"#LastBlRow = 3", "#LastBlCol = 1", "1\\ \\ 0\\ 0\\\\",
                                 "13\\ \\ 0\\ 0\\\\", "2\\ \\ 0\\ 0\\\\", "!"});
  RunProgram();
  fe.OnPendingEvents = [&] {
    // Aborts on the third wait; the log-size bound ends the test even if waits are never counted.
    if (fe.Waits == 3 || fe.Log.size() > 10000) AbortCommand();  // never spin for ever here
  };
  ToEndCommand();
  // The only step lands on row 2, the line piece; every later step finds no way on and waits.
  EXPECT_EQ(fe.Steps, (std::vector<std::pair<int, int>>{{2, 1}}));
  EXPECT_EQ(fe.Waits, 3) << "every step that could not move waited for an event";
  EXPECT_FALSE(Running);
  EXPECT_FALSE(ToEndMode);
  EXPECT_EQ(fe.Log.back(), "guide " + Msg(28));
}

TEST_F(EngineRun, SecondRunStartsAgainAtTheBeginBlockWithAClearedTrace) {
  Start(Example_demo_linear_fraction());
  RunProgram();
  ASSERT_TRUE(StepToEnd());
  EXPECT_EQ(fe.Steps.back(), std::make_pair(7, 1));
  // After a normal end CurRow stays on the end block, unlike after an abort.
  EXPECT_EQ(CurRow, 7) << "the end block stays highlighted";
  const auto first = fe.Traces;
  const auto firstSteps = fe.Steps;
  fe.ClearRecords();
  RunProgram();
  // A new run first clears the trace of the last one.
  EXPECT_EQ(fe.Log.front(), "clear_trace");
  EXPECT_EQ(CurRow, 1);
  EXPECT_TRUE(Running);
  EXPECT_EQ(fe.LastGuide(), Msg(13));
  ASSERT_TRUE(StepToEnd());
  // The same example run again with the same test values gives the same traces and steps.
  EXPECT_EQ(fe.Traces, first);
  EXPECT_EQ(fe.Steps, firstSteps);
}

// ---- input and output of values -------------------------------------------------------------

const std::vector<std::string> kEntryScheme = {
    "#LastBlRow = 5",
    "#LastBlCol = 1",
    "1\\ \\ 0\\ 0\\\\",
    "7\\ Цел  n, m, k;  Вещ  x, y;\\ 0\\ 0\\\\",
    "3\\ n, m, x, y\\ 0\\ 0\\\\",
    "4\\ n, m, x, y\\ 0\\ 0\\\\",
    "2\\ \\ 0\\ 0\\\\",
    "!"};

TEST_F(EngineRun, EntryRoundsForIntegersAndLeavesMissingValuesUndefined) {
  // n and m are declared integer but the test gives them real values; y is declared but has no
  // test value.
  StartOwn(1, "n(вещ) = 2.5; m(вещ) = 3.5; x(вещ) = 0.1; -> n(цел) = 2;", kEntryScheme);
  RunProgram();
  ASSERT_TRUE(NextBlockCommand());
  ASSERT_TRUE(NextBlockCommand());
  // Four entries, one per item in the input list, even though the test gives only three values.
  ASSERT_EQ(fe.Entries.size(), 4u);
  EXPECT_EQ(fe.Entries[0].FieldText, "2.5");
  EXPECT_EQ(fe.Entries[1].FieldText, "3.5");
  EXPECT_EQ(fe.Entries[2].FieldText, "0.1");
  // The list has a fourth item and the test only three values: nothing is proposed.
  EXPECT_EQ(fe.Entries[3].FieldText, "");
  // The entered 2.5 is stored as 2 and 3.5 as 4, so in these two cases a half goes to the even
  // neighbour.
  EXPECT_EQ(VarList[Var("n")].Value, 2);
  EXPECT_EQ(VarList[Var("m")].Value, 4);
  EXPECT_EQ(VarList[Var("x")].Value, 0.1L);
  // y was entered with an empty field and stays undefined; its trace still shows "y = " with
  // nothing after it.
  EXPECT_TRUE(IsUndefined(VarList[Var("y")].Value));
  EXPECT_EQ(fe.TracesOfRow(3), (std::vector<TraceLine>{{3, 1, clMaroon, false, "n = 2"},
                                                      {3, 14, clMaroon, false, "m = 4"},
                                                      {3, 27, clMaroon, false, "x = 0.1"},
                                                      {3, 40, clMaroon, false, "y = "}}));
  EXPECT_TRUE(messages.Messages().empty());
  // The output block raises an error for y, yet still writes y's trace in column 40.
  ASSERT_TRUE(NextBlockCommand());  // the output reports the undefined y
  EXPECT_EQ(messages.MessagesUtf8(),
            std::vector<std::string>{"Ошибка!\r\rНе определено значение переменной y."});
  EXPECT_EQ(fe.TracesOfRow(4).back(), (TraceLine{4, 40, clMaroon, false, "y = "}));
}

const std::vector<std::string> kIndexScheme = {
    "#LastBlRow = 7",
    "#LastBlCol = 1",
    "1\\ \\ 0\\ 0\\\\",
    "7\\ Цел  k;  Вещ  ;\\ 0\\ 0\\\\",
    "6\\ Цел  B[1..3];\\ 0\\ 0\\\\",
    "5\\ k := 5\\ 0\\ 0\\\\",
    "3\\ B[k], B[k-3]\\ 0\\ 0\\\\",
    "4\\ B\\ 0\\ 0\\\\",
    "2\\ \\ 0\\ 0\\\\",
    "!"};

TEST_F(EngineRun, EntryWithAnIndexFaultStoresNothingAndTheListGoesOn) {
  StartOwn(6, "p(цел) = 7; q(цел) = 8; -> k(цел) = 5;", kIndexScheme);
  RunProgram();
  // The steps are the variable declaration, the table declaration, k := 5, and the input block.
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(NextBlockCommand());
  ASSERT_EQ(fe.Entries.size(), 2u);
  // B[k] with k = 5 is outside [1..3], so its entry opens disabled, with no prompt and no proposed
  // value, and the index error is reported.
  EXPECT_FALSE(fe.Entries[0].FieldEnabled);
  EXPECT_EQ(fe.Entries[0].Prompt, "");
  EXPECT_EQ(fe.Entries[0].FieldText, "");
  EXPECT_EQ(messages.MessagesUtf8(),
            std::vector<std::string>{
                "Ошибка !\r\rЗначение индекса массива = 5\rвне допустимых пределов [1..3]."});
  EXPECT_EQ(U8(fe.Entries[1].Prompt), "Введите значение элемента таблицы B[2]:");
  // The faulted item still takes up the test value 7, so B[k-3] = B[2] is offered the next one, 8.
  EXPECT_EQ(fe.Entries[1].FieldText, "8");
  // Only the second item is traced, at column 14; the faulted item's slot at column 1 stays empty.
  EXPECT_EQ(fe.TracesOfRow(5), (std::vector<TraceLine>{{5, 14, clMaroon, false, "B[2] = 8"}}));
  // A whole table in an output list: the single-table view and one line.
  ASSERT_TRUE(NextBlockCommand());
  ASSERT_EQ(fe.SingleViews.size(), 1u);
  EXPECT_EQ(U8(fe.SingleViews[0].Title), "Вывод.  Таблица  \"B\"");
  EXPECT_EQ(fe.SingleViews[0].Grid.Cells[2][1], "8");
  // B[1] was never given a value and shows "...".
  EXPECT_EQ(fe.SingleViews[0].Grid.Cells[1][1], "...");
  EXPECT_EQ(fe.TracesOfRow(6), (std::vector<TraceLine>{{6, 1, clMaroon, false, "Таблица B"}}));
}

// ---- the view follows the current block -----------------------------------------------------

TEST_F(EngineRun, PositionBlockScrollsTheCurrentBlockIntoView) {
  Start(Example_demo_arrays_maxmin());
  fe.ViewHeight = 200;
  fe.ViewWidth = 100;
  RunProgram();
  // The block's right edge at 1 + 180 = 181 must end inside 100 pixels, so the view scrolls to 181
  // − 100 = 81.
  EXPECT_EQ(HorzPos, 81) << "x 1 + 180 must fit a 100-pixel view";
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(NextBlockCommand());
  // Row 5: y = 281; 281 + 70 - 200 = 151.
  EXPECT_EQ(CurRow, 5);
  EXPECT_EQ(VertPos, 151);
  // The recorder's vertical bar follows VertPos.
  EXPECT_EQ(fe.VertBar, 151);
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(NextBlockCommand());
  ASSERT_EQ(CurRow, 9) << "back at the loop head";
  // Block tops lie 70 pixels apart, at y = 70·(row − 1) + 1: row 5 gives 281 and row 9 gives 561,
  // so the bar goes straight to the head's top.
  EXPECT_EQ(VertPos, 561) << "the head's y is above the view: the bar goes to it";
}

// ---- command states -------------------------------------------------------------------------

TEST_F(EngineRun, CommandStatesFollowTheRun) {
  Start(Example_demo_linear_fraction());
  EXPECT_TRUE(fe.IsEnabled(Ctl::RunBtn));
  // Once the example is started, the start option is disabled and Run is enabled.
  EXPECT_FALSE(fe.IsEnabled(Ctl::StartOpt));
  // Topic 1 has no branches, tables, loops or procedures.
  for (Ctl c : {Ctl::ForkBl, Ctl::DimArBl, Ctl::WhileBl, Ctl::ProcBl, Ctl::ProcOpt}) {
    // at() throws if the control was never given a visibility, so these checks also require that
    // each control got one.
    EXPECT_FALSE(fe.Visible.at(c)) << CtlName(c);
    EXPECT_FALSE(fe.IsEnabled(c)) << CtlName(c);
  }
  RunProgram();
  EXPECT_FALSE(fe.IsEnabled(Ctl::RunBtn));
  for (Ctl c : {Ctl::NextBlBtn, Ctl::ToEndBtn, Ctl::AbortBtn}) EXPECT_TRUE(fe.IsEnabled(c));
  // The buttons for adding blocks are disabled while a run is going on.
  for (Ctl c : {Ctl::BeginBl, Ctl::VarDeclBl, Ctl::InputBl, Ctl::OutputBl, Ctl::AssignBl})
    EXPECT_FALSE(fe.IsEnabled(c)) << CtlName(c);
  ASSERT_TRUE(StepToEnd());
  EXPECT_TRUE(fe.IsEnabled(Ctl::RunBtn));
  EXPECT_TRUE(fe.IsEnabled(Ctl::ReturnOpt));
  // When the run ends, the step, to-end and abort commands are disabled, and so is Ready.
  for (Ctl c : {Ctl::NextBlBtn, Ctl::ToEndBtn, Ctl::AbortBtn, Ctl::ReadyBtn})
    EXPECT_FALSE(fe.IsEnabled(c)) << CtlName(c);
}

TEST_F(EngineRun, ActivationLoadsTheSchemeWithoutDrawingIt) {
  // Activation alone reads the scheme, here 18 block rows, but draws nothing.
  FormActivate(Example_demo_arrays_maxmin());
  EXPECT_EQ(LastBlRow, 18);
  EXPECT_EQ(fe.Redraws, 0);
  EXPECT_EQ(fe.LastGuide(), Msg(46) + "\r" + Msg(47));
  EXPECT_TRUE(FileExists(SchemeFile));
  // Topic 6 hides only the procedure button and menu.
  EXPECT_FALSE(fe.Visible.at(Ctl::ProcBl));
  EXPECT_FALSE(fe.Visible.at(Ctl::ProcOpt));
  // WhileBl never gets a visibility record here, so it is not hidden for this topic.
  EXPECT_EQ(fe.Visible.count(Ctl::WhileBl), 0u);
  StartOptClick();
  // Pressing start draws the scheme once.
  EXPECT_EQ(fe.Redraws, 1);
  EXPECT_EQ(fe.LastGuide(), Msg(27));
  FormClose();
  // Closing the form removes the scheme file and the arrays directory written during activation.
  EXPECT_FALSE(FileExists(SchemeFile));
  EXPECT_FALSE(DirExists(ArraysDir));
}

}  // namespace
