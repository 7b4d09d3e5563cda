// Formulas: an arithmetic formula or a condition (the first byte chooses) parsed against a small
// store set and, when it parses, evaluated; the result is formatted as the program shows it.
#include "FuzzKit.h"
#include "expr/Expr.h"
#include "expr/StdFuncs.h"
#include "platform/Platform.h"

namespace {

VarElem g_vars[MaxVars + 1];
VectElem g_vects[MaxVects + 1];
MatrElem g_matrs[MaxMatrs + 1];

StoreSet Stores() {
  // a, b, x real; i, n integer; u undefined; B[1..5] integer; A[1..3,1..3] real.
  const struct {
    const char* name;
    uint8_t type;
    long double value;
  } vars[] = {{"a", tyReal, 2.5L}, {"b", tyReal, -3},  {"x", tyReal, 0.5L},
              {"i", tyInteger, 2}, {"n", tyInteger, 5}, {"u", tyReal, Undefined}};
  int n = 0;
  for (const auto& v : vars) {
    g_vars[++n].Name = v.name;
    g_vars[n].VarType = v.type;
    g_vars[n].Value = v.value;
  }
  g_vects[1].Name = "B";
  g_vects[1].ElemType = tyInteger;
  g_vects[1].Len = 5;
  for (int k = 1; k <= 5; ++k) g_vects[1].Elems[k] = k * 10;
  g_matrs[1].Name = "A";
  g_matrs[1].ElemType = tyReal;
  g_matrs[1].Rows = g_matrs[1].Cols = 3;
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 3; ++c) g_matrs[1].Elems[r][c] = r - c * 0.5L;
  g_matrs[1].Elems[3][3] = Undefined;
  StoreSet s;
  s.Vars = g_vars;
  s.NVar = n;
  s.Vects = g_vects;
  s.NVect = 1;
  s.Matrs = g_matrs;
  s.NMatr = 1;
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const StoreSet stores = (QuietMessages(), Stores());
  if (size == 0) return 0;
  const bool logic = data[0] & 1;
  std::string text = AsText(data + 1, size - 1);
  // Each input starts from the formula language's first state: RND from its start, no error.
  ResetRandom();
  FormulaErrMsg.clear();
  CondTraceText.clear();
  ExprTree tree;
  bool error = false;
  if (logic) {
    ParseLogic(text, tree, stores);
    if (!tree.Empty()) EvalLogicTree(tree, stores, error);
  } else {
    ParseArith(text, tree, stores);
    if (!tree.Empty()) {
      const long double v = EvalArithTree(tree, stores, error);
      if (!error) FormatGeneral(v);
    }
  }
  return 0;
}
