/*
 * Tests the scheme file format: "#LastBlRow = n" and "#LastBlCol = m" lines, then one line per
 * block row, with each cell written as kind, text, arrow and level separated by backslashes and
 * closed by a double backslash. ReadScheme fills the global Blocks grid and LastBlRow/LastBlCol,
 * and WriteScheme writes a given grid back. SplitExampleFile cuts an example file into the file
 * named by SchemeFile plus one $ProcHlpN.prc file per procedure section. Each case writes its
 * input bytes into the fixture's fresh folder, resets the globals first, and then checks the
 * globals and the exact messages collected.
 */
#include <string>
#include <vector>

#include "examples/Examples.h"
#include "scheme/DataBlSch.h"
#include "scheme/SchemeFile.h"
#include "support/TestSupport.h"

namespace {

// The expected content of one Blocks cell: 1-based row and column, kind number, text, arrow and
// level.
struct CellCase {
  int row, col;
  int kind;
  std::string text;  // UTF-8
  int arrow, level;
};

// A fresh working folder; files are written from UTF-8 lines as Windows-1251 with CR LF.
class SchemeFileTest : public CoreTest {
protected:
  // Each line is converted with U and ended with CR LF, so an empty vector gives an empty string.
  // Tests can then compare whole files byte for byte.
  static std::string Join(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const auto& l : lines) bytes += U(l) + "\r\n";
    return bytes;
  }
  // A failed ASSERT_TRUE returns only from this helper, not from the calling test.
  static void WriteLines(const std::string& path, const std::vector<std::string>& lines) {
    ASSERT_TRUE(WriteBinaryFile(path, Join(lines)));
  }
  // If the file cannot be read, a failure naming the path is recorded and the returned bytes are
  // empty.
  static std::string Bytes(const std::string& path) {
    std::string bytes;
    EXPECT_TRUE(ReadBinaryFile(path, bytes)) << path;
    return bytes;
  }
  // where labels each failure with the row line or example name, followed by the cell coordinates.
  static void ExpectCell(const CellCase& e, const std::string& where) {
    const BlockElem& b = Blocks[e.row][e.col];
    std::string at = where + " cell (" + std::to_string(e.row) + "," + std::to_string(e.col) + ")";
    EXPECT_EQ(b.BlKind, e.kind) << at;
    EXPECT_EQ(U8(b.BlText), e.text) << at;
    EXPECT_EQ(b.BlArrow, e.arrow) << at;
    EXPECT_EQ(b.BlLevel, e.level) << at;
  }
  // Gives each test the fresh working folder that relative names such as "s.txt" refer to.
  TempWorkDir dir;
};

std::vector<std::string> Repeat(const std::string& line, int times) {
  return std::vector<std::string>(static_cast<size_t>(times), line);
}

// Taking a by value lets line lists be built in one expression, as in head(18) + Repeat(row, 17).
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const char* const kCol = "Ошибка в записи файла заданий\rОтсутствует число столбцов правильной \r"
                         "схемы алгоритма.";

}  // namespace

// ---- reading cells ---------------------------------------------------------------------------

TEST_F(SchemeFileTest, RowLinesGiveCellsWithKindTextArrowAndLevel) {
  struct Case {
    std::string row;
    std::vector<CellCase> cells;
  };
  // Cells are separated by a double backslash and blanks, and the text is trimmed. Numbers are
  // rounded to the nearest integer, so kind 4.6 reads as 5, while arrow 1.5 and level 2.5 both
  // read as 2.
  const Case cases[] = {
      {R"(1\ \ 0\ 0\\  0\ \ 0\ 0\\  0\ \ 0\ 0\\)",
       {{1, 1, 1, "", 0, 0}, {1, 2, 0, "", 0, 0}, {1, 3, 0, "", 0, 0}}},
      {R"(2\ \ 0\ 0\\)", {{1, 1, 2, "", 0, 0}}},
      {R"(5\     \ 1\ 2\\)", {{1, 1, 5, "", 1, 2}}},  // a text of blanks reads as empty
      {R"(5\ MaxB := B[1]\ 0\ 0)", {{1, 1, 5, "MaxB := B[1]", 0, 0}}},
      {R"(5\ a := 1\ 0\ 0\\  3\ N\ 0\ 0)", {{1, 1, 5, "a := 1", 0, 0}, {1, 2, 3, "N", 0, 0}}},
      {R"(15\ 3;Cycle1;i;2;16;1\ 0\ 1\\  13\ \ 0\ 0\\  19\ \ 0\ 0\\)",
       {{1, 1, 15, "3;Cycle1;i;2;16;1", 0, 1}, {1, 2, 13, "", 0, 0}, {1, 3, 19, "", 0, 0}}},
      {R"(7\ Цел  N, F, R;  Вещ  ;\ 0\ 0\\)", {{1, 1, 7, "Цел  N, F, R;  Вещ  ;", 0, 0}}},
      {R"(4.6\  t \ 1.5\ 2.5\\)", {{1, 1, 5, "t", 2, 2}}},  // rounded, ties to even
      {R"(12\ \\)", {{1, 1, 12, "", 0, 0}}},                 // arrow and level default to 0
      // without its own backslash the last field is the level and the arrow is 0
      {R"(10\ \ 2\\  255\ x\ 3\ 255\\)", {{1, 1, 10, "", 0, 2}, {1, 2, 255, "x", 3, 255}}},
  };
  for (const auto& c : cases) {
    // Blocks and the message list are global and reused by the loop, so both are reset for each
    // case.
    ResetScheme();
    messages.Clear();
    WriteLines("s.txt", {"#LastBlRow = 1", "#LastBlCol = 3", c.row});
    EXPECT_TRUE(ReadScheme("s.txt")) << c.row;
    EXPECT_TRUE(messages.Messages().empty()) << c.row;
    EXPECT_EQ(LastBlRow, 1);
    EXPECT_EQ(LastBlCol, 3);
    for (const auto& e : c.cells) ExpectCell(e, c.row);
  }
}

