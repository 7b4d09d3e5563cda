// The faults of a scheme that can be seen before it runs: each block whose text the run's
// readers refuse (TextCheck.h), with the first message the run would show. The editor frames
// them in red in the scheme view and lists them, with the layout's faults, in "Проверить схему".
//
// Texts are Windows-1251.
#pragma once

#include <string>
#include <vector>

#include "structure/Layout.h"
#include "structure/Structure.h"

struct BlockFault {
  Place At;          // the block; a procedure's header: the begin block's place (Index -1)
  BlockMark Mark;    // where the layout draws it
  std::string Text;  // the block's text as the scheme shows it
  std::string Message;
};

// Every faulty block of `scheme`, in the order of the layout's marks (its header first).
std::vector<BlockFault> FindBlockFaults(const Structure& scheme, const LayoutResult& layout);
