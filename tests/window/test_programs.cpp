// The four programs driven as a learner drives them: " Начать ", "Исполнить алгоритм", every
// step with every modal window confirmed, to the end; again with "Исполнить до конца"; then an
// abort in the middle of a run to the end; then " Выход ".
#include <QTest>
#include <QTimer>

#include "draw/Canvas.h"
#include <QToolButton>
#include <QWindow>
#include <cmath>

#include "demo/Guidance.h"
#include "expr/StdFuncs.h"
#include "scheme/DataBlSch.h"
#include "window/WindowFixture.h"

namespace {

struct Expected {
  std::string Name;
  long double Value;
};

struct ProgramCase {
  std::string Program;
  int Topic;
  std::string Caption;                  // window caption, UTF-8
  std::vector<std::string> Windows;     // the modal windows of one whole run, in order
  std::vector<Expected> Finals;         // variables at the end of the run
  std::vector<std::string> Files;       // working files while the program runs
  std::vector<std::string> OutputTrace; // the trace lines of the output block
  int AbortRow;                         // an assignment row reached in the middle of the run
};

// Test names and failure messages show the program only.
void PrintTo(const ProgramCase& c, std::ostream* os) { *os << c.Program; }

const std::vector<ProgramCase>& Cases() {
  static const std::vector<ProgramCase> cases = {
      {"demo_arrays_maxmin", 6, "  Схемы алгоритмов с массивами",
       {"TOutVarForm", "TOutTablForm", "TOutPutForm", "TOutVarForm", "TOutTablForm"},
       {{"MaxB", 59}, {"Nmax", 14}, {"MinB", 24}, {"Nmin", 15}, {"i", 17}},
       {"$$HelpEx14.txt", "$$HelpSch.txt", "Arrays", "Arrays/B16.arr"},
       {"MaxB = 59", "Nmax = 14", "MinB = 24", "Nmin = 15"},
       6},
      {"demo_arrays_mean", 6, "  Схемы алгоритмов с массивами",
       {"TOutVarForm", "TOutTablForm", "TOutPutForm", "TOutVarForm", "TOutTablForm"},
       {{"Tsred", 30.7L / 12}, {"i", 13}},
       {"$$HelpEx14.txt", "$$HelpSch.txt", "Arrays", "Arrays/T12.arr"},
       {"Tsred = 2.5583333"},
       5},
      {"demo_linear_fraction", 1, "  Схемы линейных алгоритмов",
       {"TOutVarForm", "TInputForm", "TInputForm", "TInputForm", "TInputForm", "TOutVarForm"},
       {{"a", 5}, {"b", 9}, {"c", 7}, {"d", 13}, {"m", 65}, {"n", 63}},
       {"$$HelpEx14.txt", "$$HelpSch.txt"},
       {"m = 65", "n = 63"},
       4},
      {"demo_while_factorial", 3, "  Схемы алгоритмов с циклами \"ПОКА\"",
       {"TOutVarForm", "TInputForm", "TOutVarForm"},
       {{"N", 5}, {"F", 120}, {"R", 6}},
       {"$$HelpEx14.txt", "$$HelpSch.txt"},
       {"F = 120"},
       4},
  };
  return cases;
}

const std::string kReadProblem =
    "Прочитайте и уясните условие задачи.\rДля продолжения щёлкните по пункту меню \"Начать\".";
const std::string kStartRun =
    "Для того, чтобы начать исполнение алгоритма,  щёлкните по кнопке \"Исполнить алгоритм\".";
const std::string kNextBlock =
    "Для продолжения исполнения алгоритма щёлкните по кнопке \"Исполнить следующий блок\".";

using Names = std::vector<std::string>;
const Names kReadingState = {"StartOpt", "ReturnOpt"};
const Names kReadyState = {"RunBtn", "ReturnOpt"};
const Names kSteppingState = {"NextBlBtn", "ToEndBtn", "AbortBtn", "ReturnOpt"};
const Names kRunningToEndState = {"AbortBtn", "ReturnOpt"};

// Pixels of a colour ($BBGGRR) in a picture.
int CountColour(const QImage& image, uint32_t colour) {
  const QRgb want = ToQColor(colour).rgb();
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == want;
  return n;
}

// The trace lines written into the band of a row, in order.
std::vector<std::string> TraceOfRow(const RecordingWindow& w, int row) {
  std::vector<std::string> lines;
  for (const TraceLine& t : w.trace)
    if (t.Row == row) lines.push_back(t.Text);
  return lines;
}

class ProgramRun : public WindowTest, public ::testing::WithParamInterface<ProgramCase> {
protected:
  void ExpectFinalValues() {
    for (const Expected& e : GetParam().Finals) {
      const long double v = VarValue(W(e.Name));
      EXPECT_NEAR(static_cast<double>(v), static_cast<double>(e.Value), 1e-12) << e.Name;
    }
  }
  void ExpectEndOfRun() {
    EXPECT_FALSE(Running);
    EXPECT_EQ(Guidance(), kFinished);
    EXPECT_EQ(EnabledCommands(), kReadyState);
    // The end block stays highlighted.
    EXPECT_EQ(Blocks[CurRow][CurCol].BlKind, bkEnd);
    ExpectFinalValues();
    const int outputRow = LastBlRow - 1;
    EXPECT_EQ(TraceOfRow(*window, outputRow), GetParam().OutputTrace);
  }
  // Every modal window had the focus and the pointer on its OK button.
  void ExpectConfirmedWindows() {
    EXPECT_EQ(answerer->Kinds(), GetParam().Windows);
    for (const ShownWindow& s : answerer->Shown()) {
      EXPECT_TRUE(s.FocusOnOk) << s.Kind;
      EXPECT_TRUE(s.PointerOnOk) << s.Kind;
    }
  }
};

TEST_P(ProgramRun, LearnerStepsRunsToEndAbortsAndLeaves) {
  const ProgramCase& pc = GetParam();
  RecordingWindow& w = Open(pc.Program);

  // ---- reading the problem ----
  EXPECT_EQ(TopicNo, pc.Topic);
  EXPECT_EQ(w.windowTitle().toStdString(), pc.Caption);
  EXPECT_EQ(Guidance(), kReadProblem);
  EXPECT_EQ(Problem().rfind("Задача:     ", 0), 0u) << Problem();
  EXPECT_EQ(EnabledCommands(), kReadingState);
  EXPECT_EQ(WorkFiles(), pc.Files);
  // The scheme is loaded but not drawn yet.
  EXPECT_GT(LastBlRow, 0);
  EXPECT_EQ(CountColour(w.SchemePicture(), clWhite), 0);
  EXPECT_TRUE(messages->Messages().empty());

  // ---- " Начать " ----
  ClickMenu(Ctl::StartOpt);
  EXPECT_EQ(Guidance(), kStartRun);
  EXPECT_EQ(EnabledCommands(), kReadyState);
  EXPECT_GT(CountColour(w.SchemePicture(), clWhite), 1000);

  // ---- step by step ----
  ClickTool(Ctl::RunBtn);
  EXPECT_TRUE(Running);
  EXPECT_EQ(CurRow, 1);
  EXPECT_EQ(Guidance(), kNextBlock);
  EXPECT_EQ(EnabledCommands(), kSteppingState);
  EXPECT_GT(CountColour(w.SchemePicture(), clLime), 100);  // the begin block
  std::vector<int> rows;
  QObject::connect(&w, &THelpFormBS::stepStarted, &w, [&](int row, int) {
    rows.push_back(row);
    // While stepping, a step happens with the stepping commands enabled (the modal windows of
    // the step come after).
    EXPECT_EQ(EnabledCommands(), kSteppingState) << "row " << row;
  });
  const int clicks = StepToEnd();
  EXPECT_EQ(clicks, static_cast<int>(rows.size()));
  EXPECT_EQ(rows.front(), 2);
  EXPECT_EQ(rows.back(), LastBlRow);
  ExpectEndOfRun();
  ExpectConfirmedWindows();
  // The maroon value texts are on the trace picture.
  EXPECT_GT(CountColour(w.TracePicture(), clMaroon), 50);
  QObject::disconnect(&w, &THelpFormBS::stepStarted, nullptr, nullptr);

  // ---- again, "Исполнить до конца" ----
  answerer->Clear();
  ClickTool(Ctl::RunBtn);
  EXPECT_TRUE(w.trace.empty());  // a new run starts with a cleared trace
  int toEndSteps = 0;
  QObject::connect(&w, &THelpFormBS::stepStarted, &w, [&](int, int) {
    ++toEndSteps;
    EXPECT_EQ(EnabledCommands(), kRunningToEndState);
  });
  ClickTool(Ctl::ToEndBtn);
  EXPECT_EQ(toEndSteps, clicks);
  ExpectEndOfRun();
  ExpectConfirmedWindows();
  QObject::disconnect(&w, &THelpFormBS::stepStarted, nullptr, nullptr);

  // ---- an abort in the middle of a run to the end ----
  answerer->Clear();
  ClickTool(Ctl::RunBtn);
  int stepsBeforeAbort = 0;
  QObject::connect(&w, &THelpFormBS::stepStarted, &w, [&](int row, int) {
    ++stepsBeforeAbort;
    // The learner clicks "Прервать исполнение"; the click is delivered between two steps.
    if (row == pc.AbortRow)
      QTimer::singleShot(0, &w, [this] { ClickTool(Ctl::AbortBtn); });
  });
  ClickTool(Ctl::ToEndBtn);
  EXPECT_EQ(stepsBeforeAbort, pc.AbortRow - 1);  // rows 2..AbortRow, one step each
  EXPECT_FALSE(Running);
  EXPECT_EQ(Guidance(), kAborted);
  EXPECT_EQ(EnabledCommands(), kReadyState);
  EXPECT_EQ(CurRow, 0);
  EXPECT_EQ(CurCol, 0);
  // Back to the begin block: row 1 starts at pixel 1, so a view that had scrolled stops there.
  const bool scrolled = LastBlRow * 70 > w.PaintBoxL()->height();
  EXPECT_EQ(VertPos, scrolled ? 1 : 0);
  EXPECT_EQ(HorzPos, 0);
  EXPECT_EQ(w.VertScrollBar()->value(), VertPos);
  EXPECT_EQ(CountColour(w.SchemePicture(), clLime), 0);  // no block highlighted
  QObject::disconnect(&w, &THelpFormBS::stepStarted, nullptr, nullptr);

  // ---- " Выход " ----
  ClickMenu(Ctl::ReturnOpt);
  EXPECT_TRUE(w.Closed());
  EXPECT_FALSE(w.isVisible());
  EXPECT_TRUE(WorkFiles().empty());
  EXPECT_TRUE(messages->Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(FourPrograms, ProgramRun, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.Program; });

// ---- single behaviours on one program ------------------------------------------------------

class MainWindowTest : public WindowTest {};

// The value entry of demo_linear_fraction proposes the test values in turn and the trace gets
// one line per value, 13 pixels apart.
TEST_F(MainWindowTest, ValueEntryProposesTestValuesAndTracesThem) {
  Open("demo_linear_fraction");
  ClickMenu(Ctl::StartOpt);
  ClickTool(Ctl::RunBtn);
  StepToEnd();
  std::vector<const ShownWindow*> entries;
  for (const ShownWindow& s : answerer->Shown())
    if (s.Kind == "TInputForm") entries.push_back(&s);
  ASSERT_EQ(entries.size(), 4u);
  const char* names[] = {"a", "b", "c", "d"};
  const char* values[] = {"5", "9", "7", "13"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(entries[i]->Title, "   Ввод данных");
    EXPECT_EQ(entries[i]->Prompt, std::string("Введите значение переменной ") + names[i] + ":");
    EXPECT_EQ(entries[i]->Field, values[i]);
    EXPECT_TRUE(entries[i]->FieldReadOnly);
    EXPECT_EQ(entries[i]->Size, QSize(340, 130));
  }
  std::vector<std::pair<int, std::string>> input;
  for (const TraceLine& t : window->trace)
    if (t.Row == 3) input.emplace_back(t.Y, t.Text);
  const std::vector<std::pair<int, std::string>> expected = {
      {1, "a = 5"}, {14, "b = 9"}, {27, "c = 7"}, {40, "d = 13"}};
  EXPECT_EQ(input, expected);
}

// The memory views of demo_while_factorial: "..." after the declaration, the final values at
// the end.
TEST_F(MainWindowTest, VariablesViewAfterDeclarationAndAtTheEnd) {
  Open("demo_while_factorial");
  ClickMenu(Ctl::StartOpt);
  ClickTool(Ctl::RunBtn);
  StepToEnd();
  const auto& shown = answerer->Shown();
  ASSERT_EQ(shown.size(), 3u);
  using Grid = std::vector<std::vector<std::string>>;
  EXPECT_EQ(shown[0].Title, " Переменные программы. Выделение памяти");
  ASSERT_EQ(shown[0].Grids.size(), 1u);  // no real variables: their grid is hidden
  EXPECT_EQ(shown[0].Grids[0],
            (Grid{{"Имя", "Значение"}, {"N", "..."}, {"F", "..."}, {"R", "..."}}));
  EXPECT_EQ(shown[0].Labels, (std::vector<std::string>{"Целые", "Вещественные"}));
  EXPECT_EQ(shown[2].Title, " Переменные программы. Выходные значения");
  EXPECT_EQ(shown[2].Grids[0], (Grid{{"Имя", "Значение"}, {"N", "5"}, {"F", "120"}, {"R", "6"}}));
  EXPECT_EQ(shown[2].Size, QSize(186 + 186 + 62, 3 * 25 + 137));
}

// The single-table view of the input block fills B from its table file.
TEST_F(MainWindowTest, InputOfWholeTableShowsSingleTableView) {
  Open("demo_arrays_maxmin");
  ClickMenu(Ctl::StartOpt);
  ClickTool(Ctl::RunBtn);
  for (int i = 0; i < 3; ++i) ClickTool(Ctl::NextBlBtn);  // declarations and the input block
  const auto& shown = answerer->Shown();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[1].Title, " Таблицы программы. Выделение памяти");
  EXPECT_EQ(shown[1].Labels, (std::vector<std::string>{"Целый вектор  B[1..16]"}));
  EXPECT_EQ(shown[2].Kind, "TOutPutForm");
  EXPECT_EQ(shown[2].Title, "Ввод.  Таблица  \"B\"");
  ASSERT_EQ(shown[2].Grids.size(), 1u);
  const auto& grid = shown[2].Grids[0];
  ASSERT_EQ(grid.size(), 17u);
  EXPECT_EQ(grid[1], (std::vector<std::string>{"1", "46"}));
  EXPECT_EQ(grid[14], (std::vector<std::string>{"14", "59"}));
  EXPECT_EQ(grid[16], (std::vector<std::string>{"16", "47"}));
  EXPECT_EQ(TraceOfRow(*window, 4), (std::vector<std::string>{"Таблица B"}));
  EXPECT_EQ(Guidance(), kNextBlock);
}

// Closing the window through the window system (not the menu) deletes the working files too,
// also in the middle of a run to the end, which then stops.
TEST_F(MainWindowTest, ClosedByWindowSystemDuringRunToEnd) {
  RecordingWindow& w = Open("demo_arrays_mean");
  ASSERT_FALSE(WorkFiles().empty());
  ClickMenu(Ctl::StartOpt);
  ClickTool(Ctl::RunBtn);
  int steps = 0;
  QObject::connect(&w, &THelpFormBS::stepStarted, &w, [&](int row, int) {
    ++steps;
    if (row == 8 && steps < 10)  // the loop head, first time
      QTimer::singleShot(0, &w, [&w] { w.windowHandle()->close(); });
  });
  ClickTool(Ctl::ToEndBtn);
  EXPECT_TRUE(w.Closed());
  EXPECT_FALSE(Running);
  EXPECT_EQ(steps, 7);  // rows 2..8: the run stopped after the step in progress
  EXPECT_TRUE(WorkFiles().empty());
}

// Before " Начать " the window can be closed as well; nothing stays behind.
TEST_F(MainWindowTest, ClosedBeforeStart) {
  RecordingWindow& w = Open("demo_arrays_maxmin");
  w.windowHandle()->close();
  EXPECT_TRUE(w.Closed());
  EXPECT_TRUE(WorkFiles().empty());
}

// A window destroyed without being closed (the program ending some other way) deletes the
// working files all the same.
TEST_F(MainWindowTest, DestroyedWithoutCloseLeavesNoFiles) {
  Open("demo_arrays_maxmin");
  ClickMenu(Ctl::StartOpt);
  ASSERT_EQ(WorkFiles(), (std::vector<std::string>{"$$HelpEx14.txt", "$$HelpSch.txt", "Arrays",
                                                    "Arrays/B16.arr"}));
  window.reset();
  EXPECT_TRUE(WorkFiles().empty());
}

// Scrolling vertically moves the scheme and the trace column together; horizontally only the
// scheme.
TEST_F(MainWindowTest, ScrollBarsMoveSchemeAndTrace) {
  RecordingWindow& w = Open("demo_arrays_maxmin");
  ClickMenu(Ctl::StartOpt);
  ClickTool(Ctl::RunBtn);
  for (int i = 0; i < 4; ++i) ClickTool(Ctl::NextBlBtn);  // the trace has "Таблица B" in row 4
  EXPECT_EQ(w.VertScrollBar()->maximum(), 3150);
  EXPECT_EQ(w.VertScrollBar()->LargeStep(), 70);
  EXPECT_EQ(w.HorizScrollBar()->maximum(), 1260);
  EXPECT_EQ(w.HorizScrollBar()->LargeStep(), 180);
  // No page size: the thumbs keep their smallest size.
  for (StepScrollBar* bar : {w.VertScrollBar(), w.HorizScrollBar()}) {
    EXPECT_EQ(bar->pageStep(), 0);
    EXPECT_EQ(bar->singleStep(), 1);
  }
  const QImage schemeBefore = w.SchemePicture().copy();
  QImage traceView = w.PaintBoxLT()->grab().toImage();

  w.VertScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);  // one row down
  EXPECT_EQ(VertPos, 70);
  EXPECT_EQ(HorzPos, 0);
  EXPECT_NE(w.SchemePicture(), schemeBefore);
  const QImage traceScrolled = w.PaintBoxLT()->grab().toImage();
  // The trace column moved up by one row: what was at y + 70 is now at y.
  EXPECT_EQ(traceScrolled.copy(0, 0, 139, 300), traceView.copy(0, 70, 139, 300));

