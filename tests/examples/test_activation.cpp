// The example data of the four programs, their installation in an empty working folder and the
// clean-up at close.
#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "demo/Activation.h"
#include "demo/Engine.h"
#include "examples/Examples.h"
#include "scheme/DataBlSch.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// Every entry under a folder, as paths relative to it ("Arrays/B16.arr", ...).
std::set<std::string> Listing(const std::string& root) {
  // Walks the whole tree below root, so a file inside a subfolder is listed along with the
  // subfolder itself; generic_string gives "/" separators on every platform, which is why the
  // expected sets below can write "Arrays/B16.arr".
  std::set<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(root))
    out.insert(fs::relative(e.path(), root).generic_string());
  return out;
}

// What each program's installation must give.
struct Expected {
  // Key passed to FindExample; it must match the record's program name exactly.
  const char* program;
  // Compared with the record's Topic and, after activation, with TopicNo.
  int topic;
  int offset;
  const char* tableFile;  // "" for none
  // The text TestInvitation must hold after activation.
  const char* invitation;
  // Grid size expected in LastBlRow and LastBlCol; the record's scheme text has rows + 3 lines.
  int rows, cols;
  // Kinds of the grid, one string per row, the kinds of its cells separated by ",".
  std::vector<const char*> kinds;
  // The text of column 1 of each row.
  std::vector<const char*> texts;
};

// Built once, on the first call, as a function-local static and returned by reference, so every
// test sees the same four records in the same order.
const std::vector<Expected>& AllExpected() {
  static const std::vector<Expected> all = {
      {"demo_arrays_maxmin", 6, 380, "B16.arr",
       "Протестируйте схему с данными: B (из файла B16.arr) .", 18, 3,
       {"1,0,0", "7,0,0", "6,0,0", "3,0,0", "5,0,0", "5,0,0", "5,0,0", "5,0,0", "15,13,19",
        "11,12,21", "5,10,21", "5,10,21", "11,12,21", "5,10,21", "5,10,21", "16,14,20", "4,0,0",
        "2,0,0"},
       {"", "Цел  MaxB, Nmax, MinB, Nmin, i;  Вещ  ;", "Цел  B[1..16];", "B", "MaxB := B[1]",
        "Nmax := 1", "MinB := B[1]", "Nmin := 1", "3;Cycle1;i;2;16;1", "B[i] > MaxB",
        "MaxB := B[i]", "Nmax := i", "B[i] < MinB", "MinB := B[i]", "Nmin := i",
        "3;Cycle1;i;2;16;1", "MaxB, Nmax, MinB, Nmin", ""}},
      {"demo_arrays_mean", 6, 200, "T12.arr",
       "Протестируйте схему с данными: T (из файла T12.arr) .", 11, 2,
       {"1,0", "7,0", "6,0", "3,0", "5,0", "15,19", "5,21", "16,20", "5,0", "4,0", "2,0"},
       {"", "Цел  i;  Вещ  Tsred;", "Вещ  T[1..12];", "T", "Tsred := 0", "3;C3;i;1;12;1",
        "Tsred := Tsred + T[i]", "3;C3;i;1;12;1", "Tsred := Tsred / 12", "Tsred", ""}},
      {"demo_linear_fraction", 1, 230, "",
       "Протестируйте схему с данными: a = 5;  b = 9;  c = 7;  d = 13 .", 7, 1,
       {"1", "7", "3", "5", "5", "4", "2"},
       {"", "Цел  a, b, c, d, m, n;  Вещ  ;", "a, b, c, d", "m := a*d", "n := b*c", "m, n", ""}},
      {"demo_while_factorial", 3, 200, "", "Протестируйте схему с данными: N = 5 .", 11, 2,
       {"1,0", "7,0", "3,0", "5,0", "5,0", "15,19", "5,21", "5,21", "16,20", "4,0", "2,0"},
       {"", "Цел  N, F, R;  Вещ  ;", "N", "F := 1", "R := 1", "1;C1;R <= N", "F := F*R",
        "R := R + 1", "1;C1;R <= N", "F", ""}},
  };
  return all;
}

