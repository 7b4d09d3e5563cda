// Procedure visits through the engine: the procedure menu, a visit from it and the way back,
// calls and returns during a run (stepwise and to the end), an abort inside a procedure, and
// the calls that cannot be made. The example is the topic-7 example of tests/proc/data: a main
// scheme that reads n and the table B[1..16] and calls MaxMin(Вход: Цел n; B[1..n] Выход: Цел
// Max), then prints Max.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "demo/Engine.h"
#include "demo/Frontend.h"
#include "demo/ProcVisits.h"
#include "examples/Examples.h"
#include "scheme/DataBlSch.h"
#include "scheme/SchemeFile.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// Builds the data folder from the path in __FILE__, so the files are found beside this source file
// whatever the working directory of the test run is.
fs::path DataDir() { return fs::path(__FILE__).parent_path() / "data"; }

// The example of the data folder as the engine takes an example.
ExampleData ProcExample() {
  // Only the first line of MaxMinProc.spec becomes the test spec; .at(0) throws std::out_of_range
  // if the file yields no lines, which fails the test before the engine sees the example.
  // TableFile names the same B16.arr whose lines fill TableLines.
  ExampleData e;
  e.ProgramName = "MaxMinProc";
  e.Topic = 7;
  e.SchemeOffset = 200;
  e.Problem = U("  Найти наибольшее значение таблицы B процедурой MaxMin.");
  e.TestSpec = FileLines((DataDir() / "MaxMinProc.spec").string()).at(0);
  e.TableFile = "B16.arr";
  e.TableLines = FileLines((DataDir() / "Arrays" / "B16.arr").string());
  e.SchemeLines = FileLines((DataDir() / "MaxMinProc.txt").string());
  return e;
}

// One cell record of a scheme line.
std::string Cell(int kind, const std::string& text = "", int arrow = 0, int level = 0) {
  return std::to_string(kind) + "\\ " + text + "\\ " + std::to_string(arrow) + "\\ " +
         std::to_string(level) + "\\\\";
}

// A one-column example: main rows, then one procedure's rows (Windows-1251 texts).
ExampleData SmallExample(const std::vector<std::string>& mainRows,
                         const std::vector<std::string>& procRows, const std::string& spec) {
  // Each scheme gets its own #LastBlRow and #LastBlCol header ahead of its rows, with the row
  // count taken from the vector's size, and a lone "!" line follows the procedure. For example,
  // mainRows {Cell(1), Cell(8, "P"), Cell(2)} gives "#LastBlRow = 3" and puts the call in row 2;
  // the tests below read kind 8 back as bkCall and kind 2 as bkEnd.
  ExampleData e;
  e.ProgramName = "small";
  e.Topic = 7;
  e.TestSpec = spec;
  e.SchemeLines = {"#LastBlRow = " + std::to_string(mainRows.size()), "#LastBlCol = 1"};
  e.SchemeLines.insert(e.SchemeLines.end(), mainRows.begin(), mainRows.end());
  e.SchemeLines.push_back("#LastBlRow = " + std::to_string(procRows.size()));
  e.SchemeLines.push_back("#LastBlCol = 1");
  e.SchemeLines.insert(e.SchemeLines.end(), procRows.begin(), procRows.end());
  e.SchemeLines.push_back("!");
  return e;
}

