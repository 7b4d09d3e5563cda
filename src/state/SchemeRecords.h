// The records of the scheme and its lists: the cell of the block grid with its kind and arrow
// codes, a table declaration, a resolved list item, a formal parameter and a procedure entry,
// with the capacities of the lists that hold them and the colours of the scheme background.
#pragma once

#include <cstdint>
#include <string>

#include "state/Stores.h"

// ---- the block grid ------------------------------------------------------------------------

constexpr int MaxBlRows = 50;
constexpr int MaxBlCols = 10;

// Block kinds. A switch over a kind names every kind and has no default, so that the compiler
// lists each switch to update when a kind is added; codes above bkExitPass are never produced,
// and a cell holding one is blank.
enum BlockKind : uint8_t {
  bkEmpty = 0,
  bkBegin = 1,
  bkEnd = 2,
  bkInput = 3,
  bkOutput = 4,
  bkAssign = 5,
  bkTableDecl = 6,
  bkVarDecl = 7,
  bkCall = 8,
  bkUnused9 = 9,  // never produced; blank, ends the flow
  bkPlaceholder = 10,
  bkFork = 11,
  bkForkDown = 12,
  bkForkPass = 13,
  bkJoinPass = 14,
  bkLoopHead = 15,
  bkLoopFoot = 16,
  bkProcBegin = 17,
  bkProcEnd = 18,
  bkExitDown = 19,
  bkExitBack = 20,
  bkExitPass = 21,
};
constexpr int LastBlockKind = bkExitPass;

// Arrow codes: how the flow leaves a cell. Codes above arPassLeft draw no exit and carry the
// flow nowhere.
enum ArrowCode : uint8_t {
  arDown = 0,
  arJoin = 1,
  arTurnLeft = 2,
  arPassLeft = 3,
};

// Loop kinds.
constexpr int lkWhile = 1;  // "ПОКА"
constexpr int lkUntil = 2;  // "ДО"
constexpr int lkFor = 3;    // "ДЛЯ"

struct BlockElem {
  BlockKind BlKind = bkEmpty;
  std::string BlText;
  ArrowCode BlArrow = arDown;
  uint8_t BlLevel = 0;
  bool operator==(const BlockElem&) const = default;
};

using BlockGrid = BlockElem[MaxBlRows + 1][MaxBlCols + 1];  // [row][col], 1-based

// Background colours of the scheme and trace pictures, $BBGGRR.
constexpr uint32_t clSchemeBack = 0xE0E0E0;
constexpr uint32_t clProcBack = 0xFFF0E0;  // while a procedure's scheme is shown
// Named colours, $BBGGRR as the toolkit writes them.
constexpr uint32_t clBlack = 0x000000;
constexpr uint32_t clWhite = 0xFFFFFF;
constexpr uint32_t clMaroon = 0x000080;
constexpr uint32_t clGreen = 0x008000;
constexpr uint32_t clRed = 0x0000FF;
constexpr uint32_t clLime = 0x00FF00;

// ---- table declarations --------------------------------------------------------------------

constexpr int MaxArr = 4;
constexpr uint8_t dmVector = 2;
constexpr uint8_t dmMatrix = 3;

struct ArrElem {
  std::string Name;
  uint8_t Dims = dmVector;
  uint8_t ElemType = tyInteger;
  uint8_t N = 0;
  uint8_t M = 0;
  bool operator==(const ArrElem&) const = default;
};

// ---- resolved items ------------------------------------------------------------------------

constexpr int MaxIO = 21;
constexpr int MaxActConst = 20;

// Place kinds.
constexpr uint8_t pkConst = 0;
constexpr uint8_t pkVar = 1;
constexpr uint8_t pkVect = 2;
constexpr uint8_t pkMatr = 3;

struct InOutElem {
  uint8_t IOKind = pkVar;
  uint8_t Idx = 0;
  std::string Ind1;
  std::string Ind2;
  bool operator==(const InOutElem&) const = default;
};

// ---- procedures ----------------------------------------------------------------------------

constexpr int MaxFormPar = 20;
constexpr int MaxProc = 4;

struct FormParam {
  std::string Name;
  uint8_t ParKind = pkVect;  // 1 scalar, 2 vector, 3 matrix
  uint8_t ParType = tyInteger;
  std::string Dim1;
  std::string Dim2;
  uint8_t Slot = 0;
  uint8_t Shared = 0;
  bool operator==(const FormParam&) const = default;
};

struct ProcEntry {
  std::string Name;      // procedure name, or section id "ProcHlp" + k in ProcSections
  std::string FilePath;  // its scheme file
  std::string Header;    // header text
  bool operator==(const ProcEntry&) const = default;
};
