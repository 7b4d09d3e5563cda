/*
 * Builds the pictures of the help text by running the scheme view's block drawing over small fixed
 * grids of cells. kPictures holds each picture as a row and column count plus the cells to fill.
 * RenderHelpPicture lays each listed cell onto a canvas in the scheme's background colour and
 * returns an image that outlives the canvas. RenderMarkedHelpPicture draws three assignment
 * blocks, paints the block-being-executed mark over them, and greys the result. The help window
 * calls both once, when it is made, and keeps the images.
 */
#include "studio/HelpPictures.h"

#include <string>

#include "draw/BlockDraw.h"
#include "draw/Canvas.h"
#include "draw/Marks.h"
#include "platform/Platform.h"
#include "scheme/DataBlSch.h"
#include "scheme/Names.h"

namespace {

// The factorial N! = 1*2*...*N written with each loop kind, and the blocks around it.
const std::vector<HelpPicture> kPictures = {
    {"begin", 1, 1, {{1, 1, bkBegin, "", arDown, 0}}},
    {"end", 1, 1, {{1, 1, bkEnd, "", arDown, 0}}},
    {"vardecl", 1, 1, {{1, 1, bkVarDecl, "Цел  N, F, R;  Вещ  ;", arDown, 0}}},
    {"tabledecl", 1, 1, {{1, 1, bkTableDecl, "Цел  B[1..16];  Вещ  A[1..3,1..4];", arDown, 0}}},
    {"input", 1, 1, {{1, 1, bkInput, "N", arDown, 0}}},
    {"output", 1, 1, {{1, 1, bkOutput, "F", arDown, 0}}},
    {"assign", 1, 1, {{1, 1, bkAssign, "F := F*R", arDown, 0}}},
    {"call", 1, 1, {{1, 1, bkCall, "MaxMin(Вход: Цел n, B Выход: Цел Max)", arDown, 0}}},
    {"procbegin", 1, 1,
     {{1, 1, bkProcBegin, "MaxMin(Вход: Цел n; B[1..n] Выход: Цел Max)", arDown, 0}}},
    {"procend", 1, 1,
     {{1, 1, bkProcEnd, "MaxMin(Вход: Цел n; B[1..n] Выход: Цел Max)", arDown, 0}}},
    {"branch", 2, 2,
     {{1, 1, bkFork, "B[i] > Max", arDown, 0},
      {1, 2, bkForkDown, "", arDown, 0},
      {2, 1, bkAssign, "Max := B[i]", arJoin, 0},
      {2, 2, bkPlaceholder, "", arTurnLeft, 0}}},
    {"while", 4, 2,
     {{1, 1, bkLoopHead, "1;C1;R <= N", arDown, 1},
      {1, 2, bkExitDown, "", arDown, 0},
      {2, 1, bkAssign, "F := F*R", arDown, 1},
      {2, 2, bkExitPass, "", arDown, 0},
      {3, 1, bkAssign, "R := R + 1", arDown, 1},
      {3, 2, bkExitPass, "", arDown, 0},
      {4, 1, bkLoopFoot, "1;C1;R <= N", arDown, 1},
      {4, 2, bkExitBack, "", arDown, 0}}},
    {"until", 4, 1,
     {{1, 1, bkLoopHead, "2;C1;R > N", arDown, 1},
      {2, 1, bkAssign, "F := F*R", arDown, 1},
      {3, 1, bkAssign, "R := R + 1", arDown, 1},
      {4, 1, bkLoopFoot, "2;C1;R > N", arDown, 1}}},
    {"for", 3, 2,
     {{1, 1, bkLoopHead, "3;C1;R;1;N;1", arDown, 1},
      {1, 2, bkExitDown, "", arDown, 0},
      {2, 1, bkAssign, "F := F*R", arDown, 1},
      {2, 2, bkExitPass, "", arDown, 0},
      {3, 1, bkLoopFoot, "3;C1;R;1;N;1", arDown, 1},
      {3, 2, bkExitBack, "", arDown, 0}}},
};

}  // namespace

const std::vector<HelpPicture>& HelpPictures() { return kPictures; }

QString HelpPictureAddress(const char* name) {
  return QStringLiteral("picture:") + QString::fromLatin1(name);
}

// The canvas is Cols by Rows cells, and each cell is opened at its own offset before its block is
// drawn. For example, "while" (4 rows, 2 cols) gives a canvas 2*CellWidth wide and 4*CellHeight
// high. Its cell (3,2) is opened at x = CellWidth, y = 2*CellHeight. Cells that are not listed
// stay background.
QImage RenderHelpPicture(const HelpPicture& picture) {
  // The begin and end of a procedure show the header of the picture's begin cell.
  std::string procHeader;
  // If several cells were procedure begins, the last one's text would be the header, since the
  // loop keeps overwriting it. The header is passed to every block so a procedure end can show it
  // too.
  for (const HelpCell& cell : picture.Cells)
    if (cell.Kind == bkProcBegin) procHeader = W(cell.Text);
  Canvas canvas(picture.Cols * CellWidth, picture.Rows * CellHeight);
  ClearBitmap(canvas, clSchemeBack);
  for (const HelpCell& cell : picture.Cells) {
    BlockElem block;
    // Kind and Arrow are stored as bytes in the table and turned back into the drawing's enums
    // here.
    block.BlKind = static_cast<BlockKind>(cell.Kind);
    block.BlText = W(cell.Text);
    block.BlArrow = static_cast<ArrowCode>(cell.Arrow);
    block.BlLevel = cell.Level;
    canvas.OpenCell((cell.Col - 1) * CellWidth, (cell.Row - 1) * CellHeight, CellWidth,
                    CellHeight);
    DrawBlock(canvas, block, clWhite, clSchemeBack, procHeader);
    canvas.CloseCell();
  }
  // The copy detaches the pixels from the canvas, which is destroyed on return.
  return canvas.Image().copy();
}

QImage RenderMarkedHelpPicture() {
  // Three assignments of the factorial's loop, the middle one being executed: lime, framed and
  // pointed at, then turned grey, as a learner who sees no colour sees it.
  const char* texts[] = {"F := 1", "F := F*R", "R := R + 1"};
  Canvas canvas(CellWidth, 3 * CellHeight);
  ClearBitmap(canvas, clSchemeBack);
  for (int r = 0; r < 3; ++r) {
    BlockElem block;
    block.BlKind = bkAssign;
    block.BlText = W(texts[r]);
    block.BlArrow = arDown;
    canvas.OpenCell(0, r * CellHeight, CellWidth, CellHeight);
    // Only the middle row (r == 1) is filled lime, and the other two are white.
    DrawBlock(canvas, block, r == 1 ? clLime : clWhite, clSchemeBack, std::string());
    canvas.CloseCell();
  }
  QImage picture = canvas.Image().copy();
  {
    QPainter p(&picture);
    // The frame as the scheme view places it, less the view's one pixel of margin.
    PaintBlockMark(p, BlockMarkFrame(2, 1).translated(-1, -1), 1.0, BlockMarkKind::Current,
                   MarkStyleFor(false));
  }
  // The image is converted to grayscale and then back to RGB32, so it holds only greys but keeps a
  // 32-bit format.
  return picture.convertToFormat(QImage::Format_Grayscale8).convertToFormat(QImage::Format_RGB32);
}
