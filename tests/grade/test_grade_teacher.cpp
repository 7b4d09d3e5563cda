// What a teacher takes from grading beyond the verdicts: marks on a scale, the gradebook's CSV
// columns, the JUnit XML file (checked against its schema), the task's own limits, and its
// hidden tests shown whole in every report.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "GradeFixture.h"
#include "core/GradeJunit.h"
#include "core/GradeMarks.h"
#include "core/GradeReport.h"
#include "demo/RunnerRun.h"
#include "support/TestSupport.h"

namespace {

using namespace grade_fixture;

TEST(GradeMarks, TheFirstStepReachedElseOneLessThanTheLast) {
  MarkScale five;
  std::string fault;
  ASSERT_TRUE(ParseMarkScale(" 5 : 90 ,4:75,3:50", five, fault)) << fault;
  EXPECT_EQ(five.Steps, (std::vector<MarkStep>{{5, 90}, {4, 75}, {3, 50}}));
  MarkScale fromZero;
  ASSERT_TRUE(ParseMarkScale("3:0", fromZero, fault)) << fault;
  const struct {
    const MarkScale* scale;
    int passed, total, mark;
  } cases[] = {
      {&five, 10, 10, 5}, {&five, 9, 10, 5},  // exactly 90%
      {&five, 89, 100, 4},                    // 89%: not rounded up into the 5
      {&five, 8, 9, 4},                       // 88.9%
      {&five, 3, 4, 4},  {&five, 1, 2, 3},   {&five, 49, 100, 2}, {&five, 0, 4, 2},
      {&fromZero, 0, 4, 3},                   // everybody reaches 0%
      {nullptr, 2, 3, 66},                    // no scale: the percent, rounded down
      {nullptr, 4, 4, 100}, {nullptr, 0, 4, 0},
  };
  const MarkScale none;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.passed) + " of " + std::to_string(c.total));
    EXPECT_EQ(MarkOf(c.scale ? *c.scale : none, c.passed, c.total), c.mark);
  }
  EXPECT_EQ(PercentPassed(199, 200), 99);
}

TEST(GradeMarks, AScaleThatCannotBeReadIsRefused) {
  for (const char* bad : {"", "5", "5:90,", "5-90", "5:90;4:75", "0:50", "5:101", "101:5",
                          "5:90,4:90", "4:75,5:90", "a:90", "5:9 0"}) {
    MarkScale scale;
    scale.Steps = {{7, 7}};
    std::string fault;
    EXPECT_FALSE(ParseMarkScale(bad, scale, fault)) << bad;
    EXPECT_EQ(fault.rfind("--marks needs ", 0), 0u) << fault;
    EXPECT_EQ(scale.Steps, (std::vector<MarkStep>{{7, 7}})) << "left as it was";
  }
}

class GradeTeacher : public CoreTest {
protected:
  // The teacher's factorial task with extra [task] lines, written beside the class.
  std::string TaskWith(const std::string& lines) {
    std::string text = ReadFileBytes(kTeacher.string());
    text.insert(text.find("[task]\n") + 7, lines);
    const std::string path = tmp.Path() + "/task.skh";
    WriteFileBytes(path, text);
    return path;
  }
  std::vector<nlohmann::json> JsonLines(const std::vector<std::string>& args) {
    const RunResult r = RunIt(args);
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<nlohmann::json> lines;
    std::istringstream in(r.out);
    for (std::string l; std::getline(in, l);) lines.push_back(nlohmann::json::parse(l));
    return lines;
  }
  PrivateTmp tmp;
  InFolder here{kData};
};

