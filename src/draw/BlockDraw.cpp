/*
 * Draws the picture of every block kind into one scheme cell through a Canvas. DrawBlock picks the
 * routine for the cell's kind. Each routine outlines its shape in black with the fill brush, then
 * draws the block's exit through DrawBlockExit and the return lines of enclosing loops through
 * DrawLoopLines. It then writes its title in TitleFont and its content in ContentFont. Texts too
 * wide for their place are cut by TextFitted or TextRect. Because DrawArrow leaves the brush
 * white, the routines set the fill brush again before they write text, so the text sits on the
 * fill colour.
 */
#include "draw/BlockDraw.h"

#include "platform/Platform.h"
#include "proc/ProcHeader.h"
#include "scheme/Names.h"

namespace {

// The fixed words of the pictures, converted once.
#define CELL_TEXT(fn, utf8)                  \
  const std::string& fn() {                  \
    static const std::string s = W(utf8);    \
    return s;                                \
  }
// Each function converts its word with W on its first call and hands back the same static string
// after that, so the conversion runs on first use and not at static initialization.
CELL_TEXT(TxBegin, "Начало")
CELL_TEXT(TxEnd, "Конец")
CELL_TEXT(TxOfScheme, "схемы алгоритма")
CELL_TEXT(TxIn, "Вход:")
CELL_TEXT(TxOut, "Выход:")
CELL_TEXT(TxProcEnd, "Конец процедуры")
CELL_TEXT(TxInput, "Ввод")
CELL_TEXT(TxOutput, "Вывод")
CELL_TEXT(TxStars, "* * * * * * * *")
CELL_TEXT(TxAssignStars, "*  :=  * * * * *")
CELL_TEXT(TxInt, "Цел")
CELL_TEXT(TxReal, "Вещ")
CELL_TEXT(TxIntBlank, "Цел ")
CELL_TEXT(TxRealBlank, "Вещ ")
CELL_TEXT(TxTableDecl, "Описание таблиц:")
CELL_TEXT(TxVarDecl, "Описание переменных:")
CELL_TEXT(TxCall, "Вызов")
CELL_TEXT(TxIf, "Если")
CELL_TEXT(TxYes, "да")
CELL_TEXT(TxNo, "нет")
CELL_TEXT(TxWhile, "пока")
CELL_TEXT(TxUntil, "до")
CELL_TEXT(TxFor, "Для  ")
CELL_TEXT(TxFrom, "  от  ")
CELL_TEXT(TxTo, "до  ")
CELL_TEXT(TxStep, "  с шагом  ")
#undef CELL_TEXT

const std::string kNoName = "\"***\"";
// Stands in the counting-loop lines for any empty part: the parameter, the start, the end or the
// step.
const std::string kThreeStars = "***";

void TitleFont(Canvas& c) {
  c.SetFont("Arial", 8, true, true);
  c.SetFontColor(clBlack);
}

void ContentFont(Canvas& c) {
  c.SetFont("Arial", 8, true, false);
  c.SetFontColor(clMaroon);
}

// x of a text centred in the cell; a text wider than the cell starts left of it.
int CentredX(Canvas& c, const std::string& text) { return (CellWidth - c.TextWidth(text)) / 2; }

void TextCentred(Canvas& c, int y, const std::string& text) {
  c.TextOut(CentredX(c, text), y, text);
}

// A content line: centred at centreY when it is at most maxWidth wide, else written from (x, y)
// inside the rectangle (l, t)-(r, b) and cut at its edges.
void TextFitted(Canvas& c, const std::string& text, int maxWidth, int centreY, int l, int t,
                int r, int b, int x, int y) {
  // For a condition (maxWidth 98), a text 90 pixels wide is centred, while one 120 pixels wide is
  // written from (45, 20) and cut to the rectangle 45..135 by 20..35.
  if (c.TextWidth(text) <= maxWidth)
    TextCentred(c, centreY, text);
  else
    c.TextRect(l, t, r, b, x, y, text);
}

// The condition of a branch or loop: its text, or stars when empty.
void ConditionText(Canvas& c, const std::string& cond, int centreY) {
  const std::string& text = cond.empty() ? TxStars() : cond;
  TextFitted(c, text, 98, centreY, 45, 20, 135, 35, 45, 20);
}

// The title of a diamond, one pixel right of the centre.
void DiamondTitle(Canvas& c, const std::string& title) {
  // The one-pixel shift applies to the titles of all diamonds: the branch, the while head and the
  // until foot.
  c.TextOut(CentredX(c, title) + 1, 6, title);
}

// "да" below the diamond and "нет" at (noX, noY), bold black on the background colour.
void YesNo(Canvas& c, int noX, int noY, uint32_t back) {
  // Its own font, not TitleFont, so the words are not underlined; the back brush puts them on the
  // background, since they lie outside the shape.
  c.SetFont("Arial", 8, true, false);
  c.SetFontColor(clBlack);
  c.SetBrushColor(back);
  // (100, 50) is just right of the diamond's bottom point (90, 50), where the flow leaves
  // downwards.
  c.TextOut(100, 50, TxYes());
  c.TextOut(noX, noY, TxNo());
}

// Points left (20, 25), top (90, 0), right (160, 25) and bottom (90, 50); the branch, the while
// head and the until foot share this shape.
void Diamond(Canvas& c) { c.Polygon({{20, 25}, {90, 0}, {160, 25}, {90, 50}}); }

// The name of a procedure between double quotes, "***" without a name.
std::string QuotedName(const std::string& name) {
  return name.empty() ? kNoName : "\"" + name + "\"";
}

// Both parts of a declaration under the title: "Цел" and "Вещ" in the title font, the parts in
// the content font, each cut at its rectangle.
void DeclParts(Canvas& c, const std::string& title, const std::string& intPart,
               const std::string& realPart, uint32_t fill) {
  // The title and the labels "Цел" and "Вещ" are written with the fill brush; the two parts are
  // cut to x 52..156, one in each row.
  TitleFont(c);
  c.SetBrushColor(fill);
  TextCentred(c, 2, title);
  c.TextOut(24, 17, TxInt());
  c.TextOut(24, 33, TxReal());
  ContentFont(c);
  c.TextRect(52, 17, 156, 33, 52, 17, intPart);
  c.TextRect(52, 33, 156, 48, 52, 33, realPart);
}

}  // namespace