// ---- faults ----------------------------------------------------------------------------------

TEST_F(SchemeFileTest, FaultsAreShownAndReadingStopsWithWhatWasRead) {
  struct Case {
    std::vector<std::string> lines;
    std::vector<std::string> expected;  // messages, UTF-8
    int lastRow, lastCol;
    std::vector<CellCase> cells;
  };
  const std::string ok = R"(5\ a := 1\ 0\ 0\\)";
  const Case cases[] = {
      {{"#LastBlRow = 0"},
       {"Ошибка:   N = 0 !\r\rЧисло рядов блоков\rдолжно принадлежать интервалу [1,50)."},
       0, 1, {}},
      {{"#LastBlRow = 51", "#LastBlCol = 1", ok},
       {"Ошибка:   N = 51 !\r\rЧисло рядов блоков\rдолжно принадлежать интервалу [1,50)."},
       0, 1, {{1, 1, 0, "", 0, 0}}},
      {{"#LastBlRow = x"},
       {"Ошибка при вводе параметра LastBlRow !", "Ошибка в записи числа\rрядов блоков!"}, 0, 1,
       {}},
      {{"#LastBlRow 2"},
       {"Ошибка в записи параметра\r#LastBlRow 2\r\rОтсутствует знак = между именем\r"
        "параметра и его значением.",
        "Ошибка ввода данных!\r\rНеполный список параметров в файле.",
        "Ошибка в записи числа\rрядов блоков!"},
       0, 1, {}},
      {{"#LastBlRow = 2", "#LastBlCol = 11", ok},
       {"Ошибка:   M = 11 !\r\rЧисло столбцов блоков\rдолжно принадлежать интервалу [1,10)."},
       2, 1, {{1, 1, 0, "", 0, 0}}},
      {{"#LastBlRow = 2", "#LastBlCol = -1"},
       {"Ошибка:   M = -1 !\r\rЧисло столбцов блоков\rдолжно принадлежать интервалу [1,10)."},
       2, 1, {}},
      {{"#LastBlRow = 2", "#LastBlCol = x"},
       {"Ошибка при вводе параметра LastBlCol !", "Ошибка в записи числа\rстолбцов блоков!"}, 2,
       1, {}},
      // not a fault: the count is rounded, a tie going to the even neighbour
      {{"#LastBlRow = 1", "#LastBlCol = 2.5", R"(5\ a\ 0\ 0\\  4\ b\ 0\ 0\\)"}, {}, 1, 2,
       {{1, 2, 4, "b", 0, 0}}},
      {{"#LastBlRow = 2", ok},
       {"Ошибка ввода данных!\r\rНеполный список параметров в файле.",
        "Ошибка в записи числа\rстолбцов блоков!"},
       2, 1, {}},
      {{"#LastBlRow = 2", "#LastBlCol = 2", ok, R"(x\ \ 0\ 0\\)", ok},
       {"Ошибка в записи типа блока Blocks[2,1] !"}, 2, 2,
       {{1, 1, 5, "a := 1", 0, 0}, {2, 1, 0, "", 0, 0}, {3, 1, 0, "", 0, 0}}},
      {{"#LastBlRow = 1", "#LastBlCol = 2", R"(\ a\ 0\ 0\\)"},
       {"Ошибка в записи типа блока Blocks[1,1] !"}, 1, 2, {}},
      {{"#LastBlRow = 1", "#LastBlCol = 2", R"(5\ a\ 0\ 0\\  5 \ b\ 0\ 0\\)"},
       {"Ошибка в записи типа блока Blocks[1,2] !"}, 1, 2, {{1, 1, 5, "a", 0, 0}}},
      {{"#LastBlRow = 1", "#LastBlCol = 2", R"(5\ a\ 0\ 0\\  3\ T\ z\ 0\\  4\ b\ 0\ 0\\)"},
       {"Ошибка в записи стрелки блока Blocks[1,2] !"}, 1, 2,
       {{1, 1, 5, "a", 0, 0}, {1, 2, 3, "T", 0, 0}, {1, 3, 0, "", 0, 0}}},
      {{"#LastBlRow = 1", "#LastBlCol = 1", R"(3\ T\ 1\ 2x\\)"},
       {"Ошибка в записи уровня блока Blocks[1,1] !"}, 1, 1, {{1, 1, 3, "T", 1, 0}}},
      {{"#LastBlRow = 1", "#LastBlCol = 1", R"(5\ x := 1)"},
       {"Ошибка в записи уровня блока Blocks[1,1] !"}, 1, 1, {{1, 1, 5, "", 0, 0}}},
      // Values that do not fit the byte of their field are refused with the field's message.
      {{"#LastBlRow = 1", "#LastBlCol = 1", R"(256\ T\ 0\ 0\\)"},
       {"Ошибка в записи типа блока Blocks[1,1] !"}, 1, 1, {{1, 1, 0, "", 0, 0}}},
      {{"#LastBlRow = 1", "#LastBlCol = 1", R"(255.5\ T\ 0\ 0\\)"},
       {"Ошибка в записи типа блока Blocks[1,1] !"}, 1, 1, {{1, 1, 0, "", 0, 0}}},
      {{"#LastBlRow = 1", "#LastBlCol = 1", R"(4\ T\ -1\ 0\\)"},
       {"Ошибка в записи стрелки блока Blocks[1,1] !"}, 1, 1, {{1, 1, 4, "T", 0, 0}}},
      {{"#LastBlRow = 1", "#LastBlCol = 1", R"(4\ T\ 1\ 300\\)"},
       {"Ошибка в записи уровня блока Blocks[1,1] !"}, 1, 1, {{1, 1, 4, "T", 1, 0}}},
      {{"#LastBlRow = 1", "#LastBlCol = 1", R"(4\ T\ 1\ 1e30\\)"},
       {"Ошибка в записи уровня блока Blocks[1,1] !"}, 1, 1, {{1, 1, 4, "T", 1, 0}}},
  };
  for (const auto& c : cases) {
    ResetScheme();
    messages.Clear();
    WriteLines("s.txt", c.lines);
    // Only a reading without a message read the whole scheme.
    EXPECT_EQ(ReadScheme("s.txt"), c.expected.empty()) << U(c.lines.back());
    EXPECT_EQ(messages.MessagesUtf8(), c.expected) << U(c.lines.back());
    EXPECT_EQ(LastBlRow, c.lastRow) << c.lines.back();
    EXPECT_EQ(LastBlCol, c.lastCol) << c.lines.back();
    for (const auto& e : c.cells) ExpectCell(e, c.lines.back());
  }
}

