/*
 * Reads a teacher's MARK:PERCENT list into a MarkScale and turns passed and total counts into a
 * percent or a mark. ParseMarkScale fills the scale that MarkOf walks from its highest step down.
 */
#include "core/GradeMarks.h"

#include <cstdint>

namespace {

std::string Trimmed(const std::string& s) {
  const size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// A whole number from 0 to 100.
bool Number(const std::string& text, int& v) {
  const std::string t = Trimmed(text);
  // At most three digits with only digits allowed, so "-5" and "1000" fail, while "007" reads as
  // 7.
  if (t.empty() || t.size() > 3) return false;
  v = 0;
  for (char c : t) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  return v <= 100;
}

}  // namespace

bool ParseMarkScale(const std::string& text, MarkScale& scale, std::string& fault) {
  MarkScale s;
  size_t from = 0;
  for (;;) {
    const size_t comma = text.find(',', from);
    const std::string piece = text.substr(from, comma == std::string::npos ? std::string::npos
                                                                           : comma - from);
    const size_t colon = piece.find(':');
    MarkStep step;
    // A mark of 0 is refused: the mark below the scale is one less.
    if (colon == std::string::npos || !Number(piece.substr(0, colon), step.Mark) ||
        step.Mark < 1 || !Number(piece.substr(colon + 1), step.Percent)) {
      fault = "--marks needs MARK:PERCENT pieces separated by commas, such as 5:90,4:75,3:50, "
              "each mark from 1 to 100 and each percent from 0 to 100; not \"" +
              Trimmed(piece) + "\"";
      return false;
    }
    if (!s.Steps.empty() && step.Percent >= s.Steps.back().Percent) {
      fault = "--marks needs the percents in descending order, as in 5:90,4:75,3:50";
      return false;
    }
    s.Steps.push_back(step);
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  // The scale is written only once every piece has passed, so a failed parse leaves the caller's
  // scale unchanged.
  scale = std::move(s);
  return true;
}

int PercentPassed(int passed, int total) {
  // A 64-bit product keeps passed × 100 from overflowing. 17 of 19 gives 1700 / 19 = 89, and a
  // total of 0 gives 0.
  return total <= 0 ? 0 : static_cast<int>(int64_t{passed} * 100 / total);
}

int MarkOf(const MarkScale& scale, int passed, int total) {
  if (!scale.Given()) return PercentPassed(passed, total);
  for (const MarkStep& s : scale.Steps)
    if (int64_t{passed} * 100 >= int64_t{s.Percent} * total) return s.Mark;
  return scale.Steps.back().Mark - 1;
}
