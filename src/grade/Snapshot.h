// What a control test leaves to draw: the scheme as the run left it, with its trace column.
// The drawing itself is done above the core (src/draw reads the grid where the engine keeps
// it); SnapshotOnShow puts a snapshot there for as long as a picture is being drawn.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scheme/DataBlSch.h"

// One text of the trace column: the band of grid row Row, Y pixels from its top.
struct TraceLine {
  int Row = 0;
  int Y = 0;
  uint32_t Colour = 0;  // $BBGGRR
  bool Underline = false;
  std::string Text;     // Windows-1251
  bool operator==(const TraceLine&) const = default;
};

struct SchemeSnapshot {
  int LastBlRow = 0, LastBlCol = 0;
  int CurRow = 0, CurCol = 0;     // the block the run stood on; (0, 0) none
  uint32_t BackColor = clSchemeBack;
  std::vector<BlockElem> Cells;   // rows 1..LastBlRow, each of columns 1..LastBlCol
  std::vector<TraceLine> Trace;   // the trace column, in the order the texts were written

  // The grid as it stands now (Blocks, LastBlRow, LastBlCol, CurRow, CurCol, BackColor).
  static SchemeSnapshot OfGrid();
  const BlockElem& Cell(int row, int col) const;  // 1-based
};

// For the life of the object the snapshot's grid is the one the engine keeps (Blocks,
// LastBlRow, LastBlCol, CurRow, CurCol, BackColor), so that the drawing code draws it; then
// the grid that was there comes back.
class SnapshotOnShow {
public:
  explicit SnapshotOnShow(const SchemeSnapshot& snapshot);
  ~SnapshotOnShow();
  SnapshotOnShow(const SnapshotOnShow&) = delete;
  SnapshotOnShow& operator=(const SnapshotOnShow&) = delete;

private:
  std::vector<BlockElem> grid_;  // the whole grid that was there, row 0 to MaxBlRows
  int lastRow_, lastCol_, curRow_, curCol_;
  uint32_t back_;
};
