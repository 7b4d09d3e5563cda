// The picture of each block kind in its 180 x 70 cell, and the helpers they share.
//
// Coordinates are pixels inside the cell, origin at the top left, y growing downwards; the flow
// of the scheme enters a cell at (90, 0) and leaves it at (90, 70). Every routine draws on the
// canvas it is given and leaves the pen, brush and font as it last set them; the caller clears
// the cell first (ClearBitmap) and sets nothing else.
//
// Block shapes are outlined black and filled with the fill colour (clWhite for an ordinary cell,
// clLime for the block being executed). Titles are "Arial" 8 bold underlined black, contents
// "Arial" 8 bold maroon, each on the fill colour. Texts are Windows-1251.
//
// A picture reads the cell's fields and its arguments only: the background colour (`back`) and
// the header of the procedure whose scheme is drawn are handed in, and nothing that draws
// changes the run.
#pragma once

#include <cstdint>
#include <string>

#include "draw/Canvas.h"
#include "scheme/DataBlSch.h"

// ---- shared helpers ----------------------------------------------------------------------

// Moves the pen to (x1, y1) and draws a line to (x2, y2) with the current pen.
void DrawLine(Canvas& c, int x1, int y1, int x2, int y2);
// A black filled arrowhead with its tip at (x, y) and its stem: direction 1 down, 2 up,
// 3 right, 4 left. Leaves the brush white.
void DrawArrow(Canvas& c, int direction, int x, int y);
// The exit of arrow code arJoin: down to the next row, with the right-hand path joining at y 60.
void DrawJoinRight(Canvas& c);
// The exit of arrow code arTurnLeft: down out of the block, then left into the left neighbour.
void DrawTurnLeft(Canvas& c);
// The exit of a block by its arrow code: arDown an arrow down, arJoin DrawJoinRight,
// arTurnLeft DrawTurnLeft, anything else nothing.
void DrawBlockExit(Canvas& c, int arrow);
// x of the return line of a loop of the given level: 2, 5, 8, and 8 for every deeper level.
int LoopLineX(int level);
// The return lines of the enclosing loops at x = 2, 5, 8; a fourth and deeper loop adds none.
void DrawLoopLines(Canvas& c, int count);

// ---- blocks, by kind ---------------------------------------------------------------------

void DrawBegEnd(Canvas& c, int kind, uint32_t fill);                        // 1, 2
void DrawInOut(Canvas& c, int kind, int arrow, int level, const std::string& text,
               uint32_t fill);                                               // 3, 4
void DrawAssign(Canvas& c, int arrow, int level, const std::string& text, uint32_t fill);  // 5
void DrawDimAr(Canvas& c, int arrow, int level, const std::string& text, uint32_t fill);   // 6
void DrawVarDecl(Canvas& c, int arrow, int level, const std::string& text, uint32_t fill); // 7
void DrawProcCall(Canvas& c, int arrow, int level, const std::string& text, uint32_t fill);// 8
void DrawEmpty(Canvas& c, int arrow, int level);                                          // 10
void DrawFork(Canvas& c, int level, const std::string& text, uint32_t fill,
              uint32_t back);                                                             // 11
void DrawForkDown(Canvas& c);                                                             // 12
void DrawForkPass(Canvas& c);                                                             // 13
void DrawJoinPass(Canvas& c);                                                             // 14
void DrawLoopBeg(Canvas& c, int level, const std::string& text, uint32_t fill,
                 uint32_t back);                                                          // 15
void DrawLoopEnd(Canvas& c, int arrow, int level, const std::string& text, uint32_t fill,
                 uint32_t back);                                                          // 16
// The begin and the end of a procedure show the name and the parameter parts of its header
// (SplitHeaderText).
void DrawBegProc(Canvas& c, const std::string& header, uint32_t fill);                    // 17
void DrawEndProc(Canvas& c, const std::string& header, uint32_t fill);                    // 18
void DrawExitDown(Canvas& c);                                                             // 19
void DrawExitBack(Canvas& c);                                                             // 20
void DrawExitPass(Canvas& c);                                                             // 21

// The routine of the cell's kind with the cell's fields; kinds 0, 9 and above 21 draw nothing.
// procHeader: the header of the procedure whose scheme the cell belongs to (the text of its
// begin cell), empty in a main scheme.
void DrawBlock(Canvas& c, const BlockElem& cell, uint32_t fill, uint32_t back,
               const std::string& procHeader);

// The two parts of a table declaration text as its picture shows them: the text after "Цел "
// up to "Вещ " and the text after "Вещ ", each with its leading blank and final ";".
void SplitDimArText(const std::string& text, std::string& intPart, std::string& realPart);

// ---- clearing ----------------------------------------------------------------------------

// Pen and brush in the background colour; the whole picture becomes that colour.
void ClearBitmap(Canvas& c, uint32_t back);
// Fills a paint box's client area with the background colour.
void ClearPaintBox(QPainter& painter, const QRect& clientArea, uint32_t back);
