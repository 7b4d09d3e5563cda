// Where the texts of the pictures go: centred while they fit, written from a fixed point and cut
// at a rectangle when they do not; the parts of declarations, the lines of a counting loop and
// of a call. Each picture is compared with a reference drawn with the canvas directly.
#include <algorithm>
#include <functional>

#include "DrawFixture.h"

namespace {

// A reference picture: the whole cell in `background`, then the given drawing.
class TextTest : public DrawTest {
protected:
  // Calling SetUp again inside a test's loop restarts the reference as a white 180 by 70 area.
  // Each case needs this so that texts written for an earlier case do not remain in `ref` and
  // spoil the comparison.
  void SetUp() override {
    DrawTest::SetUp();
    ref.SetBrushColor(clWhite);
    ref.FillRect(0, 0, 180, 70);
  }
  // The reference font for contents: Arial 8 with the first style flag set, in maroon. Texts
  // written in it must match what the pictures write inside their blocks.
  void ContentFont(Canvas& c) {
    c.SetFont("Arial", 8, true, false);
    c.SetFontColor(clMaroon);
  }
  // Titles use the same face and size with both style flags set, in black. The shift of the style
  // flags alone separates them from contents.
  void TitleFont(Canvas& c) {
    c.SetFont("Arial", 8, true, true);
    c.SetFontColor(clBlack);
  }
  // The reference of a text written at (x, y) on the fill colour; returns its box.
  QRect RefText(int x, int y, const std::string& text, uint32_t fill) {
    // The brush is set before writing, so the background behind the text matches the picture's
    // fill. The returned box is measured in the reference's current font, so the font must be
    // chosen before the call.
    ref.SetBrushColor(fill);
    ref.TextOut(x, y, text);
    return QRect(x, y, ref.TextWidth(text), ref.TextHeight(text));
  }
  // Writes the text from (x, y) but cut to `r`. TextRect takes an exclusive right and bottom while
  // QRect::right() is left + width - 1, hence the + 1. For QRect(22, 14, 136, 21) the edge passed
  // is 158, the column the assignment is cut at.
  QRect RefClipped(const QRect& r, int x, int y, const std::string& text, uint32_t fill) {
    ref.SetBrushColor(fill);
    ref.TextRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1, x, y, text);
    return r;
  }
  // Compares `cell` with `ref` only inside `r`. On failure it prints where they differ and dumps
  // both regions for side-by-side reading.
  void ExpectSame(const QRect& r, const std::string& what) {
    std::string where;
    EXPECT_TRUE(SameRegion(cell, ref, r, &where))
        << what << ": " << where << Dump(cell, r.left(), r.top(), r.right(), r.bottom())
        << Dump(ref, r.left(), r.top(), r.right(), r.bottom());
  }
  // Pixels outside the white 180 by 70 fill of SetUp keep whatever the canvas starts with.
  Canvas ref{CellWidth, CellHeight};
};

// ---- centred or cut ------------------------------------------------------------------------

struct FittedCase {
  const char* name;
  // Draws the picture into the canvas with the given content text and fill colour.
  std::function<void(Canvas&, const std::string&, uint32_t)> draw;
  // The widest text, in pixels, that is still centred. One pixel more and the text is written from
  // `from` and cut at `clip`.
  int maxWidth;
  // Top y of the centred text.
  int centreY;
  QRect clip;    // cut to this rectangle
  QPoint from;   // written from here when too wide
};

