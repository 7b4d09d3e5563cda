/*
 * Converts the program's block grid to and from a value, compares two such values cell by cell,
 * and reads a grid from scheme file lines without touching the program's own grid.
 * FirstDifference, SameGrid and CountDifferences all walk the cells through one row-major scan,
 * and each decides when that scan stops. GridFromBlocks and GridToBlocks copy between a SchemeGrid
 * and the shared Blocks, LastBlRow and LastBlCol. GridOfSchemeLines reads the two size lines first
 * and then one row line per row, and each row line is split into cell records.
 */
#include "structure/SchemeGrid.h"

#include <algorithm>

#include "platform/Platform.h"

const BlockElem& SchemeGrid::At(int r, int c) const {
  static const BlockElem kEmpty{};
  // Any row or column outside 1..MaxBlRows x 1..MaxBlCols, including 0 and negatives, yields the
  // shared empty cell instead of indexing Cells.
  if (r < 1 || r > MaxBlRows || c < 1 || c > MaxBlCols) return kEmpty;
  return Cells[r][c];
}

bool SameCell(const BlockElem& a, const BlockElem& b) {
  return a.BlKind == b.BlKind && a.BlText == b.BlText && a.BlArrow == b.BlArrow &&
         a.BlLevel == b.BlLevel;
}

const BlockElem& SchemeGrid::Used(int r, int c) const {
  static const BlockElem kEmpty{};
  // Cells beyond the used size count as empty even if Cells still holds data there, so leftovers
  // past Rows and Cols never make two grids differ.
  return r <= Rows && c <= Cols ? At(r, c) : kEmpty;
}

namespace {

template <typename F>
void ForEachDifference(const SchemeGrid& a, const SchemeGrid& b, F f) {
  // Scans the larger used size of the two grids, capped at the grid limits, so a row that only one
  // grid uses is compared against empty cells.
  const int rows = std::min(std::max(a.Rows, b.Rows), MaxBlRows);
  const int cols = std::min(std::max(a.Cols, b.Cols), MaxBlCols);
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= cols; ++c)
      if (!SameCell(a.Used(r, c), b.Used(r, c)) && !f(r, c)) return;
}

}  // namespace

CellDiff FirstDifference(const SchemeGrid& a, const SchemeGrid& b) {
  CellDiff d;
  ForEachDifference(a, b, [&](int r, int c) {
    d = {r, c};
    // Returning false stops the scan at the first difference; with no difference d keeps Row 0,
    // which converts to false.
    return false;
  });
  return d;
}

bool SameGrid(const SchemeGrid& a, const SchemeGrid& b) {
  // Sizes are checked separately because FirstDifference treats cells past the used part as empty,
  // so a grid with an extra empty row would otherwise match.
  return a.Rows == b.Rows && a.Cols == b.Cols && !FirstDifference(a, b);
}

int CountDifferences(const SchemeGrid& a, const SchemeGrid& b) {
  int n = 0;
  // The lambda always returns true, so the scan visits every differing cell and n ends as their
  // count.
  ForEachDifference(a, b, [&](int, int) { return ++n > 0; });
  return n;
}

std::string CellRecord(const BlockElem& cell) {
  return IntToStr(cell.BlKind) + "\\ " + cell.BlText + "\\ " + IntToStr(cell.BlArrow) + "\\ " +
         IntToStr(cell.BlLevel);
}

SchemeGrid GridFromBlocks() {
  SchemeGrid g;
  // Rows and Cols are clamped into 0..limit, while every cell is copied, including cells outside
  // the used part.
  g.Rows = std::clamp<int>(LastBlRow, 0, MaxBlRows);
  g.Cols = std::clamp<int>(LastBlCol, 0, MaxBlCols);
  for (int r = 1; r <= MaxBlRows; ++r)
    for (int c = 1; c <= MaxBlCols; ++c) g.Cells[r][c] = Blocks[r][c];
  return g;
}

void GridToBlocks(const SchemeGrid& grid) {
  for (int r = 1; r <= MaxBlRows; ++r)
    for (int c = 1; c <= MaxBlCols; ++c)
      Blocks[r][c] = r <= grid.Rows && c <= grid.Cols ? grid.Cells[r][c] : BlockElem{};
  LastBlRow = grid.Rows;
  LastBlCol = grid.Cols;
}