// ---- shared helpers ------------------------------------------------------------------------

void DrawLine(Canvas& c, int x1, int y1, int x2, int y2) {
  c.MoveTo(x1, y1);
  c.LineTo(x2, y2);
}

void DrawArrow(Canvas& c, int direction, int x, int y) {
  // The head is 9 pixels long and 4 wide. The stem runs 21 pixels back from the tip, except for
  // direction 3, whose stem is 11. DrawArrow(c, 1, 90, 70) gives a head from y 61 to 70 and a stem
  // up to y 49, where it meets a shape ending at y 50.
  c.SetPenColor(clBlack);
  c.SetBrushColor(clBlack);
  switch (direction) {
    case 1:
      c.Polygon({{x, y}, {x - 2, y - 9}, {x + 2, y - 9}});
      DrawLine(c, x, y, x, y - 21);
      break;
    case 2:
      c.Polygon({{x, y}, {x - 2, y + 9}, {x + 2, y + 9}});
      DrawLine(c, x, y, x, y + 21);
      break;
    case 3:
      c.Polygon({{x, y}, {x - 9, y - 2}, {x - 9, y + 2}});
      DrawLine(c, x - 11, y, x, y);
      break;
    case 4:
      c.Polygon({{x, y}, {x + 9, y - 2}, {x + 9, y + 2}});
      DrawLine(c, x + 21, y, x, y);
      break;
    default:
      break;
  }
  // Callers rely on this: anything written after an arrow must set its brush again.
  c.SetBrushColor(clWhite);
}

