// The records of the three value stores and the marker of a value not yet defined.
// Store arrays are numbered from 1: entry 0 is never used.
#pragma once

#include <cstdint>
#include <string>

constexpr long double Undefined = 1e20L;
// Any value of 9.99e19 or more read from a store counts as undefined.
inline bool IsUndefined(long double v) { return v >= 9.99e19L; }

// Type codes of variables and table elements.
constexpr uint8_t tyInteger = 1;  // "Цел"
constexpr uint8_t tyReal = 2;     // "Вещ"

constexpr int MaxVars = 50;
constexpr int MaxVects = 4;
constexpr int MaxMatrs = 4;
constexpr int MaxVectLen = 20;
constexpr int MaxMatrDim = 10;

struct VarElem {
  std::string Name;
  uint8_t VarType = tyInteger;
  long double Value = 0;
  bool operator==(const VarElem&) const = default;
};

struct VectElem {
  std::string Name;
  uint8_t ElemType = tyInteger;
  int32_t Len = 0;
  long double Elems[MaxVectLen + 1] = {};  // 1..Len used
  bool operator==(const VectElem&) const = default;
};

struct MatrElem {
  std::string Name;
  uint8_t ElemType = tyInteger;
  uint8_t Rows = 0;
  uint8_t Cols = 0;
  long double Elems[MaxMatrDim + 1][MaxMatrDim + 1] = {};  // [i][j], 1..Rows x 1..Cols used
  bool operator==(const MatrElem&) const = default;
};

// A store set: the three stores with their counts. Formula operations read it; the used
// entries are Vars[1..NVar], Vects[1..NVect], Matrs[1..NMatr].
struct StoreSet {
  const VarElem* Vars = nullptr;
  int NVar = 0;
  const VectElem* Vects = nullptr;
  int NVect = 0;
  const MatrElem* Matrs = nullptr;
  int NMatr = 0;
};
