// A small store set for formula tests: variables, vectors and matrices declared by name.
#pragma once

#include <cmath>
#include <memory>
#include <string>

#include "expr/Expr.h"
#include "support/TestSupport.h"

class StoreEnv {
public:
  int Var(const std::string& name, long double value, uint8_t type = tyReal) {
    VarElem& v = vars_[++nVar_];
    v.Name = name;
    v.VarType = type;
    v.Value = value;
    return nVar_;
  }
  VectElem& Vect(const std::string& name, int len, uint8_t type = tyReal) {
    VectElem& v = vects_[++nVect_];
    v.Name = name;
    v.ElemType = type;
    v.Len = len;
    for (auto& e : v.Elems) e = Undefined;
    return v;
  }
  MatrElem& Matr(const std::string& name, int rows, int cols, uint8_t type = tyReal) {
    MatrElem& m = matrs_[++nMatr_];
    m.Name = name;
    m.ElemType = type;
    m.Rows = static_cast<uint8_t>(rows);
    m.Cols = static_cast<uint8_t>(cols);
    for (auto& row : m.Elems)
      for (auto& e : row) e = Undefined;
    return m;
  }
  VarElem& VarAt(int i) { return vars_[i]; }
  StoreSet Set() const {
    StoreSet s;
    s.Vars = vars_.get();
    s.NVar = nVar_;
    s.Vects = vects_.get();
    s.NVect = nVect_;
    s.Matrs = matrs_.get();
    s.NMatr = nMatr_;
    return s;
  }

private:
  std::unique_ptr<VarElem[]> vars_{new VarElem[MaxVars + 1]};
  std::unique_ptr<VectElem[]> vects_{new VectElem[MaxVects + 1]};
  std::unique_ptr<MatrElem[]> matrs_{new MatrElem[MaxMatrs + 1]};
  int nVar_ = 0, nVect_ = 0, nMatr_ = 0;
};

// Run-time error message as the learner reads it (UTF-8), with or without its argument.
inline std::string RunTimeMsg(const std::string& text, const std::string& arg = "") {
  return "Ошибка времени исполнения !\r\r" + text + "\r" +
         (arg.empty() ? std::string(".") : "в точке x = " + arg + ".");
}

// Values from e^(a ln b) and the like are compared to 16 significant digits.
inline bool NearlyEqual(long double a, long double b) {
  long double scale = fabsl(a) > fabsl(b) ? fabsl(a) : fabsl(b);
  return fabsl(a - b) <= 1e-16L * (scale < 1 ? 1 : scale);
}
