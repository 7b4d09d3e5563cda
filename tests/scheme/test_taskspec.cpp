// Test specifications (the task stores, the invitation, every fault of a list) and the table
// file reader.
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "scheme/DataBlSch.h"
#include "scheme/TaskSpec.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using Msgs = std::vector<std::string>;

// A fresh working folder whose tables folder is "Arrays/" in it.
class TaskSpecTest : public CoreTest {
protected:
  // Joining an empty last part is relied on to end the path with a separator, because WriteTable
  // and the tests append bare file names straight onto ArraysDir. If the folder cannot be made,
  // the test stops before any table is written.
  void SetUp() override {
    CoreTest::SetUp();
    ArraysDir = JoinPath(JoinPath(dir.Path(), "Arrays"), "");
    ASSERT_TRUE(CreateDir(ArraysDir));
  }
  // Writes a table file into the tables folder (lines in UTF-8, written with CR LF).
  void WriteTable(const std::string& name, const std::vector<std::string>& lines) {
    // A failed ASSERT here ends only this helper, not the calling test. That test then goes on and
    // fails on its own checks of the parsed stores or messages.
    TextFile f;
    ASSERT_TRUE(f.OpenWrite(ArraysDir + name));
    for (const auto& l : lines) f.WriteLine(U(l));
    ASSERT_TRUE(f.Close());
  }
  // Hands back the error flag, so true means the specification was refused. What was parsed is
  // then read from the global stores (NTask…, Task…, TestInvitation) and from the recorded message
  // boxes.
  bool Parse(const std::string& spec) {
    bool error = false;
    ParseTestSpec(U(spec), error);
    return error;
  }
  // Each test gets its own folder, so table files written by one test are never seen by another.
  TempWorkDir dir;
};

// The "@" lines open and close the table, with 16 values between them. The largest of these, 59,
// is the output the first test expects.
const std::vector<std::string> kB16 = {"@",  "46", "56", "42", "52", "34", "32", "53", "45",
                                       "36", "31", "43", "29", "58", "59", "24", "47", "@"};

// ---- ParseTestSpec: what a good specification stores ---------------------------------------

TEST_F(TaskSpecTest, TableExampleFillsInputVectorAndExpectedScalar) {
  WriteTable("B16.arr", kB16);
  // Inputs stand before "->" and outputs after it. "$" marks a table whose values come from a file
  // in the tables folder, and "[16]" gives its length. A false result with no message boxes is
  // what a good specification gives.
  EXPECT_FALSE(Parse("$B(цел)[16] = B16.arr; -> MaxB(цел) = 59;"));
  EXPECT_TRUE(messages.Messages().empty());

  // Stores are counted from 1, as the loop below shows by comparing Elems[i] with expected[i - 1].
  ASSERT_EQ(NTaskInVects, 1);
  EXPECT_EQ(TaskInVects[1].Name, "B");
  EXPECT_EQ(TaskInVects[1].ElemType, tyInteger);
  EXPECT_EQ(TaskInVects[1].Len, 16);
  const long double expected[] = {46, 56, 42, 52, 34, 32, 53, 45, 36, 31, 43, 29, 58, 59, 24, 47};
  for (int i = 1; i <= 16; ++i) EXPECT_EQ(TaskInVects[1].Elems[i], expected[i - 1]) << i;
  // The file name is kept as it was written, without the tables folder in front of it.
  EXPECT_EQ(TaskInVectFiles[1], "B16.arr");
  EXPECT_EQ(NTaskInVars, 0);
  EXPECT_EQ(NTaskInMatrs, 0);

  ASSERT_EQ(NTaskOutVars, 1);
  EXPECT_EQ(TaskOutVars[1].Name, "MaxB");
  EXPECT_EQ(TaskOutVars[1].VarType, tyInteger);
  EXPECT_EQ(TaskOutVars[1].Value, 59);
  EXPECT_EQ(NTaskOutVects + NTaskOutMatrs, 0);

  // A table in the invitation is shown by its name and its file, not by its values, and the list
  // ends with " .".
  EXPECT_EQ(U8(TestInvitation), "Протестируйте схему с данными: B (из файла B16.arr) .");
}

TEST_F(TaskSpecTest, ScalarsKeepTheirOrderTypeAndValue) {
  // Blanks are allowed around names, "=", ";" and items, and the last input may have no ";" before
  // the arrow. "-2.25e1" is read with its exponent as -22.5.
  EXPECT_FALSE(Parse("  a(цел) = 5; b(цел)=9 ;  x (вещ) = -2.25e1;d(цел) = 13 -> m(цел) = 65; "
                     "n(вещ) = 0.5  "));
  EXPECT_TRUE(messages.Messages().empty());
  ASSERT_EQ(NTaskInVars, 4);
  const char* names[] = {"a", "b", "x", "d"};
  const uint8_t types[] = {tyInteger, tyInteger, tyReal, tyInteger};
  const long double values[] = {5, 9, -22.5L, 13};
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(TaskInVars[i].Name, names[i - 1]);
    EXPECT_EQ(TaskInVars[i].VarType, types[i - 1]);
    EXPECT_EQ(TaskInVars[i].Value, values[i - 1]);
  }
  ASSERT_EQ(NTaskOutVars, 2);
  EXPECT_EQ(TaskOutVars[2].Name, "n");
  EXPECT_EQ(TaskOutVars[2].VarType, tyReal);
  EXPECT_EQ(TaskOutVars[2].Value, 0.5L);
  // Scalars in the invitation are joined by ";" and two blanks, in the order they were written.
  EXPECT_EQ(U8(TestInvitation),
            "Протестируйте схему с данными: a = 5;  b = 9;  x = -22.5;  d = 13 .");
}

