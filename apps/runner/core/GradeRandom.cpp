/*
 * Turns a task's random count and its "range = " lines into control lines with fixed inputs and
 * expected values. ReadRandomRange parses each range. AddRandomTests draws every value from one
 * splitmix64 state that starts at the caller's seed, writes table inputs as task table files, and
 * runs the task's scheme once on each new line with placeholder outputs. The values the scheme
 * leaves become that line's expected values. All draws come from that single state in a fixed
 * order, so the same seed and ranges always give the same tests.
 */
#include "core/GradeRandom.h"

#include <cstdio>
#include <cstdlib>
#include <random>

#include "grade/Outputs.h"
#include "task/TaskExample.h"
#include "platform/Platform.h"

namespace {

// splitmix64: a fixed generator, so that a seed gives the same tests whatever the library.
uint64_t NextNumber(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// An integer in [low, high], both ends included, because span counts both of them. For example,
// low -5 and high 5 give span 11, so results run from -5 to 5.
long long Between(uint64_t& state, long long low, long long high) {
  const uint64_t span = static_cast<uint64_t>(high - low) + 1;
  return low + static_cast<long long>(NextNumber(state) % span);
}

// A value as a test line and a table file write it: a real in hundredths with two decimals.
std::string ValueText(long long v, bool integer) {
  // A real arrives in hundredths. Splitting the absolute value keeps the sign in one place: 250
  // gives "2.50" and -5 gives "-0.05".
  if (integer) return std::to_string(v);
  char buf[48];
  const long long a = v < 0 ? -v : v;
  snprintf(buf, sizeof buf, "%s%lld.%02lld", v < 0 ? "-" : "", a / 100, a % 100);
  return buf;
}

// A bound: an integer, or for a real up to two decimals ("-5", "2.5", "0.25").
bool ReadBound(const std::string& text, bool integer, long long& v) {
  // A sign is taken off before the digits are checked and applied again at the end, so "-0.25"
  // reads as -25.
  std::string t = Trim(text);
  bool negative = false;
  if (!t.empty() && (t[0] == '-' || t[0] == '+')) {
    negative = t[0] == '-';
    t.erase(0, 1);
  }
  const size_t dot = t.find('.');
  const std::string whole = t.substr(0, dot);
  std::string part = dot == std::string::npos ? "" : t.substr(dot + 1);
  // At most nine whole digits, so whole*100 plus two decimals stays well inside long long. An
  // integer bound may have no dot, and a dot needs one or two digits after it.
  if (whole.empty() || whole.size() > 9 || (integer && dot != std::string::npos) ||
      part.size() > 2 || (dot != std::string::npos && part.empty()))
    return false;
  for (char c : whole + part)
    if (c < '0' || c > '9') return false;
  v = std::stoll(whole);
  if (!integer) {
    while (part.size() < 2) part += '0';
    // The fraction is padded to hundredths: "2.5" becomes 2*100 + 50 = 250, and "0.25" becomes 25.
    v = v * 100 + std::stoll(part);
  }
  if (negative) v = -v;
  return true;
}

bool SizeOf(const std::string& text, int most, int& v) {
  const std::string t = Trim(text);
  // One or two digits only, then checked against most: "16" with most 20 passes, while "0" or "21"
  // fails.
  if (t.empty() || t.size() > 2) return false;
  v = 0;
  for (char c : t) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  return v >= 1 && v <= most;
}

}  // namespace

bool ReadRandomRange(const std::string& line, RandomRange& range, std::string& fault) {
  RandomRange r;
  const std::string t = Trim(line);
  // The message is set before any check and cleared only on success, so every early false leaves
  // it in place for the caller.
  fault = "range = " + ToUtf8(t) +
          ": expected NAME(TYPE) LOW..HIGH or $NAME(TYPE)[SIZE] LOW..HIGH, TYPE " +
          ToUtf8(W("цел")) + " or " + ToUtf8(W("вещ")) + ", such as " + ToUtf8(W("N(цел) 0..10"));
  const bool table = !t.empty() && t[0] == '$';
  const size_t open = t.find('('), close = t.find(')');
  if (open == std::string::npos || close == std::string::npos || close < open) return false;
  // A table's name skips its leading $. The type is whatever lies between the first "(" and the
  // first ")".
  r.Name = Trim(t.substr(table ? 1 : 0, open - (table ? 1 : 0)));
  r.Type = Trim(t.substr(open + 1, close - open - 1));
  if (r.Name.empty() || r.Name.find_first_of(" ;=,$()[]") != std::string::npos) return false;
  if (r.Type == W("цел"))
    r.Integer = true;
  else if (r.Type == W("вещ"))
    r.Integer = false;
  else
    return false;
  std::string rest = t.substr(close + 1);
  if (table) {
    const size_t end = rest.find(']');
    if (rest.empty() || rest[0] != '[' || end == std::string::npos) return false;
    const std::string sizes = rest.substr(1, end - 1);
    const size_t comma = sizes.find(',');
    // With no comma, this is a vector of up to 20 rows with Cols left 0. With a comma, it is a
    // matrix of up to 10 by 10: "[3,4]" gives Rows 3 and Cols 4.
    if (comma == std::string::npos) {
      if (!SizeOf(sizes, 20, r.Rows)) return false;
    } else if (!SizeOf(sizes.substr(0, comma), 10, r.Rows) ||
               !SizeOf(sizes.substr(comma + 1), 10, r.Cols)) {
      return false;
    }
    rest = rest.substr(end + 1);
  }
  // The bounds are split at the first ".." and read in the range's type: "0..9" gives Low 0 and
  // High 9. A Low above High is refused.
  const size_t dots = rest.find("..");
  if (dots == std::string::npos || !ReadBound(rest.substr(0, dots), r.Integer, r.Low) ||
      !ReadBound(rest.substr(dots + 2), r.Integer, r.High) || r.Low > r.High)
    return false;
  // range is written only after every check has passed, so a failed read leaves the caller's value
  // untouched.
  range = r;
  fault.clear();
  return true;
}

bool AddRandomTests(Task& task, uint64_t seed, const ControlTestOptions& options,
                    std::string& fault) {
  // An exercise has no scheme to compute the expected values from.
  if (task.IsExercise()) {
    fault = "random tests need the task's [scheme]: it gives their expected values";
    return false;
  }
  std::vector<RandomRange> ranges;
  for (const std::string& line : task.Ranges) {
    RandomRange r;
    if (!ReadRandomRange(line, r, fault)) return false;
    ranges.push_back(r);
  }
  const std::vector<TestItem> outputs = WrittenOutputs(task.Test);
  if (outputs.empty()) {
    fault = "random tests take their outputs from the test line, and it names none";
    return false;
  }
  for (const TestItem& o : outputs)
    if (o.IsTable()) {
      fault = "random tests compare values, not tables: the test line expects the table " +
              ToUtf8(o.Name);
      return false;
    }
  uint64_t state = seed;
  const int count = task.Random;
  // Taken before any line is added, so random test k gets number first + k - 1.
  const int first = TaskTestCount(task);  // the test number of the first random test
  // The count and ranges are spent here, before the first run. The header states that the returned
  // task has them at 0 and empty.
  task.Random = 0;
  task.Ranges.clear();
  for (int k = 1; k <= count; ++k) {
    std::string inputs;
    // Draws follow the order of the ranges, and inside a table they go row by row. Changing either
    // order changes the tests a seed gives.
    for (const RandomRange& r : ranges) {
      if (!r.IsTable()) {
        // A scalar becomes an inline input such as "N(цел) = 7; ".
        inputs += r.Name + "(" + r.Type + ") = " + ValueText(Between(state, r.Low, r.High), r.Integer) + "; ";
        continue;
      }
      TaskTable table;
      // k in the file name keeps each test's tables apart: table B of the third test is
      // "random-3-B.arr".
      table.Name = "random-" + std::to_string(k) + "-" + r.Name + ".arr";
      if (!IsTaskTableName(table.Name)) {
        fault = "the table " + ToUtf8(r.Name) + " cannot be named as a file";
        return false;
      }
      table.Lines = {W("Случайная таблица"), "@"};
      for (int row = 0; row < r.Rows; ++row) {
        std::string line;
        // A vector has Cols 0 but still takes one value per row.
        for (int col = 0; col < std::max(1, r.Cols); ++col)
          line += (col ? " " : "") + ValueText(Between(state, r.Low, r.High), r.Integer);
        table.Lines.push_back(line);
      }
      table.Lines.push_back("@");
      task.Tables.push_back(std::move(table));
      inputs += "$" + r.Name + "(" + r.Type + ")[" + std::to_string(r.Rows) +
                (r.Cols ? "," + std::to_string(r.Cols) : "") + "] = " + task.Tables.back().Name + "; ";
    }
    // The scheme runs once with any expected values; what it leaves becomes the expected.
    std::string placeholder = inputs + "->";
    for (const TestItem& o : outputs) placeholder += " " + o.Name + "(" + o.Type + ") = 0;";
    task.Controls.push_back(placeholder);
    // Runs the placeholder line just pushed, under its own test number, so the scheme fills in
    // real outputs.
    const TestResult r = RunControlTest(task, SchemeOfTask(task), first + k - 1, options);
    std::string spec = inputs + "->";
    // Only a Right or Wrong verdict counts here, since Wrong may just mean the scheme differed
    // from the placeholder 0. Any output marked missing also makes the test fail.
    bool given = r.Kind == Verdict::Right || r.Kind == Verdict::Wrong;
    for (const OutputCheck& c : r.Outputs) {
      given = given && !c.Missing;
      spec += " " + c.Name + "(" + c.Type + ") = " + c.Actual + ";";
    }
    if (!given || r.Outputs.size() != outputs.size()) {
      std::string shown;
      for (const TestItem& i : r.Inputs) shown += (shown.empty() ? "" : ", ") + ToUtf8(i.Text());
      fault = "the task's scheme gives no expected values on random test " + std::to_string(k) +
              " (" + shown + "): " + ToUtf8(VerdictText(r));
      return false;
    }
    // The placeholder is replaced by the values the scheme gave.
    task.Controls.back() = spec;
  }
  return true;
}

uint64_t ChooseRandomSeed() {
  std::random_device device;
  // Kept below one million, so the seed has at most six digits.
  return device() % 1000000;
}
