/*
 * Turns the interpreter's stores (VarList, VectList, MatrList, IOList and the parameter arrays)
 * into plain content structs for the front end's dialogs: value entry, the variable and table
 * memory views, and a call's parameter table. Each builder returns text grids together with pixel
 * sizes. The Layout functions place a table view once the front end has measured its label. Value
 * entry takes two calls. BuildValueEntry resolves an IOList item into an EntryPlace and a prompt,
 * and StoreEntryValue later writes the typed text into that place, checking its bounds again
 * against the current store.
 */
#include "demo/ViewContent.h"

#include <algorithm>

#include "expr/StdFuncs.h"
#include "platform/Platform.h"
#include "scheme/DataBlSch.h"
#include "scheme/ElemRefs.h"
#include "scheme/Names.h"

namespace {

// Geometry of the memory grids: rows of 24 pixels with 1-pixel lines, a header row of 29.
constexpr int kRowPitch = 25;
// At most five rows, or five matrix columns, are shown at once; a longer grid scrolls and grows by
// kScrollRoom for the scroll bar.
constexpr int kVisibleRows = 5;
constexpr int kScrollRoom = 16;

// vmResults gets the output wording; any other mode, vmAllocation included, gets the allocation
// wording.
std::string ModeText(ViewMode mode) {
  return mode == vmResults ? W("Выходные значения") : W("Выделение памяти");
}

// The label above a table: "Целый вектор  B[1..16]", "Вещественная матрица  A[1..3,1..7]".
std::string TableLabel(const std::string& name, bool matrix, uint8_t type, int n, int m) {
  if (!matrix)
    return W(type == tyInteger ? "Целый " : "Вещественный ") + W("вектор  ") + name + "[1.." +
           IntToStr(n) + "]";
  return W(type == tyInteger ? "Целая " : "Вещественная ") + W("матрица  ") + name + "[1.." +
         IntToStr(n) + ",1.." + IntToStr(m) + "]";
}

// The grid of one table; `showValues` false writes "..." in every value cell.
TableViewContent TableContent(bool matrix, int index, bool showValues, std::string& name) {
  TableViewContent t;
  t.IsMatrix = matrix;
  name.clear();
  // An index outside the store leaves the name empty and the type integer, so the label still
  // forms but no element is read from the store.
  uint8_t type = tyInteger;
  if (!matrix) {
    if (index >= 1 && index <= NVect) {
      const VectElem& v = VectList[index];
      name = v.Name;
      type = v.ElemType;
      // The length is clamped to 0..MaxVectLen, so the row count never exceeds what Elems holds.
      t.N = std::clamp<int>(v.Len, 0, MaxVectLen);
    }
    t.M = 1;
  } else {
    if (index >= 1 && index <= NMatr) {
      const MatrElem& a = MatrList[index];
      name = a.Name;
      type = a.ElemType;
      t.N = std::min<int>(a.Rows, MaxMatrDim);
      t.M = std::min<int>(a.Cols, MaxMatrDim);
    } else {
      t.M = 0;
    }
  }
  t.Label = TableLabel(name, matrix, type, t.N, t.M);

  GridContent& g = t.Grid;
  // Row 0 and column 0 hold headers, so the grid is (N+1) by (M+1); a vector has two columns.
  g.Cells.assign(t.N + 1, std::vector<std::string>(t.M + 1));
  for (int c = 1; c <= t.M; ++c)
    if (matrix) g.Cells[0][c] = IntToStr(c);
  for (int r = 1; r <= t.N; ++r) {
    g.Cells[r][0] = IntToStr(r);
    for (int c = 1; c <= t.M; ++c) {
      const long double v = matrix ? MatrList[index].Elems[r][c] : VectList[index].Elems[r];
      g.Cells[r][c] = showValues ? ViewValueText(v, type) : "...";
    }
  }
  if (!matrix) {
    g.ColWidths = {90, 90};
    g.Width = 186;
  } else {
    g.ColWidths.assign(t.M + 1, 64);
    g.ColWidths[0] = 50;
    // Example: M = 7 gives min(7, 5) * 65 + 55 = 380, and because M > 5 the height grows by 16
    // below.
    g.Width = std::min(t.M, kVisibleRows) * 65 + 55;
  }
  if (t.N > kVisibleRows) g.Width += kScrollRoom;
  // Example: N = 3 gives 3 * 25 + 29 = 104, plus 16 for a horizontal bar when M > 5.
  g.Height = std::min(t.N, kVisibleRows) * kRowPitch + 29;
  if (t.M > kVisibleRows) g.Height += kScrollRoom;
  return t;
}

GridContent VariablesGrid(const std::vector<const VarElem*>& vars, ViewMode mode) {
  GridContent g;
  const int n = static_cast<int>(vars.size());
  g.Cells.push_back({W("Имя"), W("Значение")});
  for (const VarElem* v : vars)
    g.Cells.push_back({v->Name, mode == vmAllocation ? std::string("...")
                                                     : ViewValueText(v->Value, v->VarType)});
  g.ColWidths = {90, 90};
  // More than five names make the grid 16 wider for the scroll bar (186 + 16 = 202).
  g.Width = n <= kVisibleRows ? 186 : 202;
  // Example: 7 variables give min(7, 5) * 25 + 29 = 154.
  g.Height = std::min(n, kVisibleRows) * kRowPitch + 29;
  return g;
}

}  // namespace