// The message quotes the file name as it was given. After an empty file the sizes keep their reset
// values 0 and 1.
TEST_F(SchemeFileTest, MissingAndEmptyFilesAreNamedInTheMessage) {
  ReadScheme("missing.txt");
  EXPECT_EQ(messages.Only(),
            "Невозможно найти файл\rmissing.txt !\r\rУбедитесь в правильности пути и имени файла.");
  messages.Clear();
  ASSERT_TRUE(WriteBinaryFile(U("пусто.txt"), ""));
  ReadScheme(U("пусто.txt"));
  EXPECT_EQ(messages.Only(), "Пустой файл!\rпусто.txt");
  EXPECT_EQ(LastBlRow, 0);
  EXPECT_EQ(LastBlCol, 1);
}

TEST_F(SchemeFileTest, RowCountIsCheckedUnlessOnlyBlankLinesFollow) {
  const std::string row = R"(5\ a := 1\ 0\ 0\\)";
  // Expected when 17 row lines are read against the 18 declared.
  const std::string countMsg =
      "Число строк блоков не равно\rвведенному значению LastBlRow:\r\rLastBlRow = 18\rN = 17";
  struct Case {
    std::string bytes;
    std::vector<std::string> expected;
    int read;  // the row lines that reached the grid
    // The declared row count. Only the 50-row case overrides the default.
    int declared = 18;
  };
  auto head = [](int rows) {
    return std::vector<std::string>{"#LastBlRow = " + std::to_string(rows), "#LastBlCol = 1"};
  };
  // An empty line, a line of three blanks and another empty line, each ended by CR LF.
  const std::string blankLines = "\r\n   \r\n\r\n";
  // When only blank text follows the last row line, the count check is skipped, so 17 rows of 18
  // pass. Blank lines between rows are not counted and do not suppress the check, so 8 + 9 rows
  // still report N = 17. 19 rows of 18 report N = 19.
  const Case cases[] = {
      {Join(head(18) + Repeat(row, 17)), {countMsg}, 17},
      {Join(head(18) + Repeat(row, 17)) + blankLines, {}, 17},
      {Join(head(18) + Repeat(row, 17)) + "  ", {}, 17},
      {Join(head(18) + Repeat(row, 8) + std::vector<std::string>{"", "  "} + Repeat(row, 9)),
       {countMsg}, 17},
      {Join(head(18) + Repeat(row, 18)), {}, 18},
      // the declared rows, then blank lines: they are no rows, counted or read
      {Join(head(18) + Repeat(row, 18)) + blankLines, {}, 18},
      {Join(head(18) + Repeat(row, 18)) + "\t ", {}, 18},
      {Join(head(50) + Repeat(row, 50)) + blankLines, {}, 50, 50},
      {Join(head(18) + Repeat(row, 19)),
       {"Число строк блоков не равно\rвведенному значению LastBlRow:\r\rLastBlRow = 18\rN = 19"},
       19},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.read) + " rows of " + std::to_string(c.declared) + ", " +
                 std::to_string(c.bytes.size()) + " bytes");
    ResetScheme();
    messages.Clear();
    ASSERT_TRUE(WriteBinaryFile("s.txt", c.bytes));
    EXPECT_EQ(ReadScheme("s.txt"), c.expected.empty());
    EXPECT_EQ(messages.MessagesUtf8(), c.expected);
    EXPECT_EQ(LastBlRow, c.declared);  // the declared size stays
    EXPECT_EQ(Blocks[c.read][1].BlKind, bkAssign);
    // The check of the next row is skipped once read reaches MaxBlRows.
    if (c.read < MaxBlRows) {
      EXPECT_EQ(Blocks[c.read + 1][1].BlKind, bkEmpty);
    }
  }
  // The row beyond the declared ones is read into the grid all the same.
  EXPECT_EQ(Blocks[19][1].BlKind, bkAssign);
}