TEST_F(TaskSpecTest, IntegerScalarsRoundHalfToEven) {
  struct Case {
    const char* written;
    long double stored;
    const char* shown;
  };
  // Only exact halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. 2.51
  // is above the half, so it gives 3.
  const Case cases[] = {
      {"2.5", 2, "2"}, {"3.5", 4, "4"}, {"-2.5", -2, "-2"}, {"2.51", 3, "3"}, {"7", 7, "7"},
  };
  for (const Case& c : cases) {
    // Each case starts from reset data, so TaskInVars[1] is always this case's k.
    ResetAllData();
    EXPECT_FALSE(Parse(std::string("k(цел) = ") + c.written + " -> r(цел) = 1")) << c.written;
    ASSERT_EQ(NTaskInVars, 1);
    EXPECT_EQ(TaskInVars[1].Value, c.stored) << c.written;
    EXPECT_EQ(U8(TestInvitation), std::string("Протестируйте схему с данными: k = ") + c.shown +
                                      " .");
  }
  // A real scalar keeps its fraction; the invitation shows 8 significant digits.
  EXPECT_FALSE(Parse("q(вещ) = 2.5; p(вещ) = 3.14159265358 -> r(цел) = 1"));
  // Index 1 is q, because this parse replaces the stores filled by the last case of the loop.
  EXPECT_EQ(TaskInVars[1].Value, 2.5L);
  EXPECT_EQ(U8(TestInvitation), "Протестируйте схему с данными: q = 2.5;  p = 3.1415927 .");
}

TEST_F(TaskSpecTest, InvitationListsScalarsThenVectorsThenMatrices) {
  WriteTable("V.arr", {"@", "1", "2"});
  // A matrix file holds one row per line. Here row 1 is "1 2" and row 2 is "3 4".
  WriteTable("M.arr", {"@", "1 2", "3 4"});
  // The items are written as matrix, vector, then scalar. The invitation checked below reorders
  // them as scalars, vectors, then matrices, and within a kind keeps the written order. "[2,2]"
  // gives rows before columns.
  EXPECT_FALSE(Parse("$A(вещ)[2,2] = M.arr; $V(цел)[2] = V.arr; s(цел) = 1 -> s(цел) = 1"));
  EXPECT_TRUE(messages.Messages().empty());
  EXPECT_EQ(U8(TestInvitation), "Протестируйте схему с данными: s = 1;  V (из файла V.arr);  "
                                "A (из файла M.arr) .");
  ASSERT_EQ(NTaskInMatrs, 1);
  EXPECT_EQ(TaskInMatrs[1].Name, "A");
  EXPECT_EQ(TaskInMatrs[1].ElemType, tyReal);
  EXPECT_EQ(TaskInMatrs[1].Rows, 2);
  EXPECT_EQ(TaskInMatrs[1].Cols, 2);
  // Elems[row][column]: row 2, column 1 is the first value of the line "3 4".
  EXPECT_EQ(TaskInMatrs[1].Elems[2][1], 3);
  EXPECT_EQ(TaskInMatrFiles[1], "M.arr");
  // The same name may stand for a scalar on both sides.
  EXPECT_EQ(NTaskOutVars, 1);
}

TEST_F(TaskSpecTest, OutputTablesAreReadToo) {
  WriteTable("V.arr", {"@", "1", "2"});
  WriteTable("W.arr", {"@", "1 2"});
  // "[1,2]" makes a matrix of one row and two columns, so W.arr needs only the single line "1 2".
  EXPECT_FALSE(Parse("s(цел) = 1 -> $V(вещ)[2] = V.arr; $W(вещ)[1,2] = W.arr"));
  ASSERT_EQ(NTaskOutVects, 1);
  EXPECT_EQ(TaskOutVects[1].Elems[2], 2);
  EXPECT_EQ(TaskOutVectFiles[1], "V.arr");
  ASSERT_EQ(NTaskOutMatrs, 1);
  EXPECT_EQ(TaskOutMatrs[1].Elems[1][2], 2);
  EXPECT_EQ(TaskOutMatrFiles[1], "W.arr");
  // The invitation names inputs only.
  EXPECT_EQ(U8(TestInvitation), "Протестируйте схему с данными: s = 1 .");
}

TEST_F(TaskSpecTest, EveryParseStartsFromEmptyStores) {
  // The first parse fills two inputs and one output. Those counts must not carry over into the
  // second parse.
  EXPECT_FALSE(Parse("a(цел) = 1; b(цел) = 2 -> c(цел) = 3"));
  EXPECT_FALSE(Parse("z(вещ) = 4 -> y(вещ) = 5; w(вещ) = 6"));
  ASSERT_EQ(NTaskInVars, 1);
  EXPECT_EQ(TaskInVars[1].Name, "z");
  EXPECT_EQ(NTaskOutVars, 2);
  // A failed parse does not keep the invitation of the test before.
  EXPECT_TRUE(Parse("no arrow"));
  // After the refusal the counts are back to zero, so a later reader finds no items from either
  // earlier parse.
  EXPECT_EQ(NTaskInVars + NTaskOutVars, 0);
  EXPECT_EQ(TestInvitation, "");
}