void DrawJoinRight(Canvas& c) {
  c.SetPenColor(clBlack);
  // The arrow down to the next row, plus a left-pointing head at (90, 60) and a line from there to
  // the right edge: the path coming from the right ends in the stem.
  DrawLine(c, 90, 71, 90, 49);
  DrawArrow(c, 1, 90, 70);
  c.SetBrushColor(clBlack);
  c.Polygon({{90, 60}, {99, 58}, {99, 62}});
  DrawLine(c, 90, 60, 180, 60);
  c.SetBrushColor(clWhite);
}

void DrawTurnLeft(Canvas& c) {
  c.SetPenColor(clBlack);
  // No arrowhead: the line stops at the left edge at y 60, and the neighbour cell carries it on.
  DrawLine(c, 90, 60, 90, 50);
  DrawLine(c, 0, 60, 90, 60);
}

void DrawBlockExit(Canvas& c, int arrow) {
  if (arrow < 0 || arrow > 255) return;  // no cell holds such a code
  switch (static_cast<ArrowCode>(arrow)) {
    case arDown:
      DrawArrow(c, 1, 90, 70);
      break;
    case arJoin:
      DrawJoinRight(c);
      break;
    case arTurnLeft:
      DrawTurnLeft(c);
      break;
    case arPassLeft:  // the flow does not leave downwards here; no more for unknown codes
      break;
  }
}

// Level 1 gives 2, 2 gives 5, 3 and above give 8, the same x values DrawLoopLines uses for the
// first three loops.
int LoopLineX(int level) { return level <= 3 ? 3 * level - 1 : 8; }

void DrawLoopLines(Canvas& c, int count) {
  // Counts above 3 are capped at 3. A negative count, as DrawLoopBeg passes for level 0, draws
  // nothing because n stays below 1.
  if (count == 0) return;
  c.SetPenColor(clBlack);
  int n = count < 3 ? count : 3;
  // Each line spans the full cell height, 0 to 70, so the lines of cells above and below join.
  for (int i = 1; i <= n; ++i) DrawLine(c, 3 * i - 1, 0, 3 * i - 1, 70);
}

// ---- begin and end -------------------------------------------------------------------------

void DrawBegEnd(Canvas& c, int kind, uint32_t fill) {
  c.SetPenColor(clBlack);
  c.SetBrushColor(fill);
  c.RoundRect(20, 0, 160, 50, 70, 100);
  // Only kind 1, the begin, gets the outgoing arrow; the end block has no exit.
  if (kind == 1) DrawArrow(c, 1, 90, 70);
  TitleFont(c);
  // Set again after DrawArrow left the brush white.
  c.SetBrushColor(fill);
  TextCentred(c, 7, kind == 1 ? TxBegin() : TxEnd());
  TextCentred(c, 22, TxOfScheme());
}

void DrawBegProc(Canvas& c, const std::string& header, uint32_t fill) {
  const HeaderText h = SplitHeaderText(header);
  c.SetPenColor(clBlack);
  c.SetBrushColor(fill);
  c.RoundRect(20, 0, 160, 50, 70, 100);
  DrawArrow(c, 1, 90, 70);
  std::string name = QuotedName(h.Name);
  TitleFont(c);
  c.SetBrushColor(fill);
  // "Начало" and the quoted name are centred together over 134 pixels: with a name 60 wide, x0 is
  // 37, the word starts at 37 and the name at 83.
  int x0 = (134 - c.TextWidth(name)) / 2;
  c.TextOut(x0, 2, TxBegin());
  c.TextOut(38, 17, TxIn());
  c.TextOut(38, 33, TxOut());
  ContentFont(c);
  c.TextOut(x0 + 46, 2, name);
  // The input and output parts are cut to x 78..141, one per row.
  c.TextRect(78, 17, 141, 33, 78, 17, h.InPart);
  c.TextRect(78, 33, 141, 47, 78, 33, h.OutPart);
}