  w.VertScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);  // and back
  EXPECT_EQ(VertPos, 0);
  w.VertScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(VertPos, 1);
  w.VertScrollBar()->setValue(0);
  EXPECT_EQ(VertPos, 0);
  EXPECT_EQ(w.SchemePicture(), schemeBefore);
  traceView = w.PaintBoxLT()->grab().toImage();
  w.HorizScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);  // one column right
  EXPECT_EQ(HorzPos, 180);
  EXPECT_NE(w.SchemePicture(), schemeBefore);
  EXPECT_EQ(w.PaintBoxLT()->grab().toImage(), traceView);  // the trace stays
}

// A step far down the scheme scrolls the view so that its block is visible.
TEST_F(MainWindowTest, StepsKeepTheCurrentBlockInView) {
  RecordingWindow& w = Open("demo_arrays_maxmin");
  ClickMenu(Ctl::StartOpt);
  ClickTool(Ctl::RunBtn);
  StepToEnd();
  // Row 18 lies below the 514-pixel view: the bar was moved so that the row's bottom is in view.
  const int h = w.PaintBoxL()->height();
  EXPECT_EQ(VertPos, (18 - 1) * 70 + 1 - h + 70);
  EXPECT_EQ(w.VertScrollBar()->value(), VertPos);
}

}  // namespace
