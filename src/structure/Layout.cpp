// Laying a structure out on the block grid.
//
// The rules, as the worked examples' schemes follow them and as this unit lays out everything
// they leave open (c is the column a sequence runs down, L the level of its cells):
//
// 1. The scheme: the begin block ("Начало", or the begin of a procedure with its header as
//    text) at (1, 1), the main sequence below it in column 1 at level 0, the end block ("Конец"
//    or "Конец процедуры") in the row after it. LastBlRow is that row; LastBlCol the widest
//    column used, at least 1.
// 2. A sequence takes its blocks one below the other in column c; each block takes whole rows,
//    and the width of a sequence is that of its widest block (a simple block is 1 column wide).
// 3. A simple block: one cell, its kind and text, arrow 0 (in a join row 1 or 2, rule 5),
//    level L.
// 4. A branch at (r, c): the fork cell (condition, arrow 0, level L). The "да" path runs down
//    column c from row r + 1 at level L. The "нет" path runs down the column k right of the
//    whole "да" path (k = c + the width of the "да" path, at least c + 1) from row r + 1 at
//    level 0: its fork-down cell (kind 12) stands at (r, k), and the cells between, (r, c + 1)
//    .. (r, k - 1), are horizontal pieces (kind 13). The branch is as wide as both paths
//    together, each at least 1.
// 5. Both paths end in the same row R, the join row: each path is filled up with placeholders
//    (kind 10, arrow 0) to the length of the longer one. A path that is empty or ends with a
//    branch or a loop gets one placeholder more, so that the join row always holds a simple
//    block or a placeholder on both sides. In the join row the "да" cell has arrow 1, the "нет"
//    cell arrow 2, and the cells between are join pieces (kind 14). The flow goes on below the
//    "да" cell.
// 6. A loop at (r, c): the head (kind 15) and the foot (kind 16) in column c, both with the
//    loop text and arrow 0, the body between them in column c; head, body and foot at level
//    L + 1. An empty body is one placeholder.
// 7. A while or counting loop draws its exit in the column e right of its body (e = c + the
//    width of the body, at least c + 1): in the head's row horizontal pieces (kind 13) from
//    c + 1 to e - 1 and the exit-down cell (kind 19) at e; exit-pass cells (kind 21) at e in
//    every body row; in the foot's row join pieces (kind 14) from c + 1 to e - 1 and the
//    exit-back cell (kind 20) at e. Such a loop is one column wider than its body; a do-until
//    loop draws no exit and is as wide as its body.
// 8. Line pieces, fork-down cells and empty cells have level 0 and arrow 0 and no text. So in
//    every column the levels follow the rule the run relies on: the level of the cell above,
//    plus 1 on a loop head not right below a loop foot, minus 1 right below a loop foot unless
//    on a loop head; 0 in row 1 and on a fork-down cell.
//
// The run walks such a grid as the structure says: a branch's "нет" path is found as the first
// fork-down cell to the right, the join leads back over join pieces to the "да" cell of the
// join row, a loop's head and foot are found in their column by their level, and a loop's
// exit lines carry no flow.
#include "structure/Layout.h"

#include <algorithm>

#include "platform/Platform.h"

