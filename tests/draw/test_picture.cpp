// The trace column helpers, the scheme picture of the used grid (white cells, the current block
// lime, scrolled and cut to the view), and the PNG of a scheme beside its trace.
#include <QImage>
#include <QString>
#include <algorithm>
#include <memory>

#include "DrawFixture.h"
#include "demo/Activation.h"
#include "demo/Engine.h"
#include "draw/TraceColumn.h"
#include "examples/Examples.h"
#include "platform/Platform.h"

namespace {

// ---- trace column --------------------------------------------------------------------------

class TraceTest : public DrawTest {
protected:
  void SetUp() override {
    DrawTest::SetUp();
    ClearBitmap(trace, kBack);
  }
  Canvas trace{TraceWidth, TraceHeight};
};

TEST_F(TraceTest, ClearTraceRowFillsExactlyTheBandOfTheRow) {
  for (int row : {1, 2, 50}) {
    SetUp();
    trace.SetBrushColor(clBlack);
    trace.FillRect(0, 0, TraceWidth, TraceHeight);
    trace.SetPenColor(kBack);  // as ClearBitmap leaves it on the trace picture
    ClearTraceRow(trace, TraceWidth, row, kBack);
    int top = (row - 1) * 70;
    EXPECT_EQ(CountColour(trace, QRect(0, top, TraceWidth, 70), kBack), TraceWidth * 70)
        << "row " << row;
    EXPECT_EQ(CountColour(trace, QRect(0, 0, TraceWidth, TraceHeight), kBack), TraceWidth * 70)
        << "row " << row << ": nothing outside the band";
    EXPECT_EQ(trace.BrushColor(), kBack);
  }
}

TEST_F(TraceTest, ClearTraceRowUsesTheBackgroundOfAProcedure) {
  ClearBitmap(trace, clProcBack);
  TraceText(trace, 75, clMaroon, U("MaxB = 46"));
  ASSERT_GT(CountInk(trace, QRect(0, 70, TraceWidth, 70), clProcBack), 0);
  ClearTraceRow(trace, TraceWidth, 2, clProcBack);
  EXPECT_EQ(CountInk(trace, QRect(0, 0, TraceWidth, 300), clProcBack), 0);
  EXPECT_EQ(trace.Pixel(0, 70), clProcBack);
}

TEST_F(TraceTest, TraceTextIsTimesTenBoldAtXTwo) {
  const std::string text = U("MaxB = 46");
  TraceText(trace, 87, clMaroon, text);
  EXPECT_EQ(trace.FontFamily(), "Liberation Serif");
  EXPECT_EQ(trace.FontSize(), 10);
  EXPECT_TRUE(trace.FontBold());
  EXPECT_FALSE(trace.FontUnderline());

  Canvas ref(TraceWidth, TraceHeight);
  ClearBitmap(ref, kBack);
  ref.SetFont("Times New Roman", 10, true, false);
  ref.SetFontColor(clMaroon);
  ref.TextOut(2, 87, text);
  int w = ref.TextWidth(text), h = ref.TextHeight(text);
  std::string where;
  EXPECT_TRUE(SameRegion(trace, ref, QRect(0, 80, TraceWidth, 30), &where)) << where;
  EXPECT_GT(CountColour(trace, QRect(2, 87, w, h), clMaroon), 0) << "drawn in maroon";
  EXPECT_EQ(CountInk(trace, QRect(0, 0, 2, TraceHeight), kBack), 0) << "nothing left of x 2";
  EXPECT_EQ(h, 15) << "13-pixel characters";
}

TEST_F(TraceTest, TraceTextUIsUnderlined) {
  const std::string text = U("- Истина");
  TraceTextU(trace, 29, clGreen, text);
  EXPECT_TRUE(trace.FontUnderline());
  Canvas plain(TraceWidth, 100);
  ClearBitmap(plain, kBack);
  TraceText(plain, 29, clGreen, text);
  Canvas ref(TraceWidth, 100);
  ClearBitmap(ref, kBack);
  ref.SetFont("Times New Roman", 10, true, true);
  ref.SetFontColor(clGreen);
  ref.TextOut(2, 29, text);
  EXPECT_TRUE(SameRegion(trace, ref, QRect(0, 0, TraceWidth, 100)));
  // The underline is what the two differ in: a pixel row along the whole width of the text.
  const int w = ref.TextWidth(text);
  EXPECT_GE(LongestDifferingRow(trace, plain, 2, 29, w, ref.TextHeight(text) + 1), w - 1);
}

// The engine reports (row, y offset, colour, underline, text); a write lands in the row's band.
TEST_F(TraceTest, TraceWritePutsTheTextIntoTheBandOfItsRow) {
  const struct {
    int row, offset;
    uint32_t colour;
    bool underline;
    const char* text;
  } cases[] = {
      {7, 17, clMaroon, false, "MaxB = 46"},
      {10, 12, clGreen, false, "46 > 46"},
      {10, 29, clRed, true, "- Ложь"},
      {9, 36, clGreen, true, "- Истина"},
  };
  for (const auto& c : cases) {
    SetUp();
    TraceWrite(trace, c.row, c.offset, c.colour, c.underline, U(c.text));
    Canvas ref(TraceWidth, TraceHeight);
    ClearBitmap(ref, kBack);
    int y = (c.row - 1) * 70 + c.offset;
    if (c.underline)
      TraceTextU(ref, y, c.colour, U(c.text));
    else
      TraceText(ref, y, c.colour, U(c.text));
    EXPECT_TRUE(SameRegion(trace, ref, QRect(0, 0, TraceWidth, TraceHeight))) << c.text;
    EXPECT_GT(CountColour(trace, QRect(0, y, TraceWidth, 15), c.colour), 0) << c.text;
  }
}

// ---- scheme picture ------------------------------------------------------------------------

class SchemePictureTest : public DrawTest {
protected:
  // A 2 x 2 scheme: begin over an assignment in column 1; an assignment over a pass line in
  // column 2; and a block below the used grid that must never be drawn.
  void SetUp() override {
    DrawTest::SetUp();
    LastBlRow = 2;
    LastBlCol = 2;
    Blocks[1][1].BlKind = bkBegin;
    Blocks[2][1].BlKind = bkAssign;
    Blocks[2][1].BlText = U("x := 1");
    Blocks[1][2].BlKind = bkAssign;
    Blocks[1][2].BlText = U("y := 2");
    Blocks[2][2].BlKind = bkForkPass;
    Blocks[3][1].BlKind = bkAssign;
    Blocks[1][3].BlKind = bkAssign;
  }
};

TEST_F(SchemePictureTest, WholeSchemeDrawsEveryUsedCellWhiteAndTheCurrentBlockLime) {
  CurRow = 2;
  CurCol = 1;
  Canvas scheme(500, 300);
  DrawWholeSchemeH(scheme, CurrentSchemeView(), 300);
  EXPECT_EQ(scheme.Pixel(1 + 25, 71 + 45), clLime) << "current block";
  EXPECT_EQ(scheme.Pixel(181 + 25, 1 + 45), clWhite) << "other block";
  EXPECT_EQ(scheme.Pixel(1 + 90, 1 + 45), clWhite) << "begin block";
  ExpectColour(scheme, Row(71 + 25, 181, 360), clBlack, "pass line of cell (2, 2)");
  ExpectColour(scheme, Col(1 + 90, 1 + 49, 1 + 69) + Points{{1 + 90, 71}} +
                           Col(1 + 90, 71 + 49, 71 + 69),
               clBlack, "the flow joins from row 1 into row 2 and leaves row 2");
  EXPECT_EQ(scheme.Pixel(0, 0), kBack) << "one pixel of margin";
  EXPECT_EQ(CountInk(scheme, QRect(0, 141, 500, 159), kBack), 0) << "row 3 is outside";
  EXPECT_EQ(CountInk(scheme, QRect(361, 0, 139, 300), kBack), 0) << "column 3 is outside";
  EXPECT_EQ(CountColour(scheme, QRect(0, 0, 500, 300), clLime),
            CountColour(scheme, QRect(1, 71, 180, 70), clLime))
      << "only the current block is lime";

  CurRow = 1;
  CurCol = 2;
  DrawWholeSchemeH(scheme, CurrentSchemeView(), 300);
  EXPECT_EQ(scheme.Pixel(181 + 25, 1 + 45), clLime) << "current block";
  EXPECT_EQ(scheme.Pixel(1 + 90, 1 + 45), clWhite) << "same row, other column";
  EXPECT_EQ(scheme.Pixel(1 + 25, 71 + 45), clWhite) << "same column, other row";

  CurRow = CurCol = 0;
  DrawWholeSchemeH(scheme, CurrentSchemeView(), 300);
  EXPECT_EQ(CountColour(scheme, QRect(0, 0, 500, 300), clLime), 0) << "no current block";
  EXPECT_EQ(scheme.Pixel(1 + 25, 71 + 45), clWhite);
}

// A cell drawn into the scheme picture shows exactly the pixels of the same cell drawn on a
// picture of its own, for every kind, at any place, also where the picture cuts it.
TEST_F(DrawTest, CellInTheSchemeEqualsTheCellAlone) {
  const struct {
    BlockKind kind;
    const char* text;
    uint8_t arrow, level;
  } cells[] = {
      {bkBegin, "", 0, 0},          {bkEnd, "", 0, 0},
      {bkInput, "a, b, c, d", 0, 0}, {bkOutput, "MaxB, Nmax, MinB, Nmin", 1, 1},
      {bkAssign, "MaxB := B[1]", 2, 2}, {bkTableDecl, "Цел  B[1..16];", 0, 0},
      {bkVarDecl, "Цел  MaxB, Nmax, MinB, Nmin, i;  Вещ  ;", 0, 0},
      {bkCall, "MaxMin(Вход: Цел n; B Выход: Цел Max)", 0, 0},
      {bkPlaceholder, "", 2, 1},    {bkFork, "B[i] > MaxB", 0, 1},
      {bkForkDown, "", 0, 0},       {bkForkPass, "", 0, 0},
      {bkJoinPass, "", 0, 0},       {bkLoopHead, "3;Cycle1;i;2;16;1", 0, 1},
      {bkLoopFoot, "3;Cycle1;i;2;16;1", 0, 1}, {bkLoopHead, "1;C1;R <= N", 0, 4},
      {bkLoopFoot, "2;C2;x > 5", 1, 2},
      {bkProcBegin, "MaxMin(Вход: Цел n; B[1..n] Выход: Цел Max)", 0, 0},
      {bkProcEnd, "", 0, 0},        {bkExitDown, "", 0, 0},
      {bkExitBack, "", 0, 0},       {bkExitPass, "", 0, 0},
  };
  LastBlRow = 1;
  LastBlCol = 1;
  for (const auto& c : cells) {
    BlockElem& b = Blocks[1][1];
    b.BlKind = c.kind;
    b.BlText = U(c.text);
    b.BlArrow = static_cast<ArrowCode>(c.arrow);
    b.BlLevel = c.level;
    Canvas alone(CellWidth, CellHeight);
    ClearBitmap(alone, kBack);
    DrawBlock(alone, b, clLime, kBack, std::string());
    for (QPoint at : {QPoint(1, 1), QPoint(-100, -30), QPoint(150, 40)}) {
      Canvas scheme(300, 120);
      ClearBitmap(scheme, kBack);
      SchemeView view = CurrentSchemeView();
      view.HorzPos = 1 - at.x();
      view.VertPos = 1 - at.y();
      DrawPictureH(scheme, view, 1, 1, clLime, 120);
      Canvas copied(300, 120);
      ClearBitmap(copied, kBack);
      copied.Draw(at.x(), at.y(), alone);
      std::string where;
      EXPECT_TRUE(SameRegion(scheme, copied, QRect(0, 0, 300, 120), &where))
          << "kind " << int(c.kind) << " \"" << c.text << "\" at " << at.x() << "," << at.y()
          << ": " << where;
    }
  }
}

// Whatever a cell holds (any kind, arrow code and level, texts far too wide), its drawing stays
// inside its place in the scheme picture.
TEST_F(DrawTest, NothingIsDrawnOutsideTheCell) {
  LastBlRow = 1;
  LastBlCol = 1;
  const std::string wide(80, 'W');
  for (int kind = 0; kind <= 24; ++kind)
    for (int level : {0, 1, 3, 4, 255})
      for (int arrow : {0, 1, 2, 3, 255}) {
        BlockElem& b = Blocks[1][1];
        b.BlKind = static_cast<BlockKind>(kind);
        b.BlLevel = static_cast<uint8_t>(level);
        b.BlArrow = static_cast<ArrowCode>(arrow);
        b.BlText = kind == bkLoopHead || kind == bkLoopFoot
                       ? (level % 2 ? "3;L;" + wide + ";" + wide + ";" + wide + ";" + wide
                                    : "1;C;" + wide)
                   : kind == bkProcBegin
                       ? wide + U("(Вход: ") + wide + U(" Выход: ") + wide + ")"
                       : wide;
        Canvas scheme(400, 200);
        scheme.SetBrushColor(clRed);
        scheme.FillRect(0, 0, 400, 200);
        SchemeView view = CurrentSchemeView();
        view.HorzPos = -99;  // the cell at (100, 50)
        view.VertPos = -49;
        DrawPictureH(scheme, view, 1, 1, clLime, 200);
        EXPECT_EQ(CountColour(scheme, QRect(0, 0, 400, 200), clRed), 400 * 200 - 180 * 70)
            << "kind " << kind << " level " << level << " arrow " << arrow;
      }
  messages.Clear();
}

TEST_F(SchemePictureTest, ScrolledAndCutToTheView) {
  Canvas scheme(400, 200);
  HorzPos = 180;
  VertPos = 0;
  DrawWholeSchemeH(scheme, CurrentSchemeView(), 71);
  EXPECT_EQ(scheme.Pixel(1 + 25, 1 + 45), clWhite) << "column 2 moved to x 1";
  EXPECT_EQ(CountInk(scheme, QRect(0, 71, 400, 129), kBack), 0)
      << "row 2 starts at y 71, not above the view height 71";

  HorzPos = 0;
  VertPos = 70;
  DrawWholeSchemeH(scheme, CurrentSchemeView(), 200);
  EXPECT_EQ(scheme.Pixel(1 + 25, 1 + 45), clWhite) << "row 2 moved to y 1";
  ExpectColour(scheme, Row(1 + 25, 181, 360), clBlack, "pass line at its scrolled place");

  // DrawPictureH alone draws one cell over what is there; a cell scrolled up by 69 pixels still
  // shows its last pixel row, one scrolled up by 70 is not drawn at all
  ClearBitmap(scheme, kBack);
  VertPos = 70;
  DrawPictureH(scheme, CurrentSchemeView(), 1, 2, clLime, 200);
  EXPECT_EQ(scheme.Pixel(181 + 90, 0), clBlack) << "the stem's last pixel";
  ClearBitmap(scheme, kBack);
  VertPos = 71;
  DrawPictureH(scheme, CurrentSchemeView(), 1, 2, clLime, 200);
  EXPECT_EQ(CountInk(scheme, QRect(0, 0, 400, 200), kBack), 0) << "row 1 is scrolled away";
  VertPos = 0;
  DrawPictureH(scheme, CurrentSchemeView(), 1, 2, clLime, 200);
  EXPECT_EQ(scheme.Pixel(181 + 25, 1 + 45), clLime);
  EXPECT_EQ(CountInk(scheme, QRect(0, 0, 181, 200), kBack), 0) << "only that cell";
}

TEST_F(SchemePictureTest, PngHoldsTheSchemeAndTheTraceSideBySide) {
  TempWorkDir dir;
  EXPECT_EQ(WholeSchemeWidth(CurrentSchemeView()), 362);
  EXPECT_EQ(WholeSchemeHeight(CurrentSchemeView()), 142);
  CurRow = 1;
  CurCol = 2;
  Canvas trace(TraceWidth, TraceHeight);
  ClearBitmap(trace, kBack);
  TraceWrite(trace, 2, 17, clMaroon, false, U("x = 1"));
  TraceWrite(trace, 3, 17, clMaroon, false, U("beyond the scheme"));

  ASSERT_TRUE(WriteSchemePicture("scheme.png", CurrentSchemeView(), trace.Image()));
  QImage png;
  ASSERT_TRUE(png.load("scheme.png"));
  ASSERT_EQ(png.width(), 362 + PictureGap + TraceWidth);
  ASSERT_EQ(png.height(), 142);
  QImage composed = ComposeSchemeAndTrace(CurrentSchemeView(), trace.Image());
  ASSERT_EQ(composed.size(), png.size());
  int differences = 0;
  for (int y = 0; y < png.height(); ++y)
    for (int x = 0; x < png.width(); ++x)
      if (FromQRgb(png.pixel(x, y)) != FromQRgb(composed.pixel(x, y))) ++differences;
  EXPECT_EQ(differences, 0);

  Canvas back(png.width(), png.height());
  back.Draw(0, 0, png);
  EXPECT_EQ(back.Pixel(181 + 25, 1 + 45), clLime) << "current block";
  EXPECT_EQ(back.Pixel(1 + 25, 71 + 45), clWhite);
  EXPECT_EQ(back.Pixel(362, 10), PictureGapColour);
  EXPECT_EQ(back.Pixel(364, 141), PictureGapColour);
  const int tx = 362 + PictureGap;
  EXPECT_GT(CountColour(back, QRect(tx + 2, 70 + 17, 100, 15), clMaroon), 0) << "trace of row 2";
  EXPECT_EQ(CountInk(back, QRect(tx, 0, TraceWidth, 70 + 17), kBack), 0);

  EXPECT_FALSE(WriteSchemePicture("no-such-folder/scheme.png", CurrentSchemeView(), trace.Image()));
}

// ---- the four built-in examples ------------------------------------------------------------

// Every example's scheme, drawn as a whole: the main path in column 1 runs unbroken from the
// begin block to the end block, and no text spills out of its cell.
TEST_F(DrawTest, ExampleSchemesJoinDownTheirMainPath) {
  for (const ExampleData* ex : AllExamples()) {
    SCOPED_TRACE(ex->ProgramName);
    TempWorkDir dir;
    ResetAllData();
    ActivateExample(*ex);
    ASSERT_GT(LastBlRow, 2);
    Canvas scheme(WholeSchemeWidth(CurrentSchemeView()), WholeSchemeHeight(CurrentSchemeView()));
    scheme.Draw(0, 0, RenderWholeScheme(CurrentSchemeView()));
    EXPECT_EQ(Blocks[LastBlRow][1].BlKind, bkEnd);
    // From the bottom of each block (y 50) the line at x 90 of column 1 runs into the block
    // below without a gap; a while/for foot lifts the upper part of its stem, and a table
    // declaration's frame starts one pixel low.
    for (int r = 1; r < LastBlRow; ++r) {
      const BlockElem& b = Blocks[r][1];
      int top = (r - 1) * 70 + 1;
      bool footErased = false;
      if (b.BlKind == bkLoopFoot) {
        const int kind = SplitLoopText(b.BlText).Kind;
        footErased = kind == lkWhile || kind == lkFor;
      }
      bool nextLow = Blocks[r + 1][1].BlKind == bkTableDecl;
      ExpectColour(scheme, Col(91, top + (footErased ? 62 : 50), top + (nextLow ? 69 : 70)),
                   clBlack, "row " + std::to_string(r) + " down into row " + std::to_string(r + 1));
    }
    DeleteWorkFiles();
  }
}

// In demo_arrays_maxmin the loop's return line at x 2 runs from the foot (row 16) up to the
// head (row 9), and its exit line at x 10 of column 3 from the head's row down to the foot's.
TEST_F(DrawTest, MaxMinLoopLinesJoin) {
  TempWorkDir dir;
  const ExampleData* ex = FindExample("demo_arrays_maxmin");
  ASSERT_NE(ex, nullptr);
  ActivateExample(*ex);
  ASSERT_EQ(LastBlRow, 18);
  ASSERT_EQ(Blocks[9][1].BlKind, bkLoopHead);
  ASSERT_EQ(Blocks[16][1].BlKind, bkLoopFoot);
  Canvas scheme(WholeSchemeWidth(CurrentSchemeView()), WholeSchemeHeight(CurrentSchemeView()));
  scheme.Draw(0, 0, RenderWholeScheme(CurrentSchemeView()));
  auto Y = [](int row, int y) { return (row - 1) * 70 + 1 + y; };
  ExpectColour(scheme, Col(1 + 2, Y(9, 25), Y(16, 15)), clBlack, "return line x 2");
  ExpectColour(scheme, Row(Y(9, 25), 1 + 2, 1 + 20) + Row(Y(16, 15), 1 + 2, 1 + 74), clBlack,
               "return line ends");
  ExpectColour(scheme, Row(Y(9, 25), 1 + 160, 361 + 10) + Col(361 + 10, Y(9, 25), Y(16, 59)) +
                   Row(Y(16, 60), 1 + 91, 361 + 9),
               clBlack, "exit path");
  // The branches' "нет" paths: right along row 10, down column 2, back left at y 60 of row 12.
  ExpectColour(scheme, Row(Y(10, 25), 1 + 160, 181 + 90) + Col(181 + 90, Y(10, 25), Y(12, 60)) +
                   Row(Y(12, 60), 1 + 90, 181 + 90),
               clBlack, "first branch");
  DeleteWorkFiles();
}


// Four loops nested in one column (counting, while, counting, do-until): each loop's return line
// runs unbroken at x 2, 5 and 8 from its head (y 25) to its foot (y 15, or y 25 for do-until);
// the level-4 loop lies on the third loop's line; the flow down the column joins everywhere but
// in the erased upper stems of the while/for feet.
TEST_F(DrawTest, NestedLoopsUpToLevelFourJoinAcrossTheirCells) {
  const struct {
    BlockKind kind;
    const char* text;
    uint8_t level;
  } column[] = {
      {bkBegin, "", 0},
      {bkLoopHead, "3;L1;i;1;n;1", 1}, {bkLoopHead, "1;L2;j < 2", 2},
      {bkLoopHead, "3;L3;k;1;2;1", 3}, {bkLoopHead, "2;L4;m >= 1", 4},
      {bkAssign, "m := 1", 4},
      {bkLoopFoot, "2;L4;m >= 1", 4}, {bkLoopFoot, "3;L3;k;1;2;1", 3},
      {bkLoopFoot, "1;L2;j < 2", 2},  {bkLoopFoot, "3;L1;i;1;n;1", 1},
      {bkEnd, "", 0},
  };
  LastBlCol = 1;
  LastBlRow = 0;
  for (const auto& c : column) {
    BlockElem& b = Blocks[++LastBlRow][1];
    b.BlKind = c.kind;
    b.BlText = U(c.text);
    b.BlLevel = c.level;
  }
  Canvas scheme(WholeSchemeWidth(CurrentSchemeView()), WholeSchemeHeight(CurrentSchemeView()));
  scheme.Draw(0, 0, RenderWholeScheme(CurrentSchemeView()));
  auto Y = [](int row, int y) { return (row - 1) * 70 + 1 + y; };
  // loop, its head and foot rows, its line's x in the cell, the foot's y
  const struct {
    const char* name;
    int head, foot, x, footY;
  } loops[] = {
      {"L1", 2, 10, 2, 15}, {"L2", 3, 9, 5, 15}, {"L3", 4, 8, 8, 15}, {"L4", 5, 7, 8, 25}};
  for (const auto& l : loops) {
    const int x = 1 + l.x;
    ExpectColour(scheme, Col(x, Y(l.head, 25), Y(l.foot, l.footY)), clBlack,
                 std::string(l.name) + " return line");
    ExpectColour(scheme, Row(Y(l.foot, l.footY), x, 1 + 19), clBlack,
                 std::string(l.name) + " return line into the foot");
  }
  // the outermost ends of the three lines: nothing above a head or below a foot
  ExpectColour(scheme,
               Points{{1 + 2, Y(2, 24)}, {1 + 2, Y(10, 16)}, {1 + 5, Y(3, 24)},
                      {1 + 5, Y(9, 16)}, {1 + 8, Y(4, 24)}, {1 + 8, Y(8, 16)}},
               kBack, "ends of the return lines");
  // into the heads from the left: the for/while arrow at x 20, the do-until circle at x 75
  ExpectColour(scheme,
               Row(Y(2, 25), 1 + 2, 1 + 20) + Row(Y(3, 25), 1 + 5, 1 + 20) +
                   Row(Y(4, 25), 1 + 8, 1 + 20) + Row(Y(5, 25), 1 + 8, 1 + 75),
               clBlack, "return lines into the heads");
  // the flow down the column
  for (int r = 1; r < LastBlRow; ++r) {
    const bool erased = Blocks[r][1].BlKind == bkLoopFoot && r >= 8;
    ExpectColour(scheme, Col(1 + 90, Y(r, erased ? 62 : 50), Y(r + 1, 0)), clBlack,
                 "row " + std::to_string(r) + " down into row " + std::to_string(r + 1));
  }
}

// A procedure's scheme: the begin cell at (1, 1) holds the header, and both the begin and the
// end of the procedure show the name from there, whatever the analysis left in ProcName. The
// pictures of loops of every kind and of the procedure change nothing that the run reads.
TEST_F(DrawTest, PicturesReadTheCellsAndChangeNothingOfTheRun) {
  const std::string header = U("Sq(Вход: Цел x Выход: Цел y)");
  const struct {
    BlockKind kind;
    const char* text;
    uint8_t level;
  } column[] = {
      {bkProcBegin, "", 0},          {bkLoopHead, "1;W;x > 0", 1}, {bkLoopHead, "2;D;y > 0", 2},
      {bkAssign, "y := x", 2},       {bkLoopFoot, "2;D;y > 0", 2}, {bkLoopFoot, "1;W;x > 0", 1},
      {bkLoopHead, "3;F;k;1;x;1", 1}, {bkLoopFoot, "3;F;k;1;x;1", 1}, {bkProcEnd, "", 0},
  };
  LastBlCol = 1;
  LastBlRow = 0;
  for (const auto& c : column) {
    BlockElem& b = Blocks[++LastBlRow][1];
    b.BlKind = c.kind;
    b.BlText = c.kind == bkProcBegin ? header : U(c.text);
    b.BlLevel = c.level;
  }
  // What the run left: the loop executed last and the procedure header analysed last.
  LoopKind = lkFor;
  LoopName = "Last";
  LoopCond = "c";
  LoopParam = "i";
  LoopFrom = "1";
  LoopTo = "9";
  LoopStep = "2";
  ProcName = "Other";
  ProcInPart = " in";
  ProcOutPart = " out";

  const auto before = std::make_unique<ProgramState>(LiveState);

  Canvas scheme(WholeSchemeWidth(CurrentSchemeView()), WholeSchemeHeight(CurrentSchemeView()));
  for (int i = 0; i < 2; ++i) DrawWholeSchemeH(scheme, CurrentSchemeView(), scheme.Height());
  RenderWholeScheme(CurrentSchemeView());

  EXPECT_TRUE(LiveState == *before) << "drawing changed the program state";
  EXPECT_EQ(LoopKind, lkFor);
  EXPECT_EQ(LoopName, "Last");
  EXPECT_EQ(ProcName, "Other");
  EXPECT_TRUE(messages.Messages().empty());

  // The first and the last cell as drawn alone from the header.
  for (int row : {1, LastBlRow}) {
    Canvas alone(CellWidth, CellHeight);
    ClearBitmap(alone, kBack);
    if (row == 1)
      DrawBegProc(alone, header, clWhite);
    else
      DrawEndProc(alone, header, clWhite);
    Canvas copied(scheme.Width(), scheme.Height());
    copied.Draw(0, 0, scheme.Image());
    copied.Draw(1, (row - 1) * 70 + 1, alone);
    std::string where;
    EXPECT_TRUE(SameRegion(scheme, copied, QRect(0, 0, scheme.Width(), scheme.Height()), &where))
        << "row " << row << ": " << where;
  }
}

// In the middle of a run of the first example (a counting loop around two branches), the
// scheme drawn at every scroll offset of the view leaves the whole program state as it was.
TEST_F(DrawTest, DrawingInTheMiddleOfARunLeavesTheStateAsItWas) {
  TempWorkDir dir;
  ActivateExample(Example_demo_arrays_maxmin());
  RunProgram();
  for (int i = 0; i < 12; ++i) ASSERT_TRUE(NextBlockCommand());
  const auto before = std::make_unique<ProgramState>(LiveState);
  Canvas scheme(909, 532);
  for (int vertPos : {0, 70, 351, 700, 1200}) {
    SchemeView view = CurrentSchemeView();
    view.VertPos = vertPos;
    DrawWholeSchemeH(scheme, view, 516);
  }
  RenderWholeScheme(CurrentSchemeView());
  EXPECT_TRUE(LiveState == *before) << "drawing changed the program state";
  DeleteWorkFiles();
}

}  // namespace