// A front end that remembers what the engine asked of it.
class Recorder : public Frontend {
public:
  // Only the latest guidance is kept; ShowParamTable copies it into a table's first row, so a test
  // sees which guidance stood when the table appeared.
  void ShowGuidance(const RichText& field) override { guide = U8(field.PlainText()); }
  void ShowProblemField(const RichText&) override {}
  void SetEnabled(Ctl c, bool on) override { enabled[c] = on; }
  void SetVisible(Ctl c, bool on) override { visible[c] = on; }
  void SetChecked(Ctl c, bool on) override { checked[c] = on; }
  void SetCaption(Ctl c, const std::string& text) override { caption[c] = U8(text); }
  void SetHint(Ctl c, const std::string& text) override { hint[c] = U8(text); }
  // Both sizes are the standard ones, so the layout the engine computes does not depend on a real
  // window.
  int SchemeViewWidth() const override { return StandardViewWidth; }
  int SchemeViewHeight() const override { return StandardViewHeight; }
  // Only the background colour of each drawing is kept, in order; clearing the views and clearing
  // the trace both append to clearedBack, so its first entry is whichever of them came first.
  void DrawScheme(const SchemeView& view) override { drawnBack.push_back(view.Back); }
  void ClearViews(const SchemeView& view) override { clearedBack.push_back(view.Back); }
  void ClearTrace(uint32_t back) override { clearedBack.push_back(back); }
  // Each entry reads "row/y text", e.g. "6/1 Max = 59" for output under the call block; InProc is
  // read at the moment of writing, so the prefix tells which picture got the line.
  void TraceWrite(int row, int y, uint32_t, bool, const std::string& text) override {
    // what a procedure's scheme writes is marked: it goes to the procedure's own picture
    trace.push_back((InProc ? "proc " : "") + std::to_string(row) + "/" + std::to_string(y) +
                    " " + U8(text));
  }
  // Saves and loads go into one list in call order, so a test can compare the whole sequence, such
  // as one save on entering a procedure followed by one load on leaving it.
  void SaveTracePicture(const std::string& path) override { pictures.push_back("save " + path); }
  void LoadTracePicture(const std::string& path) override { pictures.push_back("load " + path); }
  // The first row is the table's title, then "| " and the current guidance; each further row joins
  // actual, formal and value with " | ", e.g. "n | n(цел) | 16".
  void ShowParamTable(const ParamTableData& t) override {
    std::vector<std::string> rows{U8(t.Title) + "| " + guide};
    for (const auto& r : t.Rows) rows.push_back(U8(r.Actual + " | " + r.Formal + " | " + r.Value));
    tables.push_back(rows);
  }

  // Read through operator[], a control the engine never touched is inserted as false (or an empty
  // caption), so an EXPECT_FALSE on visibility also passes for a control that was never set.
  std::map<Ctl, bool> enabled, visible, checked;
  std::map<Ctl, std::string> caption, hint;
  std::vector<uint32_t> drawnBack, clearedBack;
  std::vector<std::string> trace, pictures;
  std::vector<std::vector<std::string>> tables;
  std::string guide;
};

class VisitTest : public CoreTest {
protected:
  // The recorder is installed right after the base set-up, before any test calls into the engine.
  void SetUp() override {
    CoreTest::SetUp();
    SetFrontend(&front);
  }
  // The form is closed while the recorder is still attached, so its last calls are recorded; only
  // then is the front end cleared, before the recorder member itself is destroyed.
  void TearDown() override {
    FormClose();
    SetFrontend(nullptr);
  }
  // Keeps a copy of the example in the fixture and activates the form with that copy, then starts
  // as the Start option does; every test below begins here.
  void Start(const ExampleData& example) {
    example_ = example;
    FormActivate(example_);
    StartOptClick();
  }
  // Steps until the block at (row, col) of the scheme in Blocks has been executed.
  void StepTo(int row, int col, bool inProc) {
    for (int guard = 0; guard < 200; ++guard) {
      if (CurRow == row && CurCol == col && InProc == inProc) return;
      ASSERT_TRUE(NextBlockCommand()) << "stood at " << CurRow << "," << CurCol;
    }
    FAIL() << "never reached " << row << "," << col;
  }
  // VarList is searched from 1 to NVar and the first exact name match wins; 0 means the name is
  // not declared.
  static int Var(const char* name) {
    for (int i = 1; i <= NVar; ++i)
      if (VarList[i].Name == name) return i;
    return 0;
  }

  TempWorkDir dir;
  Recorder front;
  ExampleData example_;
};

// ---- the procedure menu --------------------------------------------------------------------

