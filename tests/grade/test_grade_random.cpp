// The random tests of a task: their ranges read, made the same from the same seed, their
// expected values those of the task's own scheme, and a learner whose scheme is wrong for one
// value of N only failed exactly where that value came up, with the seed to repeat it.
#include <unistd.h>

#include <cstring>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "GradeFixture.h"
#include "core/GradeRandom.h"
#include "demo/RunnerRun.h"
#include "support/TestSupport.h"

namespace {

using namespace grade_fixture;

TEST(GradeRandom, RangesReadAsWritten) {
  const struct {
    const char* line;
    const char* name;
    int rows, cols;
    long long low, high;
    bool integer;
  } cases[] = {
      {"N(цел) 0..10", "N", 0, 0, 0, 10, true},
      {"  X(вещ) -5..5.5 ", "X", 0, 0, -500, 550, false},
      {"$B(цел)[16] -50..50", "B", 16, 0, -50, 50, true},
      {"$M(вещ)[3,4] 0.25..1", "M", 3, 4, 25, 100, false},
      {"N(цел) 5..5", "N", 0, 0, 5, 5, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    RandomRange r;
    std::string fault;
    ASSERT_TRUE(ReadRandomRange(U(c.line), r, fault)) << fault;
    EXPECT_EQ(U8(r.Name), c.name);
    EXPECT_EQ(r.Rows, c.rows);
    EXPECT_EQ(r.Cols, c.cols);
    EXPECT_EQ(r.Low, c.low);
    EXPECT_EQ(r.High, c.high);
    EXPECT_EQ(r.Integer, c.integer);
  }
  const char* const bad[] = {
      "N(цел) 10..0",     // bounds the wrong way round
      "N(цел) 0.5..1",    // a fraction for an integer
      "X(вещ) 0.125..1",  // more than two decimals
      "N(лог) 0..1",      // no such type
      "N 0..10",
      "N(цел) 0-10",
      "$B(цел)[21] 0..9",  // a vector holds 20
      "$M(цел)[3,11] 0..9",
      "$B(цел) 0..9",
      "(цел) 0..9",
      "A B(цел) 0..9",
      "N(цел) 0..9999999999",
  };
  for (const char* line : bad) {
    RandomRange r;
    r.Name = "kept";
    std::string fault;
    EXPECT_FALSE(ReadRandomRange(U(line), r, fault)) << line;
    EXPECT_NE(fault.find("expected NAME(TYPE) LOW..HIGH"), std::string::npos) << fault;
    EXPECT_EQ(r.Name, "kept") << "left as it was";
  }
}

// Tables are made as table files of the task, each value within its range; the expected value
// of each test is what the task's scheme leaves.
TEST(GradeRandom, TablesAndExpectedValuesComeFromTheTasksScheme) {
  Task task;
  TaskError e;
  ASSERT_TRUE(ReadTaskFile((kData / "random" / "factorial-random.skh").string(), task, e));
  task.Random = 6;
  task.Ranges.push_back(U("$B(цел)[3,2] -4..4"));
  std::string fault;
  ASSERT_TRUE(AddRandomTests(task, 99, {}, fault)) << fault;
  EXPECT_EQ(task.Random, 0);
  EXPECT_TRUE(task.Ranges.empty());
  ASSERT_EQ(task.Controls.size(), 3u + 6u);
  ASSERT_EQ(task.Tables.size(), 6u);
  for (int k = 0; k < 6; ++k) {
    SCOPED_TRACE(k);
    const std::string& spec = task.Controls[3 + k];
    int n = -1;
    long long f = -1;
    ASSERT_EQ(sscanf(U8(spec).c_str(), "N(цел) = %d; $B(цел)[3,2] = random-%*d-B.arr; -> F(цел) = %lld;",
                     &n, &f), 2) << U8(spec);
    ASSERT_GE(n, 0);
    ASSERT_LE(n, 10);
    long long factorial = 1;
    for (int i = 2; i <= n; ++i) factorial *= i;
    EXPECT_EQ(f, factorial);
    const TaskTable& t = task.Tables[static_cast<size_t>(k)];
    EXPECT_EQ(t.Name, "random-" + std::to_string(k + 1) + "-B.arr");
    ASSERT_EQ(t.Lines.size(), 1u + 1u + 3u + 1u) << "a title, @, three rows, @";
    for (size_t row = 2; row < 5; ++row) {
      int a = 99, b = 99;
      ASSERT_EQ(sscanf(t.Lines[row].c_str(), "%d %d", &a, &b), 2) << t.Lines[row];
      EXPECT_TRUE(a >= -4 && a <= 4 && b >= -4 && b <= 4) << t.Lines[row];
    }
  }
  // A scheme that gives no value is named with the inputs it failed on.
  Task broken;
  ASSERT_TRUE(ReadTaskFile((kData / "random" / "factorial-random.skh").string(), broken, e));
  broken.Test = U("N(цел) = 5; -> G(цел) = 120;");
  EXPECT_FALSE(AddRandomTests(broken, 1, {}, fault));
  EXPECT_EQ(fault.rfind("the task's scheme gives no expected values on random test 1 (N = ", 0), 0u)
      << fault;
  broken.Test = U("N(цел) = 5;");
  broken.Random = 3;
  EXPECT_FALSE(AddRandomTests(broken, 1, {}, fault));
  EXPECT_EQ(fault, "random tests take their outputs from the test line, and it names none");
  // The copy a learner worked on has no scheme to give the expected values.
  broken.Scheme.clear();
  EXPECT_FALSE(AddRandomTests(broken, 1, {}, fault));
  EXPECT_EQ(fault, "random tests need the task's [scheme]: it gives their expected values");
}

class GradeRandomClass : public CoreTest {
protected:
  struct Graded {
    std::string table;
    long long seed = -1;  // as the JSON lines name it
    std::map<std::string, std::vector<std::pair<int, std::string>>> tests;  // N, verdict
  };
  // The class graded with --seed (none: chosen); per learner, N and the verdict of each test.
  Graded Grade(long long seed) {
    std::vector<std::string> args = {"--grade", "random/factorial-random.skh", "--json"};
    if (seed >= 0) args.push_back("--seed=" + std::to_string(seed));
    for (const char* f : {"class/ivanov.skh", "random/zero.skh"}) args.push_back(f);
    const RunResult r = RunIt(args);
    EXPECT_EQ(r.status, 0) << r.err;
    Graded g;
    std::istringstream in(r.out);
    for (std::string l; std::getline(in, l);) {
      const nlohmann::json j = nlohmann::json::parse(l);
      EXPECT_EQ(j.value("random", false), j.at("test").get<int>() >= 4);
      if (seed >= 0) {
        EXPECT_EQ(j.at("seed"), seed);
      }
      g.seed = j.at("seed").get<long long>();
      g.tests[j.at("learner")].push_back(
          {std::stoi(j.at("inputs")[0].at("value").get<std::string>()), j.at("verdict")});
    }
    args.erase(args.begin() + 2);  // the table
    g.table = RunIt(args).out;
    return g;
  }
  PrivateTmp tmp;
  InFolder here{kData};
};

TEST_F(GradeRandomClass, ASeedRepeatsTheTestsAndCatchesAMistakeForOneValueOnly) {
  bool caught = false, missed = false;
  for (long long seed = 1; seed <= 40 && !(caught && missed); ++seed) {
    SCOPED_TRACE(seed);
    const Graded g = Grade(seed);
    ASSERT_EQ(g.tests.at("class/ivanov.skh").size(), 24u);
    EXPECT_EQ(Grade(seed).tests, g.tests) << "the same seed, the same tests";
    bool zero = false;
    for (const auto& [n, verdict] : g.tests.at("class/ivanov.skh")) EXPECT_EQ(verdict, "right");
    for (const auto& [n, verdict] : g.tests.at("random/zero.skh")) {
      EXPECT_EQ(verdict, n == 0 ? "wrong" : "right") << "N = " << n;
      zero = zero || n == 0;
    }
    EXPECT_NE(g.table.find("Случайные тесты — контрольные 4–23, зерно " + std::to_string(seed) +
                           ": --seed " + std::to_string(seed) + " повторит их\n"),
              std::string::npos) << g.table;
    if (zero) {
      EXPECT_NE(g.table.find("(N = 0): неверно; F: ожидалось 1, получено 0"), std::string::npos)
          << g.table;
    }
    caught = caught || zero;
    missed = missed || !zero;
  }
  EXPECT_TRUE(caught) << "no seed of 40 drew N = 0";
  EXPECT_TRUE(missed) << "every seed drew N = 0";
}

TEST_F(GradeRandomClass, AChosenSeedIsNamedAndRepeatsTheGrading) {
  const Graded chosen = Grade(-1);
  EXPECT_NE(chosen.table.find(", зерно "), std::string::npos) << chosen.table;
  const long long seed = chosen.seed;
  ASSERT_GE(seed, 0);
  EXPECT_EQ(Grade(seed).tests, chosen.tests);
  EXPECT_NE(Grade(seed + 1).tests, chosen.tests);
}

TEST_F(GradeRandomClass, ARangeThatCannotBeReadStopsTheGrading) {
  std::string text = ReadFileBytes((kData / "random" / "factorial-random.skh").string());
  text.replace(text.find("N(цел) 0..10"), strlen("N(цел) 0..10"), "N(цел) 10..0");
  WriteFileBytes(tmp.Path() + "/bad.skh", text);
  const RunResult r = RunIt({"--grade", tmp.Path() + "/bad.skh", "class/ivanov.skh"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "skhemy-run: " + tmp.Path() + "/bad.skh: range = N(цел) 10..0: expected "
                   "NAME(TYPE) LOW..HIGH or $NAME(TYPE)[SIZE] LOW..HIGH, TYPE цел or вещ, such as "
                   "N(цел) 0..10\n");
  EXPECT_EQ(r.out, "");
}

}  // namespace
