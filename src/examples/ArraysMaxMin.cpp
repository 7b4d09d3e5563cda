// Topic 6, tables: the largest and the smallest score of the football championship table B.
#include "examples/Examples.h"
#include "platform/Platform.h"

// The lambda builds the example once, on the first call, as the function-local static's
// initialiser; every later call returns that same object.
const ExampleData& Example_demo_arrays_maxmin() {
  static const ExampleData data = [] {
    ExampleData e;
    e.ProgramName = "demo_arrays_maxmin";
    e.Title = W("Наибольшее и наименьшее число очков");
    e.Topic = 6;
    e.SchemeOffset = 380;
    e.Problem = W(
        "  Дана таблица B, содержащая итоги чемпионата России по футболу в Премьер-лиге за "
        "2003 год, где B[i] - количество очков, набранных i-той командой.  Требуется найти "
        "максимальное и минимальное значения набранных в чемпионате очков, а также номера "
        "команд, занявших первое и последнее места.");
    // The test reads B from B16.arr and expects MaxB = 59. Of the sixteen scores in TableLines, 59
    // is the largest, the fourteenth.
    e.TestSpec = W("$B(цел)[16] = B16.arr; -> MaxB(цел) = 59;");
    e.TableFile = "B16.arr";
    // The two "@" lines bracket sixteen values, one per line, as many as B[1..16] declares in the
    // scheme.
    e.TableLines = {"@",  "46", "56", "42", "52", "34", "32", "53", "45",
                    "36", "31", "43", "29", "58", "59", "24", "47", "@"};
    // #LastBlRow is 18 and #LastBlCol is 3, matching the 18 block lines before "!", each with
    // three cells. The loop spec over i from 2 to 16 step 1 appears on both the kind-15 and the
    // kind-16 lines, because B[1] already seeds MaxB and MinB.
    const char* lines[] = {
        R"(#LastBlRow = 18)",
        R"(#LastBlCol = 3)",
        R"(1\ \ 0\ 0\\  0\ \ 0\ 0\\  0\ \ 0\ 0\\)",
        R"(7\ Цел  MaxB, Nmax, MinB, Nmin, i;  Вещ  ;\ 0\ 0\\  0\ \ 0\ 0\\  0\ \ 0\ 0\\)",
        R"(6\ Цел  B[1..16];\ 0\ 0\\  0\ \ 0\ 0\\  0\ \ 0\ 0\\)",
        R"(3\ B\ 0\ 0\\  0\ \ 0\ 0\\  0\ \ 0\ 0\\)",
        R"(5\ MaxB := B[1]\ 0\ 0\\  0\ \ 0\ 0\\  0\ \ 0\ 0\\)",
        R"(5\ Nmax := 1\ 0\ 0\\  0\ \ 0\ 0\\  0\ \ 0\ 0\\)",
        R"(5\ MinB := B[1]\ 0\ 0\\  0\ \ 0\ 0\\  0\ \ 0\ 0\\)",
        R"(5\ Nmin := 1\ 0\ 0\\  0\ \ 0\ 0\\  0\ \ 0\ 0\\)",
        R"(15\ 3;Cycle1;i;2;16;1\ 0\ 1\\  13\ \ 0\ 0\\  19\ \ 0\ 0\\)",
        R"(11\ B[i] > MaxB\ 0\ 1\\  12\ \ 0\ 0\\  21\ \ 0\ 0\\)",
        R"(5\ MaxB := B[i]\ 0\ 1\\  10\ \ 0\ 0\\  21\ \ 0\ 0\\)",
        R"(5\ Nmax := i\ 1\ 1\\  10\ \ 2\ 0\\  21\ \ 0\ 0\\)",
        R"(11\ B[i] < MinB\ 0\ 1\\  12\ \ 0\ 0\\  21\ \ 0\ 0\\)",
        R"(5\ MinB := B[i]\ 0\ 1\\  10\ \ 0\ 0\\  21\ \ 0\ 0\\)",
        R"(5\ Nmin := i\ 1\ 1\\  10\ \ 2\ 0\\  21\ \ 0\ 0\\)",
        R"(16\ 3;Cycle1;i;2;16;1\ 0\ 1\\  14\ \ 0\ 0\\  20\ \ 0\ 0\\)",
        R"(4\ MaxB, Nmax, MinB, Nmin\ 0\ 0\\  0\ \ 0\ 0\\  0\ \ 0\ 0\\)",
        R"(2\ \ 0\ 0\\  0\ \ 0\ 0\\  0\ \ 0\ 0\\)",
        R"(!)",
    };
    // Each scheme line passes through W, like Title and Problem, before it is stored.
    for (const char* l : lines) e.SchemeLines.push_back(W(l));
    return e;
  }();
  return data;
}
