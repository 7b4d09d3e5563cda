// Helpers of the structure tests: the shipped schemes as grids, a short notation for grids,
// the level rule, random structures and an interpreter of structures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "structure/Layout.h"
#include "structure/SchemeGrid.h"
#include "structure/Structure.h"

// ---- structures in short ---------------------------------------------------------------------

// An assignment block, a loop of a loop text ("1;W;x<3") around a body, a main scheme.
inline StructBlock A(const std::string& text) { return SimpleBlock(bkAssign, text); }
inline StructBlock Loop(const std::string& text, BlockSeq body = {}) {
  return LoopBlock(SplitLoopSpec(text), std::move(body));
}
inline Structure Main(BlockSeq seq) {
  Structure s;
  s.Main = std::move(seq);
  return s;
}
// The while loop most cases use.
inline const char* const kW = "1;W;x<3";

// ---- grids -----------------------------------------------------------------------------------

// Every scheme of an example file (lines as the file holds them): the main scheme, then each
// procedure. Read by the program's own readers in the current folder, which should be a
// temporary one.
std::vector<SchemeGrid> SchemesOfExample(const std::vector<std::string>& lines);
// The lines of a file of the tests' data, relative to tests/.
std::vector<std::string> TestDataLines(const std::string& relative);

// A grid in short notation: one text per row, cells separated by "|", a cell written as
// "kind [text] [,arrow] [@level]" (text: one word without blanks; missing parts 0 and empty;
// cells missing at the end of a row are empty). UTF-8 texts become Windows-1251.
SchemeGrid GridOf(int cols, const std::vector<std::string>& rows);
// A grid as rows of cell records, for failure output (UTF-8).
std::string GridText(const SchemeGrid& g);

// The first used cell whose level breaks the rule the run relies on (the level of the cell
// above, plus 1 on a loop head not below a loop foot, minus 1 below a loop foot unless on a
// loop head; 0 in row 1 and on a fork-down cell); row 0 when there is none.
CellDiff LevelRuleBreak(const SchemeGrid& g);

// ---- random structures -------------------------------------------------------------------------

// A small generator of our own, so that a seed gives the same structures everywhere.
class TestRandom {
public:
  explicit TestRandom(uint64_t seed) : state_(seed * 2862933555777941757ULL + 3037000493ULL) {}
  uint32_t Next();
  int Below(int n) { return n <= 1 ? 0 : static_cast<int>(Next() % static_cast<uint32_t>(n)); }
  int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }
  bool Chance(int percent) { return Below(100) < percent; }

private:
  uint64_t state_;
};

// Blocks of every kind, texts of every sort (Russian, blanks, ";", empty), branches and loops
// of every kind nested to `depth`, empty paths and bodies; about `blocks` blocks at most.
Structure WildStructure(TestRandom& rnd, int blocks, int depth);

// A structure the engine can run, whose path depends on the data: a declaration of s and one
// counter per loop first; simple blocks "s := s + 1" and outputs of s; branch conditions
// "(s*A+B) mod M < T"; each loop with its own counter nK, set to 0 right before the loop: a
// while loop "nK < T" and a do-until loop "nK >= T" count it up in their body, a counting loop
// runs nK from 1 to T. T is at most 3, so every run ends.
Structure RunnableStructure(TestRandom& rnd, int blocks, int depth);

// One executed block as the run shows it: its cell and what the cell holds.
struct ExecutedBlock {
  int Row = 0, Col = 0;
  int Kind = 0;
  std::string Text;
  bool operator==(const ExecutedBlock&) const = default;
};
void PrintTo(const ExecutedBlock& b, std::ostream* os);

// The blocks a run of a runnable structure executes after its begin block, in order, with the
// cells its layout gives them (a loop's foot is the last row of its mark), and the final value
// of s. Stops after `limit` blocks.
std::vector<ExecutedBlock> InterpretStructure(const Structure& s, const LayoutResult& layout,
                                              long long& finalS, int limit);