// Joins the BlKind of columns 1 to LastBlCol of row r with commas; row 9 of the max/min scheme,
// with three columns, gives "15,13,19". Column 0 is never read.
std::string KindsOfRow(int r) {
  std::string s;
  for (int c = 1; c <= LastBlCol; ++c) {
    if (c > 1) s += ",";
    s += std::to_string(Blocks[r][c].BlKind);
  }
  return s;
}

// Each test gets its own TempWorkDir; the listings below expect activation to write into it, so
// every test starts from an empty folder.
class ActivationTest : public CoreTest {
protected:
  TempWorkDir dir;
};

// ---- the example records -------------------------------------------------------------------

TEST_F(ActivationTest, ExamplesAreFoundByProgramName) {
  // Exactly four example records exist, one for each entry of AllExpected.
  ASSERT_EQ(AllExamples().size(), 4u);
  for (const Expected& x : AllExpected()) {
    const ExampleData* e = FindExample(x.program);
    ASSERT_NE(e, nullptr) << x.program;
    EXPECT_EQ(e->ProgramName, x.program);
    EXPECT_EQ(e->Topic, x.topic) << x.program;
    EXPECT_EQ(e->SchemeOffset, x.offset) << x.program;
    EXPECT_EQ(e->TableFile, x.tableFile) << x.program;
    // HasTable must agree with whether a table file name is given.
    EXPECT_EQ(e->HasTable(), std::string(x.tableFile) != "") << x.program;
    ASSERT_FALSE(e->SchemeLines.empty());
    EXPECT_EQ(e->SchemeLines.back(), "!") << x.program;
    // The scheme text has two lines before the grid rows, one line per row and a closing "!", so
    // rows + 3 lines; the factorial scheme, with 11 rows, has 14.
    EXPECT_EQ(e->SchemeLines.size(), static_cast<size_t>(x.rows + 3)) << x.program;
  }
  // Lookup uses the whole name: a prefix shared by two program names finds nothing, and neither
  // does an empty name.
  EXPECT_EQ(FindExample("demo_arrays"), nullptr);
  EXPECT_EQ(FindExample(""), nullptr);
  // FindExample returns the address of the very record the accessor returns, not of a copy.
  EXPECT_EQ(&Example_demo_arrays_mean(), FindExample("demo_arrays_mean"));
}

TEST_F(ActivationTest, ProblemTextsKeepTheirBlanks) {
  // The problem texts are compared whole, including their two leading blanks and, for some of
  // them, their trailing blanks.
  EXPECT_EQ(U8(Example_demo_arrays_maxmin().Problem),
            "  Дана таблица B, содержащая итоги чемпионата России по футболу в Премьер-лиге за "
            "2003 год, где B[i] - количество очков, набранных i-той командой.  Требуется найти "
            "максимальное и минимальное значения набранных в чемпионате очков, а также номера "
            "команд, занявших первое и последнее места.");
  EXPECT_EQ(U8(Example_demo_arrays_mean().Problem),
            "  Дана таблица  T, содержащая значения среднемесячных температур в г. Пермь в 2000 "
            "году.  Требуется вычислить среднегодовую температуру  Tsred.");
  EXPECT_EQ(U8(Example_demo_linear_fraction().Problem),
            "  Даны  две  простые  дроби  a/b  и  c/d.  Требуется  получить дробь  m/n,  "
            "являющуюся  результатом  их  деления.  ");
  EXPECT_EQ(U8(Example_demo_while_factorial().Problem),
            "  Найти  N! = 1*2*...*N  (N факториал)  -  произведение  последовательности  "
            "натуральных  чисел  от  1  до  N.  ");
  // The specifications are kept byte for byte; each has inputs before "->" and expected outputs
  // after it, and the table examples name their table files.
  EXPECT_EQ(U8(Example_demo_arrays_maxmin().TestSpec), "$B(цел)[16] = B16.arr; -> MaxB(цел) = 59;");
  EXPECT_EQ(U8(Example_demo_arrays_mean().TestSpec), "$T(вещ)[12] = T12.arr; -> Tsred(вещ) = 2.56;");
  EXPECT_EQ(U8(Example_demo_linear_fraction().TestSpec),
            "a(цел) = 5; b(цел) = 9; c(цел) = 7; d(цел) = 13; -> m(цел) = 65; n(цел) = 63;");
  EXPECT_EQ(U8(Example_demo_while_factorial().TestSpec), "N(цел) = 5; -> F(цел) = 120;");
}