namespace {

bool IsCompound(const StructBlock& b) { return b.Shape != BlockShape::Simple; }

int SeqRows(const BlockSeq& seq);
int SeqCols(const BlockSeq& seq);

// Rows of a branch path up to and including the join row, before it is filled up.
int PathRows(const BlockSeq& path) {
  return SeqRows(path) + (path.empty() || IsCompound(path.back()) ? 1 : 0);
}

int BlockRows(const StructBlock& b) {
  switch (b.Shape) {
    case BlockShape::Simple: return 1;
    case BlockShape::Branch: return 1 + std::max(PathRows(b.Yes), PathRows(b.No));
    case BlockShape::Loop: return 2 + std::max(1, SeqRows(b.Body));
  }
  return 1;
}

bool HasExitLines(const LoopSpec& loop) { return loop.Kind != lkUntil; }

int BlockCols(const StructBlock& b) {
  switch (b.Shape) {
    case BlockShape::Simple: return 1;
    case BlockShape::Branch: return std::max(1, SeqCols(b.Yes)) + std::max(1, SeqCols(b.No));
    case BlockShape::Loop: return std::max(1, SeqCols(b.Body)) + (HasExitLines(b.Loop) ? 1 : 0);
  }
  return 1;
}

int SeqRows(const BlockSeq& seq) {
  int n = 0;
  for (const StructBlock& b : seq) n += BlockRows(b);
  return n;
}

int SeqCols(const BlockSeq& seq) {
  int n = 0;
  for (const StructBlock& b : seq) n = std::max(n, BlockCols(b));
  return n;
}

// The first block no grid can show, or null.
const StructBlock* Unshowable(const BlockSeq& seq) {
  for (const StructBlock& b : seq) {
    switch (b.Shape) {
      case BlockShape::Simple:
        if (!IsSimpleKind(b.Kind)) return &b;
        break;
      case BlockShape::Branch:
        for (const BlockSeq* p : {&b.Yes, &b.No})
          if (const StructBlock* u = Unshowable(*p)) return u;
        break;
      case BlockShape::Loop:
        if (b.Loop.Kind < lkWhile || b.Loop.Kind > lkFor) return &b;
        if (const StructBlock* u = Unshowable(b.Body)) return u;
        break;
    }
  }
  return nullptr;
}

class Placer {
public:
  explicit Placer(LayoutResult& out) : out_(out), g_(out.Grid) {}

  void Scheme(const Structure& s, const LayoutSize& size) {
    g_.Rows = size.Rows;
    g_.Cols = size.Cols;
    if (s.Procedure)
      Put(1, 1, bkProcBegin, s.Header, arDown, 0);
    else
      Put(1, 1, bkBegin, "", arDown, 0);
    out_.BlockMarks.push_back({Place{{}, -1}, 1, 1, 1});
    const int end = Seq(s.Main, 2, 1, 0);
    out_.Points.push_back({Place{path_, static_cast<int>(s.Main.size())}, end, 1, 0});
    Put(end, 1, s.Procedure ? bkProcEnd : bkEnd, "", arDown, 0);
    out_.BlockMarks.push_back({Place{{}, static_cast<int>(s.Main.size())}, end, 1, end});
  }

private:
  void Put(int r, int c, uint8_t kind, const std::string& text, uint8_t arrow, int level) {
    BlockElem& e = g_.Cell(r, c);
    e.BlKind = static_cast<BlockKind>(kind);
    e.BlText = text;
    e.BlArrow = static_cast<ArrowCode>(arrow);
    e.BlLevel = static_cast<uint8_t>(level);
  }
  void Piece(int r, int c, uint8_t kind) { Put(r, c, kind, "", arDown, 0); }

  // Lays the blocks of seq out from row r down column c at level; returns the row after them.
  // The insertion point after the last block is the caller's.
  int Seq(const BlockSeq& seq, int r, int c, int level) {
    for (size_t i = 0; i < seq.size(); ++i) {
      const Place at{path_, static_cast<int>(i)};
      out_.Points.push_back({at, r, c, 0});
      const size_t mark = out_.BlockMarks.size();
      out_.BlockMarks.push_back({at, r, c, r});
      r = Block(seq[i], static_cast<int>(i), r, c, level);
      out_.BlockMarks[mark].LastRow = r - 1;
    }
    return r;
  }

  int Block(const StructBlock& b, int index, int r, int c, int level) {
    switch (b.Shape) {
      case BlockShape::Simple:
        Put(r, c, b.Kind, b.Text, arDown, level);
        return r + 1;
      case BlockShape::Branch:
        return Branch(b, index, r, c, level);
      case BlockShape::Loop:
        return Loop(b, index, r, c, level);
    }
    return r + 1;
  }