// ---- ParseTestSpec: faults -----------------------------------------------------------------

TEST_F(TaskSpecTest, EmptyTextOrMissingArrowFailsSilently) {
  // The cases are: an empty text, only blanks, no arrow, "- >" (split by a blank, so not read as
  // the arrow), and only tab and CR. Each one is refused.
  for (const char* spec : {"", "    ", "a(цел) = 1;", "a(цел) = 1; - > b(цел) = 2", "\t\r"}) {
    EXPECT_TRUE(Parse(spec)) << spec;
  }
  // These refusals set only the flag and show no message box.
  EXPECT_TRUE(messages.Messages().empty());
}

// Each faulty specification with the message boxes it shows, in order.
TEST_F(TaskSpecTest, FaultsShowTheirMessageThenTheListMessage) {
  WriteTable("B.arr", {"@", "1", "2", "3"});
  // The list message is a heading, then the side ("Входные" or "Выходные" данные), then the
  // refused list with its outer blanks trimmed. For " = 5 -> …" the text shown is "= 5".
  const std::string in = "Ошибка в файле заданий.\r\rВходные данные\r";
  const std::string out = "Ошибка в файле заданий.\r\rВыходные данные\r";
  struct Case {
    const char* spec;
    Msgs expected;
  };
  // An empty list shows only the heading. An item that has its own message shows that message
  // first and the list message second. In "a(цел) = 1 -> -> F" the first arrow splits the text, so
  // "-> F" is read as an output name.
  const Case cases[] = {
      // faults without a message of their own
      {" -> F(цел) = 1;", {in}},
      {"a(цел) 5; -> F(цел) = 1;", {in + "a(цел) 5;"}},
      {"=5; -> F(цел) = 1", {in + "=5;"}},
      {" = 5 -> F(цел) = 1", {in + "= 5"}},
      {"a(цел) = 5x; -> F(цел) = 1", {in + "a(цел) = 5x;"}},
      {"a(цел) = ; -> F(цел) = 1", {in + "a(цел) = ;"}},
      {"a(цел) = 1; a(вещ) = 2 -> F(цел) = 1", {in + "a(цел) = 1; a(вещ) = 2"}},
      {"a(цел) = 1;; b(цел) = 2 -> F(цел) = 1", {in + "a(цел) = 1;; b(цел) = 2"}},
      {"$B(цел)[x] = B.arr -> F(цел) = 1", {in + "$B(цел)[x] = B.arr"}},
      {"$B(цел)[2,] = B.arr -> F(цел) = 1", {in + "$B(цел)[2,] = B.arr"}},
      {"$B(цел)[3] = B.arr; $B(цел)[3] = B.arr -> F(цел) = 1",
       {in + "$B(цел)[3] = B.arr; $B(цел)[3] = B.arr"}},
      {"a(цел) = 1 -> ", {out}},
      {"a(цел) = 1 -> F(цел) = 1; F(цел) = 2;", {out + "F(цел) = 1; F(цел) = 2;"}},
      {"a(цел) = 1 -> -> F(цел) = 1",
       {"Ошибка!\r\rСтрока  -> F  не является\rименем переменной.", out + "-> F(цел) = 1"}},
      // faults with a message of their own
      {"a = 1 -> F(цел) = 1", {"Ошибка!\r\rНе задан тип переменной.", in + "a = 1"}},
      {"a(int) = 1 -> F(цел) = 1", {"Ошибка в записи типа переменной a !", in + "a(int) = 1"}},
      {"a(цел) = 1 -> F (Цел) = 1",
       {"Ошибка в записи типа переменной F !", out + "F (Цел) = 1"}},
      {"a(цел)x = 1 -> F(цел) = 1",
       {"Ошибка в записи типа переменной a !", in + "a(цел)x = 1"}},
      {"$B = B.arr -> F(цел) = 1", {"Ошибка!\r\rНе задан тип таблицы.", in + "$B = B.arr"}},
      {"$B(цел[3] = B.arr -> F(цел) = 1",
       {"Ошибка!\r\rНе задан тип таблицы.", in + "$B(цел[3] = B.arr"}},
      {"$B(вещь)[3] = B.arr -> F(цел) = 1",
       {"Ошибка в записи типа таблицы!", in + "$B(вещь)[3] = B.arr"}},
      {"$B(цел)3] = B.arr -> F(цел) = 1",
       {"Ощибка в записи размерностей таблицы!", in + "$B(цел)3] = B.arr"}},
      {"$B(цел)[3 = B.arr -> F(цел) = 1",
       {"Ощибка в записи размерностей таблицы!", in + "$B(цел)[3 = B.arr"}},
      {"a(цел) = 1 -> $C(цел)[3] = nofile.arr",
       {"Невозможно найти файл\r" + U8(ArraysDir) + "nofile.arr !\r\rУбедитесь в правильности "
        "пути и имени файла.",
        out + "$C(цел)[3] = nofile.arr"}},
      {"1a(цел) = 1 -> F(цел) = 1",
       {"Ошибка!\r\rСтрока  1a  не является\rименем переменной.", in + "1a(цел) = 1"}},
      {"$(цел)[3] = B.arr -> F(цел) = 1",
       {"Ошибка!\r\rНе задано имя массива.", in + "$(цел)[3] = B.arr"}},
  };
  // Every case must end up refused, with exactly the expected boxes in order; nothing more and
  // nothing less.
  for (const Case& c : cases) {
    ResetAllData();
    // ArraysDir is set again after ResetAllData, so the missing-file message begins with the
    // tables folder path as its expected text does.
    ArraysDir = JoinPath(JoinPath(dir.Path(), "Arrays"), "");
    messages.Clear();
    EXPECT_TRUE(Parse(c.spec)) << c.spec;
    EXPECT_EQ(messages.MessagesUtf8(), c.expected) << c.spec;
  }
}