// With a scale the table has a column of marks; the CSV file's first columns are what a
// gradebook imports: who, the mark, the percent.
TEST_F(GradeTeacher, MarksOnTheTeachersScaleInTheTableAndTheGradebook) {
  const std::string csv = tmp.Path() + "/../marks-" + std::to_string(getpid()) + ".csv";
  const RunResult r = RunIt({"--grade", "factorial.skh", "--marks", "5:90,4:75,3:25",
                             "--max-steps", "2000", "--csv", csv, "class/ivanov.skh",
                             "class/petrov.skh", "class/sidorov.skh"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Файл               Пройдено  Оценка  Первый непройденный тест\n"
                       "class/ivanov.skh   4 из 4    5       -\n"
                       "class/petrov.skh   1 из 4    3       тест задачи"),
            std::string::npos) << r.out;
  EXPECT_NE(r.out.find("class/sidorov.skh  0 из 4    2       тест задачи"), std::string::npos)
      << r.out;
  const std::string bytes = ReadFileBytes(csv);
  std::remove(csv.c_str());
  EXPECT_EQ(bytes.rfind("\xEF\xBB\xBFУченик,Оценка,Процент,Файл,Пройдено,", 0), 0u) << bytes;
  for (const char* row : {"\r\nivanov,5,100,class/ivanov.skh,4,4,", "\r\npetrov,3,25,class/petrov.skh,1,4,",
                          "\r\nsidorov,2,0,class/sidorov.skh,0,4,"})
    EXPECT_NE(bytes.find(row), std::string::npos) << row << "\n" << bytes;

  const RunResult bad = RunIt({"--grade", "factorial.skh", "--marks", "5:50,4:75", "class"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.err.rfind("skhemy-run: --marks needs the percents in descending order", 0), 0u)
      << bad.err;
}

// A learner's file that names its learner is known by that name; another by its file name.
TEST_F(GradeTeacher, TheGradebookKnowsALearnerByTheNameInTheFile) {
  std::string text = ReadFileBytes((kClass / "ivanov.skh").string());
  text.insert(text.find("[task]\n") + 7, "learner = Иванова Анна, 7 «Б»\n");
  WriteFileBytes(tmp.Path() + "/ivanova.skh", text);
  const std::vector<nlohmann::json> lines =
      JsonLines({"--grade", "factorial.skh", "--json", tmp.Path() + "/ivanova.skh", "class/volkov.txt"});
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0].at("identity"), "Иванова Анна, 7 «Б»");
  EXPECT_EQ(lines[4].at("identity"), "volkov");
  for (const auto& l : lines) {
    EXPECT_EQ(l.at("mark"), 100);
    EXPECT_EQ(l.at("percent"), 100);
  }
}

// The task's max_steps and seconds set its limits; the options, when given, come first.
TEST_F(GradeTeacher, TheTasksLimitsUnlessTheOptionsSayOtherwise) {
  const std::string task = TaskWith("max_steps = 30\nseconds = 7\n");
  const struct {
    std::vector<std::string> options;
    long long steps, seconds;
    const char* petrovControl1;  // needs 31 steps
  } cases[] = {
      {{}, 30, 7, "step_limit"},
      {{"--max-steps", "2000"}, 2000, 7, "wrong"},
      {{"--time-limit=3"}, 30, 3, "step_limit"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"--grade", task, "--json"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back("class/petrov.skh");
    const std::vector<nlohmann::json> lines = JsonLines(args);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1].at("max_steps"), c.steps);
    EXPECT_EQ(lines[1].at("time_limit"), c.seconds);
    EXPECT_EQ(lines[1].at("verdict"), c.petrovControl1);
  }
}

// Hidden from the learner, a hidden test is shown to the teacher whole, and said to be hidden.
TEST_F(GradeTeacher, HiddenTestsAreWholeInTheReports) {
  const std::string task = TaskWith("hidden = 2, 3\n");
  const std::vector<nlohmann::json> lines = JsonLines({"--grade", task, "--json", "class/petrov.skh"});
  ASSERT_EQ(lines.size(), 4u);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(lines[k].value("hidden", false), k >= 2) << k;
  EXPECT_EQ(lines[3].at("inputs")[0].at("value"), "10");
  EXPECT_EQ(lines[3].at("outputs")[0].at("obtained"), "362880");
  const RunResult table = RunIt({"--grade", task, "class/petrov.skh"});
  EXPECT_NE(table.out.find("тест задачи (N = 5): неверно; F: ожидалось 120, получено 24"),
            std::string::npos) << table.out;
}