  int Branch(const StructBlock& b, int index, int r, int c, int level) {
    const int k = c + std::max(1, SeqCols(b.Yes));
    const int join = r + std::max(PathRows(b.Yes), PathRows(b.No));
    Put(r, c, bkFork, b.Text, arDown, level);
    for (int j = c + 1; j < k; ++j) Piece(r, j, bkForkPass);
    Piece(r, k, bkForkDown);
    Path(b.Yes, index, Arm::Yes, r + 1, join, c, level, arJoin);
    Path(b.No, index, Arm::No, r + 1, join, k, 0, arTurnLeft);
    for (int j = c + 1; j < k; ++j) Piece(join, j, bkJoinPass);
    return join + 1;
  }

  // A branch path from row r to the join row in column c, filled up with placeholders; its
  // cell in the join row gets the arrow `last`.
  void Path(const BlockSeq& seq, int index, Arm arm, int r, int join, int c, int level,
            uint8_t last) {
    path_.push_back({index, arm});
    const int after = Seq(seq, r, c, level);
    const int pointY = after > join ? kJoinPointY : 0;
    out_.Points.push_back({Place{path_, static_cast<int>(seq.size())},
                           std::min(after, join), c, pointY});
    for (int row = after; row <= join; ++row) Put(row, c, bkPlaceholder, "", arDown, level);
    g_.Cell(join, c).BlArrow = static_cast<ArrowCode>(last);
    path_.pop_back();
  }

  int Loop(const StructBlock& b, int index, int r, int c, int level) {
    const std::string text = JoinLoopSpec(b.Loop);
    const int inner = level + 1;
    Put(r, c, bkLoopHead, text, arDown, inner);
    path_.push_back({index, Arm::Body});
    int foot = Seq(b.Body, r + 1, c, inner);
    out_.Points.push_back({Place{path_, static_cast<int>(b.Body.size())}, foot, c, 0});
    if (b.Body.empty()) Put(foot++, c, bkPlaceholder, "", arDown, inner);
    path_.pop_back();
    Put(foot, c, bkLoopFoot, text, arDown, inner);
    if (HasExitLines(b.Loop)) {
      const int e = c + std::max(1, SeqCols(b.Body));
      for (int j = c + 1; j < e; ++j) {
        Piece(r, j, bkForkPass);
        Piece(foot, j, bkJoinPass);
      }
      Piece(r, e, bkExitDown);
      for (int row = r + 1; row < foot; ++row) Piece(row, e, bkExitPass);
      Piece(foot, e, bkExitBack);
    }
    return foot + 1;
  }

  LayoutResult& out_;
  SchemeGrid& g_;
  std::vector<PlaceStep> path_;
};

}  // namespace

LayoutSize MeasureLayout(const Structure& s) {
  return {SeqRows(s.Main) + 2, std::max(1, SeqCols(s.Main))};
}

std::string SizeRefusal(const LayoutSize& size) {
  std::string m;
  if (size.Rows > MaxBlRows)
    m += W("\rчисло рядов блоков ") + IntToStr(size.Rows) + W("\rбольше допустимого (") +
         IntToStr(MaxBlRows) + ").";
  if (size.Cols > MaxBlCols)
    m += W("\rчисло столбцов блоков ") + IntToStr(size.Cols) + W("\rбольше допустимого (") +
         IntToStr(MaxBlCols) + ").";
  return m.empty() ? m : W("Схема не помещается в сетку блоков:") + m;
}

LayoutResult LayOut(const Structure& s) {
  LayoutResult out;
  if (const StructBlock* u = Unshowable(s.Main)) {
    out.Message = u->Shape == BlockShape::Loop
                      ? W("Вид цикла должен быть 1 (ПОКА), 2 (ДО) или 3 (ДЛЯ).")
                      : W("Блок вида ") + IntToStr(u->Kind) + W(" нельзя поставить в схему.");
    return out;
  }
  const LayoutSize size = MeasureLayout(s);
  out.Message = SizeRefusal(size);
  if (!out.Message.empty()) return out;
  Placer(out).Scheme(s, size);
  out.Ok = true;
  return out;
}