// The loop heads get a prefix before the text ("1;C1;" or "2;C2;"). Only what follows the second
// semicolon is measured and compared.
const FittedCase kFitted[] = {
    {"assignment",
     [](Canvas& c, const std::string& t, uint32_t f) { DrawAssign(c, arDown, 0, t, f); }, 136,
     19, QRect(22, 14, 136, 21), {22, 19}},
    {"output",
     [](Canvas& c, const std::string& t, uint32_t f) { DrawInOut(c, 4, arDown, 0, t, f); },
     112, 27, QRect(31, 25, 112, 19), {31, 27}},
    {"branch", [](Canvas& c, const std::string& t, uint32_t f) { DrawFork(c, 0, t, f, kBack); }, 98,
     21, QRect(45, 20, 90, 15), {45, 20}},
    {"while head",
     [](Canvas& c, const std::string& t, uint32_t f) { DrawLoopBeg(c, 1, "1;C1;" + t, f, kBack); },
     98, 23, QRect(45, 20, 90, 15), {45, 20}},
    {"until foot",
     [](Canvas& c, const std::string& t, uint32_t f) {
       DrawLoopEnd(c, arDown, 1, "2;C2;" + t, f, kBack);
     },
     98, 23, QRect(45, 20, 90, 15), {45, 20}},
};

// Widths just under, at and just over each border, plus one far beyond. They show the switch from
// centring to cutting happens exactly one pixel past `maxWidth`.
TEST_F(TextTest, TextsAreCentredUpToTheirWidthAndCutBeyond) {
  for (const auto& c : kFitted) {
    for (int extra : {-2, 0, 1, 2, 60}) {
      SetUp();
      ContentFont(ref);
      int width = c.maxWidth + extra;
      // TextOfWidth may fail to reach an exact width; the assertion below stops the case rather
      // than compare a text of the wrong width.
      std::string text = TextOfWidth(ref, "x", width);
      ASSERT_FALSE(text.empty()) << "no text of width " << width;
      c.draw(cell, text, clLime);
      std::string what = std::string(c.name) + ", width " + std::to_string(width);
      if (extra <= 0) {
        // Integer centring over the 180-pixel cell. For the assignment at 136 pixels: (180 - 136)
        // / 2 = 22.
        int x0 = (180 - width) / 2;
        RefText(x0, c.centreY, text, clLime);
        ExpectSame(QRect(x0, c.centreY, width, ref.TextHeight(text)), what + " centred");
      } else {
        // A cut text is compared over the whole clip rectangle, not just the text's box. Ink
        // outside the cut would then also fail.
        RefClipped(c.clip, c.from.x(), c.from.y(), text, clLime);
        ExpectSame(c.clip, what + " cut");
      }
    }
  }
}

// The assignment's 136/137 border, spelt out: 136 pixels start at x 22 = (180 - 136) div 2;
// 137 pixels would start at 21 if centred, but start at 22 and are cut at x 158.
TEST_F(TextTest, AssignmentBorderIs136Pixels) {
  ContentFont(ref);
  const std::string t136 = TextOfWidth(ref, "x := ", 136);
  const std::string t137 = TextOfWidth(ref, "x := ", 137);
  ASSERT_FALSE(t136.empty());
  ASSERT_FALSE(t137.empty());

  DrawAssign(cell, arDown, 0, t136, clWhite);
  RefText(22, 19, t136, clWhite);
  // The compared box spans x 21 to 158, one pixel wider than the text on each side, so a text
  // shifted by one pixel fails.
  ExpectSame(QRect(21, 14, 138, 21), "136 pixels centred at x 22");

  SetUp();
  ContentFont(ref);
  DrawAssign(cell, arDown, 0, t137, clWhite);
  RefText(22, 19, t137, clWhite);
  // With 137 pixels the box again starts at 21 and ends at 157. Centring would have put the text
  // at 21; it must start at 22.
  ExpectSame(QRect(21, 14, 137, 21), "137 pixels from x 22");
  // Column 158, rows 1 to 48, holds no pixel other than the white fill.
  EXPECT_EQ(CountInk(cell, QRect(158, 1, 1, 48), clWhite), 0) << "cut at x 158";
  // Column 159 is the right frame line: all 50 pixels stay black, so the cut does not paint over
  // it.
  EXPECT_EQ(CountColour(cell, QRect(159, 0, 1, 50), clBlack), 50) << "frame untouched";

  // A text far too wide runs on to the cut: ink just left of x 158, none at 158 and beyond.
  SetUp();
  ContentFont(ref);
  const std::string wide = TextOfWidth(ref, "x := ", 220);
  ASSERT_FALSE(wide.empty());
  RefText(22, 19, wide, clWhite);
  // Without a cut the wide text does reach x 158–159. The checks below for no ink at 158 therefore
  // prove a cut happened.
  ASSERT_GT(CountInk(ref, QRect(158, 19, 2, 12), clWhite), 0) << "the text does reach x 158";
  DrawAssign(cell, arDown, 0, wide, clWhite);
  EXPECT_GT(CountInk(cell, QRect(150, 19, 8, 12), clWhite), 0);
  EXPECT_EQ(CountInk(cell, QRect(158, 1, 1, 48), clWhite), 0);
}