// The position of the item refused, counted in characters of the line as written (blanks
// around lists and items included); the arrow when a list is empty, nothing when there is no
// arrow.
TEST_F(TaskSpecTest, TheRefusedItemIsPlacedInTheLine) {
  // Three values with an end marker, so "$B(цел)[3] = B3.arr" would read in full if it were given
  // here.
  WriteTable("B3.arr", {"@", "1", "2", "3", "@"});
  struct Case {
    const char* spec;
    const char* item;  // what stands at the position; nullptr: position 0
  };
  // A good specification, one without an arrow and an empty text all give position 0. The others
  // point at the first item refused, or at the arrow when a side has no items.
  const Case cases[] = {
      {"N(цел) = 5; -> F(цел) = 120;", nullptr},                   // reads
      {"N(цел) = 5 F(цел) = 120", nullptr},                        // no arrow
      {"", nullptr},
      {"Nцел = 5; -> F(цел) = 120;", "Nцел = 5"},                  // the first item
      {"  N(цел) = 5;  K(вещ) = x; -> F(цел) = 1;", "K(вещ) = x"}, // a later item, blanks
      {"N(цел) = 5; N(цел) = 6; -> F(цел) = 1;", "N(цел) = 6"},    // given twice
      {"N(цел) = 5; M(цел) = x -> F(цел) = 1", "M(цел) = x"},      // the last item, no ";"
      {"N(цел) = 5; ->   F(цел) = 1; G(цол) = 2;", "G(цол) = 2"},  // an output
      {"N(цел) = 5 ->  F(цел) = 1;  $B(цел)[3] = none.arr", "$B(цел)[3] = none.arr"},
      {"N(цел) = 5; ->", "->"},                                    // no outputs
      {"  -> F(цел) = 1;", "-> F"},                                // no inputs
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spec);
    const std::string spec = U(c.spec);
    bool error = false;
    // The position starts at -1, so the check of 0 proves that the parse wrote it in every case.
    int at = -1;
    ParseTestSpec(spec, error, &at);
    if (!c.item) {
      EXPECT_EQ(at, 0);
      continue;
    }
    EXPECT_TRUE(error);
    ASSERT_GT(at, 0);
    // The position counts from 1, so at - 1 is where the item must begin in the converted text.
    // For "  N(цел) = 5;  K(вещ) = x;" the leading blanks are counted before K.
    EXPECT_EQ(spec.substr(static_cast<size_t>(at - 1), U(c.item).size()), U(c.item));
  }
}

// A table of a test is a file of the tables folder, named without a folder: a name that
// reaches out of it is refused as a fault of the test, and no file is opened for it, so the
// message tells nothing of what lies outside.
TEST_F(TaskSpecTest, ATableNameWithAFolderIsRefused) {
  // A file outside the tables folder that the names below would reach.
  WriteBinaryFile(dir.Path() + "/pin.arr", "@\r\n1\r\n2\r\n");
  // The same file name is placed in a subfolder, so that "sub/pin.arr" and "sub\\pin.arr" would
  // find a real file if the folder part were followed.
  fs::create_directories(ArraysDir + "sub");
  WriteBinaryFile(ArraysDir + "sub/pin.arr", "@\r\n1\r\n2\r\n");
  // The cases are: the parent folder, a subfolder with either slash, absolute paths, and the bare
  // "." and "..". All are refused alike, whether or not a file is there.
  const std::string names[] = {"../pin.arr", "sub/pin.arr", "sub\\pin.arr", "/etc/passwd",
                               "..",         ".",           "..\\pin.arr",  dir.Path() + "/pin.arr"};
  for (const std::string& name : names) {
    messages.Clear();
    // The file-name message comes first and the list message second. The table is not stored, so
    // NTaskInVects stays 0.
    EXPECT_TRUE(Parse("$T(вещ)[2] = " + name + "; -> s(вещ) = 3;")) << name;
    EXPECT_EQ(messages.MessagesUtf8(),
              (Msgs{"Ошибка в имени файла таблицы " + name +
                        " !\r\rУкажите только имя файла, без папки.",
                    "Ошибка в файле заданий.\r\rВходные данные\r$T(вещ)[2] = " + name + ";"}))
        << name;
    EXPECT_EQ(NTaskInVects, 0) << name;
  }
  // Names with dots that stay in the folder are names.
  WriteTable("..pin.arr", {"@", "1", "2"});
  // A name that only starts with dots has no folder part, so it is read from the tables folder
  // like any other.
  EXPECT_FALSE(Parse("$T(вещ)[2] = ..pin.arr; -> s(вещ) = 3;"));
  EXPECT_FALSE(IsPlainTableFileName("a/b"));
  EXPECT_TRUE(IsPlainTableFileName("T12.arr"));
}

