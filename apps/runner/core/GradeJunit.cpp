#include "core/GradeJunit.h"

#include "core/GradeReport.h"
#include "platform/Platform.h"

namespace {

// Text for an XML attribute or element: XML 1.0 takes no control character but tab and line
// ends, so those and the marks that turn text become "\x1B" as in every report (NameText);
// the five specials are escaped.
std::string Xml(const std::string& utf8) {
  std::string out;
  for (char c : NameText(utf8)) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += c;
    }
  }
  return out;
}

// A test that could not run at all is an error of the grading; every other verdict is the
// scheme's failure.
bool IsGradingError(Verdict kind) { return kind == Verdict::NotRun || kind == Verdict::Cancelled; }

// What the failure says: the test, its inputs and the verdict with the values that differ, as
// the table's column of the first failing test says it.
std::string FailureText(const LearnerGrade& l, const TestResult& r) {
  LearnerGrade one;
  one.Shown = l.Shown;
  one.Results = {r};
  return FirstFailingText(one);
}

}  // namespace

std::string GradeJunit(const ClassGrade& g) {
  int tests = 0, failures = 0, errors = 0;
  std::string suites;
  for (const LearnerGrade& l : g.Learners) {
    int lf = 0, le = 0;
    std::string cases;
    const std::string identity = Xml(LearnerIdentity(l));
    for (const TestResult& r : l.Results) {
      std::string name = ToUtf8(TestName(r.Test));
      if (r.Test > 0 && g.TaskData.IsHidden(r.Test)) name += " (скрытый)";
      if (g.IsRandom(r.Test)) name += " (случайный)";
      cases += "    <testcase name=\"" + Xml(name) + "\" classname=\"" + identity +
               "\" time=\"0\"";
      if (r.Passed()) {
        cases += "/>\n";
        continue;
      }
      const bool error = IsGradingError(r.Kind);
      (error ? le : lf) += 1;
      const char* tag = error ? "error" : "failure";
      cases += ">\n      <" + std::string(tag) + " message=\"" + Xml(FailureText(l, r)) +
               "\" type=\"" + VerdictKey(r.Kind) + "\">" + Xml(ToUtf8(VerdictText(r))) + "</" +
               tag + ">\n    </testcase>\n";
    }
    tests += static_cast<int>(l.Results.size());
    failures += lf;
    errors += le;
    suites += "  <testsuite name=\"" + identity + "\" tests=\"" +
              std::to_string(l.Results.size()) + "\" failures=\"" + std::to_string(lf) +
              "\" errors=\"" + std::to_string(le) + "\" skipped=\"0\" time=\"0\">\n" +
              "    <properties>\n      <property name=\"file\" value=\"" + Xml(l.Shown) +
              "\"/>\n      <property name=\"mark\" value=\"" +
              std::to_string(LearnerMark(g, l)) + "\"/>\n      <property name=\"percent\" value=\"" +
              std::to_string(LearnerPercent(l)) + "\"/>\n" +
              (g.RandomCount > 0 ? "      <property name=\"seed\" value=\"" + std::to_string(g.Seed) + "\"/>\n"
                                 : std::string()) +
              "    </properties>\n" + cases +
              "  </testsuite>\n";
  }
  std::string title = NameText(g.TaskShown);
  if (!g.TaskData.Title.empty()) title += " «" + ToUtf8(g.TaskData.Title) + "»";
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites name=\"" + Xml(title) +
         "\" tests=\"" + std::to_string(tests) + "\" failures=\"" + std::to_string(failures) +
         "\" errors=\"" + std::to_string(errors) + "\">\n" + suites + "</testsuites>\n";
}
