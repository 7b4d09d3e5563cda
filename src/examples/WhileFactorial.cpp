// Topic 3, "ПОКА" loops: N! as the product 1*2*...*N.
#include "examples/Examples.h"
#include "platform/Platform.h"

// Built once, on the first call, by the static's initialising lambda.
const ExampleData& Example_demo_while_factorial() {
  static const ExampleData data = [] {
    ExampleData e;
    e.ProgramName = "demo_while_factorial";
    e.Title = W("Факториал");
    e.Topic = 3;
    e.SchemeOffset = 200;
    e.Problem = W(
        "  Найти  N! = 1*2*...*N  (N факториал)  -  произведение  последовательности  "
        "натуральных  чисел  от  1  до  N.  ");
    // With N = 5 the loop multiplies F by R = 1, 2, 3, 4, 5 while R <= N, so F = 120.
    e.TestSpec = W("N(цел) = 5; -> F(цел) = 120;");
    // 11 block lines with two cells each match #LastBlRow = 11 and #LastBlCol = 2. The loop's
    // condition R <= N stands on both its kind-15 and kind-16 lines.
    const char* lines[] = {
        R"(#LastBlRow = 11)",
        R"(#LastBlCol = 2)",
        R"(1\ \ 0\ 0\\  0\ \ 0\ 0\\ )",  // the first row line ends with one blank
        R"(7\ Цел  N, F, R;  Вещ  ;\ 0\ 0\\  0\ \ 0\ 0\\)",
        R"(3\ N\ 0\ 0\\  0\ \ 0\ 0\\)",
        R"(5\ F := 1\ 0\ 0\\  0\ \ 0\ 0\\)",
        R"(5\ R := 1\ 0\ 0\\  0\ \ 0\ 0\\)",
        R"(15\ 1;C1;R <= N\ 0\ 1\\  19\ \ 0\ 0\\)",
        R"(5\ F := F*R\ 0\ 1\\  21\ \ 0\ 0\\)",
        R"(5\ R := R + 1\ 0\ 1\\  21\ \ 0\ 0\\)",
        R"(16\ 1;C1;R <= N\ 0\ 1\\  20\ \ 0\ 0\\)",
        R"(4\ F\ 0\ 0\\  0\ \ 0\ 0\\)",
        R"(2\ \ 0\ 0\\  0\ \ 0\ 0\\)",
        R"(!)",
    };
    for (const char* l : lines) e.SchemeLines.push_back(W(l));
    return e;
  }();
  return data;
}