TEST_F(TaskSpecTest, FinalSemicolonIsAllowedAndOneItemNeedsNone) {
  struct Case {
    const char* spec;
    int inputs, outputs;
  };
  // A final ";" after either list and trailing blanks are all accepted. A side with one item needs
  // no ";" at all.
  const Case cases[] = {
      {"a(цел) = 1 -> MaxB(цел) = 59;", 1, 1},
      {"a(цел) = 1; -> MaxB(цел) = 59", 1, 1},
      {"a(цел) = 1;   -> MaxB(цел) = 59;   ", 1, 1},
      {"a(цел) = 1; b(цел) = 2; -> x(цел) = 3; y(цел) = 4;", 2, 2},
  };
  for (const Case& c : cases) {
    ResetAllData();
    EXPECT_FALSE(Parse(c.spec)) << c.spec;
    EXPECT_EQ(NTaskInVars, c.inputs) << c.spec;
    EXPECT_EQ(NTaskOutVars, c.outputs) << c.spec;
  }
  EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(TaskSpecTest, FailureKeepsWhatWasStoredBefore) {
  // The file has one value and then the end marker, so a table of length 3 falls short after
  // element 1.
  WriteTable("V.arr", {"@", "1", "@"});
  // The parse stops at the table: a was stored before it, and b after it is never reached.
  EXPECT_TRUE(Parse("a(цел) = 1; $V(цел)[3] = V.arr; b(цел) = 2 -> c(цел) = 3"));
  EXPECT_EQ(NTaskInVars, 1);
  // The table whose file fell short is in the store, with its file name.
  ASSERT_EQ(NTaskInVects, 1);
  EXPECT_EQ(TaskInVects[1].Name, "V");
  EXPECT_EQ(TaskInVects[1].Len, 3);
  EXPECT_EQ(TaskInVects[1].Elems[1], 1);
  EXPECT_EQ(TaskInVectFiles[1], "V.arr");
  // The output side is never parsed once the input side has failed.
  EXPECT_EQ(NTaskOutVars, 0);
  // The list message is the last box shown, and the short-file message comes before it.
  EXPECT_EQ(messages.MessagesUtf8().back(),
            "Ошибка в файле заданий.\r\rВходные данные\ra(цел) = 1; $V(цел)[3] = V.arr; "
            "b(цел) = 2");
}

TEST_F(TaskSpecTest, TooLongNameIsCutWithAWarning) {
  // A ten-letter name is cut to its first eight characters with a warning box. The parse still
  // succeeds.
  EXPECT_FALSE(Parse("Abcdefghij(цел) = 1 -> r(цел) = 1"));
  ASSERT_EQ(NTaskInVars, 1);
  EXPECT_EQ(TaskInVars[1].Name, "Abcdefgh");
  EXPECT_EQ(messages.Only(),
            "Слишком длинное имя !\r\rЧисло символов в имени переменной\rне длжно быть больше 8.");
}

// ---- ParseTestSpec: what the records cannot hold is refused ---------------------------------

TEST_F(TaskSpecTest, TableSizesBeyondTheRecordsAreRefused) {
  std::vector<std::string> lines = {"@"};
  // Big.arr has 25 rows of 12 numbers, more than any accepted size, so only the size checks can
  // cause the refusals below.
  for (int i = 1; i <= 25; ++i) lines.push_back("1 2 3 4 5 6 7 8 9 10 11 12");
  WriteTable("Big.arr", lines);
  const std::string in = "Ошибка в файле заданий.\r\rВходные данные\r";
  struct Case {
    const char* item;
    const char* message;
  };
  // Vectors take lengths 1 to 20; matrices take 1 to 10 rows (shown as N) and 1 to 10 columns
  // (shown as M). Zero and negative sizes fall outside these ranges too.
  const Case cases[] = {
      {"$V(цел)[21] = Big.arr",
       "Ошибка:   N = 21 !\r\rЧисло элементов вектора должно быть\rв пределах от  1  до  20."},
      {"$V(цел)[0] = Big.arr",
       "Ошибка:   N = 0 !\r\rЧисло элементов вектора должно быть\rв пределах от  1  до  20."},
      {"$V(цел)[-3] = Big.arr",
       "Ошибка:   N = -3 !\r\rЧисло элементов вектора должно быть\rв пределах от  1  до  20."},
      {"$A(цел)[11,2] = Big.arr",
       "Ошибка:   N = 11 !\r\rЧисло строк матрицы должно быть\rв пределах от  1  до  10."},
      {"$A(цел)[2,11] = Big.arr",
       "Ошибка:   M = 11 !\r\rЧисло столбцов матрицы должно быть\rв пределах от  1  до  10."},
      {"$A(цел)[2,-1] = Big.arr",
       "Ошибка:   M = -1 !\r\rЧисло столбцов матрицы должно быть\rв пределах от  1  до  10."},
  };
  for (const Case& c : cases) {
    ResetAllData();
    ArraysDir = JoinPath(JoinPath(dir.Path(), "Arrays"), "");
    messages.Clear();
    EXPECT_TRUE(Parse(std::string(c.item) + " -> r(цел) = 1")) << c.item;
    EXPECT_EQ(messages.MessagesUtf8(), (Msgs{c.message, in + c.item})) << c.item;
    // A refused size stores nothing, so no table of either kind is left behind.
    EXPECT_EQ(NTaskInVects + NTaskInMatrs, 0) << c.item;
  }
  // The largest sizes fit.
  ResetAllData();
  ArraysDir = JoinPath(JoinPath(dir.Path(), "Arrays"), "");
  messages.Clear();
  // The largest sizes on each limit, 20 and 10 by 10, are read without a message.
  EXPECT_FALSE(Parse("$V(цел)[20] = Big.arr; $A(цел)[10,10] = Big.arr -> r(цел) = 1"));
  EXPECT_TRUE(messages.Messages().empty());
  EXPECT_EQ(TaskInVects[1].Len, 20);
  // Row 10, column 10 is the tenth number of a line, which is 10.
  EXPECT_EQ(TaskInMatrs[1].Elems[10][10], 10);
}

TEST_F(TaskSpecTest, MoreThanFiftyScalarsPerSideAreRefused) {
  std::string list;
  for (int i = 1; i <= 51; ++i) list += "v" + std::to_string(i) + "(цел) = " + std::to_string(i) + "; ";
  // Fifty-one inputs: the first fifty are stored and the fifty-first is refused.
  EXPECT_TRUE(Parse(list + "-> r(цел) = 1"));
  EXPECT_EQ(NTaskInVars, 50);
  EXPECT_EQ(TaskInVars[50].Value, 50);
  Msgs got = messages.MessagesUtf8();
  // Two boxes: the too-many message, then the list message.
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0],
            "Ошибка:  слишком много переменных!\r\rЧисло переменных должно быть\rв пределах от  "
            "1  до  50.");
  // Fifty fit, on either side.
  messages.Clear();
  std::string fifty;
  for (int i = 1; i <= 50; ++i) fifty += "v" + std::to_string(i) + "(вещ) = 0; ";
  // The limit is counted separately on each side, so fifty inputs and fifty outputs fit together.
  EXPECT_FALSE(Parse(fifty + "-> " + fifty));
  EXPECT_EQ(NTaskInVars, 50);
  EXPECT_EQ(NTaskOutVars, 50);
  EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(TaskSpecTest, MoreThanFourTablesOfAKindPerSideAreRefused) {
  WriteTable("V.arr", {"@", "1", "2"});
  const std::string tooMany =
      "Ошибка:  слишком много таблиц!\r\rЧисло таблиц должно быть\rв пределах от  1  до  4.";
  for (bool matrix : {false, true}) {
    ResetAllData();
    ArraysDir = JoinPath(JoinPath(dir.Path(), "Arrays"), "");
    messages.Clear();
    std::string list;
    // "[1,1]" reads only the first number of the first row, so V.arr serves as both a vector and a
    // matrix file.
    for (int i = 1; i <= 5; ++i)
      list += (matrix ? "$M" : "$V") + std::to_string(i) +
              (matrix ? "(цел)[1,1] = V.arr; " : "(цел)[2] = V.arr; ");
    EXPECT_TRUE(Parse("a(цел) = 1 -> " + list));
    // Four tables of the kind are stored and the fifth is refused, with the same two boxes as for
    // scalars.
    EXPECT_EQ(matrix ? NTaskOutMatrs : NTaskOutVects, 4);
    ASSERT_EQ(messages.Messages().size(), 2u);
    EXPECT_EQ(messages.MessagesUtf8()[0], tooMany);
  }
}

