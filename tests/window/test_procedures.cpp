// Topic 7 in the window: the procedure menu, a visit from the menu on the light-blue background
// and back, and a call during a run with its parameter tables. None of the four programs has a
// procedure, so the window is given an example of its own.
#include <QCoreApplication>
#include <QTimer>
#include <QToolButton>

#include "draw/Canvas.h"
#include "scheme/DataBlSch.h"
#include "window/WindowFixture.h"
#include "window/Zoom.h"

namespace {

const ExampleData& SquareExample() {
  static const ExampleData e =
      TestExample("demo_square_procedure", 7, 200, "  Вычислить квадрат числа  a  процедурой  Sq.",
                  "a(цел) = 3; -> b(цел) = 9;",
                  {"#LastBlRow = 6", "#LastBlCol = 1",
                   R"(1\ \ 0\ 0\\)",
                   R"(7\ Цел  a, b;  Вещ  ;\ 0\ 0\\)",
                   R"(3\ a\ 0\ 0\\)",
                   R"(8\ Sq(Вход: Цел a Выход: Цел b)\ 0\ 0\\)",
                   R"(4\ b\ 0\ 0\\)",
                   R"(2\ \ 0\ 0\\)",
                   "#LastBlRow = 3", "#LastBlCol = 1",
                   R"(17\ Sq(Вход: Цел x Выход: Цел y)\ 0\ 0\\)",
                   R"(5\ y := x*x\ 0\ 0\\)",
                   R"(18\ \ 0\ 0\\)",
                   "!"});
  return e;
}

class ProcedureWindowTest : public WindowTest {
protected:
  RecordingWindow& OpenSquare() {
    window = std::make_unique<RecordingWindow>(SquareExample(), QSize(1024, 768));
    window->show();
    for (int i = 0; i < 100 && !window->Activated(); ++i) QCoreApplication::processEvents();
    EXPECT_TRUE(window->Activated());
    return *window;
  }
  // The colour of the scheme view left of the scheme picture.
  QColor ViewBackground() const {
    return window->PaintBoxL()->grab().toImage().pixelColor(3, 3);
  }
};

TEST_F(ProcedureWindowTest, MenuVisitOnLightBlueAndBack) {
  RecordingWindow& w = OpenSquare();
  EXPECT_TRUE(messages->Messages().empty()) << ToUtf8(messages->Messages().front());
  EXPECT_TRUE(w.IsShown(Ctl::ProcOpt));
  EXPECT_FALSE(w.IsEnabled(Ctl::ProcOpt));  // until " Начать "
  EXPECT_TRUE(w.IsShown(Ctl::ProcBl));
  EXPECT_TRUE(w.IsShown(Ctl::Procedure1));
  EXPECT_EQ(w.Action(Ctl::Procedure1)->text().toStdString(), "Sq");
  EXPECT_FALSE(w.IsShown(Ctl::Procedure2));

  ClickMenu(Ctl::StartOpt);
  EXPECT_TRUE(w.IsEnabled(Ctl::ProcOpt));
  EXPECT_EQ(ViewBackground(), QColor(224, 224, 224));

  w.Action(Ctl::Procedure1)->trigger();
  EXPECT_TRUE(InProc);
  EXPECT_EQ(BackColor, clProcBack);
  EXPECT_EQ(ViewBackground(), QColor(224, 240, 255));  // light blue
  EXPECT_EQ(LastBlRow, 3);
  EXPECT_TRUE(w.Action(Ctl::Procedure1)->isChecked());
  EXPECT_FALSE(w.IsShown(Ctl::StartOpt));
  EXPECT_FALSE(w.IsShown(Ctl::ProcOpt));
  EXPECT_EQ(w.Action(Ctl::ReturnOpt)->text().toStdString(), "Возврат в главный алгоритм");
  EXPECT_TRUE(w.IsEnabled(Ctl::ReturnOpt));
  EXPECT_FALSE(w.IsShown(Ctl::BeginBl));
  EXPECT_TRUE(w.IsShown(Ctl::BegPrBl));

  ClickMenu(Ctl::ReturnOpt);
  EXPECT_FALSE(w.Closed());  // the visit ends, not the program
  EXPECT_FALSE(InProc);
  EXPECT_EQ(BackColor, clSchemeBack);
  EXPECT_EQ(ViewBackground(), QColor(224, 224, 224));
  EXPECT_EQ(LastBlRow, 6);
  EXPECT_TRUE(w.IsShown(Ctl::ProcOpt));
  EXPECT_TRUE(w.IsEnabled(Ctl::RunBtn));
  EXPECT_EQ(w.Action(Ctl::RunBtn)->toolTip().toStdString(), "Исполнить схему алгоритма");

  ClickMenu(Ctl::ReturnOpt);
  EXPECT_TRUE(w.Closed());
}

// Back from a visit the main scheme stands as after " Начать ": F10 starts a run again, also
// when a run had ended before the visit (the end of a run is final for the keys only until then).
TEST_F(ProcedureWindowTest, F10StartsARunAfterAVisit) {
  for (bool runBefore : {false, true}) {
    SCOPED_TRACE(runBefore ? "a run ended before the visit" : "no run before the visit");
    ResetAllData();
    RecordingWindow& w = OpenSquare();
    auto f10 = [this] { Press(Qt::Key_F10); };
    f10();  // " Начать "
    ASSERT_TRUE(w.IsEnabled(Ctl::RunBtn));
    if (runBefore) {
      f10();  // "Исполнить алгоритм"
      ASSERT_TRUE(Running);
      ClickTool(Ctl::ToEndBtn);
      ASSERT_FALSE(Running);
      f10();
      ASSERT_FALSE(Running) << "the keys do nothing at the end of a run";
    }
    w.Action(Ctl::Procedure1)->trigger();
    ASSERT_TRUE(InProc);
    f10();
    EXPECT_TRUE(InProc) << "nothing to press during a visit";
    EXPECT_FALSE(Running);
    ClickMenu(Ctl::ReturnOpt);
    ASSERT_FALSE(InProc);
    f10();
    EXPECT_TRUE(Running) << "F10 pressed \"Исполнить алгоритм\"";
    const size_t steps = w.steps.size();
    f10();
    EXPECT_GT(w.steps.size(), steps) << "and then \"Исполнить следующий блок\"";
    w.close();
  }
}

// The caller's trace column comes back after a visit, also when its picture file cannot be
// written (here a folder stands where the file would go).
TEST_F(ProcedureWindowTest, CallersTraceComesBackAfterAVisit) {
  for (bool fileWritable : {true, false}) {
    SCOPED_TRACE(fileWritable ? "picture file written" : "picture file not written");
    ResetAllData();
    RecordingWindow& w = OpenSquare();
    if (!fileWritable) {
      ASSERT_TRUE(CreateDir(BmpFile));
    }
    ClickMenu(Ctl::StartOpt);
    ClickTool(Ctl::RunBtn);
    ClickTool(Ctl::ToEndBtn);
    ASSERT_FALSE(Running);
    const QImage before = w.TracePicture();
    ASSERT_NE(before, QImage(before.size(), before.format()));
    ASSERT_FALSE(w.trace.empty());  // the run wrote into the column

    w.Action(Ctl::Procedure1)->trigger();
    ASSERT_TRUE(InProc);
    EXPECT_NE(w.TracePicture(), before);  // the procedure's own column
    ClickMenu(Ctl::ReturnOpt);
    ASSERT_FALSE(InProc);
    EXPECT_TRUE(w.TracePicture() == before);
    EXPECT_TRUE(messages->Messages().empty());
    w.close();
    if (!fileWritable) RemoveDir(BmpFile);
  }
}

// At a zoom the caller's trace column comes back drawn at the zoom, as it was before the visit.
TEST_F(ProcedureWindowTest, ZoomedTraceComesBackAfterAVisit) {
  RecordingWindow& w = OpenSquare();
  w.findChild<WindowZoom*>()->SetPercent(200);
  ClickMenu(Ctl::StartOpt);
  ClickTool(Ctl::RunBtn);
  ClickTool(Ctl::ToEndBtn);
  ASSERT_FALSE(Running);
  const QImage before = w.Client()->ShownTracePicture();
  ASSERT_EQ(before.size(), w.TracePicture().size() * 2);
  w.Action(Ctl::Procedure1)->trigger();
  ASSERT_TRUE(InProc);
  EXPECT_NE(w.Client()->ShownTracePicture(), before);
  ClickMenu(Ctl::ReturnOpt);
  ASSERT_FALSE(InProc);
  EXPECT_TRUE(w.Client()->ShownTracePicture() == before);
  // Drawn anew from what was written, through 100 % and 150 %: the same picture.
  w.findChild<WindowZoom*>()->Reset();
  w.findChild<WindowZoom*>()->SetPercent(150);
  w.findChild<WindowZoom*>()->SetPercent(200);
  EXPECT_TRUE(w.Client()->ShownTracePicture() == before);
}

// A call during a step-by-step run shows the parameter tables of the inputs and of the outputs;
// a run to the end skips them. The call block's trace lists the output parameter.
TEST_F(ProcedureWindowTest, CallShowsParameterTablesWhenStepping) {
  RecordingWindow& w = OpenSquare();
  ClickMenu(Ctl::StartOpt);
  ClickTool(Ctl::RunBtn);
  StepToEnd();
  EXPECT_FALSE(Running);
  EXPECT_EQ(VarValue("b"), 9);
  EXPECT_EQ(answerer->Kinds(),
            (std::vector<std::string>{"TOutVarForm", "TInputForm", "TOutProcParForm",
                                      "TOutProcParForm", "TOutVarForm"}));
  const ShownWindow& in = answerer->Shown()[2];
  EXPECT_EQ(in.Title, " Входные параметры процедуры ");
  ASSERT_EQ(in.Grids.size(), 1u);
  EXPECT_EQ(in.Grids[0][0], (std::vector<std::string>{"Фактические", "Формальные", "Значения"}));
  EXPECT_EQ(in.Grids[0][1][2], "3");
  const ShownWindow& out = answerer->Shown()[3];
  EXPECT_EQ(out.Title, " Выходные параметры процедуры ");
  EXPECT_EQ(out.Grids[0][1][2], "9");
  EXPECT_TRUE(out.FocusOnOk);
  EXPECT_TRUE(out.PointerOnOk);
  std::vector<std::string> callTrace;
  for (const TraceLine& t : w.trace)
    if (t.Row == 4) callTrace.push_back(t.Text);
  EXPECT_EQ(callTrace, (std::vector<std::string>{"b = 9"}));
  EXPECT_EQ(BackColor, clSchemeBack);

  answerer->Clear();
  ClickTool(Ctl::RunBtn);
  ClickTool(Ctl::ToEndBtn);
  EXPECT_EQ(answerer->Kinds(),
            (std::vector<std::string>{"TOutVarForm", "TInputForm", "TOutVarForm"}));
  EXPECT_EQ(VarValue("b"), 9);
  EXPECT_TRUE(messages->Messages().empty());
}

}  // namespace
