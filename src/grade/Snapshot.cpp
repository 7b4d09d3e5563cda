/*
 * Copies the block grid's bounds, cells, cursor and back colour into a snapshot, and can put a
 * snapshot back into those globals. SnapshotOnShow saves the whole Blocks array and these globals,
 * installs a snapshot in their place, and restores the saved copy in its destructor.
 */
#include "grade/Snapshot.h"

#include <algorithm>
#include <iterator>

namespace {

void PutGrid(const SchemeSnapshot& s) {
  ClearGrid();
  // The bounds are clamped so that a snapshot's sizes cannot index past Blocks. ClearGrid empties
  // the grid first, so cells outside the bounds are left cleared.
  LastBlRow = std::clamp(s.LastBlRow, 0, MaxBlRows);
  LastBlCol = std::clamp(s.LastBlCol, 0, MaxBlCols);
  for (int r = 1; r <= LastBlRow; ++r)
    for (int c = 1; c <= LastBlCol; ++c) Blocks[r][c] = s.Cell(r, c);
  CurRow = s.CurRow;
  CurCol = s.CurCol;
  BackColor = s.BackColor;
}

}  // namespace

SchemeSnapshot SchemeSnapshot::OfGrid() {
  SchemeSnapshot s;
  s.LastBlRow = std::clamp<int>(::LastBlRow, 0, MaxBlRows);
  s.LastBlCol = std::clamp<int>(::LastBlCol, 0, MaxBlCols);
  s.CurRow = ::CurRow;
  s.CurCol = ::CurCol;
  s.BackColor = ::BackColor;
  s.Cells.reserve(static_cast<size_t>(s.LastBlRow * s.LastBlCol));
  for (int r = 1; r <= s.LastBlRow; ++r)
    for (int c = 1; c <= s.LastBlCol; ++c) s.Cells.push_back(Blocks[r][c]);
  return s;
}

const BlockElem& SchemeSnapshot::Cell(int row, int col) const {
  static const BlockElem empty;
  if (row < 1 || row > LastBlRow || col < 1 || col > LastBlCol) return empty;
  // Cells are stored row by row. With LastBlCol 5, row 2 column 3 is index 7.
  const size_t k = static_cast<size_t>((row - 1) * LastBlCol + (col - 1));
  return k < Cells.size() ? Cells[k] : empty;
}

SnapshotOnShow::SnapshotOnShow(const SchemeSnapshot& snapshot)
    : lastRow_(LastBlRow), lastCol_(LastBlCol), curRow_(CurRow), curCol_(CurCol),
      back_(BackColor) {
  // Every cell of Blocks is saved, not only those inside the bounds, and the destructor writes
  // them back in the same order.
  for (const auto& row : Blocks) grid_.insert(grid_.end(), std::begin(row), std::end(row));
  PutGrid(snapshot);
}

SnapshotOnShow::~SnapshotOnShow() {
  size_t k = 0;
  for (auto& row : Blocks)
    for (BlockElem& cell : row) cell = std::move(grid_[k++]);
  LastBlRow = lastRow_;
  LastBlCol = lastCol_;
  CurRow = curRow_;
  CurCol = curCol_;
  BackColor = back_;
}