// ---- ReadTableFile -------------------------------------------------------------------------

class TableFileTest : public TaskSpecTest {
protected:
  // t.arr is rewritten and v cleared on every call, so values from an earlier case cannot satisfy
  // a later check. "B" is the name used in element messages.
  bool ReadVector(const std::vector<std::string>& lines, int rows, uint8_t type = tyInteger) {
    WriteTable("t.arr", lines);
    v = VectElem{};
    bool error = false;
    ReadTableFile(ArraysDir + "t.arr", "B", v, rows, type, error);
    return error;
  }
  bool ReadMatrix(const std::vector<std::string>& lines, int rows, int cols,
                  uint8_t type = tyReal) {
    WriteTable("t.arr", lines);
    m = MatrElem{};
    bool error = false;
    // The matrix overload takes the column count before the row count, hence cols, rows here. The
    // tests confirm this: (2, 3) reports missing columns at k = 2.
    ReadTableFile(ArraysDir + "t.arr", "A", m, cols, rows, type, error);
    return error;
  }
  VectElem v;
  MatrElem m;
};

TEST_F(TableFileTest, VectorLinesAfterTheMarker) {
  struct Case {
    std::vector<std::string> lines;
    int rows;
    std::vector<long double> expected;
  };
  const Case cases[] = {
      // a title before the marker, blank lines, blanks around the numbers
      {{"Таблица B", "  итоги", "", "  @ начало", "  46  ", "", "   ", "-5", "@"}, 2, {46, -5}},
      // only the first number of a line counts
      {{"@", "5, 7", "8 9", "1e1x"}, 3, {5, 8, 10}},
      // lines after the last row are not read, the end marker included
      {{"@", "1", "2", "3", "garbage", "@"}, 3, {1, 2, 3}},
      {{"@", "1", "2", "garbage"}, 2, {1, 2}},
      // integer tables round half to even
      {{"@", "2.5", "3.5", "-0.5", "+1.49", "1.5E0"}, 5, {2, 4, 0, 1, 2}},
  };
  for (const Case& c : cases) {
    // c.lines[1] labels the case in a failure message.
    EXPECT_FALSE(ReadVector(c.lines, c.rows)) << c.lines[1];
    for (size_t i = 0; i < c.expected.size(); ++i)
      EXPECT_EQ(v.Elems[i + 1], c.expected[i]) << c.lines[1] << " element " << i + 1;
  }
  EXPECT_TRUE(messages.Messages().empty());
  // A real table keeps the fraction.
  EXPECT_FALSE(ReadVector({"@", "-7.5", "22.2"}, 2, tyReal));
  EXPECT_EQ(v.Elems[1], -7.5L);
  EXPECT_EQ(v.Elems[2], 22.2L);
}