TEST_F(TextTest, EmptyTextsAreReplacedByStars) {
  const struct {
    const char* name;
    std::function<void(Canvas&)> draw;
    const char* stars;
    int y;
  } cases[] = {
      {"input", [](Canvas& c) { DrawInOut(c, 3, arDown, 0, "", clWhite); }, "* * * * * * * *", 27},
      {"assignment", [](Canvas& c) { DrawAssign(c, arDown, 0, "", clWhite); }, "*  :=  * * * * *",
       19},
      {"branch", [](Canvas& c) { DrawFork(c, 0, "", clWhite, kBack); }, "* * * * * * * *", 21},
      {"while head", [](Canvas& c) { DrawLoopBeg(c, 1, "1;C1;", clWhite, kBack); },
       "* * * * * * * *", 23},
      {"until foot", [](Canvas& c) { DrawLoopEnd(c, arDown, 1, "2;C2;", clWhite, kBack); },
       "* * * * * * * *", 23},
  };
  for (const auto& c : cases) {
    SetUp();
    ContentFont(ref);
    c.draw(cell);
    int w = ref.TextWidth(c.stars);
    // Stars are centred like any text that fits, in the content font.
    RefText((180 - w) / 2, c.y, c.stars, clWhite);
    ExpectSame(QRect((180 - w) / 2, c.y, w, ref.TextHeight(c.stars)), c.name);
  }
}

// The fixed titles of each block, centred in the title font. For the begin block, the second line
// is at y 22 under the first at y 7.
TEST_F(TextTest, TitlesOfTheBlocks) {
  const struct {
    const char* name;
    std::function<void(Canvas&)> draw;
    const char* title;
    int y;
    int shift;  // the diamonds' titles stand one pixel right of the centre
  } cases[] = {
      {"begin", [](Canvas& c) { DrawBegEnd(c, 1, clWhite); }, "Начало", 7, 0},
      {"begin 2nd line", [](Canvas& c) { DrawBegEnd(c, 1, clWhite); }, "схемы алгоритма", 22, 0},
      {"end", [](Canvas& c) { DrawBegEnd(c, 2, clWhite); }, "Конец", 7, 0},
      {"input", [](Canvas& c) { DrawInOut(c, 3, arDown, 0, "a", clWhite); }, "Ввод", 9, 0},
      {"output", [](Canvas& c) { DrawInOut(c, 4, arDown, 0, "a", clWhite); }, "Вывод", 9, 0},
      {"tables", [](Canvas& c) { DrawDimAr(c, arDown, 0, "", clWhite); }, "Описание таблиц:", 2,
       0},
      {"variables", [](Canvas& c) { DrawVarDecl(c, arDown, 0, "", clWhite); },
       "Описание переменных:", 2, 0},
      {"end of procedure", [](Canvas& c) { DrawEndProc(c, "", clWhite); }, "Конец процедуры", 9,
       0},
      {"branch", [](Canvas& c) { DrawFork(c, 0, "x", clWhite, kBack); }, "Если", 6, 1},
      {"while", [](Canvas& c) { DrawLoopBeg(c, 1, "1;C;x", clWhite, kBack); }, "пока", 6, 1},
      {"until", [](Canvas& c) { DrawLoopEnd(c, arDown, 1, "2;C;x", clWhite, kBack); }, "до", 6, 1},
  };
  for (const auto& c : cases) {
    SetUp();
    TitleFont(ref);
    c.draw(cell);
    std::string title = U(c.title);
    int w = ref.TextWidth(title);
    // For the diamonds (branch, while, until) the title stands one pixel right of the plain
    // centring.
    int x0 = (180 - w) / 2 + c.shift;
    RefText(x0, c.y, title, clWhite);
    ExpectSame(QRect(x0, c.y, w, ref.TextHeight(title)), c.name);
  }
}

