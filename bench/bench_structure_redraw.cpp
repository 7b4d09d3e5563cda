// What the editor does after each edit of a scheme that fills the whole grid, 50 rows by 10
// columns: the edit, the layout of the new structure, the scheme lines of the task, the grid put
// into the program's grid, and the scheme view of a 1024 x 768 screen (909 x 532 pixels) drawn
// anew. All of it should fit into one frame of 16 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "draw/Canvas.h"
#include "draw/SchemePicture.h"
#include "scheme/DataBlSch.h"
#include "scheme/SchemeFile.h"
#include "structure/Edit.h"
#include "structure/Layout.h"

namespace {

StructBlock Assign(const std::string& text) { return SimpleBlock(bkAssign, text); }

// Nine branches nested in their "нет" paths (ten columns), loops of the three kinds, and
// assignments down to the 50th row.
Structure WholeGrid() {
  StructBlock wide = BranchBlock("x > 9", {Assign("y := 9")});
  for (int i = 8; i >= 1; --i)
    wide = BranchBlock("x > " + std::to_string(i), {Assign("y := " + std::to_string(i))}, {wide});
  LoopSpec counting{lkFor, "C1", "", "i", "1", "n", "1"};
  LoopSpec until{lkUntil, "C2", "k > 9", "", "", "", ""};
  Structure s;
  s.Main = {SimpleBlock(bkVarDecl, "x, y, i, n, k"), SimpleBlock(bkInput, "x, n"), wide,
            LoopBlock(counting, {BranchBlock("y > i", {Assign("y := y - i")}),
                                 LoopBlock(until, {Assign("k := k + 1")})})};
  while (MeasureLayout(s).Rows < MaxBlRows - 1) s.Main.push_back(Assign("y := y + 1"));
  s.Main.push_back(SimpleBlock(bkOutput, "y"));
  return s;
}

void BM_EditLayOutAndRedraw50x10(benchmark::State& state) {
  EnsureGuiApplication();
  Structure s = WholeGrid();
  const LayoutSize size = MeasureLayout(s);
  if (size.Rows != MaxBlRows || size.Cols != MaxBlCols) {
    state.SkipWithError("the scheme does not fill 50 x 10");
    return;
  }
  ResetAllData();
  Canvas view(909, 532);
  long long n = 0;
  for (auto _ : state) {
    const EditResult r = SetBlockText(s, Place{{}, 5}, "y := y + " + std::to_string(n++ % 10));
    const LayoutResult lay = LayOut(r.Scheme);
    const auto lines = SchemeFileLines(lay.Grid.Cells, lay.Grid.Rows, lay.Grid.Cols);
    GridToBlocks(lay.Grid);
    DrawWholeSchemeH(view, CurrentSchemeView(), 516);
    benchmark::DoNotOptimize(view.Image().constBits());
    benchmark::DoNotOptimize(lines.size());
    s = r.Scheme;
  }
}
BENCHMARK(BM_EditLayOutAndRedraw50x10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