TEST_F(SchemeFileTest, RowsAndCellsBeyondTheGridAreRefused) {
  // One cell with its trailing blanks. Repeating it gives rows of ten and of eleven cells.
  const std::string cell = R"(5\ a := 1\ 0\ 0\\  )";
  std::string eleven;
  for (int i = 0; i < 11; ++i) eleven += cell;
  std::string ten;
  for (int i = 0; i < 10; ++i) ten += cell;

  // Row 2 carries eleven cells against a column count of 10. Its first ten cells are stored before
  // reading stops with a message naming that row, and row 3 is never read.
  WriteLines("s.txt", {"#LastBlRow = 2", "#LastBlCol = 10", ten, eleven, ten});
  ReadScheme("s.txt");
  EXPECT_EQ(messages.Only(), "Число блоков в ряду 2 больше 10!\r\rЧтение схемы прервано.");
  EXPECT_EQ(Blocks[1][10].BlKind, bkAssign);
  EXPECT_EQ(Blocks[2][10].BlKind, bkAssign);
  EXPECT_EQ(Blocks[3][1].BlKind, bkEmpty);  // reading stopped at row 2

  ResetScheme();
  messages.Clear();
  const std::string last = R"(5\ a := 1\ 0\ 0\\  5\ b\ 0\ 0\\  5\ b\ 0\ 0\\  5\ b\ 0\ 0\\  )"
                           R"(5\ b\ 0\ 0\\  5\ b\ 0\ 0\\  5\ b\ 0\ 0\\  5\ b\ 0\ 0\\  5\ b\ 0\ 0\\  )"
                           R"(5\ b\ 0\ 0\\  5\ c)";  // an eleventh cell without closing pair
  WriteLines("s.txt", {"#LastBlRow = 1", "#LastBlCol = 10", last});
  ReadScheme("s.txt");
  EXPECT_EQ(messages.Only(), "Число блоков в ряду 1 больше 10!\r\rЧтение схемы прервано.");

  ResetScheme();
  messages.Clear();
  // Fifty rows fill the grid, and a 51st row line is refused with its own message while the
  // declared 50 stay.
  WriteLines("s.txt", std::vector<std::string>{"#LastBlRow = 50", "#LastBlCol = 1"} +
                          Repeat(cell, 50) + std::vector<std::string>{R"(3\ extra\ 0\ 0\\)"});
  ReadScheme("s.txt");
  EXPECT_EQ(messages.Only(), "Число строк блоков больше 50!\r\rЧтение схемы прервано.");
  EXPECT_EQ(LastBlRow, 50);
  EXPECT_EQ(Blocks[50][1].BlKind, bkAssign);
}

// ---- writing ---------------------------------------------------------------------------------

TEST_F(SchemeFileTest, WriteGivesOneCellRecordPerCellAndReplacesTheFile) {
  // The file starts with 1000 bytes, so the exact comparison proves that WriteScheme replaces the
  // contents instead of writing over the start.
  ASSERT_TRUE(WriteBinaryFile("w.txt", std::string(1000, 'x')));
  BlockGrid& g = CallerBlocks;  // the grid written is the one passed, not Blocks
  g[1][1] = {bkLoopHead, "3;Cycle1;i;2;16;1", arDown, 1};
  g[1][2] = {bkForkPass, "", arDown, 0};
  g[1][3] = {bkExitDown, "", arDown, 0};
  g[2][1] = {bkAssign, U("Tsred := Tsred / 12"), arJoin, 2};
  g[2][3] = {bkPlaceholder, "", arTurnLeft, 0};
  // Row 3 lies outside the 2 by 3 size passed, so it must not appear in the file.
  g[3][1] = {bkAssign, "ignored", arDown, 0};
  Blocks[1][1] = {bkBegin, "", arDown, 0};
  EXPECT_TRUE(WriteScheme("w.txt", g, 2, 3));
  EXPECT_EQ(Bytes("w.txt"),
            "#LastBlRow = 2\r\n#LastBlCol = 3\r\n"
            R"(15\ 3;Cycle1;i;2;16;1\ 0\ 1\\  13\ \ 0\ 0\\  19\ \ 0\ 0\\  )"
            "\r\n" +
                U(R"(5\ Tsred := Tsred / 12\ 1\ 2\\  0\ \ 0\ 0\\  10\ \ 2\ 0\\  )") + "\r\n");
  // WriteScheme returns false when the path lies in a folder that does not exist.
  EXPECT_FALSE(WriteScheme(JoinPath("nofolder", "w.txt"), g, 2, 3));
}

