// The editor's work after an edit on a scheme that fills the whole grid, 50 rows by 10
// columns: the edit itself (a text changed, a block inserted and deleted again) and the layout
// of the new structure; and the strict reading of such a grid, as a file is opened.

#include <benchmark/benchmark.h>

#include <string>

#include "structure/Edit.h"
#include "structure/Layout.h"

namespace {

StructBlock A(const std::string& text) { return SimpleBlock(bkAssign, text); }

LoopSpec Spec(int kind, const std::string& name, const std::string& cond) {
  LoopSpec l;
  l.Kind = kind;
  l.Name = name;
  if (kind == lkFor) {
    l.Param = "i";
    l.From = "1";
    l.To = "n";
    l.Step = "1";
  } else {
    l.Cond = cond;
  }
  return l;
}

// Branches nested in their "нет" paths ten columns wide, loops of every kind with branches in
// them, and assignments down to row 49: 50 rows, 10 columns.
Structure FullGrid() {
  StructBlock wide = BranchBlock("x > 8", {A("y := 8")});
  for (int i = 7; i >= 0; --i)
    wide = BranchBlock("x > " + std::to_string(i), {A("y := " + std::to_string(i))}, {wide});
  Structure s;
  s.Main.push_back(SimpleBlock(bkVarDecl, "x, y, i, n, k"));
  s.Main.push_back(SimpleBlock(bkInput, "x, n"));
  s.Main.push_back(wide);
  s.Main.push_back(LoopBlock(Spec(lkFor, "F", ""),
                             {BranchBlock("y > i", {A("y := y - i")}, {A("k := k + 1")}),
                              LoopBlock(Spec(lkWhile, "W", "k < 3"), {A("k := k + 1")})}));
  s.Main.push_back(LoopBlock(Spec(lkUntil, "U", "k > 9"), {A("k := k + 2")}));
  while (MeasureLayout(s).Rows < MaxBlRows - 1) s.Main.push_back(A("y := y + 1"));
  s.Main.push_back(SimpleBlock(bkOutput, "y"));
  return s;
}

bool Fills(const Structure& s, benchmark::State& state) {
  const LayoutSize size = MeasureLayout(s);
  if (size.Rows == MaxBlRows && size.Cols == MaxBlCols) return true;
  state.SkipWithError("the scheme does not fill 50 x 10");
  return false;
}

void BM_LayOut50x10AfterTextEdit(benchmark::State& state) {
  Structure s = FullGrid();
  if (!Fills(s, state)) return;
  long long n = 0;
  for (auto _ : state) {
    const EditResult r = SetBlockText(s, Place{{}, 6}, "y := y + " + std::to_string(n++ % 10));
    const LayoutResult lay = LayOut(r.Scheme);
    benchmark::DoNotOptimize(lay.Grid.Cells[50][1].BlKind);
    s = r.Scheme;
  }
}
BENCHMARK(BM_LayOut50x10AfterTextEdit)->Unit(benchmark::kMicrosecond);

// A block inserted after the branches (the scheme grows to 50 rows) and deleted again, each
// laid out: two edits an iteration.
void BM_LayOut50x10AfterInsertAndDelete(benchmark::State& state) {
  Structure s = FullGrid();
  s.Main.pop_back();  // room for the block inserted
  const Place at{{}, 3};
  for (auto _ : state) {
    const EditResult in = InsertBlock(s, at, A("z := 1"));
    const LayoutResult a = LayOut(in.Scheme);
    const EditResult out = DeleteBlock(in.Scheme, at);
    const LayoutResult b = LayOut(out.Scheme);
    benchmark::DoNotOptimize(a.Grid.Rows + b.Grid.Rows);
    if (a.Grid.Rows != MaxBlRows || a.Grid.Cols != MaxBlCols || b.Grid.Rows != MaxBlRows - 1) {
      state.SkipWithError("the scheme does not fill 50 x 10 after the insertion");
      return;
    }
  }
}
BENCHMARK(BM_LayOut50x10AfterInsertAndDelete)->Unit(benchmark::kMicrosecond);

void BM_ReadStructure50x10(benchmark::State& state) {
  const Structure s = FullGrid();
  if (!Fills(s, state)) return;
  const SchemeGrid g = LayOut(s).Grid;
  for (auto _ : state) {
    const ReadResult r = ReadStructure(g);
    benchmark::DoNotOptimize(r.Ok);
  }
}
BENCHMARK(BM_ReadStructure50x10)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
