// A block grid as a value: the cells of a scheme with its used size, the same records the
// program's grid holds (kind, text, arrow code, level), rows 1..50 and columns 1..10.
#pragma once

#include <string>
#include <vector>

#include "scheme/DataBlSch.h"

struct SchemeGrid {
  int Rows = 0;  // the used rows, as LastBlRow
  int Cols = 1;  // the used columns, as LastBlCol
  BlockGrid Cells;  // [row][col], 1-based; row 0 and column 0 are not used (every cell empty)

  // The cell at (r, c); outside 1..50 x 1..10 an empty cell.
  const BlockElem& At(int r, int c) const;
  // The cell at (r, c) of the used part; beyond it an empty cell, as the run sees it.
  const BlockElem& Used(int r, int c) const;
  BlockElem& Cell(int r, int c) { return Cells[r][c]; }  // r, c within the grid
};

bool SameCell(const BlockElem& a, const BlockElem& b);

// Where two grids first differ, row by row over the larger of their used parts (cells beyond a
// grid's used part count as empty); Row 0 when the cells agree. Sizes alone are not compared.
struct CellDiff {
  int Row = 0, Col = 0;
  explicit operator bool() const { return Row != 0; }
};
CellDiff FirstDifference(const SchemeGrid& a, const SchemeGrid& b);
// Equal sizes and equal used cells.
bool SameGrid(const SchemeGrid& a, const SchemeGrid& b);
// How many used cells differ (over the larger used part).
int CountDifferences(const SchemeGrid& a, const SchemeGrid& b);

// A cell written as the scheme file writes it ("15\ 3;C3;i;1;12;1\ 0\ 1"), for messages and
// test output.
std::string CellRecord(const BlockElem& cell);

// The program's grid (Blocks, LastBlRow, LastBlCol) as a value, and a value put into it (every
// cell of the program's grid is written, those outside the used part emptied).
SchemeGrid GridFromBlocks();
void GridToBlocks(const SchemeGrid& grid);

// The grid of a scheme file's lines, read without the program's grid, files or messages: the
// two lines "#LastBlRow = N" and "#LastBlCol = M" (N in 1..50, M in 1..10), then exactly N row
// lines of cell records, blank lines passed over, every line trimmed, each cell read as the
// program's scheme reader reads it. False on anything that reader would stop at (a bad number,
// more than 10 cells in a row, rows missing or left over); grid is then undefined.
bool GridOfSchemeLines(const std::vector<std::string>& lines, SchemeGrid& grid);