namespace {

// A numeric field of a cell record as the scheme reader converts it: a number (leading blanks
// allowed) rounded to 0..255.
template <typename Byte>
bool CellByte(const std::string& field, Byte& out) {
  long double v = 0;
  if (ValReal(field, v) != 0) return false;
  // The value is rounded to even before the range test; for example, "2.5" gives 2 and "255.4"
  // gives 255. The test is written as !(in range) so that a NaN also fails.
  v = RoundEven(v);
  if (!(v >= 0 && v <= 255)) return false;
  out = static_cast<Byte>(v);
  return true;
}

// One cell record "kind\ text\ arrow\ level" (the cell's end "\\" already cut off).
bool ReadCellRecord(std::string s, BlockElem& cell) {
  int p = Pos("\\", s);
  // The kind is the text before the first "\"; a kind that is missing or not a number rejects the
  // whole record.
  if (!CellByte(Copy(s, 1, p - 1), cell.BlKind)) return false;
  Delete(s, 1, p);
  p = Pos("\\", s);
  cell.BlText = p > 1 ? Trim(Copy(s, 1, p - 1)) : std::string();
  Delete(s, 1, p);
  p = Pos("\\", s);
  // An empty arrow field reads as 0, and the leading blank in " 0" is accepted by CellByte.
  if (!CellByte(p > 1 ? Copy(s, 1, p - 1) : std::string("0"), cell.BlArrow)) return false;
  Delete(s, 1, p);
  const std::string level = Trim(s);
  // The level is whatever is left after the third separator, trimmed; nothing left means level 0.
  return CellByte(level.empty() ? std::string("0") : level, cell.BlLevel);
}

bool ReadRowLine(std::string line, int r, SchemeGrid& g) {
  int c = 0;
  for (int p; (p = Pos("\\\\", line)) > 0;) {
    // The "\\" separator ends each cell, and Delete removes the cell together with both separator
    // characters (p + 1 of them). A row with more than MaxBlCols cells fails.
    if (++c > MaxBlCols || !ReadCellRecord(Copy(line, 1, p - 1), g.Cell(r, c))) return false;
    Delete(line, 1, p + 1);
  }
  // Text after the last "\\" is one more cell, and a line that ends in "\\" adds none.
  return line.empty() || (++c <= MaxBlCols && ReadCellRecord(line, g.Cell(r, c)));
}

// "#Name = value" with a whole value in 1..max, as the scheme reader reads its parameters.
bool SizeLine(const std::string& line, int max, int& value) {
  if (line.empty() || line[0] != '#') return false;
  const int eq = Pos("=", line);
  if (eq == 0) return false;
  long double v = 0;
  // Pos counts from 1, so substr(eq) starts just past the "=".
  if (ValReal(Trim(line.substr(static_cast<size_t>(eq))), v) != 0) return false;
  v = RoundEven(v);
  if (!(v >= 1 && v <= max)) return false;
  value = static_cast<int>(v);
  return true;
}

}  // namespace

bool GridOfSchemeLines(const std::vector<std::string>& lines, SchemeGrid& grid) {
  // The grid is reset first so that no cells from a previous value remain beyond the rows read
  // here.
  grid = SchemeGrid{};
  std::vector<std::string> data;
  for (const std::string& l : lines)
    if (!Trim(l).empty()) data.push_back(Trim(l));
  // Only the non-blank, trimmed lines count. With "#LastBlRow = 3" there must be exactly 5 of
  // them: the two size lines and three row lines.
  if (data.size() < 2 || !SizeLine(data[0], MaxBlRows, grid.Rows) ||
      !SizeLine(data[1], MaxBlCols, grid.Cols) ||
      data.size() != static_cast<size_t>(grid.Rows) + 2)
    return false;
  for (int r = 1; r <= grid.Rows; ++r)
    if (!ReadRowLine(data[static_cast<size_t>(r) + 1], r, grid)) return false;
  return true;
}