TEST_F(TableFileTest, ShortFileWithAndWithoutEndMarker) {
  std::vector<std::string> ten = {"@"};
  for (int i = 1; i <= 10; ++i) ten.push_back(std::to_string(i * 10));
  // Without the end marker the file ends after row 10: no message, rows 11-16 untouched.
  EXPECT_FALSE(ReadVector(ten, 16));
  EXPECT_TRUE(messages.Messages().empty());
  EXPECT_EQ(v.Elems[10], 100);
  EXPECT_EQ(v.Elems[11], 0);
  // With it the table is short.
  ten.push_back("@");
  // The end marker comes after ten values while sixteen were asked for, so the message gives the
  // last element read, i = 10.
  EXPECT_TRUE(ReadVector(ten, 16));
  EXPECT_EQ(messages.Only(),
            "Ошибка ввода данных!\r\rНедостаточно элементов вектора в файле.\r"
            "Последний введенный элемент вектора: i = 10.");
  EXPECT_EQ(v.Elems[10], 100);
  // Blank lines after the last row: the file ended with no data line, the table is short.
  messages.Clear();
  EXPECT_TRUE(ReadVector({"@", "1", "2", "", "   "}, 5));
  EXPECT_EQ(messages.Only(),
            "Ошибка ввода данных!\r\rНедостаточно элементов вектора в файле.\r"
            "Последний введенный элемент вектора: i = 2.");
  messages.Clear();
  // A matrix says rows.
  EXPECT_TRUE(ReadMatrix({"@", "1 2", " @ "}, 3, 2));
  EXPECT_EQ(messages.Only(),
            "Ошибка ввода данных!\r\rНедостаточно строк матрицы в файле.\r"
            "Последняя введенная строка матрицы: i = 1.");
}

TEST_F(TableFileTest, MissingValuesAndFiles) {
  const std::string noValues = "Ошибка ввода данных!\r\rОтсутствуют значения таблицы.";
  struct Case {
    std::vector<std::string> lines;
    std::string message;
  };
  // No marker, nothing after the marker, and only blank lines all count as a table with no values.
  // A marker followed straight by the end marker is instead short at i = 0.
  const Case cases[] = {
      {{"46", "56", "47"}, noValues},        // no marker at all
      {{"title", "@"}, noValues},            // nothing after the marker
      {{"", "  "}, noValues},                // only blank lines
      {{"@", "@"}, "Ошибка ввода данных!\r\rНедостаточно элементов вектора в файле.\r"
                   "Последний введенный элемент вектора: i = 0."},
      {{"@", "1", "x2"}, "Ошибка в записи элемента B[2] !"},
      {{"@", "1", ",2"}, "Ошибка в записи элемента B[2] !"},
      {{"@", "1", "1.2.3"}, "Ошибка в записи элемента B[2] !"},
  };
  for (const Case& c : cases) {
    messages.Clear();
    EXPECT_TRUE(ReadVector(c.lines, 3)) << c.lines[0];
    EXPECT_EQ(messages.Only(), c.message) << c.lines[0];
  }

  messages.Clear();
  ASSERT_TRUE(WriteBinaryFile(ArraysDir + "empty.arr", ""));
  bool error = false;
  // A file of zero bytes gets its own message, with the full path, rather than the no-values
  // message.
  ReadTableFile(ArraysDir + "empty.arr", "B", v, 3, tyInteger, error);
  EXPECT_TRUE(error);
  EXPECT_EQ(messages.Only(), "Пустой файл!\r" + U8(ArraysDir) + "empty.arr");

  messages.Clear();
  ReadTableFile(ArraysDir + "none.arr", "B", v, 3, tyInteger, error);
  EXPECT_TRUE(error);
  EXPECT_EQ(messages.Only(), "Невозможно найти файл\r" + U8(ArraysDir) +
                                 "none.arr !\r\rУбедитесь в правильности пути и имени файла.");
}