TEST_F(SchemeFileTest, SizesBeyondTheGridAreWrittenAsTheGridsOwn) {
  // The sizes 60 and 12 are written as 50 and 10. The first 32 bytes are the two header lines: 17
  // bytes for "#LastBlRow = 50" with its CR LF, plus 15 for "#LastBlCol = 10".
  EXPECT_TRUE(WriteScheme("w.txt", Blocks, 60, 12));
  std::string bytes = Bytes("w.txt");
  EXPECT_EQ(bytes.substr(0, 32), "#LastBlRow = 50\r\n#LastBlCol = 10");
  ReadScheme("w.txt");
  EXPECT_TRUE(messages.Messages().empty());
  EXPECT_EQ(LastBlRow, 50);
  EXPECT_EQ(LastBlCol, 10);
}

TEST_F(SchemeFileTest, WrittenGridReadsBackTheSame) {
  BlockGrid& g = CallerBlocks;
  const char* texts[] = {"", "MaxB := B[1]", "Цел  N, F, R;  Вещ  ;", "1;C1;R <= N",
                         "Проц P(Цел A; Вещ B)"};
  // Each cell gets kind (r*7+c)%22, text texts[(r+c)%5], arrow (r+c)%4 and level (r*c)%256, so all
  // 22 kinds and 4 arrows pass through writing and reading. For example, cell (3,2) gets kind
  // 23%22 = 1, an empty text, arrow 1 and level 6.
  for (int r = 1; r <= MaxBlRows; ++r)
    for (int c = 1; c <= MaxBlCols; ++c)
      g[r][c] = {static_cast<BlockKind>((r * 7 + c) % 22), U(texts[(r + c) % 5]),
                 static_cast<ArrowCode>((r + c) % 4), static_cast<uint8_t>((r * c) % 256)};
  struct Size { int n, m; };
  for (Size s : {Size{50, 10}, Size{18, 3}, Size{1, 1}}) {
    ResetScheme();
    ASSERT_TRUE(WriteScheme("w.txt", g, s.n, s.m));
    ReadScheme("w.txt");
    EXPECT_TRUE(messages.Messages().empty());
    ASSERT_EQ(LastBlRow, s.n);
    ASSERT_EQ(LastBlCol, s.m);
    for (int r = 1; r <= MaxBlRows; ++r)
      for (int c = 1; c <= MaxBlCols; ++c) {
        // Cells outside the written size are expected to come back as a default BlockElem, since
        // ResetScheme ran before the read.
        bool used = r <= s.n && c <= s.m;
        const BlockElem want = used ? g[r][c] : BlockElem{};
        EXPECT_EQ(Blocks[r][c].BlKind, want.BlKind) << r << "," << c;
        EXPECT_EQ(Blocks[r][c].BlText, want.BlText) << r << "," << c;
        EXPECT_EQ(Blocks[r][c].BlArrow, want.BlArrow) << r << "," << c;
        EXPECT_EQ(Blocks[r][c].BlLevel, want.BlLevel) << r << "," << c;
      }
  }
}

// ---- the example file ------------------------------------------------------------------------

