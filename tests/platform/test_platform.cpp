#include "support/TestSupport.h"

#include <cmath>
#include <limits>

#include "platform/Platform.h"

TEST(Cp1251, RoundTripsRussianTextAndPunctuation) {
  const std::string utf8 = "Ввод «Цел» ёЁ № — – x";
  std::string cp = W(utf8);
  EXPECT_EQ(cp.size(), 21u);
  EXPECT_EQ(static_cast<unsigned char>(cp[0]), 0xC2);  // В
  EXPECT_EQ(static_cast<unsigned char>(cp[5]), 0xAB);  // «
  EXPECT_EQ(ToUtf8(cp), utf8);
  EXPECT_EQ(W("日"), "?");
}

TEST(Conversions, ValRealGivesPositionOfFirstBadCharacter) {
  struct Case { const char* text; int pos; long double value; };
  const Case cases[] = {
      {"12.5", 0, 12.5L}, {"  -1.5e2", 0, -150.0L}, {".5", 0, 0.5L}, {"5.", 0, 5.0L},
      {"", 1, 0}, {"abc", 1, 0}, {"1e", 3, 0}, {"12x", 3, 0}, {"1,5", 2, 0}, {"-", 2, 0},
      {"1.5 ", 4, 0}, {"1e+3", 0, 1000.0L},
  };
  for (const auto& c : cases) {
    long double v = -1;
    EXPECT_EQ(ValReal(c.text, v), c.pos) << c.text;
    if (c.pos == 0) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

TEST(Conversions, ValInt32RefusesFractionsAndOverflow) {
  int32_t v = 0;
  EXPECT_EQ(ValInt32(" 42", v), 0);
  EXPECT_EQ(v, 42);
  EXPECT_EQ(ValInt32("-2147483648", v), 0);
  EXPECT_EQ(v, INT32_MIN);
  EXPECT_EQ(ValInt32("2147483648", v), 10);
  EXPECT_EQ(ValInt32("4.5", v), 2);
  EXPECT_EQ(ValInt32("", v), 1);
}

TEST(TextFiles, WriteCrLfAndReadAnyLineEnd) {
  TempWorkDir dir;
  TextFile f;
  ASSERT_TRUE(f.OpenWrite("a.txt"));
  EXPECT_TRUE(f.WriteLine("one"));
  EXPECT_TRUE(f.WriteLine(""));
  EXPECT_TRUE(f.Close());
  std::string bytes;
  ASSERT_TRUE(ReadBinaryFile("a.txt", bytes));
  EXPECT_EQ(bytes, "one\r\n\r\n");

  ASSERT_TRUE(WriteBinaryFile("b.txt", "x\ny\rz\r\n"));
  ASSERT_TRUE(f.OpenRead("b.txt"));
  std::string line;
  std::vector<std::string> lines;
  while (!f.Eof() && f.ReadLine(line)) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"x", "y", "z"}));
  EXPECT_FALSE(f.OpenRead("missing.txt"));
}

TEST(Cp1251, EveryByteRoundTripsAndKnownLettersMapRight) {
  for (int b = 0; b < 256; ++b) {
    if (b == 0x98) continue;  // the one byte without a character
    std::string one(1, static_cast<char>(b));
    EXPECT_EQ(W(ToUtf8(one)), one) << "byte " << b;
  }
  struct Case {
    unsigned char byte;
    const char* utf8;
  };
  const Case cases[] = {
      {0xC0, "А"}, {0xDF, "Я"}, {0xE0, "а"}, {0xFF, "я"}, {0xA8, "Ё"}, {0xB8, "ё"},
      {0xB9, "№"}, {0x88, "€"}, {0xAB, "«"}, {0xBB, "»"}, {0x96, "–"}, {0x97, "—"},
      {0xA0, "\u00A0"}, {0x41, "A"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToUtf8(std::string(1, static_cast<char>(c.byte))), c.utf8) << int(c.byte);
    EXPECT_EQ(W(c.utf8), std::string(1, static_cast<char>(c.byte))) << c.utf8;
  }
  EXPECT_EQ(W("\xFF\xC3"), "??");  // broken UTF-8 does not stop the conversion
}

