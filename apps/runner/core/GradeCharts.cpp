/*
 * Builds the HTML report's charts as SVG text. MarksChartSvg and PassRateChartSvg each turn a
 * ClassGrade into labelled bars and pass them to Bars, which lays them out on a fixed grid.
 * GridSortScript is separate JavaScript that reorders the rows of a table of class grid when a
 * header is clicked.
 */
#include "core/GradeCharts.h"

#include <algorithm>
#include <map>

#include "core/GradeReport.h"
#include "platform/Platform.h"

namespace {

constexpr int kBarWidth = 36, kGap = 12, kHeight = 160, kLeft = 40, kBottom = 40, kTop = 40;

std::string Num(long long v) { return std::to_string(v); }

// Bars with their labels under them and their values above; every text is ours (numbers and
// test names), so nothing a learner wrote reaches the picture.
std::string Bars(const std::string& title, const std::vector<std::pair<std::string, int>>& bars,
                 int most, const std::string& unit) {
  // Each bar takes its width plus a gap after the left margin, with one more gap at the end. Five
  // bars give 40 + 5 × 48 + 12 = 292, which the next line raises to the floor of 340.
  const int width = kLeft + static_cast<int>(bars.size()) * (kBarWidth + kGap) + kGap;
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"chart\" role=\"img\" width=\"" +
                    Num(std::max(width, 340)) + "\" height=\"" + Num(kTop + kHeight + kBottom) +
                    "\" aria-label=\"" + title + "\">\n<title>" + title + "</title>\n" +
                    "<text x=\"4\" y=\"14\" font-size=\"13\" font-weight=\"bold\">" + title +
                    "</text>\n" +
                    "<line x1=\"" + Num(kLeft - 4) + "\" y1=\"" + Num(kTop + kHeight) + "\" x2=\"" +
                    Num(width) + "\" y2=\"" + Num(kTop + kHeight) + "\" stroke=\"#888\"/>\n";
  for (size_t k = 0; k < bars.size(); ++k) {
    const int x = kLeft + kGap + static_cast<int>(k) * (kBarWidth + kGap);
    // Heights scale to the largest value and integer division rounds down. A value of 3 with most
    // 4 gives 3 × 160 / 4 = 120, so the bar's top is at y 80 and its number at 76. When most is 0,
    // every bar is flat.
    const int h = most > 0 ? bars[k].second * kHeight / most : 0;
    svg += "<rect x=\"" + Num(x) + "\" y=\"" + Num(kTop + kHeight - h) + "\" width=\"" +
           Num(kBarWidth) + "\" height=\"" + Num(h) + "\" fill=\"#5b8dd6\" data-value=\"" +
           Num(bars[k].second) + "\"/>\n<text x=\"" + Num(x + kBarWidth / 2) + "\" y=\"" +
           Num(kTop + kHeight - h - 4) + "\" text-anchor=\"middle\" font-size=\"12\">" +
           Num(bars[k].second) + unit + "</text>\n<text x=\"" + Num(x + kBarWidth / 2) +
           "\" y=\"" + Num(kTop + kHeight + 16) + "\" text-anchor=\"middle\" font-size=\"12\">" +
           bars[k].first + "</text>\n";
  }
  return svg + "</svg>\n";
}

}  // namespace

std::string MarksChartSvg(const ClassGrade& g) {
  std::map<int, int> counts;  // mark -> learners
  if (g.Marks.Given()) {
    for (const MarkStep& s : g.Marks.Steps) counts[s.Mark] = 0;
    // Adds a bar for the mark below the scale, one less than the last step's mark. Every bar is
    // seeded with 0, so marks nobody earned still show.
    counts[g.Marks.Steps.back().Mark - 1] = 0;
    for (const LearnerGrade& l : g.Learners) ++counts[LearnerMark(g, l)];
  } else {
    // Percents in tens: 0-9, 10-19, ..., 100.
    for (int p = 0; p <= 100; p += 10) counts[p] = 0;
    // Integer division buckets percents into tens: 87 goes to the 80 bar, and only 100 itself
    // reaches the 100 bar.
    for (const LearnerGrade& l : g.Learners) ++counts[LearnerPercent(l) / 10 * 10];
  }
  std::vector<std::pair<std::string, int>> bars;
  int most = 0;
  for (const auto& [mark, n] : counts) {
    bars.push_back({Num(mark) + (g.Marks.Given() ? "" : "%"), n});
    most = std::max(most, n);
  }
  return Bars(g.Marks.Given() ? "Оценки: сколько учеников получили каждую"
                              : "Сколько учеников прошли такую долю тестов",
              bars, most, "");
}

std::string PassRateChartSvg(const ClassGrade& g) {
  const int total = static_cast<int>(g.TaskData.Controls.size()) + 1;
  std::vector<std::pair<std::string, int>> bars;
  for (int n = 0; n < total; ++n) {
    int passed = 0, ran = 0;
    for (const LearnerGrade& l : g.Learners)
      if (n < static_cast<int>(l.Results.size())) {
        ++ran;
        passed += l.Results[static_cast<size_t>(n)].Passed() ? 1 : 0;
      }
    bars.push_back({n == 0 ? std::string("тест") : "к" + Num(n), PercentPassed(passed, ran)});
  }
  return Bars("Доля учеников, прошедших каждый тест", bars, 100, "%");
}

// Cells compare by data-key, as numbers when both keys are numeric and otherwise by localeCompare.
// The first click sorts ascending, and each later click flips the order. The header row is left
// out, and re-appending rows moves them into the first tbody.
const char* GridSortScript() {
  // Numbers sort as numbers; a second click on the same header turns the order.
  return "<script>\n"
         "document.querySelectorAll('table.grid th').forEach(function(th, col) {\n"
         "  th.addEventListener('click', function() {\n"
         "    var table = th.closest('table'), rows = Array.from(table.rows).slice(1);\n"
         "    var down = th.dataset.order !== 'up'; th.dataset.order = down ? 'up' : 'down';\n"
         "    rows.sort(function(a, b) {\n"
         "      var x = a.cells[col].dataset.key, y = b.cells[col].dataset.key;\n"
         "      var c = isNaN(x) || isNaN(y) ? x.localeCompare(y) : x - y;\n"
         "      return down ? c : -c;\n"
         "    });\n"
         "    rows.forEach(function(r) { table.tBodies[0].appendChild(r); });\n"
         "  });\n"
         "});\n"
         "</script>\n";
}
