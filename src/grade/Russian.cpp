/*
 * Picks the Russian noun form for a count from its last one and two digits, and builds count
 * phrases in Windows-1251 from forms given in UTF-8.
 */
#include "grade/Russian.h"

#include "platform/Platform.h"

PluralForm RussianPlural(long long n) {
  // The sign is ignored, so -21 takes the same form as 21.
  const long long a = n < 0 ? -n : n;
  const long long last = a % 10, lastTwo = a % 100;
  // 11 to 14 at the end take Many whatever the last digit is: 12 is Many, 22 is Few.
  if (lastTwo >= 11 && lastTwo <= 14) return PluralForm::Many;
  if (last == 1) return PluralForm::One;
  if (last >= 2 && last <= 4) return PluralForm::Few;
  return PluralForm::Many;
}

std::string Counted(long long n, const char* one, const char* few, const char* many) {
  const PluralForm f = RussianPlural(n);
  return IntToStr(n) + " " + W(f == PluralForm::One ? one : f == PluralForm::Few ? few : many);
}

std::string PassedText(int passed, int total) {
  // After "из" the noun stands in the genitive: one form for 1, 21, ..., another for the rest.
  return W("Пройдено ") + IntToStr(passed) + W(" из ") + IntToStr(total) +
         W(RussianPlural(total) == PluralForm::One ? " теста" : " тестов");
}
