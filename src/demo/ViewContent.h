// What the modal windows of a run show, computed from the stores as plain data: the value
// entry of one input item, the variables view, the tables view, the single-table view and the
// parameter table of a call.
// The windows only lay these texts out; the runner and the tests read the same data.
#pragma once

#include <cstdint>
#include <string>

#include "demo/Frontend.h"
#include "state/Stores.h"

// ---- value texts ---------------------------------------------------------------------------

// A value as the memory views show it: "..." when undefined, an integer type rounded (a tie to
// the even neighbour) in decimal, a real in the general format with 6 digits.
std::string ViewValueText(long double value, uint8_t type);

// What a memory view shows: the memory a declaration block has just allocated (every value
// "...") or the values after the end block.
enum ViewMode : uint8_t {
  vmAllocation = 0,  // " Выделение памяти"
  vmResults = 1,     // " Выходные значения"
};

// ---- value entry ---------------------------------------------------------------------------

// The place an entry fills, found when the window is opened.
struct EntryPlace {
  uint8_t Kind = 0;   // pkVar, pkVect or pkMatr
  int Idx = 0;        // place in VarList, VectList or MatrList
  int32_t I = 0, J = 0;  // evaluated indices of an element
  uint8_t Type = tyInteger;
  bool Valid = false;    // false after an index fault: nothing may be stored
};

// The content of the value entry for item `item` (1-based) of IOList with the proposed value
// (Undefined: none). Evaluates the item's indices (an index fault has shown its message and
// leaves the prompt and the field empty and the field disabled) and sets CurName.
ValueEntryContent BuildValueEntry(int item, long double proposed, EntryPlace& place);
// OK of the value entry: the field's text, read as a number and rounded for an integer place,
// goes to `value` and is stored into the place. An empty field (the proposed value was
// undefined) and an invalid place store nothing. Returns whether a value was stored.
bool StoreEntryValue(const EntryPlace& place, const std::string& fieldText, long double& value);

// ---- memory views --------------------------------------------------------------------------

// The variables view of VarList[1..NVar] (titled for a procedure when InProc).
VariablesViewContent BuildVariablesView(ViewMode mode);
// The tables view of one table: kind pkVect or pkMatr, index its place in VectList or MatrList.
TableViewContent BuildTablesView(uint8_t kind, int index, ViewMode mode);
// The single-table view of the whole table named by item `item` (1-based) of IOList, titled
// with caption ("Ввод.  Таблица  " or "Вывод.  Таблица  ") and the table's name. Sets CurName
// to the table's name.
TableViewContent BuildSingleTableView(int item, const std::string& caption);

// ---- the parameter table of a call ----------------------------------------------------------

// Which parameter table is shown.
enum ParamTableKind : uint8_t {
  ptInputs = 0,   // after the input binding of a call
  ptOutputs = 1,  // at the return, after the output binding
};
// The value text of one row: three blanks for an undefined value, else 15 significant digits.
std::string ParamValueText(long double value);
// The content of the parameter table of that kind with the rows of the last binding.
ParamTableData BuildParamTable(ParamTableKind kind);

// ---- layouts --------------------------------------------------------------------------------

// The sizes of a table window once the title label has been measured (labelWidth pixels).
struct TableLayout {
  int WindowWidth = 0, WindowHeight = 0;
  int PanelLeft = 7, PanelTop = 5, PanelWidth = 0, PanelHeight = 0;
  int GridLeft = 0, GridTop = 30;   // in the panel
  int LabelLeft = 0, LabelTop = 4;  // in the panel
  int OkLeft = 0, OkTop = 0;
};
TableLayout LayoutTablesView(const TableViewContent& content, int labelWidth);
TableLayout LayoutSingleTableView(const TableViewContent& content, int labelWidth);