// The JUnit file: valid by the schema, a testsuite per learner with its counts, a testcase per
// test, the failing ones with the message the table gives; a learner's file name that holds
// markup or control characters stays text.
TEST_F(GradeTeacher, JunitXmlValidatesAndReadsBack) {
  const std::string xml = tmp.Path() + "/../junit-" + std::to_string(getpid()) + ".xml";
  const std::string task = TaskWith("hidden = 3\n");
  const RunResult r = RunIt({"--grade", task, "--max-steps", "2000", "--marks", "5:90,4:75,3:50",
                             "--junit", xml, "class"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string bytes = ReadFileBytes(xml);
  const std::string command = "xmllint --noout --schema '" + (kData / "junit.xsd").string() +
                              "' '" + xml + "' 2>&1";
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "xmllint (libxml2-utils, installed by scripts/setup.sh) refused the file:\n" << bytes;
  std::remove(xml.c_str());

  const auto count = [&bytes](const std::string& what) {
    size_t n = 0;
    for (size_t p = bytes.find(what); p != std::string::npos; p = bytes.find(what, p + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("<testsuite "), 13u);
  EXPECT_EQ(count("<testcase "), 52u);
  EXPECT_EQ(count("<failure "), 52u - 9u) << "ivanov and volkov pass all four, petrov one";
  EXPECT_NE(bytes.find("<testsuites name=\"" + task + " «Факториал»\" tests=\"52\" failures=\"43\" "
                       "errors=\"0\">"),
            std::string::npos) << bytes.substr(0, 300);
  const std::regex petrov(
      "<testsuite name=\"petrov\" tests=\"4\" failures=\"3\" errors=\"0\"[^>]*>\\s*<properties>\\s*"
      "<property name=\"file\" value=\"class/petrov.skh\"/>\\s*"
      "<property name=\"mark\" value=\"2\"/>\\s*<property name=\"percent\" value=\"25\"/>\\s*"
      "</properties>\\s*<testcase name=\"тест задачи\" classname=\"petrov\" time=\"0\">\\s*"
      "<failure message=\"тест задачи \\(N = 5\\): неверно; F: ожидалось 120, получено 24\" "
      "type=\"wrong\">неверно</failure>");
  EXPECT_TRUE(std::regex_search(bytes, petrov)) << bytes;
  EXPECT_NE(bytes.find("<testcase name=\"контрольный тест 3 (скрытый)\" classname=\"petrov\""),
            std::string::npos);

  ClassGrade g;
  g.TaskShown = "t.skh";
  LearnerGrade l;
  l.Shown = "<b>&\"x'\x1b[31m.skh";
  TestResult bad;
  bad.Kind = Verdict::NotRun;
  bad.Reason = U("не удалось <запустить>");
  l.Results = {bad};
  g.Learners = {l};
  const std::string made = GradeJunit(g);
  EXPECT_NE(made.find("name=\"&lt;b&gt;&amp;&quot;x&apos;\\x1B[31m\""), std::string::npos) << made;
  EXPECT_EQ(made.find('\x1b'), std::string::npos);
  EXPECT_NE(made.find("<error message=\"тест задачи: схема не проверена: не удалось &lt;запустить&gt;\" "
                      "type=\"not_run\">"),
            std::string::npos) << made;
  WriteFileBytes(xml, made);
  const int again = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(again) && WEXITSTATUS(again) == 0) << made;
  std::remove(xml.c_str());
}

// The page charts the marks and each test's pass rate in SVG of its own and sorts its grid with
// a script of its own: nothing is fetched from elsewhere.
TEST_F(GradeTeacher, ThePageChartsMarksAndPassRates) {
  const std::string page = tmp.Path() + "/../page-" + std::to_string(getpid()) + ".html";
  const RunResult r = RunIt({"--grade", "factorial.skh", "--max-steps", "2000", "--marks",
                             "5:90,4:75,3:25", "--html", page, "class"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string html = ReadFileBytes(page);
  std::remove(page.c_str());
  const auto bars = [&html](const std::string& chart) {
    std::vector<std::string> values;
    const size_t from = html.find(chart), to = html.find("</svg>", from);
    const std::regex value("data-value=\"([0-9]+)\"");
    const std::string svg = html.substr(from, to - from);
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), value); it != std::sregex_iterator(); ++it)
      values.push_back((*it)[1]);
    return values;
  };
  // Marks 2, 3, 4, 5: ten learners below 25%, petrov's 25% a 3, ivanov and volkov 5.
  EXPECT_EQ(bars("<title>Оценки"), (std::vector<std::string>{"10", "1", "0", "2"}));
  // The test line and control lines 1 and 3: 2 of 13; control line 2 (N = 1): petrov too.
  EXPECT_EQ(bars("<title>Доля учеников"), (std::vector<std::string>{"15", "15", "23", "15"}));
  EXPECT_NE(html.find("<table class=\"summary grid\">"), std::string::npos);
  EXPECT_NE(html.find("<td data-key=\"5\">5</td>"), std::string::npos) << "ivanov's mark";
  EXPECT_NE(html.find("<script>"), std::string::npos);
  for (const char* outside : {"<script src", "<link", "http://", "https://"}) {
    std::string rest = html;
    for (size_t p; (p = rest.find("http://www.w3.org/2000/svg")) != std::string::npos;)
      rest.erase(p, 26);  // the SVG namespace names, fetches nothing
    EXPECT_EQ(rest.find(outside), std::string::npos) << outside;
  }
}

// The JUnit file is checked with the other reports before grading.
TEST_F(GradeTeacher, TheJunitFileIsCheckedWithTheOtherReports) {
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"--junit", "factorial.skh"},
       "skhemy-run: --junit: factorial.skh: one of the files read; an output never replaces an "
       "input\n"},
      {{"--csv", "r.xml", "--junit", "./r.xml"}, "skhemy-run: --csv and --junit name the same file ./r.xml\n"},
      {{"--junit="}, "skhemy-run: --junit: an empty file name\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"--grade", "factorial.skh"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.push_back("class/ivanov.skh");
    const RunResult r = RunIt(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
  }
}

}  // namespace
