#include "support/TestSupport.h"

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
