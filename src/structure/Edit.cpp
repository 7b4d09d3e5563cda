/*
 * Every edit works on a copy of the given structure: it finds the target place through SeqAt or
 * BlockIn, trims and checks the texts with NormalBlock, NormalLoop and TextFault, changes the
 * copy, and hands it to Done. Done measures the new layout and refuses it if it no longer fits the
 * grid. Refusals carry a UTF-8 message converted by W. Begin and end places are checked first,
 * since they are not blocks of any sequence.
 */
#include "structure/Edit.h"

#include <algorithm>

#include "platform/Platform.h"
#include "structure/Layout.h"

namespace {

// A refusal keeps Ok false and Scheme default-constructed, so a caller never gets a half-edited
// structure.
EditResult Refuse(const char* utf8) {
  EditResult r;
  r.Message = W(utf8);
  return r;
}

// The new structure, refused when it does not fit into the grid.
EditResult Done(Structure s, const Place& at) {
  EditResult r;
  // The size is checked after the edit, so an otherwise valid insert that makes a branch too wide
  // or too tall is still refused.
  r.Message = SizeRefusal(MeasureLayout(s));
  if (!r.Message.empty()) return r;
  r.Ok = true;
  r.Scheme = std::move(s);
  r.At = at;
  return r;
}

// Why a text cannot stand in a block (UTF-8), or null.
const char* TextFault(const std::string& text) {
  if (text.find('\\') != std::string::npos) return "Текст блока не может содержать знак \"\\\".";
  if (text.find_first_of("\r\n") != std::string::npos)
    return "Текст блока должен умещаться в одну строку.";
  return nullptr;
}

// The loop with its parts trimmed and only those of its kind kept, or the fault (UTF-8).
const char* NormalLoop(LoopSpec& loop) {
  // Kinds lkWhile..lkFor are the only ones accepted; the others cannot be laid out.
  if (loop.Kind < lkWhile || loop.Kind > lkFor)
    return "Вид цикла должен быть 1 (ПОКА), 2 (ДО) или 3 (ДЛЯ).";
  // A fresh spec copies only the parts of its kind; a while loop's Param or Step is dropped, not
  // kept.
  LoopSpec n;
  n.Kind = loop.Kind;
  n.Name = Trim(loop.Name);
  if (loop.Kind == lkFor) {
    n.Param = Trim(loop.Param);
    n.From = Trim(loop.From);
    n.To = Trim(loop.To);
    n.Step = Trim(loop.Step);
  } else {
    n.Cond = Trim(loop.Cond);
  }
  const std::string text = JoinLoopSpec(n);
  if (const char* f = TextFault(text)) return f;
  // The loop text is joined and split again; if a part holds a separator, splitting yields
  // different parts and the loop is refused. A stored loop text therefore always reads back as the
  // same loop.
  if (!(SplitLoopSpec(text) == n))
    return "Части текста цикла, кроме условия и шага,\rне могут содержать знак \";\".";
  loop = n;
  return nullptr;
}

// The block made ready to stand in a scheme (texts trimmed), or the fault (UTF-8).
const char* NormalBlock(StructBlock& b) {
  switch (b.Shape) {
    case BlockShape::Simple:
      if (!IsSimpleKind(b.Kind)) return "Блок этого вида вставить нельзя.";
      break;
    case BlockShape::Branch:
      b.Kind = bkFork;
      break;
    case BlockShape::Loop:
      b.Kind = bkLoopHead;
      if (const char* f = NormalLoop(b.Loop)) return f;
      break;
  }
  if (b.Shape != BlockShape::Loop) {
    b.Text = Trim(b.Text);
    if (const char* f = TextFault(b.Text)) return f;
  } else {
    b.Text.clear();
  }
  // The fields of other shapes are cleared, so a simple block handed in with paths or a body loses
  // them.
  if (b.Shape != BlockShape::Branch) {
    b.Yes.clear();
    b.No.clear();
  }
  if (b.Shape != BlockShape::Loop) {
    b.Body.clear();
    b.Loop = LoopSpec{};
  }
  // Nested blocks are normalised recursively; the first fault found in Yes, then No, then Body
  // ends the whole check.
  for (BlockSeq* seq : {&b.Yes, &b.No, &b.Body})
    for (StructBlock& inner : *seq)
      if (const char* f = NormalBlock(inner)) return f;
  return nullptr;
}

constexpr const char* kNoBlock = "Такого блока в схеме нет.";

// The block at a place of the copy, or null.
StructBlock* BlockIn(Structure& s, const Place& at) {
  BlockSeq* seq = SeqAt(s, at.Seq);
  // A block place needs an existing index (0..size-1). An insertion point also allows size,
  // meaning after the last block (see InsertBlock).
  if (!seq || at.Index < 0 || at.Index >= static_cast<int>(seq->size())) return nullptr;
  return &(*seq)[static_cast<size_t>(at.Index)];
}

}  // namespace

EditResult InsertBlock(const Structure& s, const Place& at, const StructBlock& block) {
  Structure n = s;
  BlockSeq* seq = SeqAt(n, at.Seq);
  if (!seq || at.Index < 0 || at.Index > static_cast<int>(seq->size()))
    return Refuse("Такого места в схеме нет.");
  StructBlock b = block;
  if (const char* f = NormalBlock(b)) return Refuse(f);
  seq->insert(seq->begin() + at.Index, std::move(b));
  return Done(std::move(n), at);
}

