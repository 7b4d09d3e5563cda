// The charts of the HTML report, as inline SVG written here (the page stays one file that
// fetches nothing): how many learners got each mark, and what share of the class passed each
// test.
#pragma once

#include <string>

struct ClassGrade;

std::string MarksChartSvg(const ClassGrade& grade);
std::string PassRateChartSvg(const ClassGrade& grade);
// The little script that sorts the verdict grid by the column whose header is clicked.
const char* GridSortScript();