// ---- declarations --------------------------------------------------------------------------

TEST_F(TextTest, TableDeclarationPartsKeepTheirBlanksAndSemicolons) {
  // How a table declaration splits into the text after "Цел" and after "Вещ". A text without
  // either keyword gives two empty parts.
  const struct {
    const char* text;
    const char* intPart;
    const char* realPart;
  } cases[] = {
      {"Цел  B[1..16];", "  B[1..16];", ""},
      {"Вещ  T[1..12];", "", "  T[1..12];"},
      {"Цел  A[1..3];  Вещ  T[1..12];", "  A[1..3];  ", "  T[1..12];"},
      {"Цел A[1..3];Вещ T[1..2]", " A[1..3];", " T[1..2]"},
      {"", "", ""},
      {"B[1..16]", "", ""},
      {"Вещ  T[1..2]; Цел  A[1..3]", "", "  T[1..2]; Цел  A[1..3]"},
  };
  for (const auto& c : cases) {
    std::string i, r;
    // Blanks and semicolons stay in each part. "Цел  A[1..3];  Вещ  T[1..12];" gives "  A[1..3];
    // " and "  T[1..12];". When "Вещ" comes first, its part runs to the end and takes the
    // following "Цел" along.
    SplitDimArText(U(c.text), i, r);
    EXPECT_EQ(U8(i), c.intPart) << c.text;
    EXPECT_EQ(U8(r), c.realPart) << c.text;
  }
}

// Both declaration pictures get one text. The table picture shows the parts as split, blanks
// included; the variable picture shows them trimmed and without semicolons.
TEST_F(TextTest, DeclarationPicturesShowTheirOwnParts) {
  const std::string text = U("Цел  a, b;  Вещ  x, y;");
  const struct {
    const char* name;
    bool table;
    const char* line1;
    const char* line2;
  } cases[] = {
      {"table declaration", true, "  a, b;  ", "  x, y;"},
      {"variable declaration", false, "a, b", "x, y"},
  };
  for (const auto& c : cases) {
    SetUp();
    if (c.table)
      DrawDimAr(cell, arDown, 0, text, clLime);
    else
      DrawVarDecl(cell, arDown, 0, text, clLime);
    TitleFont(ref);
    ExpectSame(RefText(24, 17, U("Цел"), clLime), c.name);
    ExpectSame(RefText(24, 33, U("Вещ"), clLime), c.name);
    ContentFont(ref);
    // Each part is cut to a 104-pixel box starting at x 52, next to its title at x 24.
    ExpectSame(RefClipped(QRect(52, 17, 104, 16), 52, 17, U(c.line1), clLime), c.name);
    ExpectSame(RefClipped(QRect(52, 33, 104, 15), 52, 33, U(c.line2), clLime), c.name);
  }
}