// Text that is not well-formed UTF-8 never becomes a character: one "?" for each maximal
// ill-formed piece, and the conversion goes on after it.
TEST(Cp1251, IllFormedUtf8BecomesQuestionMarks) {
  struct Case {
    const char* utf8;
    const char* cp1251;
  };
  const Case cases[] = {
      {"\xC0\xAF", "??"},               // "/" in two bytes (overlong)
      {"\xC1\x81", "??"},               // "A" in two bytes
      {"\xE0\x80\xAF", "???"},          // "/" in three bytes
      {"\xE0\x90\x90", "???"},          // U+0410 "А" in three bytes
      {"\xF0\x80\x80\xAF", "????"},     // "/" in four bytes
      {"\xED\xA0\x80", "???"},          // a surrogate
      {"\xF4\x90\x80\x80", "????"},     // above U+10FFFF
      {"\xF5\x80\x80\x80", "????"},     // a lead byte that starts nothing
      {"a\x80" "b", "a?b"},            // a stray continuation byte
      {"\xE2\x82", "?"},                // a sequence cut short by the end
      {"\xE2\x82x\xD0", "?x?"},         // ... and by the next character
      {"\xD0\x90\xC0\xAF\xD0\x90", "\xC0??\xC0"},
      {"\xEF\xBF\xBD\xF0\x9F\x98\x80", "??"},  // well-formed, but no Windows-1251 byte
      {"\xE2\x84\x96\xF0\x90\x80\x80", "\xB9?"},  // "№" then U+10000
  };
  for (const auto& c : cases) EXPECT_EQ(W(c.utf8), c.cp1251) << ::testing::PrintToString(c.utf8);
}

TEST(Files, JoinPathUsesTheNativeSeparatorOnce) {
  const std::string sep(1, PathSeparator());
  EXPECT_EQ(JoinPath("work", "a.txt"), "work" + sep + "a.txt");
  EXPECT_EQ(JoinPath("work" + sep, "a.txt"), "work" + sep + "a.txt");
  EXPECT_EQ(JoinPath("", "a.txt"), "a.txt");
}

TEST(Files, FoldersAndFilesAreMadeAndRemovedWithoutRaising) {
  TempWorkDir dir;
  EXPECT_TRUE(CreateDir("Arrays"));
  EXPECT_TRUE(DirExists("Arrays"));
  EXPECT_FALSE(FileExists("Arrays"));
  EXPECT_FALSE(CreateDir("Arrays"));  // it exists already
  ASSERT_TRUE(WriteBinaryFile(JoinPath("Arrays", "B16.arr"), "@\r\n"));
  EXPECT_FALSE(RemoveDir("Arrays"));  // not empty
  EXPECT_FALSE(DeleteFile("Arrays"));  // a folder is no file
  EXPECT_TRUE(DeleteFile(JoinPath("Arrays", "B16.arr")));
  EXPECT_FALSE(DeleteFile(JoinPath("Arrays", "B16.arr")));
  EXPECT_TRUE(RemoveDir("Arrays"));
  EXPECT_FALSE(DirExists("Arrays"));
  EXPECT_EQ(CurrentDir(), dir.Path());

  TextFile f;
  EXPECT_FALSE(f.OpenRead(dir.Path()));  // a folder cannot be read as a text file
  ASSERT_TRUE(WriteBinaryFile("empty.txt", ""));
  ASSERT_TRUE(f.OpenRead("empty.txt"));
  EXPECT_TRUE(f.Eof());
  std::string line = "x";
  EXPECT_FALSE(f.ReadLine(line));
  EXPECT_EQ(line, "");
}

