#include "studio/HelpPictures.h"

#include <string>

#include "draw/BlockDraw.h"
#include "draw/Canvas.h"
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

// Sets what the pictures need of the shared drawing state and puts back what was there.
class DrawingStateGuard {
public:
  DrawingStateGuard()
      : backColor_(BackColor), procName_(ProcName), procIn_(ProcInPart), procOut_(ProcOutPart),
        loopKind_(LoopKind), loopName_(LoopName), loopCond_(LoopCond), loopParam_(LoopParam),
        loopFrom_(LoopFrom), loopTo_(LoopTo), loopStep_(LoopStep) {
    BackColor = clSchemeBack;
  }
  ~DrawingStateGuard() {
    BackColor = backColor_;
    ProcName = procName_;
    ProcInPart = procIn_;
    ProcOutPart = procOut_;
    LoopKind = loopKind_;
    LoopName = loopName_;
    LoopCond = loopCond_;
    LoopParam = loopParam_;
    LoopFrom = loopFrom_;
    LoopTo = loopTo_;
    LoopStep = loopStep_;
  }
  DrawingStateGuard(const DrawingStateGuard&) = delete;
  DrawingStateGuard& operator=(const DrawingStateGuard&) = delete;

private:
  uint32_t backColor_;
  std::string procName_, procIn_, procOut_;
  int32_t loopKind_;
  std::string loopName_, loopCond_, loopParam_, loopFrom_, loopTo_, loopStep_;
};

// The begin and end of a procedure are drawn from the parts of the header analysed last: the
// name before "(" and the input and output parts of the parameter text.
void SetProcedureHeader(const std::string& header) {
  const int open = Pos("(", header);
  ProcName = Trim(open > 0 ? Copy(header, 1, open - 1) : header);
  ProcInPart.clear();
  ProcOutPart.clear();
  if (open == 0) return;
  std::string params = Copy(header, open + 1, static_cast<int>(header.size()));
  const int close = Pos(")", params);
  if (close > 0) params = Copy(params, 1, close - 1);
  SplitProcHeader(params, ProcInPart, ProcOutPart);
}

}  // namespace

const std::vector<HelpPicture>& HelpPictures() { return kPictures; }

QString HelpPictureAddress(const char* name) {
  return QStringLiteral("picture:") + QString::fromLatin1(name);
}

QImage RenderHelpPicture(const HelpPicture& picture) {
  DrawingStateGuard guard;
  Canvas canvas(picture.Cols * CellWidth, picture.Rows * CellHeight);
  ClearBitmap(canvas);
  for (const HelpCell& cell : picture.Cells) {
    BlockElem block;
    block.BlKind = cell.Kind;
    block.BlText = W(cell.Text);
    block.BlArrow = cell.Arrow;
    block.BlLevel = cell.Level;
    if (cell.Kind == bkProcBegin || cell.Kind == bkProcEnd) SetProcedureHeader(block.BlText);
    canvas.OpenCell((cell.Col - 1) * CellWidth, (cell.Row - 1) * CellHeight, CellWidth,
                    CellHeight);
    DrawBlock(canvas, block, clWhite);
    canvas.CloseCell();
  }
  return canvas.Image().copy();
}