TEST_F(VisitTest, RegistrationFillsTheProcedureMenu) {
  // The example holds one procedure, so only the separator and the first of the four procedure
  // items are shown; the other items stay hidden and disabled, and registration raises no message.
  Start(ProcExample());
  ASSERT_EQ(NProc, 1);
  EXPECT_EQ(ProcList[1].Name, "MaxMin");
  EXPECT_EQ(U8(ProcList[1].Header), "MaxMin(Вход: Цел n; B[1..n] Выход: Цел Max)");
  EXPECT_TRUE(FileExists(ProcList[1].FilePath));
  EXPECT_TRUE(front.visible[Ctl::Separator4]);
  EXPECT_TRUE(front.enabled[Ctl::Separator4]);
  EXPECT_TRUE(front.visible[Ctl::Procedure1]);
  EXPECT_TRUE(front.enabled[Ctl::Procedure1]);
  EXPECT_EQ(front.caption[Ctl::Procedure1], "MaxMin");
  for (Ctl c : {Ctl::Procedure2, Ctl::Procedure3, Ctl::Procedure4}) {
    EXPECT_FALSE(front.visible[c]);
    EXPECT_FALSE(front.enabled[c]);
  }
  EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(VisitTest, AnExampleWithoutProceduresShowsNoMenuItems) {
  // With NProc at 0, clicking item 1 changes nothing: no procedure scheme is entered and no trace
  // picture is saved.
  Start(Example_demo_linear_fraction());
  EXPECT_EQ(NProc, 0);
  for (Ctl c : {Ctl::Separator4, Ctl::Procedure1, Ctl::Procedure2, Ctl::Procedure3,
                Ctl::Procedure4}) {
    EXPECT_FALSE(front.visible[c]) << CtlName(c);
    EXPECT_FALSE(front.enabled[c]) << CtlName(c);
  }
  ProcedureClick(1);  // no such item: nothing happens
  EXPECT_FALSE(InProc);
  EXPECT_TRUE(front.pictures.empty());
}

// ---- a visit from the menu -----------------------------------------------------------------

TEST_F(VisitTest, AVisitShowsTheProcedureOnLightBlueAndWritesItBackOnReturn) {
  Start(ProcExample());
  // The drawings made while starting are dropped, so the checks below see only what the visit
  // itself drew and cleared.
  front.drawnBack.clear();
  front.clearedBack.clear();
  ProcedureClick(1);

  EXPECT_TRUE(InProc);
  EXPECT_EQ(CurMenuProc, 5);
  EXPECT_EQ(CurProc, 1);
  EXPECT_EQ(BackColor, clProcBack);
  ASSERT_FALSE(front.drawnBack.empty());
  EXPECT_EQ(front.drawnBack.back(), clProcBack);
  ASSERT_FALSE(front.clearedBack.empty());
  EXPECT_EQ(front.clearedBack.front(), clProcBack);
  // Entering saves the main trace picture, and saves it once.
  EXPECT_EQ(front.pictures, std::vector<std::string>{"save " + BmpFile});
  EXPECT_TRUE(front.checked[Ctl::Procedure1]);
  EXPECT_EQ(front.caption[Ctl::ReturnOpt], "Возврат в главный алгоритм");
  EXPECT_TRUE(front.enabled[Ctl::ReturnOpt]);
  EXPECT_FALSE(front.visible[Ctl::StartOpt]);
  EXPECT_FALSE(front.visible[Ctl::ProcOpt]);
  EXPECT_FALSE(front.visible[Ctl::BeginBl]);
  EXPECT_TRUE(front.visible[Ctl::BegPrBl]);
  EXPECT_FALSE(front.enabled[Ctl::DesignOpt]);
  EXPECT_EQ(CurRow, 0);
  // the procedure's scheme with its formals placed and its local variable declared
  EXPECT_EQ(Blocks[1][1].BlKind, bkProcBegin);
  // The procedure grid is 8 by 3. Its formals n and Max come first in VarList and the local i
  // after them, and B's length is still 20 because no call has set it yet.
  EXPECT_EQ(LastBlRow, 8);
  EXPECT_EQ(LastBlCol, 3);
  EXPECT_EQ(NFormVar, 2);
  EXPECT_EQ(NFormVect, 1);
  ASSERT_EQ(NVar, 3);
  EXPECT_EQ(VarList[1].Name, "n");
  EXPECT_EQ(VarList[2].Name, "Max");
  EXPECT_EQ(VarList[3].Name, "i");
  EXPECT_EQ(VectList[1].Len, 20);
  // the main scheme waits in the caller's copy
  EXPECT_EQ(CallerBlocks[6][1].BlKind, bkCall);

  // the learner's change to the procedure, and a new name in its header
  Blocks[3][1].BlText = "Max := B[2]";
  // Editing Blocks directly stands for the learner's editing; the new name in the header must
  // reach both the menu caption and ProcList on return.
  Blocks[1][1].BlText = U("MaxB(Вход: Цел n; B[1..n] Выход: Цел Max)");
  front.drawnBack.clear();
  // Returning loads the saved picture, brings back the main scheme of 8 rows and 1 column with its
  // call block, clears the formals and resets the buttons for a run.
  ReturnOptClick();

  EXPECT_FALSE(InProc);
  EXPECT_EQ(BackColor, clSchemeBack);
  ASSERT_FALSE(front.drawnBack.empty());
  EXPECT_EQ(front.drawnBack.back(), clSchemeBack);
  EXPECT_EQ(front.pictures,
            (std::vector<std::string>{"save " + BmpFile, "load " + BmpFile}));
  EXPECT_EQ(front.caption[Ctl::ReturnOpt], "Выход");
  EXPECT_EQ(front.hint[Ctl::RunBtn], "Исполнить схему алгоритма");
  EXPECT_TRUE(front.visible[Ctl::ProcOpt]);
  EXPECT_TRUE(front.enabled[Ctl::RunBtn]);
  EXPECT_EQ(front.caption[Ctl::Procedure1], "MaxB");
  EXPECT_EQ(ProcList[1].Name, "MaxB");
  EXPECT_EQ(U8(ProcList[1].Header), "MaxB(Вход: Цел n; B[1..n] Выход: Цел Max)");
  EXPECT_EQ(Blocks[6][1].BlKind, bkCall);
  EXPECT_EQ(LastBlRow, 8);
  EXPECT_EQ(LastBlCol, 1);
  EXPECT_EQ(CurRow, 0);
  EXPECT_EQ(NFormVar, 0);

  // the procedure file holds the changed scheme
  ResetScheme();
  // Reading the procedure file into a cleared scheme shows that the return wrote the edited grid,
  // down to the exit block at (4,3).
  ReadScheme(ProcList[1].FilePath);
  EXPECT_EQ(Blocks[3][1].BlText, "Max := B[2]");
  EXPECT_EQ(U8(Blocks[1][1].BlText), "MaxB(Вход: Цел n; B[1..n] Выход: Цел Max)");
  EXPECT_EQ(Blocks[4][3].BlKind, bkExitDown);
  EXPECT_TRUE(messages.Messages().empty());
}

// ---- calls during a run --------------------------------------------------------------------

TEST_F(VisitTest, StepwiseRunShowsBothParameterTablesAndTheOutputsUnderTheCall) {
  Start(ProcExample());
  RunProgram();
  // With row 5 current, the next step runs the call in row 6.
  StepTo(5, 1, false);  // the call block is the next block
  // One step enters the procedure at its first block and shows the table of input parameters.
  ASSERT_TRUE(NextBlockCommand());
  EXPECT_TRUE(InProc);
  EXPECT_EQ(CurRow, 1);
  EXPECT_EQ(CurCol, 1);

  EXPECT_EQ(BackColor, clProcBack);
  ASSERT_EQ(front.tables.size(), 1u);
  EXPECT_EQ(front.tables[0],
            (std::vector<std::string>{
                " Входные параметры процедуры | Это таблица соответствия входных фактических и "
                "формальных параметров процедуры.\r(Нажмите кнопку \"OK\" в панели диалога).",
                "n | n(цел) | 16", "B[16] | B[n](цел) |    "}));
  // While a called procedure runs, the way back is disabled and only stepping goes on.
  EXPECT_FALSE(front.enabled[Ctl::ReturnOpt]);
  EXPECT_TRUE(front.enabled[Ctl::NextBlBtn]);
  EXPECT_EQ(front.guide, "Для продолжения исполнения алгоритма щёлкните по кнопке \"Исполнить "
                         "следующий блок\".");
  // The call passed n = 16 and set B's length from 20 to the caller's 16.
  EXPECT_EQ(VarList[1].Value, 16);
  EXPECT_EQ(VectList[1].Len, 16);
  EXPECT_EQ(VectList[1].Elems[14], 59);

  // The trace is cleared so that its last entry below is the one written after the return.
  front.trace.clear();
  StepTo(6, 1, false);  // back on the call block after the end of the procedure
  ASSERT_EQ(front.tables.size(), 2u);
  EXPECT_EQ(front.tables[1],
            (std::vector<std::string>{
                " Выходные параметры процедуры | Это таблица соответствия выходных фактических "
                "и формальных параметров процедуры.\r(Нажмите кнопку \"OK\" в панели диалога).",
                "Max | Max(цел) | 59"}));
  EXPECT_EQ(BackColor, clSchemeBack);
  EXPECT_EQ(front.pictures, (std::vector<std::string>{"save " + BmpFile, "load " + BmpFile}));
  ASSERT_FALSE(front.trace.empty());
  // The procedure's output is written under the call in the main picture, on row 6, without the
  // proc prefix.
  EXPECT_EQ(front.trace.back(), "6/1 Max = 59");
  EXPECT_EQ(VarList[Var("Max")].Value, 59);
  EXPECT_EQ(Blocks[6][1].BlKind, bkCall);

  while (Running) ASSERT_TRUE(NextBlockCommand());
  EXPECT_EQ(CurRow, 8);
  EXPECT_EQ(front.trace.back(), "7/1 Max = 59");
  EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(VisitTest, RunToTheEndSkipsTheParameterTables) {
  Start(ProcExample());
  RunProgram();
  // Running to the end enters and leaves the procedure with no parameter table, yet still saves
  // and loads the picture once and writes the output under the call once.
  ToEndCommand();
  EXPECT_FALSE(Running);
  EXPECT_FALSE(InProc);
  EXPECT_TRUE(front.tables.empty());
  EXPECT_EQ(VarList[Var("Max")].Value, 59);
  EXPECT_EQ(front.pictures, (std::vector<std::string>{"save " + BmpFile, "load " + BmpFile}));
  std::vector<std::string> callRow;
  for (const auto& t : front.trace)
    if (t.rfind("6/", 0) == 0) callRow.push_back(t);
  EXPECT_EQ(callRow, std::vector<std::string>{"6/1 Max = 59"});
  EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(VisitTest, AnAbortInsideTheProcedureBringsTheMainSchemeBack) {
  Start(ProcExample());
  RunProgram();
  StepTo(1, 1, true);
  ASSERT_TRUE(NextBlockCommand());
  ASSERT_TRUE(NextBlockCommand());  // inside: at "Max := B[1]"
  // The abort comes two steps after the procedure's first block; it restores the main scheme
  // although the procedure has not finished, and n keeps the 16 read before the call.
  AbortCommand();
  EXPECT_FALSE(InProc);
  EXPECT_FALSE(Running);
  EXPECT_EQ(BackColor, clSchemeBack);
  EXPECT_EQ(Blocks[6][1].BlKind, bkCall);
  EXPECT_EQ(LastBlCol, 1);
  EXPECT_EQ(CurRow, 0);
  EXPECT_EQ(NFormVar, 0);
  EXPECT_EQ(VarList[Var("n")].Value, 16);
  EXPECT_EQ(front.pictures, (std::vector<std::string>{"save " + BmpFile, "load " + BmpFile}));
  // a new run goes through the call again
  RunProgram();
  ToEndCommand();
  EXPECT_EQ(VarList[Var("Max")].Value, 59);
}

// ---- calls that cannot be made -------------------------------------------------------------

TEST_F(VisitTest, AnUnknownProcedureLeavesTheRunOnTheCallBlock) {
  // Row 2 calls Nope while the only procedure is MaxMin. The error leaves the run on the call
  // block and saves no picture, and the next step passes row 3 and ends the run.
  Start(SmallExample({Cell(1), Cell(8, "Nope"), Cell(2)},
                     {Cell(17, "MaxMin"), Cell(18)}, U("a(цел) = 1; -> b(цел) = 1;")));
  RunProgram();
  ASSERT_TRUE(NextBlockCommand());
  EXPECT_EQ(messages.Only(), "Ошибка!\r\rОтсутствует процедура с именем Nope.");
  EXPECT_EQ(CurRow, 2);
  EXPECT_FALSE(InProc);
  EXPECT_TRUE(front.pictures.empty());
  ASSERT_TRUE(NextBlockCommand());  // the run goes on below the call
  EXPECT_FALSE(Running);
}

TEST_F(VisitTest, ACallInsideAProcedureIsRefusedAndTheRunGoesOn) {
  // The procedure P calls P again in its own row 2.
  Start(SmallExample({Cell(1), Cell(8, "P"), Cell(2)},
                     {Cell(17, "P"), Cell(8, "P"), Cell(18)}, U("a(цел) = 1; -> b(цел) = 1;")));
  RunProgram();
  StepTo(1, 1, true);
  ASSERT_TRUE(NextBlockCommand());
  // The refused call is reported with the text of NestedCallMessage. The run stays inside P on row
  // 2 while the main scheme waits in CallerBlocks together with its current row.
  EXPECT_EQ(messages.Only(), "Ошибка !\r\rВызов процедуры из процедуры\rне предусмотрен.");
  EXPECT_EQ(U8(NestedCallMessage()), messages.Only());
  EXPECT_TRUE(InProc);
  EXPECT_EQ(CurRow, 2);
  EXPECT_EQ(CallerBlocks[2][1].BlKind, bkCall);  // the main scheme is still kept aside
  EXPECT_EQ(CallerCurRow, 2);
  // Ending P brings back the 3-row main scheme on the call row, and the step after that ends the
  // run.
  ASSERT_TRUE(NextBlockCommand());  // the end of the procedure
  EXPECT_FALSE(InProc);
  EXPECT_EQ(CurRow, 2);
  EXPECT_EQ(LastBlRow, 3);
  ASSERT_TRUE(NextBlockCommand());
  EXPECT_FALSE(Running);
  EXPECT_EQ(front.pictures, (std::vector<std::string>{"save " + BmpFile, "load " + BmpFile}));
}

TEST_F(VisitTest, AFailingHeaderAbandonsTheCallOnTheCallBlock) {
  // The header of P lacks ")": registration reports this once, yet still lists the procedure under
  // the name P.
  Start(SmallExample({Cell(1), Cell(8, "P(Вход: Цел 1)"), Cell(2)},
                     {Cell(17, "P(Вход: Цел a"), Cell(18)}, U("a(цел) = 1; -> b(цел) = 1;")));
  const std::string missing =
      "Ошибка в записи заголовка процедуры!\r\rОтсутствует закрывающая скобка \")\".";
  EXPECT_EQ(messages.MessagesUtf8(), std::vector<std::string>{missing});  // at registration
  EXPECT_EQ(ProcList[1].Name, "P");
  // Messages are cleared, so only the messages of the run are checked below.
  messages.Clear();
  RunProgram();
  // Stepping onto the call repeats the header error, possibly more than once, and gives up the
  // call: no table is shown, the main scheme stays, and the run can go on.
  ASSERT_TRUE(NextBlockCommand());
  EXPECT_FALSE(InProc);
  EXPECT_EQ(CurRow, 2);
  EXPECT_EQ(Blocks[2][1].BlKind, bkCall);
  EXPECT_EQ(BackColor, clSchemeBack);
  EXPECT_TRUE(Running);
  EXPECT_TRUE(front.enabled[Ctl::NextBlBtn]);
  EXPECT_TRUE(front.tables.empty());
  ASSERT_FALSE(messages.Messages().empty());
  for (const auto& m : messages.MessagesUtf8()) EXPECT_EQ(m, missing);
  ASSERT_TRUE(NextBlockCommand());
  EXPECT_FALSE(Running);
}

TEST_F(VisitTest, AnEndOfProcedureBlockInTheMainSchemeIsOnlyPassed) {
  // A kind 18 cell in the main scheme is stepped over like any other block, with no picture saved
  // and no message.
  Start(SmallExample({Cell(1), Cell(18), Cell(2)}, {Cell(17, "P"), Cell(18)},
                     U("a(цел) = 1; -> b(цел) = 1;")));
  RunProgram();
  ASSERT_TRUE(NextBlockCommand());
  EXPECT_EQ(CurRow, 2);
  EXPECT_EQ(LastBlRow, 3);
  EXPECT_EQ(Blocks[3][1].BlKind, bkEnd);
  EXPECT_TRUE(front.pictures.empty());
  EXPECT_TRUE(messages.Messages().empty());
}

}  // namespace