// A missing keyword leaves its line without any ink rather than moving the other part up.
TEST_F(TextTest, DeclarationWithoutOnePartShowsAnEmptyLine) {
  DrawVarDecl(cell, arDown, 0, U("Вещ  x;"), clWhite);
  EXPECT_EQ(CountInk(cell, QRect(52, 17, 104, 16), clWhite), 0) << "no \"Цел \": first line empty";
  EXPECT_GT(CountInk(cell, QRect(52, 33, 104, 15), clWhite), 0);
  SetUp();
  DrawDimAr(cell, arDown, 0, U("Цел  B[1..3];"), clWhite);
  EXPECT_GT(CountInk(cell, QRect(52, 17, 104, 16), clWhite), 0);
  EXPECT_EQ(CountInk(cell, QRect(52, 33, 104, 15), clWhite), 0) << "no \"Вещ \": second line empty";
}

// ---- counting loop -------------------------------------------------------------------------

TEST_F(TextTest, CountingLoopLines) {
  const struct {
    const char* text;
    const char* line1;
    const char* line2;
  } cases[] = {
      {"3;Cycle1;i;2;16;1", "Для  i  от  2", "до  16  с шагом  1"},
      {"3;", "Для  ***  от  ***", "до  ***  с шагом  ***"},
      {"3;L;i;1;10", "Для  i  от  1", "до  ***  с шагом  10"},
  };
  for (const auto& c : cases) {
    SetUp();
    DrawLoopBeg(cell, 1, U(c.text), clWhite, kBack);
    // These lines are in black, not in the maroon of ContentFont.
    ref.SetFont("Arial", 8, true, false);
    ref.SetFontColor(clBlack);
    std::string l1 = U(c.line1), l2 = U(c.line2);
    int w1 = ref.TextWidth(l1), w2 = ref.TextWidth(l2);
    // Both reference lines must fit within 136 pixels; otherwise the picture would cut them and
    // centring could not be compared.
    ASSERT_LE(w1, 136);
    ASSERT_LE(w2, 136);
    RefText((180 - w1) / 2, 10, l1, clWhite);
    RefText((180 - w2) / 2, 26, l2, clWhite);
    int h = ref.TextHeight(l1);
    ExpectSame(QRect((180 - w1) / 2, 10, w1, h), std::string(c.text) + " line 1");
    ExpectSame(QRect((180 - w2) / 2, 26, w2, h), std::string(c.text) + " line 2");
  }
}

// Thirty W's make both lines too wide. They are then written from x 33 and cut to 114 pixels, the
// second line moving down to y 28.
TEST_F(TextTest, CountingLoopLinesTooWideAreCut) {
  const std::string param(30, 'W');
  DrawLoopBeg(cell, 1, U("3;L;" + param + ";1;" + param + ";1"), clWhite, kBack);
  ref.SetFont("Arial", 8, true, false);
  ref.SetFontColor(clBlack);
  RefClipped(QRect(33, 10, 114, 15), 33, 10, U("Для  " + param + "  от  1"), clWhite);
  RefClipped(QRect(33, 28, 114, 12), 33, 28, U("до  " + param + "  с шагом  1"), clWhite);
  ExpectSame(QRect(33, 10, 114, 15), "line 1");
  ExpectSame(QRect(33, 28, 114, 12), "line 2");
}

// ---- call and procedure pictures -----------------------------------------------------------

