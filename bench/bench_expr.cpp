// Parse and evaluation of a typical assignment formula against a full store set: 50 variables,
// 4 vectors of 20 elements and 4 matrices of 10 x 10, the names looked up at the end of the
// variable store.

#include <benchmark/benchmark.h>

#include <string>

#include "expr/Expr.h"
#include "platform/Platform.h"

namespace {

// Each store is filled to its capacity, slots counted from 1; variable i is a real named "v" plus
// i with value i, vector elements equal their index, and matrix element [r,c] holds r*c.
struct FullStores {
  VarElem vars[MaxVars + 1];
  VectElem vects[MaxVects + 1];
  MatrElem matrs[MaxMatrs + 1];

  FullStores() {
    for (int i = 1; i <= MaxVars; ++i) {
      vars[i].Name = "v" + std::to_string(i);
      vars[i].VarType = tyReal;
      vars[i].Value = i;
    }
    const char* names[] = {"a", "b", "c", "d", "e"};
    // The formula's names go in the last five variable slots, so looking them up passes every
    // other variable first; with 50 variables, a to e are slots 46 to 50 and hold 46 to 50.
    for (int k = 0; k < 5; ++k) vars[MaxVars - 4 + k].Name = names[k];
    for (int i = 1; i <= MaxVects; ++i) {
      vects[i].Name = "T" + std::to_string(i);
      vects[i].Len = MaxVectLen;
      for (int j = 1; j <= MaxVectLen; ++j) vects[i].Elems[j] = j;
    }
    for (int i = 1; i <= MaxMatrs; ++i) {
      matrs[i].Name = "M" + std::to_string(i);
      matrs[i].Rows = matrs[i].Cols = MaxMatrDim;
      for (int r = 1; r <= MaxMatrDim; ++r)
        for (int c = 1; c <= MaxMatrDim; ++c) matrs[i].Elems[r][c] = r * c;
    }
  }
  StoreSet Set() const { return StoreSet{vars, MaxVars, vects, MaxVects, matrs, MaxMatrs}; }
};

void BM_ParseAndEvaluate(benchmark::State& state) {
  FullStores stores;
  const StoreSet set = stores.Set();
  const std::string formula = "a*b + c/d - SQRT(e)";
  for (auto _ : state) {
    bool error = false;
    long double v = EvalArith(formula, set, error);
    benchmark::DoNotOptimize(v);
    if (error) state.SkipWithError("the formula did not evaluate");
  }
}
BENCHMARK(BM_ParseAndEvaluate);

void BM_EvaluateParsedTree(benchmark::State& state) {
  FullStores stores;
  const StoreSet set = stores.Set();
  std::string formula = "a*b + c/d - SQRT(e)";
  ExprTree tree;
  // The formula is parsed once, before the timed loop, so the loop measures the evaluation of the
  // tree alone.
  ParseArith(formula, tree, set);
  for (auto _ : state) {
    bool error = false;
    long double v = EvalArithTree(tree, set, error);
    benchmark::DoNotOptimize(v);
  }
}
BENCHMARK(BM_EvaluateParsedTree);

void BM_ConditionWithTrace(benchmark::State& state) {
  FullStores stores;
  const StoreSet set = stores.Set();
  // The condition reads one vector element and one matrix element; T1[3] holds 3 and M4[2,5] holds
  // 2*5 = 10.
  const std::string condition = "(a > b) and (T1[3] <= M4[2,5]) or not c = d";
  for (auto _ : state) {
    bool error = false;
    bool r = EvalCond(condition, set, error);
    benchmark::DoNotOptimize(r);
    if (error) state.SkipWithError("the condition did not evaluate");
  }
}
BENCHMARK(BM_ConditionWithTrace);

}  // namespace

BENCHMARK_MAIN();