TEST_F(ActivationTest, SchemeLinesKeepTheirExactBlanks) {
  // The first row line of the factorial scheme ends with one blank; the others end with "\\".
  EXPECT_EQ(Example_demo_while_factorial().SchemeLines[2], "1\\ \\ 0\\ 0\\\\  0\\ \\ 0\\ 0\\\\ ");
  EXPECT_EQ(U8(Example_demo_arrays_maxmin().SchemeLines[3]),
            "7\\ Цел  MaxB, Nmax, MinB, Nmin, i;  Вещ  ;\\ 0\\ 0\\\\  0\\ \\ 0\\ 0\\\\  0\\ \\ 0\\ 0\\\\");
  EXPECT_EQ(Example_demo_arrays_maxmin().SchemeLines[13],
            "5\\ Nmax := i\\ 1\\ 1\\\\  10\\ \\ 2\\ 0\\\\  21\\ \\ 0\\ 0\\\\");
  // Index 0 is the header that gives the row count, 7 for this scheme.
  EXPECT_EQ(Example_demo_linear_fraction().SchemeLines[0], "#LastBlRow = 7");
  for (const ExampleData* e : AllExamples())
    for (size_t i = 2; i + 1 < e->SchemeLines.size(); ++i) {
      const std::string& l = e->SchemeLines[i];
      const std::string end = e == &Example_demo_while_factorial() && i == 2 ? "\\\\ " : "\\\\";
      EXPECT_EQ(l.substr(l.size() - end.size()), end) << e->ProgramName << " line " << i + 1;
    }
}

// ---- activation and clean-up ---------------------------------------------------------------

TEST_F(ActivationTest, EachExampleInstallsInAnEmptyFolderAndLeavesItEmpty) {
  // Each example is installed and cleaned away in turn in the same folder, so every pass relies on
  // the previous pass's DeleteWorkFiles leaving the folder empty.
  for (const Expected& x : AllExpected()) {
    SCOPED_TRACE(x.program);
    // Clearing the global data and the messages first keeps state from the previous example out of
    // this pass's checks.
    ResetAllData();
    messages.Clear();
    ASSERT_TRUE(Listing(dir.Path()).empty());
    const ExampleData& e = *FindExample(x.program);

    ActivateExample(e);
    // The streamed front() is evaluated only when the expectation fails, that is, only when the
    // message list is not empty.
    EXPECT_TRUE(messages.Messages().empty()) << U8(messages.Messages().front());
    EXPECT_EQ(SelectedExample(), &e);
    EXPECT_EQ(TopicNo, x.topic);

    // The working paths, with the native separator.
    const std::string work = dir.Path() + PathSeparator();
    // Every working path is the folder, the native separator and a fixed file name.
    EXPECT_EQ(WorkDir, work);
    EXPECT_EQ(TaskFile, work + "$$HelpEx14.txt");
    EXPECT_EQ(SchemeFile, work + "$$HelpSch.txt");
    EXPECT_EQ(BmpFile, work + "$$BmpTFile.bmp");

    std::set<std::string> files = {"$$HelpEx14.txt", "$$HelpSch.txt"};
    // Only table examples set ArraysDir and get an Arrays subfolder; the table file in it must
    // have exactly the record's TableLines.
    if (e.HasTable()) {
      EXPECT_EQ(ArraysDir, work + "Arrays" + PathSeparator());
      files.insert("Arrays");
      files.insert(std::string("Arrays/") + x.tableFile);
      EXPECT_EQ(FileLines(ArraysDir + x.tableFile), e.TableLines);
    } else {
      EXPECT_EQ(ArraysDir, "");
    }
    // The listing must match exactly, so activation creates no picture file and nothing else
    // beyond these.
    EXPECT_EQ(Listing(dir.Path()), files);

    // The example file holds the lines as written; the scheme file the section, trimmed.
    EXPECT_EQ(FileLines(TaskFile), e.SchemeLines);
    std::vector<std::string> section;
    // The scheme file gets every line except the closing "!", each passed through Trim; for 7 rows
    // that is 9 lines.
    for (size_t i = 0; i + 1 < e.SchemeLines.size(); ++i) section.push_back(Trim(e.SchemeLines[i]));
    EXPECT_EQ(FileLines(SchemeFile), section);

    // The problem, the test and the scheme.
    EXPECT_EQ(ProblemText, e.Problem);
    EXPECT_EQ(TestSpec, e.TestSpec);
    EXPECT_EQ(U8(TestInvitation), x.invitation);
    // No procedures are loaded by activation.
    EXPECT_EQ(NProc, 0);
    // ASSERT rather than EXPECT, so the row loop below never reads past the ends of the kinds and
    // texts vectors.
    ASSERT_EQ(LastBlRow, x.rows);
    ASSERT_EQ(LastBlCol, x.cols);
    for (int r = 1; r <= x.rows; ++r) {
      EXPECT_EQ(KindsOfRow(r), x.kinds[r - 1]) << "row " << r;
      EXPECT_EQ(U8(Blocks[r][1].BlText), x.texts[r - 1]) << "row " << r;
    }
    // The row just past the last holds an empty block, so the grid ends where the row count says.
    EXPECT_EQ(Blocks[x.rows + 1][1].BlKind, bkEmpty);

    // Clean-up must remove every file and folder that activation made, and report nothing.
    DeleteWorkFiles();
    EXPECT_TRUE(Listing(dir.Path()).empty());
    EXPECT_TRUE(messages.Messages().empty());
  }
}