std::string ViewValueText(long double value, uint8_t type) {
  // Checked first, so the undefined marker never reaches integer rounding or formatting.
  if (IsUndefined(value)) return "...";
  if (type == tyInteger) return RoundedIntText(value);
  return FormatGeneral(value, 6);
}

// ---- value entry ---------------------------------------------------------------------------

ValueEntryContent BuildValueEntry(int itemNo, long double proposed, EntryPlace& place) {
  ValueEntryContent c;
  c.Title = InProc ? W("Ввод значений входных параметров процедуры") : W("   Ввод данных");
  // The place is reset so nothing from an earlier entry survives an early return; only the success
  // path below sets Valid.
  place = EntryPlace{};
  if (itemNo < 1 || itemNo > NIO || itemNo > MaxIO) {
    c.FieldEnabled = false;
    return c;
  }
  const InOutElem& item = IOList[itemNo];
  place.Kind = item.IOKind;
  place.Idx = item.Idx;
  bool error = false;
  if (item.IOKind == pkVect || item.IOKind == pkMatr)
    EvalElemIndex(item.IOKind, item.Idx, item.Ind1, item.Ind2, place.I, place.J, error);
  std::string kindWord;
  if (!error) {
    if (item.IOKind == pkVar && item.Idx >= 1 && item.Idx <= NVar) {
      // CurName is shared state and is overwritten here; BuildSingleTableView writes it too.
      CurName = VarList[item.Idx].Name;
      place.Type = VarList[item.Idx].VarType;
      kindWord = W("переменной ");
    } else if (item.IOKind == pkVect && item.Idx >= 1 && item.Idx <= NVect) {
      CurName = VectList[item.Idx].Name + "[" + IntToStr(place.I) + "]";
      place.Type = VectList[item.Idx].ElemType;
      kindWord = W("элемента таблицы ");
    } else if (item.IOKind == pkMatr && item.Idx >= 1 && item.Idx <= NMatr) {
      CurName = MatrList[item.Idx].Name + "[" + IntToStr(place.I) + "," + IntToStr(place.J) + "]";
      place.Type = MatrList[item.Idx].ElemType;
      kindWord = W("элемента таблицы ");
    } else {
      error = true;  // not a place of the current stores
    }
  }
  if (error) {
    c.FieldEnabled = false;
    return c;
  }
  place.Valid = true;
  c.Prompt = W("Введите значение ") + kindWord + CurName + ":";
  c.FieldText = proposed == Undefined ? std::string() : FormatGeneral(proposed, 15);
  return c;
}

