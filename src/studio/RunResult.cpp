/*
 * Builds the closing message shown after a run: a coloured verdict line followed by a line
 * inviting the user to run again. The verdict comes from the task's global inputs and outputs. A
 * task with no expected results gets a neutral line. Inputs typed differently from the test get a
 * line listing them and no comparison. Otherwise CheckOutputs is compared with the test, and the
 * verdict is green on a full match and red on any mismatch.
 */
#include "studio/RunResult.h"

#include <vector>

#include "demo/Guidance.h"
#include "demo/ViewContent.h"
#include "grade/Outputs.h"
#include "platform/Platform.h"
#include "scheme/DataBlSch.h"

namespace {

// "N = 7 (в тесте 5)" for every value typed in that is not the test's.
std::vector<std::string> OtherInputs(const EnteredValues& entered) {
  std::vector<std::string> other;
  // The task's input variables are indexed from 1, and the loop stops at whichever is smaller of
  // NTaskInVars and MaxVars.
  for (int k = 1; k <= NTaskInVars && k <= MaxVars; ++k) {
    const VarElem& v = TaskInVars[k];
    const auto it = entered.find(v.Name);
    // A variable that was not typed in at all, or was typed equal to the test's value, is not
    // listed.
    if (it == entered.end() || it->second == v.Value) continue;
    other.push_back(v.Name + " = " + ViewValueText(it->second, v.VarType) + W(" (в тесте ") +
                    ViewValueText(v.Value, v.VarType) + ")");
  }
  return other;
}

std::string Joined(const std::vector<std::string>& parts, const char* glue) {
  std::string s;
  // The glue goes only between parts, so one part comes back alone and no parts give "".
  for (const std::string& p : parts) s += (s.empty() ? "" : glue) + p;
  return s;
}

// What a check says in the result line: "F = 120", "таблица B"; a mismatch with what was
// expected: "F = 24 (ожидалось 120)", "F: не определено (ожидалось 120)".
std::string Matched(const OutputCheck& c, bool table) {
  return table ? W("таблица ") + c.Name : c.Name + " = " + c.Actual;
}
std::string Differing(const OutputCheck& c, bool table) {
  if (table)
    return W("таблица ") + c.Name + ": " + c.Actual + W(" (ожидалось как в файле ") + c.Expected +
           ")";
  // A missing value is written after ": " instead of " = ", giving "F: не определено (ожидалось
  // 120)".
  return c.Name + (c.Missing ? ": " : " = ") + c.Actual + W(" (ожидалось ") + c.Expected + ")";
}

}  // namespace

bool IsClosingWords(const RichText& guidance) {
  // This is true only for a single paragraph whose plain text is exactly the finished-run guide
  // text.
  return guidance.Paragraphs.size() == 1 && guidance.PlainText() == GuideText(gmFinished);
}

RichText RunResultGuidance(const std::string& test, const EnteredValues& entered) {
  std::string verdict;
  // Maroon is kept for the two cases that make no comparison.
  uint32_t colour = clMaroon;
  const std::vector<std::string> other = OtherInputs(entered);
  const int tables = NTaskOutVects + NTaskOutMatrs;
  // The three cases are tried in this order, so differing inputs are never compared, even when
  // outputs exist.
  if (NTaskOutVars + tables == 0) {
    verdict = W("Исполнение схемы завершено.  В тесте задачи нет ожидаемых результатов, и "
                "сравнить результат не с чем.");
  } else if (!other.empty()) {
    verdict = W("Введены не те данные, что в тесте задачи: ") + Joined(other, ", ") +
              W(".  Результат с ожидаемым не сравнивается.");
  } else {
    const std::vector<OutputCheck> checks = CheckOutputs(test);
    std::vector<std::string> matched, differing;
    for (size_t k = 0; k < checks.size(); ++k) {
      // Scalars come first, then the tables (CheckOutputs' order).
      const bool table = static_cast<int>(k) >= NTaskOutVars;
      (checks[k].Match ? matched : differing).push_back(
          checks[k].Match ? Matched(checks[k], table) : Differing(checks[k], table));
    }
    if (differing.empty()) {
      verdict = W("Результат совпадает с ожидаемым: ") + Joined(matched, ", ") + ".";
      colour = clGreen;
    } else {
      // Mismatches are joined with "; " because each one already contains commas, while matches
      // are joined with ", ".
      verdict = W("Результат не совпадает с ожидаемым: ") + Joined(differing, "; ") + ".";
      colour = clRed;
    }
  }
  RichText field;
  AddGuideLine(field, verdict);
  // The colour is set on the last run while the verdict is still the last paragraph, before the
  // second line is added.
  field.Paragraphs.back().Runs.back().Color = colour;
  AddGuideLine(field, W("Чтобы исполнить схему ещё раз, щёлкните по кнопке \"Исполнить "
                        "алгоритм\"."));
  return field;
}
