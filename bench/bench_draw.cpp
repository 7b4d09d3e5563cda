// Drawing a whole 50 x 10 grid of blocks: every cell used, the block kinds and texts of a real
// scheme repeated over the grid. A frame is 16 ms; the scheme view redraws the whole picture on
// every step and every scroll.
#include <benchmark/benchmark.h>

#include "draw/BlockDraw.h"
#include "draw/Canvas.h"
#include "draw/SchemePicture.h"
#include "platform/Platform.h"
#include "scheme/DataBlSch.h"

namespace {

struct CellSpec {
  uint8_t kind;
  const char* text;
  uint8_t arrow;
  uint8_t level;
};

// Rows of a scheme with a loop around two branches, as in the table example, ten columns wide.
const CellSpec kRows[][3] = {
    {{1, "", 0, 0}, {0, "", 0, 0}, {0, "", 0, 0}},
    {{7, "Цел  MaxB, Nmax, MinB, Nmin, i;  Вещ  ;", 0, 0}, {0, "", 0, 0}, {0, "", 0, 0}},
    {{6, "Цел  B[1..16];", 0, 0}, {0, "", 0, 0}, {0, "", 0, 0}},
    {{3, "B", 0, 0}, {0, "", 0, 0}, {0, "", 0, 0}},
    {{5, "MaxB := B[1]", 0, 0}, {0, "", 0, 0}, {0, "", 0, 0}},
    {{15, "3;Cycle1;i;2;16;1", 0, 1}, {13, "", 0, 0}, {19, "", 0, 0}},
    {{11, "B[i] > MaxB", 0, 1}, {12, "", 0, 0}, {21, "", 0, 0}},
    {{5, "MaxB := B[i]", 0, 1}, {10, "", 0, 0}, {21, "", 0, 0}},
    {{5, "Nmax := i", 1, 1}, {10, "", 2, 0}, {21, "", 0, 0}},
    {{16, "3;Cycle1;i;2;16;1", 0, 1}, {14, "", 0, 0}, {20, "", 0, 0}},
    {{15, "1;C1;R <= N", 0, 1}, {13, "", 0, 0}, {19, "", 0, 0}},
    {{5, "F := F*R", 0, 1}, {4, "F, R, N", 0, 0}, {21, "", 0, 0}},
    {{16, "1;C1;R <= N", 0, 1}, {14, "", 0, 0}, {20, "", 0, 0}},
    {{15, "2;C2", 0, 1}, {8, "P(Вход: Цел n Выход: Цел m)", 0, 0}, {0, "", 0, 0}},
    {{16, "2;C2;x > 5", 0, 1}, {2, "", 0, 0}, {0, "", 0, 0}},
};

void FillGrid() {
  ResetAllData();
  LastBlRow = MaxBlRows;
  LastBlCol = MaxBlCols;
  const int n = sizeof(kRows) / sizeof(kRows[0]);
  for (int r = 1; r <= MaxBlRows; ++r)
    for (int c = 1; c <= MaxBlCols; ++c) {
      const CellSpec& s = kRows[(r - 1) % n][(c - 1) % 3];
      BlockElem& b = Blocks[r][c];
      // every cell holds something: empty places of the pattern become assignments
      b.BlKind = s.kind ? static_cast<BlockKind>(s.kind) : bkAssign;
      b.BlText = s.kind ? W(s.text) : W("Nmin := i");
      b.BlArrow = static_cast<ArrowCode>(s.arrow);
      b.BlLevel = s.level;
    }
  CurRow = 5;
  CurCol = 1;
}

// The whole grid into one picture (1802 x 3502 pixels): 500 cells.
void BM_DrawWholeGrid(benchmark::State& state) {
  EnsureGuiApplication();
  FillGrid();
  SchemeView view = CurrentSchemeView();
  view.HorzPos = view.VertPos = 0;
  Canvas scheme(WholeSchemeWidth(view), WholeSchemeHeight(view));
  for (auto _ : state) {
    DrawWholeSchemeH(scheme, view, scheme.Height());
    benchmark::DoNotOptimize(scheme.Image().constBits());
  }
  state.SetItemsProcessed(state.iterations() * MaxBlRows * MaxBlCols);
}
BENCHMARK(BM_DrawWholeGrid)->Unit(benchmark::kMillisecond);

// What the main window redraws on a step: the 50 x 10 grid into the scheme picture of a
// 1024 x 768 screen (909 x 532), the cells outside the view skipped.
void BM_DrawSchemeView(benchmark::State& state) {
  EnsureGuiApplication();
  FillGrid();
  Canvas scheme(909, 532);
  SchemeView view = CurrentSchemeView();
  view.HorzPos = view.VertPos = 0;
  for (auto _ : state) {
    DrawWholeSchemeH(scheme, view, 516);
    benchmark::DoNotOptimize(scheme.Image().constBits());
  }
}
BENCHMARK(BM_DrawSchemeView)->Unit(benchmark::kMillisecond);

// One cell of each common kind, cleared and drawn.
void BM_DrawOneCell(benchmark::State& state) {
  EnsureGuiApplication();
  FillGrid();
  Canvas cell(CellWidth, CellHeight);
  int i = 0;
  for (auto _ : state) {
    const BlockElem& b = Blocks[1 + i % 15][1 + i % 2];
    ClearBitmap(cell, clSchemeBack);
    DrawBlock(cell, b, clWhite, clSchemeBack, std::string());
    benchmark::DoNotOptimize(cell.Image().constBits());
    ++i;
  }
}
BENCHMARK(BM_DrawOneCell)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