bool StoreEntryValue(const EntryPlace& place, const std::string& fieldText, long double& stored) {
  // Empty or blank text stores nothing and returns false, leaving the stored value as it was.
  if (!place.Valid || Trim(fieldText).empty()) return false;
  // The field shows the value with the locale's decimal separator; the conversion reads ".".
  std::string text = fieldText;
  // Example: with ',' as the separator, "3,5" becomes "3.5" before conversion.
  if (DecimalSeparator() != '.') std::replace(text.begin(), text.end(), DecimalSeparator(), '.');
  long double value = 0;
  // A nonzero result means the text did not convert; nothing is stored.
  if (StrToRealChecked(text, value) != 0) return false;
  if (place.Type == tyInteger) value = RoundEven(value);
  // stored is set before the bounds checks, so the caller receives the parsed value even when a
  // check below returns false.
  stored = value;
  switch (place.Kind) {
    case pkVar:
      if (place.Idx < 1 || place.Idx > NVar) return false;
      VarList[place.Idx].Value = value;
      return true;
    case pkVect: {
      if (place.Idx < 1 || place.Idx > NVect) return false;
      VectElem& v = VectList[place.Idx];
      // Bounds are checked against the store's current length, not taken from the place alone.
      if (place.I < 1 || place.I > std::min<int>(v.Len, MaxVectLen)) return false;
      v.Elems[place.I] = value;
      return true;
    }
    case pkMatr: {
      if (place.Idx < 1 || place.Idx > NMatr) return false;
      MatrElem& a = MatrList[place.Idx];
      if (place.I < 1 || place.I > std::min<int>(a.Rows, MaxMatrDim) || place.J < 1 ||
          place.J > std::min<int>(a.Cols, MaxMatrDim))
        return false;
      a.Elems[place.I][place.J] = value;
      return true;
    }
    default:
      return false;
  }
}

// ---- memory views --------------------------------------------------------------------------

VariablesViewContent BuildVariablesView(ViewMode mode) {
  VariablesViewContent c;
  std::vector<const VarElem*> ints, reals;
  // Variables are split by type in list order; k is also capped at MaxVars.
  for (int k = 1; k <= NVar && k <= MaxVars; ++k)
    (VarList[k].VarType == tyInteger ? ints : reals).push_back(&VarList[k]);
  c.Title =
      (InProc ? W(" Переменные процедуры. ") : W(" Переменные программы. ")) + ModeText(mode);
  c.IntLabel = W("Целые");
  c.RealLabel = W("Вещественные");
  c.IntGrid = VariablesGrid(ints, mode);
  c.RealGrid = VariablesGrid(reals, mode);
  c.IntGridVisible = !ints.empty();
  c.RealGridVisible = !reals.empty();
  const int ni = static_cast<int>(ints.size()), nr = static_cast<int>(reals.size());
  const int wi = c.IntGrid.Width, wr = c.RealGrid.Width;
  // Height follows the longer of the two lists, capped at five rows.
  c.WindowHeight = std::min(std::max(ni, nr), kVisibleRows) * kRowPitch + 137;
  c.WindowWidth = wi + wr + 62;
  c.IntGridLeft = 22;
  c.IntLabelLeft = c.IntGridLeft + 58;
  c.RealGridLeft = c.IntGridLeft + wi + 14;
  c.RealLabelLeft = c.RealGridLeft + 32;
  c.PanelHeight = std::max(c.IntGrid.Height, c.RealGrid.Height) + 38;
  c.PanelWidth = wi + wr + 40;
  c.OkLeft = (c.PanelWidth - 53) / 2;
  return c;
}

TableViewContent BuildTablesView(uint8_t kind, int index, ViewMode mode) {
  std::string name;
  // Allocation mode writes "..." in every element cell; only vmResults shows values.
  TableViewContent t = TableContent(kind == pkMatr, index, mode == vmResults, name);
  t.Title = (InProc ? W(" Таблицы процедуры. ") : W(" Таблицы программы. ")) + ModeText(mode);
  t.MinWindowWidth = 320;
  t.MinPanelWidth = 298;
  return t;
}

