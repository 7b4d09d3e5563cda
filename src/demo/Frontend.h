// What the demonstration engine asks of the window (or of the headless runner, or of a test).
// The engine decides, the front end shows: every call carries plain data.
//
// A front end overrides what it shows. The calls every front end must answer (the two rich-text
// fields and the size of the scheme view, which decides how the engine scrolls) are pure; every
// other call has an empty default body, so a recording or silent front end only writes what it
// needs. The main window implements all of them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scheme/DataBlSch.h"
#include "state/RichText.h"

// The scheme view of the main window on a 1024 x 768 screen: the size a front end without a
// view of its own (the runner, a silent front end) gives the engine.
constexpr int StandardViewWidth = 770;
constexpr int StandardViewHeight = 514;

// ---- controls of the main window whose state the engine sets --------------------------------

enum class Ctl {
  // tool bar buttons
  RunBtn,      // "Исполнить алгоритм"
  NextBlBtn,   // "Исполнить следующий блок"
  ToEndBtn,    // "Исполнить до конца"
  AbortBtn,    // "Прервать исполнение"
  ReadyBtn,    // "Контрольный тест"
  DeleteBtn,   // "Удалить блок"
  EditBtn,     // "Редактировать блок"
  // block buttons
  BeginBl, BegPrBl, VarDeclBl, DimArBl, InputBl, OutputBl, AssignBl, ForkBl, WhileBl, ProcBl,
  // main menu
  StartOpt,    // " Начать "
  DesignOpt,   // " Разработка "
  DebugOpt,    // " Отладка "
  ProcOpt,     // " Процедуры "
  NewProc, FileProc, SaveProc, DeleteProc, Separator4,
  Procedure1, Procedure2, Procedure3, Procedure4,
  HelpOptH,    // " Справка "
  ReturnOpt,   // " Выход " / "Возврат в главный алгоритм"
  Count_
};

// The control's name as the window keeps it ("RunBtn", ...), for transcripts and tests.
const char* CtlName(Ctl c);

// ---- what the modal windows show (computed by the engine, laid out by the window) ------------

// The value entry window ("TInputForm"): one scalar item of an input list.
struct ValueEntryContent {
  std::string Title;       // "   Ввод данных" or "Ввод значений входных параметров процедуры"
  std::string Prompt;      // "Введите значение переменной N:"; empty after an index fault
  std::string FieldText;   // the proposed value; the field is read-only
  bool FieldEnabled = true;  // false after an index fault: OK then stores nothing
};

// One grid of a memory view: Cells[row][col], row 0 the header row, column 0 the fixed column.
struct GridContent {
  std::vector<std::vector<std::string>> Cells;
  std::vector<int> ColWidths;  // pixels
  int Width = 0;               // the grid's width (scroll bar room included)
  int Height = 0;              // the grid's height (scroll bar room included)
  int RowCount() const { return static_cast<int>(Cells.size()); }
};

// The variables view ("TOutVarForm"): the integer and the real variables side by side.
struct VariablesViewContent {
  std::string Title;       // " Переменные программы. Выходные значения", ...
  std::string IntLabel;    // "Целые"
  std::string RealLabel;   // "Вещественные"
  GridContent IntGrid;     // header "Имя" / "Значение", one row per integer variable
  GridContent RealGrid;
  bool IntGridVisible = true;   // a grid with no variables is hidden (its label stays)
  bool RealGridVisible = true;
  // Layout: window size, grid and label left positions, panel size, OK button left.
  int WindowWidth = 0, WindowHeight = 0;
  int IntGridLeft = 0, RealGridLeft = 0, GridTop = 32;
  int IntLabelLeft = 0, RealLabelLeft = 0, LabelTop = 4;
  int PanelWidth = 0, PanelHeight = 0;
  int OkLeft = 0;
};

// The tables view ("TOutTablForm") and the single-table view ("TOutPutForm"): one table.
// The sizes that depend on the width of the title label (window, panel, positions) follow
// from the functions of ViewContent.h once the window has measured the label.
struct TableViewContent {
  std::string Title;     // window caption
  std::string Label;     // title label: "Целый вектор  B[1..16]", ...
  bool IsMatrix = false;
  int N = 0, M = 1;      // rows and columns of the table (a vector is N x 1)
  GridContent Grid;
  int MinWindowWidth = 0;  // 320 for the tables view
  int MinPanelWidth = 0;   // 298 for the tables view
};

// The parameter table of a procedure call: one row per formal parameter of the last binding.
struct ParamTableRow {
  std::string Actual;  // column 0, drawn bold
  std::string Formal;  // column 1
  std::string Value;   // column 2: "   " for an undefined value
};

