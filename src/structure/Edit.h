// The edits of a structure. Each gives a new structure that can be laid out, or a refusal with
// a message for the learner (Windows-1251); the structure given is never changed.
//
// Texts are kept as the scheme file keeps them: trimmed, on one line, without a backslash.
#pragma once

#include <string>

#include "structure/Structure.h"

struct EditResult {
  bool Ok = false;
  Structure Scheme;     // the new structure
  std::string Message;  // the refusal
  Place At;             // where the inserted, changed or moved block now stands; for a delete,
                        // the place of the block that followed the deleted one
};

// Inserts a block at an insertion point (see Place): a simple block (input .. call), a branch
// or a loop, with whatever its paths or body already hold.
EditResult InsertBlock(const Structure& s, const Place& at, const StructBlock& block);

// Changes a block's text: the text of a simple block, the condition of a branch, the loop text
// of a loop ("1;C1;R <= N", "3;Cycle1;i;2;16;1"), the header of a procedure's begin block.
EditResult SetBlockText(const Structure& s, const Place& at, const std::string& text);
// Changes a loop's kind, name and condition or counting parts.
EditResult SetLoop(const Structure& s, const Place& at, const LoopSpec& loop);

// Deletes a block, a branch or loop with everything it holds.
EditResult DeleteBlock(const Structure& s, const Place& at);
// How many blocks DeleteBlock would remove (the block and all it holds); 0 where it would
// remove nothing.
int DeleteCount(const Structure& s, const Place& at);

// Moves a block one place up (delta -1) or down (delta +1) within its sequence.
EditResult MoveBlock(const Structure& s, const Place& at, int delta);
// Moves a block (a branch or loop with all it holds) to an insertion point `to` of the structure
// as it stands, before the block leaves its place. Right before or right after itself it stays
// where it is (Ok, the structure unchanged); a point inside itself is refused. `At` is the
// block's new place.
EditResult MoveBlockTo(const Structure& s, const Place& from, const Place& to);
