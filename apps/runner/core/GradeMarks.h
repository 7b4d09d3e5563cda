// The mark of a learner on the scale a teacher sets: "--marks 5:90,4:75,3:50" gives 5 from 90%
// of the tests passed, 4 from 75%, 3 from 50%, and 2 below them all. Without a scale the mark
// is the percent itself.
#pragma once

#include <string>
#include <vector>

struct MarkStep {
  int Mark = 0;
  int Percent = 0;  // the least percent of tests passed that earns the mark
  bool operator==(const MarkStep&) const = default;
};

struct MarkScale {
  std::vector<MarkStep> Steps;  // percents strictly descending; empty: marks are percents
  bool Given() const { return !Steps.empty(); }
};

// "5:90,4:75,3:50": marks whole numbers from 1 to 100, each with a percent from 0 to 100, the
// percents strictly descending (blanks around the pieces aside). False with the fault in English.
bool ParseMarkScale(const std::string& text, MarkScale& scale, std::string& fault);

// The percent of tests passed, rounded down: 89.9% is not 90%.
int PercentPassed(int passed, int total);
// The mark of a learner who passed `passed` of `total` tests: the first step whose percent he
// reaches (compared exactly, not after rounding), else one less than the last step's mark; the
// percent itself ("83") without a scale.
int MarkOf(const MarkScale& scale, int passed, int total);