namespace {

// The four worked examples as they ship (their example file lines come from the example data),
// with the cells that carry their meaning.
struct Example {
  const char* name;  // the program that carries the example
  int rows, cols;
  std::vector<CellCase> cells;
};

// rows and cols are the sizes each example declares. The cells listed are checked exactly; the
// others only through ExpectedLevel.
const Example kExamples[] = {
    {"demo_arrays_maxmin",
     18, 3,
     {{1, 1, 1, "", 0, 0}, {1, 3, 0, "", 0, 0},
      {2, 1, 7, "Цел  MaxB, Nmax, MinB, Nmin, i;  Вещ  ;", 0, 0},
      {3, 1, 6, "Цел  B[1..16];", 0, 0}, {4, 1, 3, "B", 0, 0},
      {9, 1, 15, "3;Cycle1;i;2;16;1", 0, 1}, {9, 2, 13, "", 0, 0}, {9, 3, 19, "", 0, 0},
      {10, 1, 11, "B[i] > MaxB", 0, 1}, {10, 2, 12, "", 0, 0}, {10, 3, 21, "", 0, 0},
      {12, 1, 5, "Nmax := i", 1, 1}, {12, 2, 10, "", 2, 0},
      {16, 1, 16, "3;Cycle1;i;2;16;1", 0, 1}, {16, 2, 14, "", 0, 0}, {16, 3, 20, "", 0, 0},
      {17, 1, 4, "MaxB, Nmax, MinB, Nmin", 0, 0}, {18, 1, 2, "", 0, 0}}},
    {"demo_arrays_mean",
     11, 2,
     {{1, 1, 1, "", 0, 0}, {2, 1, 7, "Цел  i;  Вещ  Tsred;", 0, 0},
      {3, 1, 6, "Вещ  T[1..12];", 0, 0}, {6, 1, 15, "3;C3;i;1;12;1", 0, 1},
      {6, 2, 19, "", 0, 0}, {7, 1, 5, "Tsred := Tsred + T[i]", 0, 1}, {7, 2, 21, "", 0, 0},
      {8, 1, 16, "3;C3;i;1;12;1", 0, 1}, {8, 2, 20, "", 0, 0},
      {9, 1, 5, "Tsred := Tsred / 12", 0, 0}, {11, 1, 2, "", 0, 0}}},
    {"demo_linear_fraction",
     7, 1,
     {{1, 1, 1, "", 0, 0}, {2, 1, 7, "Цел  a, b, c, d, m, n;  Вещ  ;", 0, 0},
      {3, 1, 3, "a, b, c, d", 0, 0}, {4, 1, 5, "m := a*d", 0, 0}, {5, 1, 5, "n := b*c", 0, 0},
      {6, 1, 4, "m, n", 0, 0}, {7, 1, 2, "", 0, 0}}},
    {"demo_while_factorial",
     11, 2,
     {{1, 1, 1, "", 0, 0}, {1, 2, 0, "", 0, 0}, {2, 1, 7, "Цел  N, F, R;  Вещ  ;", 0, 0},
      {6, 1, 15, "1;C1;R <= N", 0, 1}, {6, 2, 19, "", 0, 0}, {7, 1, 5, "F := F*R", 0, 1},
      {8, 2, 21, "", 0, 0}, {9, 1, 16, "1;C1;R <= N", 0, 1}, {9, 2, 20, "", 0, 0},
      {10, 1, 4, "F", 0, 0}, {11, 1, 2, "", 0, 0}}},
};

// The level a cell must have by the layering of loops: 0 in row 1 and for a turn of a branch's
// "нет" path; otherwise the level above, one deeper at a loop head that does not follow a loop
// foot, one shallower below a loop foot unless the cell is itself a loop head.
int ExpectedLevel(int r, int c) {
  const BlockElem& b = Blocks[r][c];
  if (r == 1 || b.BlKind == bkForkDown) return 0;
  const BlockElem& above = Blocks[r - 1][c];
  int level = above.BlLevel;
  // A loop head below a level-0 cell that is not a loop foot gets level 1.
  if (b.BlKind == bkLoopHead && above.BlKind != bkLoopFoot) ++level;
  if (above.BlKind == bkLoopFoot && b.BlKind != bkLoopHead) --level;
  return level;
}

}  // namespace

TEST_F(SchemeFileTest, BuiltInExampleSchemesSplitAndReadBack) {
  for (const Example& ex : kExamples) {
    ResetAllData();
    messages.Clear();
    // SplitExampleFile writes its scheme part to the file named by SchemeFile, so both names are
    // set before each example.
    TaskFile = "$$HelpEx14.txt";
    SchemeFile = "$$HelpSch.txt";
    const std::vector<std::string>& lines = FindExample(ex.name)->SchemeLines;  // Windows-1251
    {
      // The block ends f's lifetime before the same file is split.
      TextFile f;
      ASSERT_TRUE(f.OpenWrite(TaskFile));
      for (const auto& l : lines) f.WriteLine(l);
    }
    // NProc starts at 3 and must come back 0. An example without procedure sections therefore
    // resets the count and writes no $ProcHlp file.
    NProc = 3;
    EXPECT_FALSE(SplitExampleFile(TaskFile)) << ex.name;
    EXPECT_EQ(NProc, 0) << ex.name;
    EXPECT_FALSE(FileExists("$ProcHlp1.prc")) << ex.name;

    // The scheme file holds the lines before the terminator, each trimmed.
    std::string want;
    // The last line must be the "!" terminator, which the scheme file leaves out.
    ASSERT_EQ(lines.back(), "!") << ex.name;
    for (size_t i = 0; i + 1 < lines.size(); ++i) want += Trim(lines[i]) + "\r\n";
    EXPECT_EQ(Bytes(SchemeFile), want) << ex.name;

    ResetScheme();
    ReadScheme(SchemeFile);
    EXPECT_TRUE(messages.Messages().empty()) << ex.name;
    EXPECT_EQ(LastBlRow, ex.rows) << ex.name;
    EXPECT_EQ(LastBlCol, ex.cols) << ex.name;
    for (const auto& e : ex.cells) ExpectCell(e, ex.name);
    for (int r = 1; r <= LastBlRow; ++r)
      for (int c = 1; c <= LastBlCol; ++c)
        EXPECT_EQ(Blocks[r][c].BlLevel, ExpectedLevel(r, c)) << ex.name << " " << r << "," << c;
    // No row beyond the example's last one was read.
    EXPECT_EQ(Blocks[ex.rows + 1][1].BlKind, bkEmpty) << ex.name;
  }
}

