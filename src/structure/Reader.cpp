// Reading the structure of a grid: first as the flow goes (ReadStructureLoosely), then, for
// ReadStructure, the structure laid out again and compared with the grid cell by cell.
#include <algorithm>

#include "platform/Platform.h"
#include "structure/Layout.h"

namespace {

std::string CellName(int r, int c) {
  return "Blocks[" + IntToStr(r) + "," + IntToStr(c) + "]";
}

std::string BadCellMessage(int r, int c, const std::string& reason) {
  return W("Ошибка в расположении блока ") + CellName(r, c) + " !\r\r" + reason;
}

// What a cell is to the flow.
bool IsSimpleOrPlaceholder(int kind) { return IsSimpleKind(kind) || kind == bkPlaceholder; }
bool TurnsLeft(const BlockElem& e) { return e.BlArrow == arTurnLeft || e.BlArrow == arPassLeft; }
bool IsLinePiece(int kind) {
  return (kind >= bkForkDown && kind <= bkJoinPass) || (kind >= bkExitDown && kind <= bkExitPass);
}

// How a sequence ends.
enum class SeqKind {
  Main,  // at the end block
  Body,  // at the loop's foot
  Yes,   // with the join row
  No,    // with the cell whose flow turns left
};

struct ReadFault {
  int Row, Col;
  std::string Reason;
};

// A fault ends the reading at once: it is thrown as a ReadFault and caught by Read(), so that
// nothing of it leaves the reader.
class LooseReader {
public:
  LooseReader(const SchemeGrid& g, SchemeRole role) : g_(g), role_(role) {}

  ReadResult Read() {
    ReadResult res;
    try {
      const BlockElem& first = At(1, 1);
      if (first.BlKind != bkBegin && first.BlKind != bkProcBegin)
        throw ReadFault{1, 1, W("Схема должна начинаться блоком начала.")};
      if (role_ == SchemeRole::Main && first.BlKind != bkBegin)
        throw ReadFault{1, 1, W("Главная схема должна начинаться\rблоком начала схемы алгоритма.")};
      if (role_ == SchemeRole::Procedure && first.BlKind != bkProcBegin)
        throw ReadFault{1, 1, W("Схема процедуры должна начинаться\rблоком начала процедуры.")};
      res.Scheme.Procedure = first.BlKind == bkProcBegin;
      if (res.Scheme.Procedure) res.Scheme.Header = first.BlText;
      procedure_ = res.Scheme.Procedure;
      int r = 2;
      res.Scheme.Main = Seq(r, 1, SeqKind::Main, 0);
      res.Ok = true;
    } catch (const ReadFault& f) {
      res.Scheme = Structure{};
      res.Row = f.Row;
      res.Col = f.Col;
      res.Message = BadCellMessage(f.Row, f.Col, f.Reason);
    }
    return res;
  }

private:
  const BlockElem& At(int r, int c) const { return g_.Used(r, c); }

  // Reads a sequence from row r down column c. Body: up to the foot row `until` (not
  // included). Yes: up to and including the join row `until`. No: up to and including the cell
  // that turns left, whose row is left in r. Main: up to the end block, whose row is left in r.
  BlockSeq Seq(int& r, int c, SeqKind kind, int until) {
    BlockSeq seq;
    for (;;) {
      if (kind == SeqKind::Body && r == until) return seq;
      if (kind == SeqKind::Yes && r > until) return seq;
      const BlockElem& e = At(r, c);
      const int k = e.BlKind;
      if (IsSimpleOrPlaceholder(k)) {
        if (IsSimpleKind(k)) seq.push_back(SimpleBlock(e.BlKind, e.BlText));
        if (TurnsLeft(e)) {
          if (kind == SeqKind::No) return seq;
          throw ReadFault{r, c, W("Поток поворачивает влево не в конце пути \"нет\".")};
        }
        ++r;
        continue;
      }
      const int start = r;
      switch (k) {
        case bkFork:
          seq.push_back(Branch(r, c));
          break;
        case bkLoopHead:
          seq.push_back(Loop(r, c));
          break;
        case bkEnd:
        case bkProcEnd:
          if (kind != SeqKind::Main)
            throw ReadFault{r, c, W("Блок конца стоит внутри развилки или цикла.")};
          if ((k == bkProcEnd) != procedure_)
            throw ReadFault{r, c, W("Этот блок конца не подходит к блоку начала.")};
          return seq;
        case bkLoopFoot:  // without its head, or where a path of a branch has not ended
          throw ReadFault{r, c, W("Конец цикла стоит не на своем месте.")};
        case bkBegin:
        case bkProcBegin:
          throw ReadFault{r, c, W("Блок начала стоит внутри схемы.")};
        default:
          if (IsLinePiece(k)) throw ReadFault{r, c, W("Поток приходит на линию, а не на блок.")};
          throw ReadFault{r, c, W("Поток обрывается: здесь нет блока.")};
      }
      // A branch or loop of a body or of a "да" path must end inside it.
      const bool past =
          (kind == SeqKind::Body && r > until) || (kind == SeqKind::Yes && r > until + 1);
      if (past)
        throw ReadFault{start, c, kind == SeqKind::Body
                                      ? W("Этот блок не кончается до конца своего цикла.")
                                      : W("Этот блок не кончается до слияния путей развилки.")};
    }
  }

