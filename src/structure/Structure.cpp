/*
 * Turns loop specs to and from their ";"-separated text, builds and counts the nested blocks of a
 * structure, and resolves places in it. A Place is a path of (index, arm) steps down from Main,
 * plus an index in the sequence that path reaches. SeqAt follows that path, and BlockAt,
 * IsBeginPlace and IsEndPlace interpret the final index against that sequence. None of these
 * functions touches the program's grid.
 */
#include "structure/Structure.h"

#include <ostream>

#include "platform/Platform.h"

// ---- loops ---------------------------------------------------------------------------------

std::string JoinLoopSpec(const LoopSpec& loop) {
  std::string t = IntToStr(loop.Kind) + ";" + loop.Name + ";";
  // A counting loop joins six fields, as in "3;Cycle1;i;2;16;1"; any other kind joins kind, name
  // and condition.
  if (loop.Kind == lkFor) return t + loop.Param + ";" + loop.From + ";" + loop.To + ";" + loop.Step;
  return t + loop.Cond;
}

LoopSpec SplitLoopSpec(const std::string& source) {
  // One splitter serves the run, the drawing and the structure.
  LoopText parts = SplitLoopText(source);
  LoopSpec loop;
  loop.Kind = parts.Kind;
  loop.Name = std::move(parts.Name);
  loop.Cond = std::move(parts.Cond);
  loop.Param = std::move(parts.Param);
  loop.From = std::move(parts.From);
  loop.To = std::move(parts.To);
  loop.Step = std::move(parts.Step);
  return loop;
}

// ---- blocks --------------------------------------------------------------------------------

StructBlock SimpleBlock(uint8_t kind, const std::string& text) {
  StructBlock b;
  // Shape keeps its default of Simple, and the kind is stored as given without checking
  // IsSimpleKind.
  b.Kind = kind;
  b.Text = text;
  return b;
}

StructBlock BranchBlock(const std::string& cond, BlockSeq yes, BlockSeq no) {
  StructBlock b;
  // A branch's Kind is always bkFork and a loop's is always bkLoopHead, whatever the caller has in
  // mind.
  b.Shape = BlockShape::Branch;
  b.Kind = bkFork;
  b.Text = cond;
  b.Yes = std::move(yes);
  b.No = std::move(no);
  return b;
}

StructBlock LoopBlock(const LoopSpec& loop, BlockSeq body) {
  StructBlock b;
  b.Shape = BlockShape::Loop;
  b.Kind = bkLoopHead;
  b.Loop = loop;
  b.Body = std::move(body);
  return b;
}

bool IsSimpleKind(int kind) { return kind >= bkInput && kind <= bkCall; }

int CountBlocks(const StructBlock& block) {
  // The count recurses through every sequence a block holds. A simple block has none of them
  // filled, so it counts 1, and a branch with two simple blocks under "да" and an empty "нет"
  // counts 3.
  return 1 + CountBlocks(block.Yes) + CountBlocks(block.No) + CountBlocks(block.Body);
}

int CountBlocks(const BlockSeq& seq) {
  int n = 0;
  for (const StructBlock& b : seq) n += CountBlocks(b);
  return n;
}

// ---- places --------------------------------------------------------------------------------

std::string PlaceText(const Place& place) {
  std::string t;
  for (const PlaceStep& s : place.Seq) {
    t += IntToStr(s.Index);
    // Each step writes its index and its arm, and the final index closes the text, so steps {7,
    // Body}, {1, No} with index 3 give "7.тело.1.нет.3".
    t += s.Into == Arm::Yes ? ".да." : s.Into == Arm::No ? ".нет." : ".тело.";
  }
  return t + IntToStr(place.Index);
}

void PrintTo(const Place& place, std::ostream* os) { *os << PlaceText(place); }

namespace {

template <typename S, typename Seq>
Seq* SeqAtImpl(S& s, const std::vector<PlaceStep>& steps) {
  Seq* seq = &s.Main;
  for (const PlaceStep& step : steps) {
    // A step fails when its index is outside the current sequence, or when it asks for an arm the
    // block does not have, such as Yes on a loop or Body on a branch.
    if (step.Index < 0 || step.Index >= static_cast<int>(seq->size())) return nullptr;
    auto& b = (*seq)[static_cast<size_t>(step.Index)];
    switch (step.Into) {
      case Arm::Yes:
        if (b.Shape != BlockShape::Branch) return nullptr;
        seq = &b.Yes;
        break;
      case Arm::No:
        if (b.Shape != BlockShape::Branch) return nullptr;
        seq = &b.No;
        break;
      case Arm::Body:
        if (b.Shape != BlockShape::Loop) return nullptr;
        seq = &b.Body;
        break;
    }
  }
  return seq;
}

}  // namespace

const BlockSeq* SeqAt(const Structure& s, const std::vector<PlaceStep>& seq) {
  return SeqAtImpl<const Structure, const BlockSeq>(s, seq);
}

BlockSeq* SeqAt(Structure& s, const std::vector<PlaceStep>& seq) {
  return SeqAtImpl<Structure, BlockSeq>(s, seq);
}

const StructBlock* BlockAt(const Structure& s, const Place& place) {
  const BlockSeq* seq = SeqAt(s, place.Seq);
  // The begin (-1) and the end (Main.size()) both fall outside the index range, so BlockAt gives
  // null for them.
  if (!seq || place.Index < 0 || place.Index >= static_cast<int>(seq->size())) return nullptr;
  return &(*seq)[static_cast<size_t>(place.Index)];
}

bool IsBeginPlace(const Structure& s, const Place& place) {
  // The structure is not consulted here, because the begin is always index -1 of the main
  // sequence.
  return place.Seq.empty() && place.Index == -1;
}

bool IsEndPlace(const Structure& s, const Place& place) {
  // The end sits one past the last main block, so for an empty Main it is index 0, which is also
  // the first insertion point.
  return place.Seq.empty() && place.Index == static_cast<int>(s.Main.size());
}