EditResult SetBlockText(const Structure& s, const Place& at, const std::string& text) {
  if (IsBeginPlace(s, at)) {
    // Only a procedure's begin block has a text: its header.
    if (!s.Procedure) return Refuse("У блока начала схемы нет текста.");
    Structure n = s;
    n.Header = Trim(text);
    if (const char* f = TextFault(n.Header)) return Refuse(f);
    return Done(std::move(n), at);
  }
  if (IsEndPlace(s, at)) return Refuse("У блока конца схемы нет текста.");
  Structure n = s;
  StructBlock* b = BlockIn(n, at);
  if (!b) return Refuse(kNoBlock);
  // A loop's text is split into its parts and checked by SetLoop against the original s.
  if (b->Shape == BlockShape::Loop) return SetLoop(s, at, SplitLoopSpec(text));
  b->Text = Trim(text);
  if (const char* f = TextFault(b->Text)) return Refuse(f);
  return Done(std::move(n), at);
}

EditResult SetLoop(const Structure& s, const Place& at, const LoopSpec& loop) {
  Structure n = s;
  StructBlock* b = BlockIn(n, at);
  if (!b || b->Shape != BlockShape::Loop) return Refuse("Здесь нет цикла.");
  LoopSpec l = loop;
  if (const char* f = NormalLoop(l)) return Refuse(f);
  b->Loop = l;
  // A do-until loop is narrower than the others: the new kind may change the width.
  return Done(std::move(n), at);
}

EditResult DeleteBlock(const Structure& s, const Place& at) {
  if (IsBeginPlace(s, at) || IsEndPlace(s, at))
    return Refuse("Блоки начала и конца схемы удалить нельзя.");
  Structure n = s;
  BlockSeq* seq = SeqAt(n, at.Seq);
  // BlockIn also returns null when the sequence is missing, so seq is non-null past this check.
  if (!BlockIn(n, at)) return Refuse(kNoBlock);
  seq->erase(seq->begin() + at.Index);
  // At keeps the deleted index, where the following block now stands.
  return Done(std::move(n), at);
}

int DeleteCount(const Structure& s, const Place& at) {
  const StructBlock* b = BlockAt(s, at);
  return b ? CountBlocks(*b) : 0;
}

EditResult MoveBlock(const Structure& s, const Place& at, int delta) {
  if (IsBeginPlace(s, at) || IsEndPlace(s, at))
    return Refuse("Блоки начала и конца схемы переместить нельзя.");
  Structure n = s;
  BlockSeq* seq = SeqAt(n, at.Seq);
  // Only a single step is allowed; any other delta is refused like a missing block.
  if (!BlockIn(n, at) || (delta != -1 && delta != 1)) return Refuse(kNoBlock);
  const int to = at.Index + delta;
  if (to < 0) return Refuse("Этот блок уже первый в своей цепочке блоков.");
  if (to >= static_cast<int>(seq->size()))
    return Refuse("Этот блок уже последний в своей цепочке блоков.");
  std::swap((*seq)[static_cast<size_t>(at.Index)], (*seq)[static_cast<size_t>(to)]);
  return Done(std::move(n), Place{at.Seq, to});
}

EditResult MoveBlockTo(const Structure& s, const Place& from, const Place& to) {
  if (IsBeginPlace(s, from) || IsEndPlace(s, from))
    return Refuse("Блоки начала и конца схемы переместить нельзя.");
  Structure n = s;
  BlockSeq* seq = SeqAt(n, from.Seq);
  if (!BlockIn(n, from)) return Refuse(kNoBlock);
  // The target is checked against s, because `to` names a point of the structure before the move.
  const BlockSeq* target = SeqAt(s, to.Seq);
  if (!target || to.Index < 0 || to.Index > static_cast<int>(target->size()))
    return Refuse("Такого места в схеме нет.");
  // The point as it will be once the block has left: the places after the block in its own
  // sequence, and those below them, move up by one.
  Place at = to;
  const size_t depth = from.Seq.size();
  // below: `to` lies in the moved block's own sequence or in one nested beneath it.
  const bool below = to.Seq.size() >= depth &&
                     std::equal(from.Seq.begin(), from.Seq.end(), to.Seq.begin());
  if (below && to.Seq.size() == depth) {
    // In its own sequence, points Index and Index+1 are both the block's current place, so nothing
    // moves.
    if (to.Index == from.Index || to.Index == from.Index + 1) {
      EditResult same;
      same.Ok = true;
      same.Scheme = s;
      same.At = from;
      return same;
    }
    // Example: from index 2 to point 5 in the same sequence; after removal that point is 4.
    if (to.Index > from.Index) --at.Index;
  } else if (below) {
    // step is the index, in from's sequence, of the block that holds the target. If it is the
    // moved block itself, the target lies inside it. If that block comes later, it moves up by
    // one.
    const int step = to.Seq[depth].Index;
    if (step == from.Index) return Refuse("Блок нельзя переместить внутрь него самого.");
    if (step > from.Index) --at.Seq[depth].Index;
  }
  StructBlock moved = std::move((*seq)[static_cast<size_t>(from.Index)]);
  seq->erase(seq->begin() + from.Index);
  BlockSeq* into = SeqAt(n, at.Seq);
  into->insert(into->begin() + at.Index, std::move(moved));
  return Done(std::move(n), at);
}
