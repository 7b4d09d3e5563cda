// Laying a structure out on the block grid, and reading the structure back from a grid.
// The layout rules are written at the top of Layout.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "structure/SchemeGrid.h"
#include "structure/Structure.h"

// Where a block stands: its first cell (the block itself, a branch's fork, a loop's head) and
// the last row it takes (a loop's foot, a branch's join row; the same row for other blocks).
struct BlockMark {
  Place At;
  int Row = 0, Col = 0, LastRow = 0;
};

// An insertion point on a flow line: a new block inserted at `At` is drawn at the point
// ((Col - 1) * 180 + 90, (Row - 1) * 70 + Y) of the scheme picture. Y is 0 (the top of the
// cell, where the arrow from the cell above ends) or 55 (below a block on which two paths join).
struct PointMark {
  Place At;
  int Row = 0, Col = 0, Y = 0;
};

constexpr int kJoinPointY = 55;

struct LayoutResult {
  bool Ok = false;
  std::string Message;  // why the structure cannot be laid out (Windows-1251)
  SchemeGrid Grid;
  std::vector<BlockMark> BlockMarks;  // the begin, every block in the order of the text, the end
  std::vector<PointMark> Points;      // every insertion point, in the same order
};

// The rows and columns a structure needs.
struct LayoutSize {
  int Rows = 0, Cols = 0;
};
LayoutSize MeasureLayout(const Structure& s);
// The refusal of a structure that does not fit into 50 rows or 10 columns, saying which limit;
// empty when it fits.
std::string SizeRefusal(const LayoutSize& size);

// The grid of a structure: every block, placeholder, line piece, arrow code and level. Refused
// when the structure does not fit or holds a block that no grid can show (a simple block of a
// kind other than input .. call, a loop kind other than 1, 2, 3).
LayoutResult LayOut(const Structure& s);

// ---- reading ---------------------------------------------------------------------------------

struct ReadResult {
  bool Ok = false;
  Structure Scheme;
  std::string Message;  // Windows-1251; names the cell (Row, Col) when there is one
  int Row = 0, Col = 0;
};

// What a scheme must be: either, a main scheme ("Начало" ... "Конец") or a procedure (the
// begin of a procedure ... "Конец процедуры").
enum class SchemeRole : uint8_t { Any, Main, Procedure };

// The structure of a grid laid out exactly as LayOut lays it out; otherwise a message naming
// the first cell that breaks the layout rules.
ReadResult ReadStructure(const SchemeGrid& grid, SchemeRole role = SchemeRole::Any);

// The structure the flow of a grid describes, as the run walks it: from the begin block down,
// into the "нет" path at the first fork-down cell to the right of a branch, back along the
// join to the branch's column, from a loop head to its foot in the same column. Line pieces,
// placeholders, levels, the arrows of the "да" paths and whatever lies off the flow are not
// looked at, so a scheme written by hand with wrong or missing line pieces is read as its flow
// goes. A message names the first cell where the flow cannot be followed.
ReadResult ReadStructureLoosely(const SchemeGrid& grid, SchemeRole role = SchemeRole::Any);