void DrawEndProc(Canvas& c, const std::string& header, uint32_t fill) {
  c.SetPenColor(clBlack);
  c.SetBrushColor(fill);
  c.RoundRect(20, 0, 160, 50, 70, 100);
  TitleFont(c);
  c.SetBrushColor(fill);
  TextCentred(c, 9, TxProcEnd());
  ContentFont(c);
  // Only the name is shown; DrawBlock passes the header of the enclosing procedure here, not the
  // end cell's own text.
  TextCentred(c, 26, QuotedName(SplitHeaderText(header).Name));
}

// ---- input, output, assignment -------------------------------------------------------------

void DrawInOut(Canvas& c, int kind, int arrow, int level, const std::string& text,
               uint32_t fill) {
  c.SetPenColor(clBlack);
  c.SetBrushColor(fill);
  c.Polygon({{40, 0}, {160, 0}, {140, 50}, {20, 50}});
  DrawBlockExit(c, arrow);
  DrawLoopLines(c, level);
  TitleFont(c);
  c.SetBrushColor(fill);
  // Kind 3 is an input; every other kind passed here is titled as an output.
  TextCentred(c, 9, kind == 3 ? TxInput() : TxOutput());
  ContentFont(c);
  // Up to 112 pixels the content is centred at y 27; a wider one is cut to 31..143 by 25..44.
  TextFitted(c, text.empty() ? TxStars() : text, 112, 27, 31, 25, 143, 44, 31, 27);
}

void DrawAssign(Canvas& c, int arrow, int level, const std::string& text, uint32_t fill) {
  c.SetPenColor(clBlack);
  c.SetBrushColor(fill);
  c.Rectangle(20, 0, 160, 50);
  DrawBlockExit(c, arrow);
  DrawLoopLines(c, level);
  ContentFont(c);
  c.SetBrushColor(fill);
  // An empty assignment shows its stars pattern; a text over 136 pixels is cut to 22..158 by
  // 14..35.
  TextFitted(c, text.empty() ? TxAssignStars() : text, 136, 19, 22, 14, 158, 35, 22, 19);
}

// ---- declarations --------------------------------------------------------------------------

void SplitDimArText(const std::string& text, std::string& intPart, std::string& realPart) {
  // Pos and Copy count from 1, and Pos gives 0 when the word is absent. With a 20-character text
  // where p is 1 and q is 12, intPart is Copy(text, 4, 8), characters 4..11 starting with the
  // blank after "Цел". realPart is Copy(text, 15, 6), characters 15..20.
  int p = Pos(TxIntBlank(), text);
  int q = Pos(TxRealBlank(), text);
  int len = static_cast<int>(text.size());
  intPart.clear();
  realPart.clear();
  if (p > 0) {
    // Without "Вещ " the integer part runs to the end of the text.
    int last = q > 0 ? q - 1 : len;
    intPart = Copy(text, p + 3, last - (p + 3) + 1);
  }
  if (q > 0) realPart = Copy(text, q + 3, len - (q + 3) + 1);
}

void DrawDimAr(Canvas& c, int arrow, int level, const std::string& text, uint32_t fill) {
  std::string intPart, realPart;
  SplitDimArText(text, intPart, realPart);
  c.SetPenColor(clBlack);
  c.SetBrushColor(fill);
  c.Rectangle(20, 1, 160, 50);
  DrawBlockExit(c, arrow);
  DrawLoopLines(c, level);
  DeclParts(c, TxTableDecl(), intPart, realPart, fill);
}

void DrawVarDecl(Canvas& c, int arrow, int level, const std::string& text, uint32_t fill) {
  std::string intPart, realPart;
  SplitVarDecl(text, intPart, realPart);
  c.SetPenColor(clBlack);
  c.SetBrushColor(fill);
  c.Rectangle(20, 0, 160, 50);
  DrawBlockExit(c, arrow);
  DrawLoopLines(c, level);
  DeclParts(c, TxVarDecl(), intPart, realPart, fill);
}

// ---- procedure call ------------------------------------------------------------------------

