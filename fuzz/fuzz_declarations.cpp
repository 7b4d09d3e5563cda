// Declarations and element references: the first line of the input is a variable declaration
// block, the second a table declaration block; every further line is, by its first character,
// an assignment, an input/output list with its output lines, a branch condition, an element
// reference with its index values, the parameter of a counting loop, or an item list of a call
// (numeric constants allowed).
#include "FuzzKit.h"
#include "scheme/DataBlSch.h"
#include "scheme/ElemRefs.h"
#include "stmt/Statements.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (QuietMessages(), true);
  (void)quiet;
  const std::vector<std::string> lines = AsLines(data, size);
  ResetAllData();
  bool error = false;
  VarDeclBlock(lines[0], error);
  if (lines.size() > 1) TableDeclBlock(lines[1], error);
  for (size_t k = 2; k < lines.size() && k < 64; ++k) {
    if (lines[k].empty()) continue;
    const std::string text = lines[k].substr(1);
    error = false;
    switch (static_cast<unsigned char>(lines[k][0]) % 6) {
      case 0: AssignBlock(text, error); break;
      case 1:
        ParseIOBlock(text, error);
        if (!error)
          for (int i = 1; i <= NIO && i <= MaxIO; ++i) OutItemText(i);
        break;
      case 2: BranchBlock(text, error); break;
      case 3: {
        uint8_t kind = 0;
        int idx = 0;
        std::string ind1, ind2;
        ParseElemRef(text, kind, idx, ind1, ind2, error);
        if (!error) {
          int32_t i = 0, j = 0;
          EvalElemIndex(kind, idx, ind1, ind2, i, j, error);
        }
        break;
      }
      case 4: {
        int idx = 0;
        CheckLoopParam(text, idx, error);
        break;
      }
      default: ParseIOList(text, true, error); break;
    }
  }
  return 0;
}
