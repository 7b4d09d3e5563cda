// What the window of "Контрольный тест" says: the total at the top, a note when the task has
// no control lines, and one row per test with its inputs, the expected and the obtained
// outputs, the verdict and the messages the run would have shown. Texts are Windows-1251.
#pragma once

#include <string>
#include <vector>

struct TestResult;  // grade/ControlTest.h

struct ControlTestRow {
  std::string Test;      // "тест задачи", "контрольный тест 2"
  std::string Inputs;    // "a = 3; b = 8"; "" when the test has none
  std::string Expected;  // "M = 8"
  std::string Obtained;  // "M = 4"; "" when the run gave nothing to compare
  std::string Verdict;   // "верно", "не завершилась за 100000 шагов", ...
  std::vector<std::string> Messages;  // what the run would have shown (RunMessageLines)
  bool Passed = false;
};

struct ControlTestContent {
  std::string Title;  // the window's caption
  std::string Total;  // "Пройдено 3 из 4 тестов"
  std::string Note;   // why only the task's test ran; "" when it has control lines
  std::string Hint;   // "Схема не выводит F.": results no test saw shown; "" when none
  bool AllPassed = false;
  std::vector<ControlTestRow> Rows;
};

// hidden: the control lines (1-based) the learner may not see: their rows name them "скрытый
// тест 2" and say the verdict in a word; their inputs, expected and obtained values and the
// messages of their runs stay empty, since any of them would tell the test.
ControlTestContent MakeControlTestContent(const std::vector<TestResult>& results,
                                          bool taskHasControls,
                                          const std::vector<int>& hidden = {});
// "скрытый тест 2" for control line 2.
std::string HiddenTestName(int control);
