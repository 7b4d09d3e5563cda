#include "structure/SchemeGrid.h"

#include <algorithm>

#include "platform/Platform.h"

const BlockElem& SchemeGrid::At(int r, int c) const {
  static const BlockElem kEmpty{};
  if (r < 1 || r > MaxBlRows || c < 1 || c > MaxBlCols) return kEmpty;
  return Cells[r][c];
}

bool SameCell(const BlockElem& a, const BlockElem& b) {
  return a.BlKind == b.BlKind && a.BlText == b.BlText && a.BlArrow == b.BlArrow &&
         a.BlLevel == b.BlLevel;
}

const BlockElem& SchemeGrid::Used(int r, int c) const {
  static const BlockElem kEmpty{};
  return r <= Rows && c <= Cols ? At(r, c) : kEmpty;
}

namespace {

template <typename F>
void ForEachDifference(const SchemeGrid& a, const SchemeGrid& b, F f) {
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
    return false;
  });
  return d;
}

bool SameGrid(const SchemeGrid& a, const SchemeGrid& b) {
  return a.Rows == b.Rows && a.Cols == b.Cols && !FirstDifference(a, b);
}

int CountDifferences(const SchemeGrid& a, const SchemeGrid& b) {
  int n = 0;
  ForEachDifference(a, b, [&](int, int) { return ++n > 0; });
  return n;
}

std::string CellRecord(const BlockElem& cell) {
  return IntToStr(cell.BlKind) + "\\ " + cell.BlText + "\\ " + IntToStr(cell.BlArrow) + "\\ " +
         IntToStr(cell.BlLevel);
}

SchemeGrid GridFromBlocks() {
  SchemeGrid g;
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