TableViewContent BuildSingleTableView(int item, const std::string& caption) {
  bool matrix = false;
  int idx = 0;
  if (item >= 1 && item <= NIO && item <= MaxIO) {
    matrix = IOList[item].IOKind == pkMatr;
    idx = IOList[item].Idx;
  }
  // Writes the table's name into CurName, which the title then quotes. An item out of range gives
  // index 0, read as a vector.
  TableViewContent t = TableContent(matrix, idx, true, CurName);
  t.Title = caption + "\"" + CurName + "\"";
  return t;
}

// ---- the parameter table of a call ----------------------------------------------------------

std::string ParamValueText(long double value) {
  // Values above 9.99e19 are shown as three spaces instead of a number.
  if (value > 9.99e19L) return "   ";
  return FormatGeneral(value, 15);
}

ParamTableData BuildParamTable(ParamTableKind kind) {
  ParamTableData t;
  // The count is clamped to 0..MaxFormPar. Example: 8 parameters give 5 shown rows, a scroll bar,
  // window height 5 * 25 + 146 = 271, width 466 and 9 grid rows.
  int count = kind == ptOutputs ? NFormOut : NFormIn;
  if (count < 0) count = 0;
  if (count > MaxFormPar) count = MaxFormPar;
  const int shown = count < 5 ? count : 5;
  const bool scrolls = count > 5;

  t.Title = kind == ptOutputs ? W(" Выходные параметры процедуры ")
                               : W(" Входные параметры процедуры ");
  t.Headers[0] = W("Фактические");
  t.Headers[1] = W("Формальные");
  t.Headers[2] = W("Значения");
  for (int r = 1; r <= count; ++r)
    t.Rows.push_back({ParActText[r], ParFormText[r], ParamValueText(ParValue[r])});

  t.WindowHeight = shown * 25 + 146;
  t.WindowWidth = scrolls ? 466 : 450;
  // One header row plus one row per parameter.
  t.GridRowCount = count + 1;
  t.GridHeight = shown * 25 + 29;
  t.GridWidth = scrolls ? 382 : 366;
  t.GridLeft = 20;
  t.GridTop = 20;
  t.PanelLeft = 20;
  t.PanelTop = 12;
  t.PanelHeight = t.GridHeight + 41;
  t.PanelWidth = t.GridWidth + 40;
  t.OkTop = t.PanelTop + t.PanelHeight + 7;
  t.OkLeft = (t.PanelWidth - 53) / 2;
  return t;
}

// ---- layouts --------------------------------------------------------------------------------

TableLayout LayoutTablesView(const TableViewContent& content, int labelWidth) {
  TableLayout l;
  const int gw = content.Grid.Width, gh = content.Grid.Height;
  // Example: a grid of 380 and a label of 200 give a window of max(442, 320) = 442, a panel of
  // max(420, 298) = 420 and a grid left of (420 - 380) / 2 = 20.
  l.WindowWidth = std::max(std::max(gw, labelWidth) + 62, content.MinWindowWidth);
  l.WindowHeight = gh + 113;
  l.PanelWidth = std::max(std::max(labelWidth, gw) + 40, content.MinPanelWidth);
  l.PanelHeight = gh + 45;
  l.GridLeft = (l.PanelWidth - gw) / 2;
  l.LabelLeft = (l.PanelWidth - labelWidth) / 2;
  l.OkTop = l.PanelTop + l.PanelHeight + 5;
  l.OkLeft = (l.PanelWidth - 53) / 2;
  return l;
}

TableLayout LayoutSingleTableView(const TableViewContent& content, int labelWidth) {
  TableLayout l;
  const int gw = content.Grid.Width, gh = content.Grid.Height;
  // Unlike LayoutTablesView there are no minimum widths; OK sits at a fixed gh + 56 and is centred
  // in the window rather than the panel.
  l.WindowWidth = std::max(gw, labelWidth) + 62;
  l.WindowHeight = gh + 113;
  l.PanelWidth = std::max(labelWidth, gw) + 40;
  l.PanelHeight = gh + 45;
  l.GridLeft = (l.PanelWidth - gw) / 2;
  l.LabelLeft = (l.PanelWidth - labelWidth) / 2;
  l.OkTop = gh + 56;
  l.OkLeft = (l.WindowWidth - 75) / 2;
  return l;
}