void DrawProcCall(Canvas& c, int arrow, int level, const std::string& text, uint32_t fill) {
  std::string name, inInt, inReal, outInt, outReal;
  SplitCallText(text, name, inInt, inReal, outInt, outReal);
  c.SetPenColor(clBlack);
  c.SetBrushColor(fill);
  c.Rectangle(20, 0, 160, 49);
  DrawLine(c, 27, 0, 27, 48);
  DrawLine(c, 153, 0, 153, 48);
  DrawBlockExit(c, arrow);
  DrawLoopLines(c, level);
  std::string quoted = QuotedName(name);
  TitleFont(c);
  c.SetBrushColor(fill);
  // "Вызов" and the quoted name are centred together over 138 pixels, the name 44 pixels after x0.
  int x0 = (138 - c.TextWidth(quoted)) / 2;
  c.TextOut(x0, 2, TxCall());
  c.TextOut(30, 17, TxIn());
  c.TextOut(30, 33, TxOut());
  ContentFont(c);
  c.TextOut(x0 + 44, 2, quoted);
  // With ints "a, b" and no reals, the line is "Цел a, b; "; with neither part, the line is empty.
  auto line = [](const std::string& ints, const std::string& reals) {
    std::string s;
    if (!ints.empty()) s += TxIntBlank() + ints + "; ";
    if (!reals.empty()) s += TxRealBlank() + reals + ";";
    return s;
  };
  // Each line is cut to x 72..151, the area inside the call box's inner side lines.
  c.TextRect(72, 17, 151, 33, 72, 17, line(inInt, inReal));
  c.TextRect(72, 33, 151, 47, 72, 33, line(outInt, outReal));
}

// ---- placeholder and branch ----------------------------------------------------------------

void DrawEmpty(Canvas& c, int arrow, int level) {
  c.SetPenColor(clBlack);
  DrawLine(c, 90, 0, 90, 51);
  // An arDown exit here is a plain line from y 48 to 71 without an arrowhead; other codes draw the
  // usual exit.
  if (arrow == arDown)
    DrawLine(c, 90, 71, 90, 48);
  else
    DrawBlockExit(c, arrow);
  DrawLoopLines(c, level);
}

void DrawFork(Canvas& c, int level, const std::string& text, uint32_t fill, uint32_t back) {
  c.SetPenColor(clBlack);
  c.SetBrushColor(fill);
  Diamond(c);
  // The yes path leaves downwards with the arrow; the line from the right point (160, 25) to the
  // right edge carries the other path, labelled "нет" at (162, 10).
  DrawArrow(c, 1, 90, 70);
  DrawLoopLines(c, level);
  c.SetPenColor(clBlack);
  DrawLine(c, 160, 25, 180, 25);
  TitleFont(c);
  c.SetBrushColor(fill);
  DiamondTitle(c, TxIf());
  ContentFont(c);
  ConditionText(c, text, 21);
  YesNo(c, 162, 10, back);
}

void DrawForkDown(Canvas& c) {
  c.SetPenColor(clBlack);
  // The branch line arriving from the left edge at y 25 turns down the middle and leaves the cell
  // with an arrow.
  DrawLine(c, 0, 25, 90, 25);
  DrawLine(c, 90, 25, 90, 71);
  DrawArrow(c, 1, 90, 70);
}

void DrawForkPass(Canvas& c) {
  c.SetPenColor(clBlack);
  // A branch line crossing the cell at the height of the diamonds' side points.
  DrawLine(c, 0, 25, 180, 25);
}

void DrawJoinPass(Canvas& c) {
  c.SetPenColor(clBlack);
  // A joining line crossing the cell at y 60, the height DrawJoinRight meets it.
  DrawLine(c, 0, 60, 180, 60);
}

// ---- loops ---------------------------------------------------------------------------------

