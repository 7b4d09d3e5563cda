/*
 * Tests the helpers that read a scheme's text data files: trimmed data lines, a leading number,
 * "#name = value" parameter lines, integer parameters and folder creation. The fixture writes the
 * given bytes to in.txt inside a temporary working folder and opens it as a TextFile. The readers
 * are then called one after another on that open file, so each call continues where the previous
 * one stopped. Messages the readers show are collected in the messages object inherited from
 * CoreTest and compared as UTF-8 text.
 */
#include <string>
#include <vector>

#include "scheme/DataBlSch.h"
#include "scheme/TextFiles.h"
#include "support/TestSupport.h"

namespace {

// A fresh working folder with a file "in.txt" of the given bytes, opened for reading.
class TextFilesTest : public CoreTest {
protected:
  // Both steps are ASSERTs, so a failed write or open ends the current test; tests that loop over
  // cases close the file before calling Open again.
  void Open(const std::string& bytes) {
    ASSERT_TRUE(WriteBinaryFile("in.txt", bytes));
    ASSERT_TRUE(file.OpenRead("in.txt"));
  }
  // dir is declared before file, so it is built first and destroyed last: the temporary folder
  // outlives the open file.
  TempWorkDir dir;
  TextFile file;
};

// The message that follows a parameter fault or a missing parameter when an integer parameter is
// read; the ReadIntParam cases expect it after the fault's own message.
const char* const kIncomplete = "Ошибка ввода данных!\r\rНеполный список параметров в файле.";

}  // namespace

// ---- ReadDataLine ----------------------------------------------------------------------------

TEST_F(TextFilesTest, DataLinesSkipBlankLinesAndComeTrimmed) {
  // Leading lines of only blanks and tabs, trailing blanks and a tab, an empty line between data
  // lines, and control bytes around "third" must all be skipped or trimmed.
  Open("\r\n   \r\n\t \r\n  first line \t\r\nsecond\r\n\r\n \x01 third\x02\r\n");
  std::string line;
  ReadDataLine(file, line);
  EXPECT_EQ(line, "first line");
  ReadDataLine(file, line);
  EXPECT_EQ(line, "second");
  ReadDataLine(file, line);
  EXPECT_EQ(line, "third");  // control characters are trimmed like blanks
  EXPECT_TRUE(file.Eof());
  // At end of file ReadDataLine leaves the caller's string alone, so a sentinel value shows
  // whether it was written.
  line = "kept";
  ReadDataLine(file, line);
  EXPECT_EQ(line, "kept");
}

TEST_F(TextFilesTest, DataLineIsEmptyWhenOnlyBlankLinesAreLeft) {
  // Unlike the previous test, blank lines remain after the last data line, and the read that
  // consumes them returns an empty string instead of leaving the old value.
  Open("x\r\n  \r\n\r\n");
  std::string line;
  ReadDataLine(file, line);
  EXPECT_EQ(line, "x");
  ReadDataLine(file, line);
  EXPECT_EQ(line, "");
  EXPECT_TRUE(file.Eof());
}

// ---- ScanNumber ------------------------------------------------------------------------------

TEST(ScanNumber, TakesTheNumberAtTheFrontAndLeavesTheRest) {
  struct Case {
    std::string text;
    bool err;
    long double value;
    std::string rest;
  };
  // Each case gives the input, whether a fault is expected, the number read and what is left of
  // the string. "12abc" succeeds with "abc" left, while "1-2" and "1e" fail whole; "   " fails and
  // is left empty.
  const Case cases[] = {
      {"  -1.5e2, 7", false, -150.0L, ", 7"},
      {"3 columns", false, 3.0L, " columns"},
      {"\b\t 12abc", false, 12.0L, "abc"},
      {"+.5", false, 0.5L, ""},
      {"46", false, 46.0L, ""},
      {"2E+1;", false, 20.0L, ";"},
      {",7", true, 0, ",7"},
      {"", true, 0, ""},
      {"   ", true, 0, ""},
      {"x1", true, 0, "x1"},
      {"1-2", true, 0, "1-2"},     // the run is taken whole and is no number
      {"1e", true, 0, "1e"},
      {"1e5000", true, 0, "1e5000"},  // does not fit an extended real
      {"\x01" "5", true, 0, "\x01" "5"},  // only backspace, tab and blank are skipped
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    // value and err start opposite to the expected outcome, so the test sees whether ScanNumber
    // writes them; after a fault the value must still be -7.
    long double value = -7;
    bool err = !c.err;
    ScanNumber(text, value, err);
    EXPECT_EQ(err, c.err) << "[" << c.text << "]";
    EXPECT_EQ(value, c.err ? -7.0L : c.value) << "[" << c.text << "]";
    EXPECT_EQ(text, c.rest) << "[" << c.text << "]";
  }
}

// ---- ReadParamLine ---------------------------------------------------------------------------