TEST(TextHelpers, TrimPosCopyDeleteWorkOnOneBasedPositions) {
  EXPECT_EQ(Trim(" \t\x01 a b \r\x1F"), "a b");
  EXPECT_EQ(Trim(W(" Цел ")), W("Цел"));  // Russian letters are no blanks
  EXPECT_EQ(TrimLeft("  a "), "a ");
  EXPECT_EQ(TrimRight("  a "), "  a");
  EXPECT_EQ(Pos("\\\\", "5\\ a\\ 0\\ 0\\\\  "), 11);
  EXPECT_EQ(Pos(";", "abc"), 0);
  EXPECT_EQ(Pos("", "abc"), 0);
  EXPECT_EQ(Copy("abcdef", 2, 3), "bcd");
  EXPECT_EQ(Copy("abc", 1, -1), "");
  EXPECT_EQ(Copy("abc", 2, 100), "bc");
  EXPECT_EQ(Copy("abc", 4, 1), "");
  std::string s = "abcdef";
  Delete(s, 1, 0);
  EXPECT_EQ(s, "abcdef");
  Delete(s, 5, 10);
  EXPECT_EQ(s, "abcd");
  Delete(s, 1, 2);
  EXPECT_EQ(s, "cd");
  Delete(s, 9, 1);
  EXPECT_EQ(s, "cd");
  EXPECT_EQ(IntToStr(-17), "-17");
}

// The decimal digits of 2^k, by doubling a digit string.
std::string PowerOfTwoDigits(int k) {
  std::string digits = "1";  // least significant first
  for (int n = 0; n < k; ++n) {
    int carry = 0;
    for (char& d : digits) {
      const int v = (d - '0') * 2 + carry;
      d = static_cast<char>('0' + v % 10);
      carry = v / 10;
    }
    if (carry) digits += static_cast<char>('0' + carry);
  }
  return std::string(digits.rbegin(), digits.rend());
}

TEST(TextHelpers, WholeNumberTextIsExactAtEveryMagnitude) {
  // Powers of two are exact in a long double: every digit of theirs must come out.
  for (int k : {0, 62, 63, 64, 100, 210, 233, 1000, 16383}) {
    SCOPED_TRACE(k);
    EXPECT_EQ(WholeNumberText(ldexpl(1.0L, k)), PowerOfTwoDigits(k));
    EXPECT_EQ(WholeNumberText(-ldexpl(1.0L, k)), "-" + PowerOfTwoDigits(k));
  }
  EXPECT_EQ(WholeNumberText(ldexpl(1.0L, 64) - 1), "18446744073709551615");
  EXPECT_EQ(WholeNumberText(1e70L).size(), 71u);
  EXPECT_EQ(WholeNumberText(std::numeric_limits<long double>::max()).size(), 4933u);
  struct Case {
    long double v;
    const char* text;
  };
  const Case cases[] = {{2.5L, "2"},   {3.5L, "4"},    {-2.5L, "-2"}, {-0.4L, "0"},
                        {-0.0L, "0"},  {0.5L, "0"},    {1e19L, "10000000000000000000"},
                        {INFINITY, "INF"}, {-INFINITY, "-INF"}, {NAN, "NAN"}};
  for (const auto& c : cases) EXPECT_EQ(WholeNumberText(c.v), c.text) << static_cast<double>(c.v);
}

// The separator a locale's decimal point gives: the core writes one Windows-1251 character.
TEST(Locale, DecimalSeparatorForPointOrCommaElsePoint) {
  const std::pair<const char*, char> cases[] = {
      {",", ','}, {".", '.'}, {"\u066B", '.'}, {",,", '.'}, {"", '.'}, {";", '.'}};
  for (const auto& [point, separator] : cases)
    EXPECT_EQ(DecimalSeparatorFor(point), separator) << point;
}

TEST(TextHelpers, RoundEvenSendsTiesToTheEvenNeighbour) {
  struct Case { long double v, r; };
  const Case cases[] = {{2.5L, 2}, {3.5L, 4}, {-2.5L, -2}, {-3.5L, -4}, {2.4999L, 2},
                        {2.5001L, 3}, {0.5L, 0}, {1.5L, 2}};
  for (const auto& c : cases) EXPECT_EQ(RoundEven(c.v), c.r) << static_cast<double>(c.v);
}