TEST_F(ActivationTest, ArrowsAndLevelsOfTheLoopAndBranches) {
  // Checks the loop head (row 9), the row after it, the two branch rows (12 and 15), the loop end
  // (row 16) and the row after that in the max/min scheme.
  ActivateExample(Example_demo_arrays_maxmin());
  struct Cell {
    int r, c;
    uint8_t arrow, level;
  };
  // Each entry is row, column, expected BlArrow and expected BlLevel.
  const Cell cells[] = {{9, 1, 0, 1}, {9, 2, 0, 0}, {10, 1, 0, 1}, {12, 1, 1, 1},
                        {12, 2, 2, 0}, {15, 1, 1, 1}, {15, 2, 2, 0}, {16, 1, 0, 1},
                        {17, 1, 0, 0}};
  for (const Cell& c : cells) {
    EXPECT_EQ(Blocks[c.r][c.c].BlArrow, c.arrow) << c.r << "," << c.c;
    EXPECT_EQ(Blocks[c.r][c.c].BlLevel, c.level) << c.r << "," << c.c;
  }
  DeleteWorkFiles();
}

TEST_F(ActivationTest, TableExamplesLoadTheirInputTables) {
  ActivateExample(Example_demo_arrays_mean());
  ASSERT_EQ(NTaskInVects, 1);
  EXPECT_EQ(TaskInVects[1].Name, "T");
  EXPECT_EQ(TaskInVects[1].ElemType, tyReal);
  ASSERT_EQ(TaskInVects[1].Len, 12);
  // The twelve values of T12.arr in order; they sum to 30.7, and 30.7 / 12 ≈ 2.558, which is 2.56
  // to two places, the expected Tsred.
  const long double t[] = {-21, -18, -7.5L, 5.6L, 10, 18, 22.2L, 24, 17, 5.4L, -7, -18};
  long double sum = 0;
  for (int i = 1; i <= 12; ++i) {
    EXPECT_EQ(TaskInVects[1].Elems[i], t[i - 1]) << i;
    sum += TaskInVects[1].Elems[i];
  }
  // A tolerance is used because a long double sum of decimal fractions carries rounding error.
  EXPECT_NEAR(static_cast<double>(sum), 30.7, 1e-12);
  ASSERT_EQ(NTaskOutVars, 1);
  EXPECT_EQ(TaskOutVars[1].Name, "Tsred");
  EXPECT_EQ(TaskOutVars[1].Value, 2.56L);
  DeleteWorkFiles();

  // Resetting between activations keeps the counts and tables of the mean example from carrying
  // over.
  ResetAllData();
  ActivateExample(Example_demo_arrays_maxmin());
  ASSERT_EQ(TaskInVects[1].Len, 16);
  // The sixteen values of B16.arr; the largest, 59 at position 14, is the expected MaxB.
  const long double b[] = {46, 56, 42, 52, 34, 32, 53, 45, 36, 31, 43, 29, 58, 59, 24, 47};
  for (int i = 1; i <= 16; ++i) EXPECT_EQ(TaskInVects[1].Elems[i], b[i - 1]) << i;
  EXPECT_EQ(TaskOutVars[1].Value, 59);
  DeleteWorkFiles();

  ResetAllData();
  ActivateExample(Example_demo_linear_fraction());
  // The fraction example has four scalar inputs, a, b, c and d, and no tables.
  ASSERT_EQ(NTaskInVars, 4);
  EXPECT_EQ(TaskInVars[4].Name, "d");
  EXPECT_EQ(TaskInVars[4].Value, 13);
  ASSERT_EQ(NTaskOutVars, 2);
  // n := b*c gives 9 * 7 = 63, the second output.
  EXPECT_EQ(TaskOutVars[2].Value, 63);
  EXPECT_EQ(NTaskInVects, 0);
  DeleteWorkFiles();
  EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(ActivationTest, AnExistingArraysFolderIsNoObstacle) {
  // A folder "Arrays" with a stale table file and a file of the learner's own.
  const std::string arrays = JoinPath(dir.Path(), "Arrays");
  ASSERT_TRUE(CreateDir(arrays));
  ASSERT_TRUE(WriteBinaryFile(JoinPath(arrays, "B16.arr"), "@\r\n1\r\n"));
  ASSERT_TRUE(WriteBinaryFile(JoinPath(arrays, "mine.arr"), "keep"));

  // Activation must overwrite the table file in place, without a message; an Elems[16] of 47 shows
  // that the example's data, not the old file, was read.
  ActivateExample(Example_demo_arrays_maxmin());
  EXPECT_TRUE(messages.Messages().empty());
  EXPECT_EQ(FileLines(JoinPath(arrays, "B16.arr")), Example_demo_arrays_maxmin().TableLines);
  EXPECT_EQ(TaskInVects[1].Elems[16], 47);

  // The clean-up takes its own file; the folder stays while it holds another.
  DeleteWorkFiles();
  // Clean-up removed only B16.arr; the folder stays because mine.arr is still in it.
  EXPECT_EQ(Listing(dir.Path()), (std::set<std::string>{"Arrays", "Arrays/mine.arr"}));
  EXPECT_TRUE(messages.Messages().empty());

  // An empty folder is taken away at the end.
  ASSERT_TRUE(DeleteFile(JoinPath(arrays, "mine.arr")));
  // Once the folder is empty, another table example's clean-up removes its own file and the folder
  // as well.
  ResetAllData();
  ActivateExample(Example_demo_arrays_mean());
  DeleteWorkFiles();
  EXPECT_TRUE(Listing(dir.Path()).empty());
  EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(ActivationTest, ExamplesWithoutTablesLeaveArraysAlone) {
  // An Arrays folder holding a file with the table example's name shows that examples without
  // tables neither use nor remove it.
  const std::string arrays = JoinPath(dir.Path(), "Arrays");
  ASSERT_TRUE(CreateDir(arrays));
  ASSERT_TRUE(WriteBinaryFile(JoinPath(arrays, "B16.arr"), "x"));
  for (const ExampleData* e : {&Example_demo_linear_fraction(), &Example_demo_while_factorial()}) {
    ResetAllData();
    ActivateExample(*e);
    DeleteWorkFiles();
    // The folder and its file survive both examples that have no table.
    EXPECT_EQ(Listing(dir.Path()), (std::set<std::string>{"Arrays", "Arrays/B16.arr"}))
        << e->ProgramName;
  }
  // Without any Arrays folder none is made.
  ASSERT_TRUE(DeleteFile(JoinPath(arrays, "B16.arr")));
  ASSERT_TRUE(RemoveDir(arrays));
  ResetAllData();
  ActivateExample(Example_demo_while_factorial());
  // An example without a table never creates Arrays.
  EXPECT_FALSE(DirExists(arrays));
  DeleteWorkFiles();
  EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(ActivationTest, CleanUpTakesThePictureFileAndLeavesProcedureFiles) {
  ActivateExample(Example_demo_linear_fraction());
  // BmpFile did not exist after activation; once written here, clean-up must take it too.
  ASSERT_TRUE(WriteBinaryFile(BmpFile, "BM"));
  // A file with a different name in the same folder must survive clean-up.
  ASSERT_TRUE(WriteBinaryFile(JoinPath(dir.Path(), "$ProcHlp1.prc"), "#LastBlRow = 1"));
  DeleteWorkFiles();
  EXPECT_EQ(Listing(dir.Path()), (std::set<std::string>{"$ProcHlp1.prc"}));
  // A second clean-up finds nothing to do and says nothing.
  DeleteWorkFiles();
  // Neither clean-up reported anything, including the second one, which found no files to remove.
  EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(ActivationTest, CleanUpBeforeAnyActivationTouchesNothing) {
  // A file named like the table file, but lying in the folder itself.
  ASSERT_TRUE(WriteBinaryFile(JoinPath(dir.Path(), "B16.arr"), "x"));
  // Only selected, never activated: nothing was installed, so clean-up must leave the folder as it
  // is.
  SelectExample(Example_demo_arrays_maxmin());
  DeleteWorkFiles();
  EXPECT_EQ(Listing(dir.Path()), (std::set<std::string>{"B16.arr"}));
}

TEST_F(ActivationTest, ActivationRunsAgainInTheSameFolder) {
  // A second activation rewrites the same files, reports nothing and does not double the loaded
  // data: still one table and 18 rows.
  ActivateExample(Example_demo_arrays_maxmin());
  ActivateExample(Example_demo_arrays_maxmin());
  EXPECT_TRUE(messages.Messages().empty());
  EXPECT_EQ(NTaskInVects, 1);
  EXPECT_EQ(LastBlRow, 18);
  DeleteWorkFiles();
  EXPECT_TRUE(Listing(dir.Path()).empty());
}

// ---- faults of the set-up ------------------------------------------------------------------

TEST_F(ActivationTest, FaultySpecificationIsReportedAndTheSchemeStillLoads) {
  // A copy of the fraction example whose specification gives b no type.
  ExampleData bad = Example_demo_linear_fraction();
  bad.TestSpec = U("a(цел) = 5; b = 9; -> m(цел) = 65;");
  ActivateExample(bad);
  // Three messages, in order: the type error, the error quoting the input part, and the error
  // quoting the whole specification.
  EXPECT_EQ(messages.MessagesUtf8(),
            (std::vector<std::string>{
                "Ошибка!\r\rНе задан тип переменной.",
                "Ошибка в файле заданий.\r\rВходные данные\ra(цел) = 5; b = 9;",
                "Ошибка в файле заданий.\ra(цел) = 5; b = 9; -> m(цел) = 65;",
            }));
  // No variables are kept, not even a, which comes before the faulty b.
  EXPECT_EQ(NTaskInVars + NTaskOutVars + NTaskInVects + NTaskOutVects + NTaskInMatrs +
                NTaskOutMatrs,
            0);
  // The scheme loads despite the faulty test, with 7 rows as in the intact example.
  EXPECT_EQ(LastBlRow, 7);

  // A specification without "->" shows only the set-up's own message.
  messages.Clear();
  // A fresh specification with no "->", activated on reset data.
  bad.TestSpec = U("a(цел) = 5");
  ResetAllData();
  ActivateExample(bad);
  EXPECT_EQ(messages.Only(), "Ошибка в файле заданий.\ra(цел) = 5");
  DeleteWorkFiles();
}

TEST_F(ActivationTest, ExampleFileThatCannotBeWrittenIsReported) {
  // Selecting, preparing and setting up are called one by one, so that TaskFile can be pointed
  // into a folder that does not exist before the files are written.
  SelectExample(Example_demo_while_factorial());
  PrepareWorkFiles();
  TaskFile = JoinPath(JoinPath(dir.Path(), "missing"), "$$HelpEx14.txt");
  SetupExample();
  const auto got = messages.MessagesUtf8();
  // Two messages: that the file cannot be found, with the failing path in the text, and that the
  // scheme could not be written.
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0], "Невозможно найти файл\r" + TaskFile +
                        " !\r\rУбедитесь в правильности пути и имени файла.");
  EXPECT_EQ(got[1], "Ошибка в записи схемы\rк задаче!");
  // The test was parsed all the same.
  EXPECT_EQ(NTaskInVars, 1);
}

}  // namespace