TEST_F(TextTest, CallShowsItsNameAndBothLists) {
  const struct {
    const char* text;
    const char* name;
    const char* line1;
    const char* line2;
  } cases[] = {
      {"MaxMin(Вход: Цел n; B Выход: Цел Max)", "\"MaxMin\"", "Цел n; B; ", "Цел Max; "},
      {"P(Вход: Цел a Вещ x Выход: Вещ y)", "\"P\"", "Цел a; Вещ x;", "Вещ y;"},
      {"", "\"***\"", "", ""},
  };
  for (const auto& c : cases) {
    SetUp();
    DrawProcCall(cell, arDown, 0, U(c.text), clWhite);
    std::string name = U(c.name);
    TitleFont(ref);
    int w = ref.TextWidth(name);
    // The name and the title "Вызов" are centred together over 138 pixels: the title at x0, the
    // name 44 pixels further right.
    int x0 = (138 - w) / 2;
    const std::string what = c.text;
    ExpectSame(RefText(x0, 2, U("Вызов"), clWhite), what);
    ExpectSame(RefText(30, 17, U("Вход:"), clWhite), what);
    ExpectSame(RefText(30, 33, U("Выход:"), clWhite), what);
    ContentFont(ref);
    ExpectSame(RefText(x0 + 44, 2, name, clWhite), what + " name");
    ExpectSame(RefClipped(QRect(72, 17, 79, 16), 72, 17, U(c.line1), clWhite), what + " in");
    ExpectSame(RefClipped(QRect(72, 33, 79, 14), 72, 33, U(c.line2), clWhite), what + " out");
    // Neither a well-formed nor an empty call text produces a message.
    EXPECT_TRUE(messages.Messages().empty()) << c.text;
  }
}

// A call text without its closing bracket yields exactly one message and still draws the block,
// with both lists left empty.
TEST_F(TextTest, MalformedCallIsReportedAndStillDrawn) {
  DrawProcCall(cell, arDown, 0, U("P(Вход: Цел a"), clWhite);
  EXPECT_EQ(messages.Only(),
            "Ошибка в записи вызова процедуры!\r\rОтсутствует закрывающая скобка \")\".");
  ExpectColour(cell, Row(0, 20, 159) + Col(27, 0, 47) + Col(153, 0, 47) + Col(90, 50, 69),
               clBlack, "the call block is drawn");
  EXPECT_EQ(CountInk(cell, QRect(72, 17, 79, 30), clWhite), 0) << "both lists empty";
}

TEST_F(TextTest, ProcedureBeginShowsNameAndHeaderParts) {
  DrawBegProc(cell, U("MaxMin(Вход: Цел n; B[1..n] Выход: Цел Max)"), clLime);
  const std::string name = "\"MaxMin\"";
  TitleFont(ref);
  // Title and name are centred over 134 pixels here; the name stands 46 pixels right of "Начало".
  int x0 = (134 - ref.TextWidth(name)) / 2;
  // The header parts are written after the titles and may cover their last pixels.
  std::vector<QRect> boxes;
  boxes.push_back(RefText(x0, 2, U("Начало"), clLime));
  boxes.push_back(RefText(38, 17, U("Вход:"), clLime));
  boxes.push_back(RefText(38, 33, U("Выход:"), clLime));
  ContentFont(ref);
  boxes.push_back(RefText(x0 + 46, 2, name, clLime));
  boxes.push_back(RefClipped(QRect(78, 17, 63, 16), 78, 17, U(" Цел n; B[1..n] "), clLime));
  boxes.push_back(RefClipped(QRect(78, 33, 63, 14), 78, 33, U(" Цел Max"), clLime));
  for (const QRect& box : boxes) ExpectSame(box, "procedure begin");
  // The picture read the header; it analysed nothing into the procedure's stores.
  EXPECT_EQ(ProcName, "");
  EXPECT_EQ(NFormIn, 0);
  EXPECT_TRUE(messages.Messages().empty());

  // The end of the procedure centres the header's name at y 26; without a name (an empty or
  // faulty header), "***" in quotes.
  for (const char* header : {"MaxMin(Вход: Цел n)", "", "1Max(Вход: Цел n)"}) {
    SCOPED_TRACE(header);
    SetUp();
    DrawEndProc(cell, U(header), clWhite);
    ContentFont(ref);
    // An empty header, or one starting with a digit, has no usable name, so "***" in quotes is
    // expected instead.
    const std::string shown = *header == '\0' || *header == '1' ? "\"***\"" : name;
    int w = ref.TextWidth(shown);
    ExpectSame(RefText((180 - w) / 2, 26, shown, clWhite), "end of procedure");
  }
  EXPECT_TRUE(messages.Messages().empty());
}

}  // namespace