  // The branch whose fork stands at (r, c); r becomes the row below its join row.
  StructBlock Branch(int& r, int c) {
    const int forkRow = r;
    int k = c + 1;
    while (k <= g_.Cols && At(forkRow, k).BlKind != bkForkDown) ++k;
    if (k > g_.Cols)
      throw ReadFault{forkRow, c,
                      W("У развилки нет пути \"нет\": справа в ее ряду\r"
                        "нет клетки, где он поворачивает вниз.")};
    StructBlock b = BranchBlock(At(forkRow, c).BlText);
    int join = forkRow + 1;
    b.No = Seq(join, k, SeqKind::No, 0);
    // The flow goes left over join pieces and passing cells to the first other cell.
    int j = k - 1;
    while (j >= 1 && (At(join, j).BlArrow == arPassLeft || At(join, j).BlKind == bkJoinPass)) --j;
    if (j != c)
      throw ReadFault{join, k, W("Путь \"нет\" развилки ") + CellName(forkRow, c) +
                                   W("\rсливается не с ее путем \"да\".")};
    r = forkRow + 1;
    b.Yes = Seq(r, c, SeqKind::Yes, join);
    r = join + 1;
    return b;
  }

  // The loop whose head stands at (r, c); r becomes the row below its foot.
  StructBlock Loop(int& r, int c) {
    const int head = r;
    const LoopSpec spec = SplitLoopSpec(At(head, c).BlText);
    if (spec.Kind < lkWhile || spec.Kind > lkFor)
      throw ReadFault{head, c, W("Вид цикла должен быть 1 (ПОКА), 2 (ДО) или 3 (ДЛЯ).")};
    int foot = head + 1, depth = 0;
    for (; foot <= g_.Rows; ++foot) {
      const int k = At(foot, c).BlKind;
      if (k == bkLoopHead) ++depth;
      if (k == bkLoopFoot && depth-- == 0) break;
    }
    if (foot > g_.Rows)
      throw ReadFault{head, c, W("У цикла нет конца ниже в том же столбце.")};
    r = head + 1;
    StructBlock b = LoopBlock(spec, Seq(r, c, SeqKind::Body, foot));
    r = foot + 1;
    return b;
  }

  const SchemeGrid& g_;
  SchemeRole role_;
  bool procedure_ = false;
};

std::string DifferenceReason(const BlockElem& want, const BlockElem& have) {
  if (want.BlKind != have.BlKind)
    return W("Здесь ожидается клетка вида ") + IntToStr(want.BlKind) + W(", а записан вид ") +
           IntToStr(have.BlKind) + ".";
  if (want.BlText != have.BlText)
    return W("Здесь ожидается текст \"") + want.BlText + W("\",\rа записан \"") + have.BlText +
           "\".";
  if (want.BlArrow != have.BlArrow)
    return W("Здесь ожидается стрелка ") + IntToStr(want.BlArrow) + W(", а записана ") +
           IntToStr(have.BlArrow) + ".";
  return W("Здесь ожидается уровень ") + IntToStr(want.BlLevel) + W(", а записан ") +
         IntToStr(have.BlLevel) + ".";
}

}  // namespace

ReadResult ReadStructureLoosely(const SchemeGrid& grid, SchemeRole role) {
  return LooseReader(grid, role).Read();
}

ReadResult ReadStructure(const SchemeGrid& grid, SchemeRole role) {
  ReadResult res = ReadStructureLoosely(grid, role);
  if (!res.Ok) return res;
  const LayoutResult lay = LayOut(res.Scheme);
  auto fail = [&](int r, int c, const std::string& message) {
    res.Ok = false;
    res.Scheme = Structure{};
    res.Row = r;
    res.Col = c;
    res.Message = message;
    return res;
  };
  if (!lay.Ok) return fail(0, 0, lay.Message);
  if (const CellDiff d = FirstDifference(lay.Grid, grid)) {
    return fail(d.Row, d.Col,
                BadCellMessage(d.Row, d.Col,
                               DifferenceReason(lay.Grid.Used(d.Row, d.Col),
                                                grid.Used(d.Row, d.Col))));
  }
  if (grid.Rows != lay.Grid.Rows)
    return fail(lay.Grid.Rows + 1, 1,
                BadCellMessage(lay.Grid.Rows + 1, 1,
                               W("Схема кончается в ряду ") + IntToStr(lay.Grid.Rows) +
                                   W(":\rLastBlRow должно быть ") + IntToStr(lay.Grid.Rows) + "."));
  if (grid.Cols != lay.Grid.Cols)
    return fail(1, lay.Grid.Cols + 1,
                BadCellMessage(1, lay.Grid.Cols + 1,
                               W("Схема занимает столбцы 1..") + IntToStr(lay.Grid.Cols) +
                                   W(":\rLastBlCol должно быть ") + IntToStr(lay.Grid.Cols) + "."));
  return res;
}
