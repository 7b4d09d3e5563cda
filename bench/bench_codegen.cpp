// A scheme of 50 rows written as text: its reading and layout on the grid, as a task file's
// [algorithm] section is read; and the program of that scheme in each language, as the
// studio's code pane writes it after an edit.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "codegen/Codegen.h"
#include "platform/Platform.h"
#include "schemetext/SchemeText.h"

namespace {

// Declarations, input, nested loops of the three kinds with branches, assignments down to the
// 49th row, the output: a scheme of 50 rows, every text one the engine reads.
std::vector<std::string> FiftyRows() {
  std::vector<std::string> t = {
      "начало",
      "описание переменных: Цел  n, i, j, k, c;  Вещ  s, x;",
      "описание таблиц: Вещ  B[1..20];",
      "ввод n, x",
      "s := 0",
      "цикл C1 для i от 1 до n шаг 1",
      "    B[i] := x * i / 3",
      "    если B[i] > s",
      "        s := B[i]",
      "    иначе",
      "        цикл C2 пока s < 10",
      "            s := s + SQRT(ABS(x)) + 1",
      "k := 0",
      "цикл C3",
      "    k := k + 1",
      "    если k mod 2 = 0",
      "        c := k div 2",
      "до (k >= n) or (k > 100)",
  };
  for (int r = 0; r < 29; ++r) t.push_back("s := s + " + std::to_string(r) + " * x");
  t.push_back("вывод s, k, c");
  t.push_back("конец");
  std::vector<std::string> cp;
  for (const std::string& l : t) cp.push_back(W(l));
  return cp;
}

void BM_TextToGrid50Rows(benchmark::State& state) {
  const std::vector<std::string> text = FiftyRows();
  SchemeGrid g;
  TextError e;
  if (!GridOfSchemeText(text, SchemeRole::Main, g, e) || g.Rows != 50) {
    state.SkipWithError(("the text is not a scheme of 50 rows: " + std::to_string(g.Rows) + " " +
                         TextErrorWhat(e, TextLang::English)).c_str());
    return;
  }
  for (auto _ : state) {
    const bool ok = GridOfSchemeText(text, SchemeRole::Main, g, e);
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(g.Cells[50][1].BlKind);
  }
}
BENCHMARK(BM_TextToGrid50Rows)->Unit(benchmark::kMicrosecond);

void Generate(benchmark::State& state, CodeLang lang) {
  ProgramSchemes p;
  p.Main = ReadSchemeText(FiftyRows()).Scheme;
  for (auto _ : state) {
    const GeneratedCode code = GenerateCode(p, lang);
    benchmark::DoNotOptimize(code.Lines.size());
  }
}

void BM_GeneratePascal(benchmark::State& state) { Generate(state, CodeLang::Pascal); }
void BM_GeneratePython(benchmark::State& state) { Generate(state, CodeLang::Python); }
void BM_GenerateCpp(benchmark::State& state) { Generate(state, CodeLang::Cpp); }
void BM_GenerateSchool(benchmark::State& state) { Generate(state, CodeLang::School); }
BENCHMARK(BM_GeneratePascal)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GeneratePython)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GenerateCpp)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GenerateSchool)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
