#include "codegen/Prelude.h"

#include <sstream>

namespace codegen {

std::vector<const Piece*> PiecesFor(const std::vector<Piece>& table,
                                    const std::set<std::string>& used) {
  std::set<std::string> wanted = used;
  // Every piece a wanted piece needs is wanted too; the table lists a piece after its needs, so
  // one pass from the end gathers them all.
  for (auto it = table.rbegin(); it != table.rend(); ++it) {
    if (!wanted.count(it->Name)) continue;
    std::istringstream needs(it->Needs);
    for (std::string n; needs >> n;) wanted.insert(n);
  }
  std::vector<const Piece*> out;
  for (const Piece& p : table)
    if (wanted.count(p.Name)) out.push_back(&p);
  return out;
}

}  // namespace codegen
