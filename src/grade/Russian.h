// Russian counting words for the reports of a control test: "1 тест", "2 теста", "5 тестов",
// "Пройдено 3 из 4 тестов". Texts are Windows-1251.
#pragma once

#include <string>

// The form a noun takes after a number: 1, 21, 101 One; 2-4, 22-24 Few; 0, 5-20, 25-30 Many.
enum class PluralForm { One, Few, Many };
PluralForm RussianPlural(long long n);

// The number and the noun in its form, the forms given in UTF-8: Counted(5, "тест", "теста",
// "тестов") is "5 тестов".
std::string Counted(long long n, const char* one, const char* few, const char* many);

// "Пройдено 3 из 4 тестов", "Пройдено 1 из 1 теста", "Пройдено 20 из 21 теста".
std::string PassedText(int passed, int total);
