/*
 * Finds the scheme faults that show before a run. Each mark in the layout is matched to its block:
 * the begin block is checked as the procedure header, a simple block or branch by its text, and a
 * loop by its joined spec. Marks that match no block are skipped, and each failed check becomes
 * one fault.
 */
#include "edit/SchemeFaults.h"

#include "edit/TextCheck.h"

std::vector<BlockFault> FindBlockFaults(const Structure& scheme, const LayoutResult& layout) {
  std::vector<BlockFault> faults;
  for (const BlockMark& mark : layout.BlockMarks) {
    TextCheck check;
    std::string text;
    if (mark.At.Seq.empty() && mark.At.Index < 0) {  // the begin block
      // A main scheme has no header, so its begin block is never checked.
      if (!scheme.Procedure) continue;
      text = scheme.Header;
      check = CheckHeader(text);
    } else if (const StructBlock* b = BlockAt(scheme, mark.At)) {
      switch (b->Shape) {
        case BlockShape::Simple:
          text = b->Text;
          check = CheckBlockText(scheme, b->Kind, text);
          break;
        case BlockShape::Branch:
          text = b->Text;
          // A branch is checked as a condition (bkFork), whatever its stored Kind.
          check = CheckBlockText(scheme, bkFork, text);
          break;
        case BlockShape::Loop:
          text = JoinLoopSpec(b->Loop);
          check = CheckLoop(scheme, b->Loop);
          break;
      }
    } else {
      continue;  // the end block: nothing to read
    }
    // Only a failed check makes a fault; a warning alone leaves Ok true and adds nothing.
    if (!check.Ok) faults.push_back({mark.At, mark, text, check.Message});
  }
  return faults;
}