void DrawLoopBeg(Canvas& c, int level, const std::string& text, uint32_t fill, uint32_t back) {
  const LoopText loop = SplitLoopText(text);
  const int kind = loop.Kind;
  c.SetPenColor(clBlack);
  c.SetBrushColor(fill);
  if (kind == lkWhile) {
    Diamond(c);
  } else if (kind == lkUntil) {
    // The until head is a small circle on the flow line; its stem runs through the cell above and
    // below it.
    c.Ellipse(75, 10, 105, 40);
    DrawLine(c, 90, 0, 90, 10);
    DrawLine(c, 90, 40, 90, 71);
  } else if (kind == lkFor) {
    c.Polygon({{35, 50}, {20, 25}, {35, 0}, {145, 0}, {160, 25}, {145, 50}});
  }
  DrawArrow(c, 1, 90, 70);
  // This loop's own return line, at its level's x, runs from y 25 down to the cell bottom; the
  // horizontal at y 25 takes it, with an arrow pointing right, into the shape's left side (20) or
  // the circle's (75).
  const int x = LoopLineX(level);
  DrawLine(c, x, 25, x, 70);
  if (kind == lkUntil) {
    DrawArrow(c, 3, 75, 25);
    DrawLine(c, x, 25, 75, 25);
  } else {
    DrawArrow(c, 3, 20, 25);
    DrawLine(c, x, 25, 20, 25);
    // Not for an until head: the right edge line carries the path that leaves the loop.
    DrawLine(c, 160, 25, 180, 25);
  }
  // Only the enclosing loops' lines run the full height; this loop's line was drawn from y 25
  // only.
  DrawLoopLines(c, level - 1);

  // An until head shows no text.
  if (kind == lkUntil) return;
  if (kind == lkWhile) {
    TitleFont(c);
    c.SetBrushColor(fill);
    DiamondTitle(c, TxWhile());
    ContentFont(c);
    ConditionText(c, loop.Cond, 23);
    YesNo(c, 162, 10, back);
    return;
  }
  // A counting loop, and any kind other than the two above.
  c.SetFont("Arial", 8, true, false);
  c.SetFontColor(clBlack);
  c.SetBrushColor(fill);
  // With an empty parameter, for instance, the first line reads "Для  ***  от  " followed by the
  // start.
  std::string line1 = TxFor() + (loop.Param.empty() ? kThreeStars : loop.Param) + TxFrom() +
                      (loop.From.empty() ? kThreeStars : loop.From);
  std::string line2 = TxTo() + (loop.To.empty() ? kThreeStars : loop.To) + TxStep() +
                      (loop.Step.empty() ? kThreeStars : loop.Step);
  // Each line is centred up to 136 pixels, else cut to x 33..147 in its own row.
  TextFitted(c, line1, 136, 10, 33, 10, 147, 25, 33, 10);
  TextFitted(c, line2, 136, 26, 33, 28, 147, 40, 33, 28);
}

void DrawLoopEnd(Canvas& c, int arrow, int level, const std::string& text, uint32_t fill,
                 uint32_t back) {
  const LoopText loop = SplitLoopText(text);
  const int kind = loop.Kind;
  c.SetPenColor(clBlack);
  c.SetBrushColor(fill);
  if (kind == lkWhile || kind == lkFor) {
    // The circle at the top takes the flow; the line from x 20 to 75 at y 15 and the line at y 60
    // to the right edge are the return and exit paths.
    c.Ellipse(75, 0, 105, 30);
    DrawLine(c, 20, 15, 75, 15);
    DrawLine(c, 90, 60, 180, 60);
    DrawArrow(c, 1, 90, 70);
    // The upper part of the stem goes again: the flow leaves the circle only by the return line.
    c.SetPenColor(back);
    // The stem reaches up to y 49; redrawing 49..61 in the background leaves only the part below
    // the line at y 60.
    DrawLine(c, 90, 61, 90, 49);
    c.SetPenColor(clBlack);
  } else if (kind == lkUntil) {
    Diamond(c);
    // The until foot is the only loop foot that draws the block's own exit code.
    DrawBlockExit(c, arrow);
  }
  // The return line meets the until diamond's left point at y 25 and the circle's centre height at
  // y 15 otherwise.
  const int y = kind == lkUntil ? 25 : 15;
  const int x = LoopLineX(level);
  c.SetPenColor(clBlack);
  DrawLine(c, x, y, 20, y);
  // The return line starts here, from the cell top down to y, and turns right into the shape; the
  // head draws its other end from y 25 downwards.
  DrawLine(c, x, 0, x, y);
  DrawLoopLines(c, level - 1);

  if (kind == lkWhile || kind == lkFor) return;
  TitleFont(c);
  c.SetBrushColor(fill);
  DiamondTitle(c, TxUntil());
  ContentFont(c);
  ConditionText(c, loop.Cond, 23);
  // For an until foot "нет" stands at the left, by the return line.
  YesNo(c, 10, 29, back);
}

