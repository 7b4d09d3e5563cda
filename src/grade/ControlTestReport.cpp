/*
 * Builds what the control-test window shows from a list of test results: a title, a pass total, an
 * optional note and hint, then one row per result in the order given. A hidden control line gets
 * only its name and a one-word verdict. Every other row gets its inputs, its expected and obtained
 * outputs joined with "; ", the full verdict and the run's messages.
 */
#include "grade/ControlTestReport.h"

#include <algorithm>

#include "grade/ControlTest.h"
#include "grade/Russian.h"
#include "platform/Platform.h"

namespace {

std::string Joined(const std::vector<std::string>& parts) {
  std::string s;
  // The separator is added only once s already holds text, so an empty first part adds nothing:
  // {"a = 3", "b = 8"} gives "a = 3; b = 8".
  for (const std::string& p : parts) s += (s.empty() ? "" : "; ") + p;
  return s;
}

std::string ItemsText(const std::vector<TestItem>& items) {
  std::vector<std::string> parts;
  for (const TestItem& i : items) parts.push_back(i.Text());
  return Joined(parts);
}

}  // namespace

std::string HiddenTestName(int control) { return W("скрытый тест ") + IntToStr(control); }

ControlTestContent MakeControlTestContent(const std::vector<TestResult>& results,
                                          bool taskHasControls, const std::vector<int>& hidden) {
  ControlTestContent c;
  c.Title = W("Контрольный тест");
  const int passed = PassedCount(results);
  c.Total = PassedText(passed, static_cast<int>(results.size()));
  // An empty result list is not AllPassed, even though its total reads 0 of 0.
  c.AllPassed = !results.empty() && passed == static_cast<int>(results.size());
  if (!taskHasControls) c.Note = NoControlsNote();
  c.Hint = NeverOutputHint(NeverOutput(results));
  for (const TestResult& r : results) {
    ControlTestRow row;
    row.Passed = r.Passed();
    // A result whose Test is 0 or less is never treated as hidden, whatever the hidden list holds.
    if (r.Test > 0 && std::find(hidden.begin(), hidden.end(), r.Test) != hidden.end()) {
      row.Test = HiddenTestName(r.Test);
      row.Verdict = VerdictWord(r.Kind);
      c.Rows.push_back(std::move(row));
      continue;
    }
    row.Test = TestName(r.Test);
    row.Inputs = ItemsText(r.Inputs);
    if (r.Outputs.empty()) {
      // The run gave nothing to compare: the outputs as the test writes them.
      row.Expected = ItemsText(r.Expected);
    } else {
      // Both lists take the outputs in the same order, so the expected and obtained texts line up
      // pair by pair.
      std::vector<std::string> expected, obtained;
      for (const OutputCheck& o : r.Outputs) {
        expected.push_back(o.Name + " = " + o.Expected);
        obtained.push_back(o.Name + " = " + o.Actual);
      }
      row.Expected = Joined(expected);
      row.Obtained = Joined(obtained);
    }
    row.Verdict = VerdictText(r, " ");
    row.Messages = RunMessageLines(r);
    row.Passed = r.Passed();
    c.Rows.push_back(std::move(row));
  }
  return c;
}