TEST_F(SchemeFileTest, ProcedureSectionsGoToTheirOwnFiles) {
  SchemeFile = "$$HelpSch.txt";
  // A line beginning with "#LastBlRow", even after blanks, starts a new section. Blank lines are
  // dropped from the main scheme file, and each section's header is the trimmed text of its first
  // cell. The "%" line ends the splitting, so the "Never" section gets no file.
  WriteLines("ex.txt", {
                           "#LastBlRow = 2",
                           "#LastBlCol = 1",
                           R"(1\ \ 0\ 0\\)",
                           "",
                           R"(2\ \ 0\ 0\\)",
                           "   ",
                           "  #LastBlRow = 2",
                           "#LastBlCol = 1",
                           R"(17\ Проц Sum(Цел A, B; Цел S)\ 0\ 0\\)",
                           R"(18\ \ 0\ 0\\)",
                           "#LastBlRow = 3",
                           "#LastBlCol = 2",
                           R"(  17\   Проц Max(Цел X)  \ 0\ 0\\  0\ \ 0\ 0\\  )",
                           R"(5\ Y := X\ 0\ 0\\  0\ \ 0\ 0\\)",
                           R"(18\ \ 0\ 0\\  0\ \ 0\ 0\\)",
                           "%",
                           "#LastBlRow = 1",
                           "#LastBlCol = 1",
                           R"(17\ Проц Never\ 0\ 0\\)",
                       });
  EXPECT_FALSE(SplitExampleFile("ex.txt"));
  EXPECT_TRUE(messages.Messages().empty());
  EXPECT_EQ(Bytes(SchemeFile), Join({"#LastBlRow = 2", "#LastBlCol = 1", R"(1\ \ 0\ 0\\)",
                                     R"(2\ \ 0\ 0\\)"}));
  ASSERT_EQ(NProc, 2);
  EXPECT_EQ(ProcSections[1].Name, "ProcHlp1");
  EXPECT_EQ(ProcSections[1].FilePath, "$ProcHlp1.prc");
  EXPECT_EQ(U8(ProcSections[1].Header), "Проц Sum(Цел A, B; Цел S)");
  EXPECT_EQ(ProcSections[2].Name, "ProcHlp2");
  EXPECT_EQ(ProcSections[2].FilePath, "$ProcHlp2.prc");
  EXPECT_EQ(U8(ProcSections[2].Header), "Проц Max(Цел X)");
  EXPECT_EQ(Bytes("$ProcHlp1.prc"), Join({"#LastBlRow = 2", "#LastBlCol = 1",
                                          R"(17\ Проц Sum(Цел A, B; Цел S)\ 0\ 0\\)",
                                          R"(18\ \ 0\ 0\\)"}));
  EXPECT_FALSE(FileExists("$ProcHlp3.prc"));

  ReadScheme("$ProcHlp2.prc");
  EXPECT_TRUE(messages.Messages().empty());
  EXPECT_EQ(LastBlRow, 3);
  EXPECT_EQ(LastBlCol, 2);
  ExpectCell({1, 1, 17, "Проц Max(Цел X)", 0, 0}, "proc");
  ExpectCell({2, 1, 5, "Y := X", 0, 0}, "proc");
}

TEST_F(SchemeFileTest, AFifthProcedureSectionIsRefused) {
  SchemeFile = "$$HelpSch.txt";
  std::vector<std::string> lines = {"#LastBlRow = 1", "#LastBlCol = 1", R"(1\ \ 0\ 0\\)"};
  // Each section has one kind-17 row whose text P1 to P5 becomes its header.
  for (int k = 1; k <= 5; ++k)
    lines = lines + std::vector<std::string>{"#LastBlRow = 1", "#LastBlCol = 1",
                                             "17\\ P" + std::to_string(k) + "\\ 0\\ 0\\\\"};
  lines.push_back("!");
  WriteLines("ex.txt", lines);
  EXPECT_FALSE(SplitExampleFile("ex.txt"));
  // Only four sections are kept, with a single message, and the fifth file is never created.
  EXPECT_EQ(messages.Only(), "В файле заданий больше 4 процедур!\r\rЛишние процедуры не записаны.");
  ASSERT_EQ(NProc, 4);
  for (int k = 1; k <= 4; ++k) {
    EXPECT_EQ(ProcSections[k].Header, "P" + std::to_string(k));
    EXPECT_TRUE(FileExists(ProcSections[k].FilePath));
  }
  EXPECT_FALSE(FileExists("$ProcHlp5.prc"));
}