// A table file that is there but is no table file (a pipe, a device, a folder; one too large
// to read) is said to be so, not to be missing; a pipe is never waited on.
TEST_F(TableFileTest, WhatIsNoTableFileIsSaidToBeSo) {
  const std::string notRegular = " !\r\rЭто не обычный файл: таблица читается только из обычного файла.";
  // mkfifo makes a named pipe. Opening it for reading with no writer would block, which is why the
  // existing comment says it is never waited on.
  ASSERT_EQ(mkfifo((ArraysDir + "pipe.arr").c_str(), 0600), 0);
  ASSERT_TRUE(CreateDir(ArraysDir + "folder.arr"));
  // The marker line and 4 MiB of blanks come to 4,194,307 bytes, just past the 4 MiB limit, so the
  // size refusal is reached before any value is read.
  WriteBinaryFile(ArraysDir + "large.arr", "@\r\n" + std::string(4 * 1024 * 1024, ' '));
  const struct {
    std::string path;
    std::string message;
  } cases[] = {
      {ArraysDir + "pipe.arr", "Файл\r" + U8(ArraysDir) + "pipe.arr" + notRegular},
      {ArraysDir + "folder.arr", "Файл\r" + U8(ArraysDir) + "folder.arr" + notRegular},
      {"/dev/zero", "Файл\r/dev/zero" + notRegular},
      {ArraysDir + "large.arr",
       "Файл\r" + U8(ArraysDir) + "large.arr !\r\rФайл больше 4 Мбайт: таблица не читается."},
  };
  for (const auto& c : cases) {
    messages.Clear();
    bool error = false;
    ReadTableFile(c.path, "B", v, 3, tyInteger, error);
    EXPECT_TRUE(error) << c.path;
    EXPECT_EQ(messages.Only(), c.message);
  }
}

TEST_F(TableFileTest, MatrixRows) {
  // Commas and blanks both separate the values of a row, and values past the third column are
  // dropped. " -1.5e1" is read as -15.
  EXPECT_FALSE(ReadMatrix({"@", "1, 2 ,3", "4 5 6 7 8", " -1.5e1,2,  3", "@"}, 3, 3));
  EXPECT_TRUE(messages.Messages().empty());
  const long double expected[3][3] = {{1, 2, 3}, {4, 5, 6}, {-15, 2, 3}};
  for (int i = 1; i <= 3; ++i)
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(m.Elems[i][k], expected[i - 1][k - 1]) << i << k;
  // Values beyond the columns are ignored.
  EXPECT_EQ(m.Elems[2][4], 0);

  struct Case {
    std::vector<std::string> lines;
    std::string message;
  };
  // "4 5" stops at column 2. "1," has one value before an empty end, so k = 1. "x" fails at row 2,
  // column 3. An empty value between two commas fails at row 1, column 2.
  const Case cases[] = {
      {{"@", "1 2 3", "4 5"},
       "Ошибка ввода данных!\r\rНедостаточно столбцов матрицы в файле.\r"
       "Последний введенный элемент строки: k = 2."},
      {{"@", "1,", "4 5"},
       "Ошибка ввода данных!\r\rНедостаточно столбцов матрицы в файле.\r"
       "Последний введенный элемент строки: k = 1."},
      {{"@", "1 2 3", "4 5 x"}, "Ошибка в записи элемента A[2,3] !"},
      {{"@", "1,,2 3"}, "Ошибка в записи элемента A[1,2] !"},
  };
  for (const Case& c : cases) {
    messages.Clear();
    EXPECT_TRUE(ReadMatrix(c.lines, 2, 3)) << c.lines[1];
    EXPECT_EQ(messages.Only(), c.message) << c.lines[1];
  }
  // Integer matrices round half to even.
  EXPECT_FALSE(ReadMatrix({"@", "0.5 1.5 2.5"}, 1, 3, tyInteger));
  // 0.5 gives 0, 1.5 gives 2 and 2.5 also gives 2, each going to the even neighbour.
  EXPECT_EQ(m.Elems[1][1], 0);
  EXPECT_EQ(m.Elems[1][2], 2);
  EXPECT_EQ(m.Elems[1][3], 2);
}

TEST_F(TableFileTest, SizesBeyondTheRecordAreRefusedBeforeReading) {
  std::vector<std::string> lines = {"@"};
  for (int i = 1; i <= 30; ++i) lines.push_back("7 7 7 7 7 7 7 7 7 7 7 7");
  // The file holds thirty rows, yet a length of 21 is refused before reading.
  EXPECT_TRUE(ReadVector(lines, 21));
  EXPECT_EQ(messages.Only(),
            "Ошибка:   N = 21 !\r\rЧисло элементов вектора должно быть\rв пределах от  1  до  20.");
  // Every element, index 0 included, is still 0, which shows no value was read.
  for (int i = 0; i <= MaxVectLen; ++i) EXPECT_EQ(v.Elems[i], 0) << i;
  messages.Clear();
  // Each line has twelve numbers, but twelve columns are refused by the size check alone, and row
  // 1 stays unread.
  EXPECT_TRUE(ReadMatrix(lines, 3, 12));
  EXPECT_EQ(messages.Only(),
            "Ошибка:   M = 12 !\r\rЧисло столбцов матрицы должно быть\rв пределах от  1  до  10.");
  EXPECT_EQ(m.Elems[1][1], 0);
}

}  // namespace