// The window "TOutProcParForm": centred on the screen, with a close box. A panel (lowered frame)
// holds the grid (3 columns, one fixed header row, no fixed column, 1-pixel lines); below it
// the OK button ("Times New Roman", 13-pixel character height, bold). At activation the focus
// goes to OK and the mouse pointer to (window left + OkLeft + 40, window top + OkTop + 32).
// Five rows are visible; with more the grid scrolls.
struct ParamTableData {
  std::string Title;                  // " Входные параметры процедуры " / " Выходные ..."
  std::string Headers[3];             // "Фактические", "Формальные", "Значения"
  std::vector<ParamTableRow> Rows;    // NFormIn or NFormOut rows
  int WindowWidth = 450, WindowHeight = 146;
  int GridRowCount = 1;               // the rows + the header row
  int GridLeft = 20, GridTop = 20, GridWidth = 366, GridHeight = 29;
  int ColWidth = 120, RowHeight = 24;
  int PanelLeft = 20, PanelTop = 12, PanelWidth = 406, PanelHeight = 70;
  uint32_t PanelColor = 0xFFF0E0;
  int OkLeft = 176, OkTop = 89, OkWidth = 75, OkHeight = 25;
  std::string OkCaption = "OK";
};

// ---- the front end -------------------------------------------------------------------------

class Frontend {
public:
  virtual ~Frontend() = default;

  // The guidance field below the scheme and the problem field at the top have changed.
  virtual void ShowGuidance(const RichText& field) = 0;
  virtual void ShowProblemField(const RichText& field) = 0;

  // -- the scheme view --
  // Draw the whole scheme of the view (its cells, the current block lime, its scroll offsets
  // and background) and show it.
  virtual void DrawScheme(const SchemeView& view) {}
  // The size of the scheme's paint box in pixels.
  virtual int SchemeViewWidth() const = 0;
  virtual int SchemeViewHeight() const = 0;
  // Move a scroll bar without raising its change event (the engine has set HorzPos/VertPos
  // and redraws itself).
  virtual void SetScrollBar(bool vertical, int position) {}
  virtual void SetScrollRange(bool vertical, int min, int max, int smallStep, int largeStep) {}
  // Copy both pictures to their paint boxes (scheme at its x place, trace at -VertPos of the
  // view) on the view's background.
  virtual void PaintViews(const SchemeView& view) {}
  // Both pictures and both paint boxes cleared with the view's background.
  virtual void ClearViews(const SchemeView& view) {}

  // -- the trace column (141 x 3500 pixels; row r owns pixel rows (r-1)*70 .. r*70) --
  // The whole trace picture cleared with the background colour and shown.
  virtual void ClearTrace(uint32_t back) {}
  // The band of grid row `row` filled with the background colour.
  virtual void ClearTraceRow(int row, uint32_t back) {}
  // A text at x = 2, y = (row-1)*70 + yOffset, "Times New Roman" 10 bold (underlined when
  // asked) in colour ($BBGGRR); then the trace picture is shown.
  virtual void TraceWrite(int row, int yOffset, uint32_t colour, bool underline,
                          const std::string& text) {}

  // -- commands, menus and the window --
  virtual void SetEnabled(Ctl control, bool enabled) {}
  virtual void SetVisible(Ctl control, bool visible) {}
  virtual void SetChecked(Ctl control, bool checked) {}
  virtual void SetCaption(Ctl control, const std::string& caption) {}
  virtual void SetHint(Ctl control, const std::string& hint) {}
  virtual void SetWindowCaption(const std::string& caption) {}
  // Deliver the window events that are waiting (a run to the end calls this between steps, so
  // that "Прервать исполнение" and the scroll bars stay usable).
  virtual void ProcessPendingEvents() {}
  // Wait until at least one window event has come and deliver it (a run to the end standing on
  // a cell it cannot leave waits so for the abort instead of spinning).
  virtual void WaitForEvents() { ProcessPendingEvents(); }
  // Close the main window (" Выход " outside a procedure visit).
  virtual void CloseWindow() {}

  // -- notes for transcripts (a window ignores them) --
  // A step has moved to the block at (row, col) and is about to execute it.
  virtual void StepStarted(int row, int col) {}

  // -- modal windows: each call returns when the learner has pressed OK --
  virtual void ShowValueEntry(const ValueEntryContent& content) {}
  // The value entry as the engine asks for it: the text of the field once OK has been pressed,
  // which the engine then stores. By default the window is shown and the proposed value comes
  // back; a front end that lets the learner type another value (or takes the proposed one
  // without a window) overrides this.
  virtual std::string EnterValue(const ValueEntryContent& content) {
    ShowValueEntry(content);
    return content.FieldText;
  }
  // After OK: what the entry stored (stored false after an index fault: nothing).
  virtual void ValueEntryClosed(bool stored, const std::string& name, long double value) {}
  virtual void ShowVariablesView(const VariablesViewContent& content) {}
  virtual void ShowTablesView(const TableViewContent& content) {}
  virtual void ShowSingleTableView(const TableViewContent& content) {}
  // The table of actual and formal parameters after a call's input binding or at the
  // procedure's end.
  virtual void ShowParamTable(const ParamTableData& content) {}

  // -- procedures: the caller's trace picture is kept while a procedure's scheme is shown --
  // Keep the trace picture as it is now (path: the picture file of the working folder) ...
  virtual void SaveTracePicture(const std::string& path) {}
  // ... and put it back, on return to the calling scheme.
  virtual void LoadTracePicture(const std::string& path) {}
};

// The front end the engine talks to; null until one is set.
Frontend* CurrentFrontend();
void SetFrontend(Frontend* frontend);
// The current front end, or a silent one when none is set (the calls are then dropped).
Frontend& Front();
