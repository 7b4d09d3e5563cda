// The scheme as a structure: what the grid of blocks encodes, in the form an editor works on.
//
// A scheme is a sequence of blocks between its begin and its end. A block is a simple block
// (input, output, assignment, table or variable declaration, call: its kind and its text), a
// branch (its condition, the "да" sequence and the "нет" sequence) or a loop ("ПОКА", "ДО" or
// "ДЛЯ": its name, its condition or its parameter, from, to and step, and its body). A main
// scheme runs from "Начало" to "Конец", a procedure from the begin of the procedure (its
// header) to "Конец процедуры".
//
// Texts are Windows-1251, as in the grid. Everything here is plain values: nothing touches the
// block grid of the program.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "scheme/DataBlSch.h"

// ---- loops ---------------------------------------------------------------------------------

// The parts of a loop text: "1;C1;R <= N" (kind, name, condition) for the while and do-until
// loops, "3;Cycle1;i;2;16;1" (kind, name, parameter, from, to, step) for the counting loop.
struct LoopSpec {
  int Kind = lkWhile;  // lkWhile 1 "ПОКА", lkUntil 2 "ДО", lkFor 3 "ДЛЯ"
  std::string Name;
  std::string Cond;    // while and do-until loops
  std::string Param, From, To, Step;  // counting loops
  bool operator==(const LoopSpec&) const = default;
};

// The loop text of the head and the foot: the fields joined by ";".
std::string JoinLoopSpec(const LoopSpec& loop);
// The parts of a loop text, split as the run splits it: fields before the first ";" each,
// trimmed; the condition of a while or do-until loop and the step of a counting loop take the
// whole rest. A kind that is not a whole number comes out as 0.
LoopSpec SplitLoopSpec(const std::string& text);

// ---- blocks --------------------------------------------------------------------------------

enum class BlockShape : uint8_t { Simple, Branch, Loop };

struct StructBlock;
using BlockSeq = std::vector<StructBlock>;

struct StructBlock {
  BlockShape Shape = BlockShape::Simple;
  uint8_t Kind = bkAssign;  // a simple block: bkInput .. bkCall
  std::string Text;         // a simple block: its text; a branch: its condition
  LoopSpec Loop;            // a loop
  BlockSeq Yes, No;         // a branch: the "да" and the "нет" sequences
  BlockSeq Body;            // a loop

  bool operator==(const StructBlock&) const = default;
};

// Block makers.
StructBlock SimpleBlock(uint8_t kind, const std::string& text);
StructBlock BranchBlock(const std::string& cond, BlockSeq yes = {}, BlockSeq no = {});
StructBlock LoopBlock(const LoopSpec& loop, BlockSeq body = {});

// Whether a kind is that of a simple block (input, output, assignment, declarations, call).
bool IsSimpleKind(int kind);

// The number of blocks a block is made of: 1 for a simple block, 1 and all it holds for a
// branch or a loop.
int CountBlocks(const StructBlock& block);
int CountBlocks(const BlockSeq& seq);

struct Structure {
  bool Procedure = false;  // a procedure scheme rather than a main scheme
  std::string Header;      // a procedure's header, the text of its begin block
  BlockSeq Main;           // the blocks between the begin and the end

  bool operator==(const Structure&) const = default;
};

// ---- places --------------------------------------------------------------------------------

// The sequences below a block: the two paths of a branch and the body of a loop.
enum class Arm : uint8_t { Yes, No, Body };

// One step from a sequence down into a sequence of one of its blocks.
struct PlaceStep {
  int Index = 0;  // the block in the sequence
  Arm Into = Arm::Body;
  bool operator==(const PlaceStep&) const = default;
};

// A place in a structure: a sequence, reached from the main sequence by Seq, and an index in it.
// For a block it is the block's index. For an insertion point it is the index the new block will
// have: 0 is the start of a path or body (right after the begin in the main sequence), i is
// right after block i - 1. The begin block is index -1 of the main sequence and the end block
// the index one past its last block; both can be selected, neither deleted nor moved.
//
// Places are stable: an edit changes only the places at and after the edited index of the
// edited sequence and below it.
struct Place {
  std::vector<PlaceStep> Seq;
  int Index = 0;
  bool operator==(const Place&) const = default;
};

// A place written for people and tests: "2", "4.да.0", "7.тело.1.нет.3" (UTF-8).
std::string PlaceText(const Place& place);
void PrintTo(const Place& place, std::ostream* os);

// The sequence a place lies in; null when a step leads nowhere.
const BlockSeq* SeqAt(const Structure& s, const std::vector<PlaceStep>& seq);
BlockSeq* SeqAt(Structure& s, const std::vector<PlaceStep>& seq);
// The block at a place; null when there is none (also for the begin and the end).
const StructBlock* BlockAt(const Structure& s, const Place& place);
// Whether a place is the begin block or the end block of the scheme.
bool IsBeginPlace(const Structure& s, const Place& place);
bool IsEndPlace(const Structure& s, const Place& place);