TEST_F(TextFilesTest, ParamLineSplitsAtEqualsAfterSkippingOtherLines) {
  // The plain text line and the empty line are skipped. The name keeps its blank before "=", the
  // value is trimmed, and only the first "=" splits, so "a = b" stays whole.
  Open("some text\r\n\r\n  #LastBlRow = 18  \r\n#Name=a = b\r\n");
  std::string name = "?", value = "?";
  bool found = false;
  ReadParamLine(file, name, value, found);
  EXPECT_TRUE(found);
  EXPECT_EQ(name, "LastBlRow ");  // as written, with its blank
  EXPECT_EQ(value, "18");
  ReadParamLine(file, name, value, found);
  EXPECT_TRUE(found);
  EXPECT_EQ(name, "Name");
  EXPECT_EQ(value, "a = b");
  // The third call reaches end of file: not found, and no message, unlike a malformed parameter
  // line.
  ReadParamLine(file, name, value, found);
  EXPECT_FALSE(found);
  EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(TextFilesTest, ParamLineFaultsAreShownAndNotFound) {
  struct Case {
    std::string file;
    std::vector<std::string> expected;  // UTF-8
  };
  // A line without "=" gives a message quoting it; an empty value gives a message naming the
  // parameter with its trailing blank as written; a line without "#" and an empty file give no
  // message.
  const Case cases[] = {
      {"#LastBlRow 18\r\n",
       {"Ошибка в записи параметра\r#LastBlRow 18\r\rОтсутствует знак = между именем\r"
        "параметра и его значением."}},
      {"#LastBlCol =   \r\n", {"Отсутствует значение параметра LastBlCol "}},
      {"no parameter here\r\n\r\n", {}},
      {"", {}},
  };
  for (const auto& c : cases) {
    messages.Clear();
    Open(c.file);
    std::string name, value;
    // found starts true so each case shows that ReadParamLine clears it.
    bool found = true;
    ReadParamLine(file, name, value, found);
    EXPECT_FALSE(found) << c.file;
    EXPECT_EQ(messages.MessagesUtf8(), c.expected) << c.file;
    file.Close();
  }
}

// ---- ReadIntParam ----------------------------------------------------------------------------

TEST_F(TextFilesTest, IntParamRoundsTheLeadingNumberOrReportsWhyNot) {
  struct Case {
    std::string line;
    bool err;
    int32_t value;
    std::vector<std::string> expected;  // UTF-8
  };
  // Halves go to the even neighbour: 2.5 -> 2, 3.5 -> 4, -2.5 -> -2. 2147483647.4 rounds to the
  // largest int32 and is taken, while 1e10 does not fit and is reported. When the parameter line
  // itself fails, the incomplete-list message follows.
  const Case cases[] = {
      {"#LastBlCol = 3", false, 3, {}},
      {"#LastBlCol = 3 columns", false, 3, {}},
      {"#LastBlCol = 2.5", false, 2, {}},
      {"#LastBlCol = 3.5", false, 4, {}},
      {"#LastBlCol = -2.5", false, -2, {}},
      {"#Anything=7", false, 7, {}},  // the name is not checked
      {"#LastBlCol = x", true, 0, {"Ошибка при вводе параметра LastBlCol !"}},
      {"#LastBlCol = 1e10", true, 0, {"Ошибка при вводе параметра LastBlCol !"}},
      {"#LastBlCol = 2147483647.4", false, 2147483647, {}},
      {"#LastBlRow 18",
       true,
       0,
       {"Ошибка в записи параметра\r#LastBlRow 18\r\rОтсутствует знак = между именем\r"
        "параметра и его значением.",
        kIncomplete}},
      {"#LastBlRow =", true, 0, {"Отсутствует значение параметра LastBlRow ", kIncomplete}},
      {"", true, 0, {kIncomplete}},
  };
  for (const auto& c : cases) {
    messages.Clear();
    Open(c.line + "\r\n");
    int32_t value = -99;
    bool err = !c.err;
    ReadIntParam(file, value, err);
    EXPECT_EQ(err, c.err) << c.line;
    EXPECT_EQ(value, c.err ? -99 : c.value) << c.line;
    EXPECT_EQ(messages.MessagesUtf8(), c.expected) << c.line;
    file.Close();
  }
}

TEST_F(TextFilesTest, IntParamsAreTakenInTheirOrder) {
  // The empty line and the "text" line between the two parameters are skipped; a third call past
  // the last parameter fails with only the incomplete-list message.
  Open("#LastBlRow = 18\r\n\r\n  text  \r\n#LastBlCol = 3\r\n");
  int32_t n = 0, m = 0;
  bool err = true;
  ReadIntParam(file, n, err);
  EXPECT_FALSE(err);
  ReadIntParam(file, m, err);
  EXPECT_FALSE(err);
  EXPECT_EQ(n, 18);
  EXPECT_EQ(m, 3);
  ReadIntParam(file, m, err);
  EXPECT_TRUE(err);
  EXPECT_EQ(messages.Only(), kIncomplete);
}

// ---- MakeFolder ------------------------------------------------------------------------------

TEST_F(TextFilesTest, MakeFolderSucceedsOnceAndFailsSilently) {
  // The second call fails because the folder exists, and a missing parent is not created; neither
  // failure shows a message.
  EXPECT_TRUE(MakeFolder("Arrays"));
  EXPECT_TRUE(DirExists("Arrays"));
  EXPECT_FALSE(MakeFolder("Arrays"));
  EXPECT_FALSE(MakeFolder(JoinPath("Missing", "Sub")));
  EXPECT_FALSE(DirExists("Missing"));
  EXPECT_TRUE(messages.Messages().empty());
}