TEST_F(SchemeFileTest, AHeaderWithoutItsBackslashesEndsTheSplitting) {
  // None of these first rows gives a header field. The section still counts as procedure 1, with
  // an empty Header, but splitting stops there, so P2 is never written.
  const std::vector<std::string> firstRows = {"17", R"(17\\ 0\ 0)", "#LastBlRow = 1"};
  for (const auto& firstRow : firstRows) {
    ResetAllData();
    SchemeFile = "$$HelpSch.txt";
    // Removes any file left by an earlier case, so FileExists sees only what this case produced.
    DeleteFile("$ProcHlp2.prc");
    WriteLines("ex.txt", {"#LastBlRow = 1", "#LastBlCol = 1", R"(1\ \ 0\ 0\\)",
                          "#LastBlRow = 1", "#LastBlCol = 1", firstRow,
                          "#LastBlRow = 1", "#LastBlCol = 1", R"(17\ P2\ 0\ 0\\)", "!"});
    EXPECT_FALSE(SplitExampleFile("ex.txt")) << firstRow;
    EXPECT_EQ(NProc, 1) << firstRow;
    EXPECT_EQ(ProcSections[1].Header, "") << firstRow;
    EXPECT_FALSE(FileExists("$ProcHlp2.prc")) << firstRow;
  }
}

TEST_F(SchemeFileTest, SectionFaultsEndTheSplitting) {
  struct Case {
    std::vector<std::string> lines;
    std::vector<std::string> expected;  // messages, UTF-8
    std::string scheme;                 // bytes of SchemeFile, UTF-8
    int nProc;
  };
  const Case cases[] = {
      // no column count in the main section
      {{"#LastBlRow = 1", R"(1\ \ 0\ 0\\)", "#LastBlRow = 1", "#LastBlCol = 1", "!"},
       {kCol}, "#LastBlRow = 1\r\n", 0},
      // no column count in a procedure section
      {{"#LastBlRow = 1", "#LastBlCol = 1", R"(1\ \ 0\ 0\\)", "#LastBlRow = 1",
        R"(17\ P\ 0\ 0\\)", "#LastBlRow = 1", "#LastBlCol = 1", R"(17\ Q\ 0\ 0\\)"},
       {kCol}, "#LastBlRow = 1\r\n#LastBlCol = 1\r\n1\\ \\ 0\\ 0\\\\\r\n", 1},
      // a file that does not begin with a parameter line gives an empty scheme file
      {{"Схема", "#LastBlRow = 1", "#LastBlCol = 1"}, {}, "", 0},
      // the terminator ends everything, whatever follows
      {{"#LastBlRow = 1", "#LastBlCol = 1", R"(1\ \ 0\ 0\\)", "!", "#LastBlRow = 1",
        "#LastBlCol = 1"},
       {}, "#LastBlRow = 1\r\n#LastBlCol = 1\r\n1\\ \\ 0\\ 0\\\\\r\n", 0},
  };
  for (const auto& c : cases) {
    ResetAllData();
    messages.Clear();
    SchemeFile = "$$HelpSch.txt";
    DeleteFile("$ProcHlp2.prc");
    WriteLines("ex.txt", c.lines);
    // Each of these cases returns false, even when a message is shown. The true result is left for
    // the file errors tested below.
    EXPECT_FALSE(SplitExampleFile("ex.txt")) << c.lines[0];
    EXPECT_EQ(messages.MessagesUtf8(), c.expected) << c.lines[0];
    EXPECT_EQ(U8(Bytes(SchemeFile)), c.scheme) << c.lines[0];
    EXPECT_EQ(NProc, c.nProc) << c.lines[0];
    EXPECT_FALSE(FileExists("$ProcHlp2.prc"));
  }
}

TEST_F(SchemeFileTest, MissingEmptyOrUnwritableFilesSetTheErrorFlag) {
  SchemeFile = "$$HelpSch.txt";
  // A missing input file returns true with a message naming it. An empty one returns false, shows
  // nothing and creates no scheme file.
  EXPECT_TRUE(SplitExampleFile("$$HelpEx14.txt"));
  EXPECT_EQ(messages.Only(),
            "Невозможно найти файл\r$$HelpEx14.txt !\r\rУбедитесь в правильности пути и имени "
            "файла.");

  messages.Clear();
  ASSERT_TRUE(WriteBinaryFile("$$HelpEx14.txt", ""));
  EXPECT_FALSE(SplitExampleFile("$$HelpEx14.txt"));
  EXPECT_TRUE(messages.Messages().empty());
  EXPECT_FALSE(FileExists(SchemeFile));

  // A scheme file that cannot be written leaves nothing to read: the caller is told.
  WriteLines("$$HelpEx14.txt", {"#LastBlRow = 1", "#LastBlCol = 1", R"(1\ \ 0\ 0\\)", "!"});
  SchemeFile = JoinPath("nofolder", "$$HelpSch.txt");
  // The unwritable scheme file is reported through the result alone, without a message.
  EXPECT_TRUE(SplitExampleFile("$$HelpEx14.txt"));
  EXPECT_TRUE(messages.Messages().empty());
}
