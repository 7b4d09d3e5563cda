// Russian counting words: the form of a noun after a number, and the totals of a control test.
#include "grade/Russian.h"
#include "support/TestSupport.h"

namespace {

// The cases check the rule: a number ending in 11 to 14 takes Many; otherwise a last digit of 1
// takes One, 2 to 4 Few, and any other Many. The -1 case shows the sign is ignored.
TEST(Russian, PluralForms) {
  struct Case {
    long long n;
    PluralForm form;
  } cases[] = {
      {0, PluralForm::Many},   {1, PluralForm::One},    {2, PluralForm::Few},
      {4, PluralForm::Few},    {5, PluralForm::Many},   {10, PluralForm::Many},
      {11, PluralForm::Many},  {12, PluralForm::Many},  {14, PluralForm::Many},
      {21, PluralForm::One},   {22, PluralForm::Few},   {25, PluralForm::Many},
      {101, PluralForm::One},  {111, PluralForm::Many}, {112, PluralForm::Many},
      {1001, PluralForm::One}, {1012, PluralForm::Many}, {-1, PluralForm::One},
  };
  for (const Case& c : cases) EXPECT_EQ(RussianPlural(c.n), c.form) << c.n;
}

// Counted puts the number before one of the three given forms. For example, 31 ends in 1 but not
// in 11, so it takes the first form.
TEST(Russian, CountedNouns) {
  EXPECT_EQ(U8(Counted(1, "тест", "теста", "тестов")), "1 тест");
  EXPECT_EQ(U8(Counted(3, "тест", "теста", "тестов")), "3 теста");
  EXPECT_EQ(U8(Counted(13, "тест", "теста", "тестов")), "13 тестов");
  EXPECT_EQ(U8(Counted(31, "файл", "файла", "файлов")), "31 файл");
}

// After "из", the noun follows the total, with only two forms. Totals ending in 1 but not 11 give
// "теста" (21, 101); all others give "тестов", even 2.
TEST(Russian, PassedOfTotal) {
  struct Case {
    int passed, total;
    const char* text;
  } cases[] = {
      {3, 4, "Пройдено 3 из 4 тестов"},   {1, 1, "Пройдено 1 из 1 теста"},
      {0, 2, "Пройдено 0 из 2 тестов"},   {20, 21, "Пройдено 20 из 21 теста"},
      {11, 11, "Пройдено 11 из 11 тестов"}, {5, 101, "Пройдено 5 из 101 теста"},
      {0, 111, "Пройдено 0 из 111 тестов"},
  };
  for (const Case& c : cases) EXPECT_EQ(U8(PassedText(c.passed, c.total)), c.text);
}

}  // namespace
