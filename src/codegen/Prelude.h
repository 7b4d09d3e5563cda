// The prelude of a program: the helpers it uses, each with the helpers it needs, written in the
// order of their table so that a helper stands after those it calls.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace codegen {

struct Piece {
  const char* Name;
  const char* Needs;  // names of other pieces, parted by blanks
  const char* Code;   // UTF-8 lines
};

// The pieces of `table` that `used` names, with every piece they need, in the table's order.
std::vector<const Piece*> PiecesFor(const std::vector<Piece>& table,
                                    const std::set<std::string>& used);

}  // namespace codegen