// ---- loop exit path ------------------------------------------------------------------------

void DrawExitDown(Canvas& c) {
  c.SetPenColor(clBlack);
  // Exit paths run at x 10, right of the loop lines at 2, 5 and 8.
  DrawLine(c, 0, 25, 10, 25);
  DrawLine(c, 10, 25, 10, 71);
}

void DrawExitPass(Canvas& c) {
  c.SetPenColor(clBlack);
  DrawLine(c, 10, 0, 10, 71);
}

void DrawExitBack(Canvas& c) {
  c.SetPenColor(clBlack);
  DrawLine(c, 0, 60, 10, 60);
  DrawLine(c, 10, 0, 10, 60);
}

// ---- by kind -------------------------------------------------------------------------------

void DrawBlock(Canvas& c, const BlockElem& cell, uint32_t fill, uint32_t back,
               const std::string& procHeader) {
  // The arrow code, loop level and text are read from the cell; the begin and end of a procedure
  // use text and procHeader instead.
  const int arrow = cell.BlArrow;
  const int level = cell.BlLevel;
  const std::string& text = cell.BlText;
  switch (cell.BlKind) {
    case bkBegin:
    case bkEnd:
      DrawBegEnd(c, cell.BlKind, fill);
      break;
    case bkInput:
    case bkOutput:
      DrawInOut(c, cell.BlKind, arrow, level, text, fill);
      break;
    case bkAssign:
      DrawAssign(c, arrow, level, text, fill);
      break;
    case bkTableDecl:
      DrawDimAr(c, arrow, level, text, fill);
      break;
    case bkVarDecl:
      DrawVarDecl(c, arrow, level, text, fill);
      break;
    case bkCall:
      DrawProcCall(c, arrow, level, text, fill);
      break;
    case bkPlaceholder:
      DrawEmpty(c, arrow, level);
      break;
    case bkFork:
      DrawFork(c, level, text, fill, back);
      break;
    case bkForkDown:
      DrawForkDown(c);
      break;
    case bkForkPass:
      DrawForkPass(c);
      break;
    case bkJoinPass:
      DrawJoinPass(c);
      break;
    case bkLoopHead:
      DrawLoopBeg(c, level, text, fill, back);
      break;
    case bkLoopFoot:
      DrawLoopEnd(c, arrow, level, text, fill, back);
      break;
    case bkProcBegin:
      DrawBegProc(c, text, fill);
      break;
    case bkProcEnd:
      // Receives the procedure header, since an end cell's own text is not what its picture shows.
      DrawEndProc(c, procHeader, fill);
      break;
    case bkExitDown:
      DrawExitDown(c);
      break;
    case bkExitBack:
      DrawExitBack(c);
      break;
    case bkExitPass:
      DrawExitPass(c);
      break;
    case bkEmpty:  // empty, kind 9 and unknown kinds stay blank
    case bkUnused9:
      break;
  }
}

// ---- clearing ------------------------------------------------------------------------------

void ClearBitmap(Canvas& c, uint32_t back) {
  // The pen takes the background colour too, so the rectangle's outline is not drawn in black.
  c.SetPenColor(back);
  c.SetBrushColor(back);
  c.Rectangle(0, 0, c.Width(), c.Height());
}

void ClearPaintBox(QPainter& painter, const QRect& clientArea, uint32_t back) {
  // The colour is converted with ToQColor; the painter's own pen and brush play no part.
  painter.fillRect(clientArea, ToQColor(back));
}
