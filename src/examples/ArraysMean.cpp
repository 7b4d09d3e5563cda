// Topic 6, tables: the mean of the twelve monthly temperatures in table T.
#include "examples/Examples.h"
#include "platform/Platform.h"

// Built once, by the static's initialising lambda, on the first call.
const ExampleData& Example_demo_arrays_mean() {
  static const ExampleData data = [] {
    ExampleData e;
    e.ProgramName = "demo_arrays_mean";
    e.Title = W("Среднегодовая температура");
    e.Topic = 6;
    e.SchemeOffset = 200;
    e.Problem = W(
        "  Дана таблица  T, содержащая значения среднемесячных температур в г. Пермь в 2000 "
        "году.  Требуется вычислить среднегодовую температуру  Tsred.");
    // The expected Tsred is the twelve values summed and divided by 12. Here that is 30.7 / 12 =
    // 2.558..., written as 2.56.
    e.TestSpec = W("$T(вещ)[12] = T12.arr; -> Tsred(вещ) = 2.56;");
    e.TableFile = "T12.arr";
    e.TableLines = {"@",  "-21", "-18", "-7.5", "5.6", "10", "18",
                    "22.2", "24", "17",  "5.4", "-7", "-18", "@"};
    // 11 block lines with two cells each match #LastBlRow = 11 and #LastBlCol = 2. The loop over i
    // from 1 to 12 adds every T[i] to Tsred before the division by 12.
    const char* lines[] = {
        R"(#LastBlRow = 11)",
        R"(#LastBlCol = 2)",
        R"(1\ \ 0\ 0\\  0\ \ 0\ 0\\)",
        R"(7\ Цел  i;  Вещ  Tsred;\ 0\ 0\\  0\ \ 0\ 0\\)",
        R"(6\ Вещ  T[1..12];\ 0\ 0\\  0\ \ 0\ 0\\)",
        R"(3\ T\ 0\ 0\\  0\ \ 0\ 0\\)",
        R"(5\ Tsred := 0\ 0\ 0\\  0\ \ 0\ 0\\)",
        R"(15\ 3;C3;i;1;12;1\ 0\ 1\\  19\ \ 0\ 0\\)",
        R"(5\ Tsred := Tsred + T[i]\ 0\ 1\\  21\ \ 0\ 0\\)",
        R"(16\ 3;C3;i;1;12;1\ 0\ 1\\  20\ \ 0\ 0\\)",
        R"(5\ Tsred := Tsred / 12\ 0\ 0\\  0\ \ 0\ 0\\)",
        R"(4\ Tsred\ 0\ 0\\  0\ \ 0\ 0\\)",
        R"(2\ \ 0\ 0\\  0\ \ 0\ 0\\)",
        R"(!)",
    };
    for (const char* l : lines) e.SchemeLines.push_back(W(l));
    return e;
  }();
  return data;
}
