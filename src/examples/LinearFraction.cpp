// Topic 1, linear schemes: the quotient m/n of the two fractions a/b and c/d.
#include "examples/Examples.h"
#include "platform/Platform.h"

// Built once, on the first call, by the static's initialising lambda.
const ExampleData& Example_demo_linear_fraction() {
  static const ExampleData data = [] {
    ExampleData e;
    e.ProgramName = "demo_linear_fraction";
    e.Title = W("Деление простых дробей");
    e.Topic = 1;
    e.SchemeOffset = 230;
    e.Problem = W(
        "  Даны  две  простые  дроби  a/b  и  c/d.  Требуется  получить дробь  m/n,  "
        "являющуюся  результатом  их  деления.  ");
    // Dividing a/b by c/d gives m = a*d and n = b*c. With a=5, b=9, c=7, d=13 that is m = 65 and n
    // = 63, as the test expects.
    e.TestSpec = W("a(цел) = 5; b(цел) = 9; c(цел) = 7; d(цел) = 13; -> m(цел) = 65; n(цел) = 63;");
    // Seven single-cell block lines match #LastBlRow = 7 and #LastBlCol = 1.
    const char* lines[] = {
        R"(#LastBlRow = 7)",
        R"(#LastBlCol = 1)",
        R"(1\ \ 0\ 0\\)",
        R"(7\ Цел  a, b, c, d, m, n;  Вещ  ;\ 0\ 0\\)",
        R"(3\ a, b, c, d\ 0\ 0\\)",
        R"(5\ m := a*d\ 0\ 0\\)",
        R"(5\ n := b*c\ 0\ 0\\)",
        R"(4\ m, n\ 0\ 0\\)",
        R"(2\ \ 0\ 0\\)",
        R"(!)",
    };
    for (const char* l : lines) e.SchemeLines.push_back(W(l));
    return e;
  }();
  return data;
}
