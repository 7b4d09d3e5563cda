// skhemy-run: the transcripts of the four worked examples against their golden files, the exit
// statuses, example files with their test specifications, and the verdict on a value.
//
// The golden files were checked by hand once; SKHEMY_UPDATE_GOLDEN=1 writes them anew.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/Runner.h"
#include "scheme/DataBlSch.h"
#include "support/TestSupport.h"
#include "RunnerCall.h"

namespace {

namespace fs = std::filesystem;

const fs::path kGolden = fs::path(__FILE__).parent_path() / "golden";

std::string ReadFile(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Writes UTF-8 lines converted to Windows-1251, as example and specification files are.
void WriteCp1251(const fs::path& p, const std::vector<std::string>& lines) {
  TextFile f;
  ASSERT_TRUE(f.OpenWrite(p.string()));
  for (const auto& l : lines) f.WriteLine(U(l));
  f.Close();
}

// ---- golden transcripts ---------------------------------------------------------------------

struct GoldenCase {
  const char* file;
  std::vector<std::string> args;
};

void PrintTo(const GoldenCase& g, std::ostream* os) { *os << g.file; }

class Golden : public CoreTest, public ::testing::WithParamInterface<GoldenCase> {};

TEST_P(Golden, TranscriptIsTheOneCheckedByHand) {
  const GoldenCase& g = GetParam();
  const RunResult r = RunIt(g.args);
  EXPECT_EQ(r.status, kRunMatched);
  EXPECT_EQ(r.err, "");
  const fs::path file = kGolden / g.file;
  if (std::getenv("SKHEMY_UPDATE_GOLDEN")) {
    std::ofstream(file, std::ios::binary) << r.out;
    return;
  }
  ASSERT_TRUE(fs::exists(file)) << file;
  EXPECT_EQ(r.out, ReadFile(file)) << "differs from " << file;
}

INSTANTIATE_TEST_SUITE_P(
    Runner, Golden,
    ::testing::Values(
        GoldenCase{"demo_arrays_maxmin.txt", {"demo_arrays_maxmin"}},
        GoldenCase{"demo_arrays_mean.txt", {"demo_arrays_mean"}},
        GoldenCase{"demo_linear_fraction.txt", {"demo_linear_fraction"}},
        GoldenCase{"demo_while_factorial.txt", {"demo_while_factorial"}},
        GoldenCase{"demo_arrays_maxmin.to-end.txt", {"--to-end", "demo_arrays_maxmin"}},
        GoldenCase{"demo_arrays_mean.to-end.txt", {"--to-end", "demo_arrays_mean"}},
        GoldenCase{"demo_linear_fraction.to-end.txt", {"--to-end", "demo_linear_fraction"}},
        GoldenCase{"demo_while_factorial.to-end.txt", {"--to-end", "demo_while_factorial"}},
        GoldenCase{"demo_arrays_mean.jsonl", {"--json", "demo_arrays_mean"}}),
    [](const auto& info) {
      std::string n = info.param.file;
      for (char& c : n)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
      return n;
    });

// ---- the run leaves nothing behind ----------------------------------------------------------

TEST_F(CoreTest, RunnerWorksInAFolderOfItsOwnAndRemovesIt) {
  TempWorkDir dir;
  const RunResult r = RunIt({"demo_arrays_maxmin"});
  EXPECT_EQ(r.status, kRunMatched);
  EXPECT_EQ(CurrentDir(), dir.Path()) << "the current folder is put back";
  EXPECT_TRUE(fs::is_empty(dir.Path())) << "nothing written into the user's folder";
  ASSERT_FALSE(WorkDir.empty());
  EXPECT_NE(WorkDir.rfind(dir.Path(), 0), 0u);
  EXPECT_FALSE(DirExists(WorkDir)) << "the working folder is gone";
}

TEST_F(CoreTest, RunnerJsonEventsAreOneObjectPerLine) {
  const RunResult r = RunIt({"--json", "demo_linear_fraction"});
  ASSERT_EQ(r.status, kRunMatched);
  std::istringstream in(r.out);
  std::string line, last;
  int steps = 0, entries = 0;
  while (std::getline(in, line)) {
    ASSERT_EQ(line.rfind("{\"event\":\"", 0), 0u) << line;
    if (line.rfind("{\"event\":\"step\"", 0) == 0) ++steps;
    if (line.rfind("{\"event\":\"value_entry\"", 0) == 0) ++entries;
    last = line;
  }
  EXPECT_EQ(steps, 6);
  EXPECT_EQ(entries, 4);
  EXPECT_EQ(last, R"({"event":"end","ended":true,"reason":"the end block","steps":6,"status":0})");
}

// ---- arguments ------------------------------------------------------------------------------

struct ArgCase {
  const char* name;
  std::vector<std::string> args;
  const char* err;  // the first line of the fault
};

void PrintTo(const ArgCase& a, std::ostream* os) { *os << a.name; }

class BadArguments : public CoreTest, public ::testing::WithParamInterface<ArgCase> {};

TEST_P(BadArguments, EndWithStatusTwoAndSayWhy) {
  const ArgCase& a = GetParam();
  const RunResult r = RunIt(a.args);
  EXPECT_EQ(r.status, kRunBadInput);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err.substr(0, r.err.find('\n')), a.err);
}

INSTANTIATE_TEST_SUITE_P(
    Runner, BadArguments,
    ::testing::Values(
        ArgCase{"NoExample", {}, "skhemy-run: no EXAMPLE given"},
        ArgCase{"TwoExamples",
                {"demo_arrays_mean", "demo_arrays_maxmin"},
                "skhemy-run: more than one EXAMPLE given"},
        ArgCase{"UnknownOption", {"--fast", "demo_arrays_mean"}, "skhemy-run: unknown option --fast"},
        ArgCase{"MaxStepsWithoutValue", {"demo_arrays_mean", "--max-steps"},
                "skhemy-run: option --max-steps needs a value"},
        ArgCase{"MaxStepsNotANumber", {"--max-steps", "many", "demo_arrays_mean"},
                "skhemy-run: --max-steps needs a whole number of at least 1, not \"many\""},
        ArgCase{"MaxStepsZero", {"--max-steps=0", "demo_arrays_mean"},
                "skhemy-run: --max-steps needs a whole number of at least 1, not \"0\""},
        ArgCase{"JsonWithValue", {"--json=yes", "demo_arrays_mean"},
                "skhemy-run: option --json takes no value"},
        ArgCase{"TwoSpecifications", {"--spec", "a", "--spec-file", "b", "x.txt"},
                "skhemy-run: give the test specification once: --spec or --spec-file"},
        ArgCase{"BuiltInWithSpecification", {"--spec", "N(цел) = 1; -> F(цел) = 1;",
                                            "demo_while_factorial"},
                "skhemy-run: demo_while_factorial is a built-in example and brings its own "
                "test specification and tables"},
        ArgCase{"NoSuchExample", {"/no/such/file.txt"},
                "skhemy-run: /no/such/file.txt is neither a built-in example nor a readable "
                "example file"},
        ArgCase{"PictureWithoutQt", {"--picture", "x.png", "demo_arrays_mean"},
                "skhemy-run: --picture needs a skhemy-run built with Qt"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RunnerHelp, PrintsTheUsage) {
  std::ostringstream out, err;
  EXPECT_EQ(RunSkhemy({"--help"}, out, err), kRunMatched);
  EXPECT_EQ(out.str(), RunnerUsage());
  EXPECT_EQ(out.str().rfind("usage: skhemy-run [options] EXAMPLE\n", 0), 0u);
}

// ---- example files --------------------------------------------------------------------------

const std::vector<std::string> kUntil = {
    "#LastBlRow = 8",
    "#LastBlCol = 1",
    "1\\ \\ 0\\ 0\\\\",
    "7\\ Цел  x, k;  Вещ  ;\\ 0\\ 0\\\\",
    "3\\ x\\ 0\\ 0\\\\",
    "5\\ k := 0\\ 0\\ 0\\\\",
    "15\\ 2;D1;k >= x\\ 0\\ 1\\\\",
    "5\\ k := k + 1\\ 0\\ 1\\\\",
    "16\\ 2;D1;k >= x\\ 0\\ 1\\\\",
    "2\\ \\ 0\\ 0\\\\",
    "!"};

class RunnerFile : public CoreTest {
protected:
  fs::path Write(const std::string& name, const std::vector<std::string>& lines) {
    const fs::path p = fs::path(dir.Path()) / name;
    WriteCp1251(p, lines);
    return p;
  }
  TempWorkDir dir;
};

TEST_F(RunnerFile, ExampleFileWithItsSpecification) {
  const fs::path scheme = Write("until.txt", kUntil);
  RunResult r = RunIt({"--spec", "x(цел) = 3; -> k(цел) = 3;", scheme.string()});
  EXPECT_EQ(r.status, kRunMatched) << r.out << r.err;
  EXPECT_NE(r.out.find("result k(цел): expected 3, actual 3 - matches\n"), std::string::npos);
  // The same specification from a Windows-1251 file, with the wrong expectation.
  const fs::path spec = Write("until.spec", {"x(цел) = 3;", "-> k(цел) = 4;"});
  r = RunIt({"--spec-file", spec.string(), scheme.string()});
  EXPECT_EQ(r.status, kRunDiffers);
  EXPECT_NE(r.out.find("result k(цел): expected 4, actual 3 - DIFFERS\n"), std::string::npos);
  // An expected output the scheme does not have.
  r = RunIt({"--spec", "x(цел) = 3; -> z(вещ) = 1.5;", scheme.string()});
  EXPECT_EQ(r.status, kRunDiffers);
  EXPECT_NE(r.out.find("result z(вещ): expected 1.5, actual нет такой переменной - DIFFERS\n"),
            std::string::npos);
  EXPECT_TRUE(fs::is_regular_file(scheme)) << "the user's file stays";
}

TEST_F(RunnerFile, ExampleFileNeedsASpecification) {
  const fs::path scheme = Write("until.txt", kUntil);
  RunResult r = RunIt({scheme.string()});
  EXPECT_EQ(r.status, kRunBadInput);
  EXPECT_EQ(r.err,
            "skhemy-run: an example file needs its test specification (--spec or --spec-file)\n");
  EXPECT_EQ(RunIt({"--spec-file", "/no/such.spec", scheme.string()}).err,
            "skhemy-run: cannot read the test specification /no/such.spec\n");
  EXPECT_EQ(RunIt({"--spec", "x(цел) = 3; -> k(цел) = 3;", "--tables", "/no/such/dir",
                   scheme.string()})
                .err,
            "skhemy-run: the tables folder /no/such/dir does not exist\n");
  // A specification that does not parse, with the messages that say why.
  r = RunIt({"--spec", "x(цел) = 3; -> k(цел = 3;", scheme.string()});
  EXPECT_EQ(r.status, kRunBadInput);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "skhemy-run: the test specification cannot be read: x(цел) = 3; -> k(цел = 3;\n"
            "  Ошибка в записи типа переменной k !\n"
            "  Ошибка в файле заданий.\n  \n  Выходные данные\n  k(цел = 3;\n");
  r = RunIt({"--spec", "$V(цел)[3] = V3.arr; -> k(цел) = 3;", scheme.string()});
  EXPECT_EQ(r.status, kRunBadInput);
  EXPECT_NE(r.err.find("  Невозможно найти файл\n"), std::string::npos) << r.err;
}

TEST_F(RunnerFile, TablesAreReadFromTheGivenFolder) {
  fs::create_directory(fs::path(dir.Path()) / "data");
  Write("data/V3.arr", {"@", "4", "5", "6", "@"});
  const fs::path scheme = Write("sum.txt", {"#LastBlRow = 7", "#LastBlCol = 1",
                                            "1\\ \\ 0\\ 0\\\\",
                                            "7\\ Цел  s;  Вещ  ;\\ 0\\ 0\\\\",
                                            "6\\ Цел  V[1..3];\\ 0\\ 0\\\\",
                                            "3\\ V\\ 0\\ 0\\\\",
                                            "5\\ s := V[1] + V[2] + V[3]\\ 0\\ 0\\\\",
                                            "4\\ s\\ 0\\ 0\\\\",
                                            "2\\ \\ 0\\ 0\\\\",
                                            "!"});
  const std::string spec = "$V(цел)[3] = V3.arr; -> s(цел) = 15;";
  RunResult r = RunIt({"--spec", spec, "--tables", (fs::path(dir.Path()) / "data").string(),
                 scheme.string()});
  EXPECT_EQ(r.status, kRunMatched) << r.out;
  EXPECT_NE(r.out.find("trace: row 6 y 1 maroon: s = 15\n"), std::string::npos);
  // Without --tables the folder "Arrays" beside the file is used.
  fs::rename(fs::path(dir.Path()) / "data", fs::path(dir.Path()) / "Arrays");
  r = RunIt({"--spec", spec, scheme.string()});
  EXPECT_EQ(r.status, kRunMatched) << r.out;
  EXPECT_TRUE(fs::exists(fs::path(dir.Path()) / "Arrays" / "V3.arr"));
}

// A scheme that stands still (no end block) and one that never ends.
TEST_F(RunnerFile, RunsThatDoNotEndGiveStatusThree) {
  const fs::path still = Write("still.txt", {"#LastBlRow = 3", "#LastBlCol = 1",
                                             "1\\ \\ 0\\ 0\\\\",
                                             "7\\ Цел  x;  Вещ  ;\\ 0\\ 0\\\\",
                                             "3\\ x\\ 0\\ 0\\\\", "!"});
  const std::string spec = "x(цел) = 1; -> x(цел) = 1;";
  for (const char* mode : {"", "--to-end"}) {
    std::vector<std::string> args = {"--spec", spec, still.string()};
    if (*mode) args.insert(args.begin(), mode);
    const RunResult r = RunIt(args);
    EXPECT_EQ(r.status, kRunNotEnded) << mode;
    const std::string tail = "end: stuck after 2 steps; exit status 3\n";
    ASSERT_GE(r.out.size(), tail.size());
    EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail) << mode;
    EXPECT_NE(r.out.find("Исполнение алгоритма прервано."), std::string::npos) << mode;
  }
  const fs::path endless = Write("endless.txt", {"#LastBlRow = 6", "#LastBlCol = 2",
                                                 "1\\ \\ 0\\ 0\\\\  0\\ \\ 0\\ 0\\\\",
                                                 "7\\ Цел  x;  Вещ  ;\\ 0\\ 0\\\\  0\\ \\ 0\\ 0\\\\",
                                                 "3\\ x\\ 0\\ 0\\\\  0\\ \\ 0\\ 0\\\\",
                                                 "15\\ 1;W;x > 0\\ 0\\ 1\\\\  19\\ \\ 0\\ 0\\\\",
                                                 "16\\ 1;W;x > 0\\ 0\\ 1\\\\  20\\ \\ 0\\ 0\\\\",
                                                 "2\\ \\ 0\\ 0\\\\  0\\ \\ 0\\ 0\\\\", "!"});
  for (const char* mode : {"", "--to-end"}) {
    std::vector<std::string> args = {"--max-steps", "50", "--spec", spec, endless.string()};
    if (*mode) args.insert(args.begin(), mode);
    const RunResult r = RunIt(args);
    EXPECT_EQ(r.status, kRunNotEnded) << mode;
    const std::string tail = "end: step limit after 50 steps; exit status 3\n";
    ASSERT_GE(r.out.size(), tail.size());
    EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail) << mode;
  }
}

// Expected tables are compared element by element, a real one to the decimals its file writes.
TEST_F(RunnerFile, ExpectedTablesAreComparedElementByElement) {
  fs::create_directory(fs::path(dir.Path()) / "Arrays");
  Write("Arrays/A.arr", {"@", "1, 2", "3, 4", "@"});
  Write("Arrays/A2.arr", {"@", "0.33, 2", "3, 4", "@"});
  Write("Arrays/A3.arr", {"@", "0.34, 2", "3, 4", "@"});
  Write("Arrays/W.arr", {"@", "1", "0", "0", "@"});
  const fs::path scheme = Write("tables.txt", {"#LastBlRow = 6",
                                               "#LastBlCol = 1",
                                               "1\\ \\ 0\\ 0\\\\",
                                               "6\\ Цел  W[1..3];  Вещ  A[1..2,1..2];\\ 0\\ 0\\\\",
                                               "3\\ A\\ 0\\ 0\\\\",
                                               "5\\ A[1,1] := 1/3\\ 0\\ 0\\\\",
                                               "5\\ W[1] := 1\\ 0\\ 0\\\\",
                                               "2\\ \\ 0\\ 0\\\\",
                                               "!"});
  struct Case {
    const char* expected;  // the expected outputs of the test data
    int status;
    const char* result;    // the start of the result line
  } cases[] = {
      {"$A(вещ)[2,2] = A2.arr;", kRunMatched,
       "result A(вещ): expected A2.arr, actual все элементы совпадают - matches\n"},
      {"$A(вещ)[2,2] = A3.arr;", kRunDiffers, "result A(вещ): expected A3.arr, actual A[1,1] = "},
      {"$A(вещ)[2,1] = A.arr;", kRunDiffers,
       "result A(вещ): expected A.arr, actual размеры 2,2 - DIFFERS\n"},
      {"$W(цел)[1] = W.arr;", kRunDiffers,
       "result W(цел): expected W.arr, actual длина 3 - DIFFERS\n"},
      // W[1] matches; W[2] was never given a value
      {"$W(цел)[3] = W.arr;", kRunDiffers, "result W(цел): expected W.arr, actual W[2] = "},
  };
  for (const auto& c : cases) {
    const std::string spec = std::string("$A(вещ)[2,2] = A.arr; -> ") + c.expected;
    const RunResult r = RunIt({"--spec", spec, scheme.string()});
    EXPECT_EQ(r.status, c.status) << spec << "\n" << r.out << r.err;
    EXPECT_NE(r.out.find(c.result), std::string::npos) << spec << "\n" << r.out;
  }
}

// ---- verdicts -------------------------------------------------------------------------------

TEST(RunnerVerdict, DecimalsAsWritten) {
  struct Case {
    const char* text;
    int decimals;
  } cases[] = {{"2.56", 2}, {"120", 0}, {"-0.5", 1}, {"2.5e-1", 2}, {"1.25E2", 0},
               {"3.", 0},   {" 7.125 ", 3}, {"5e3", 0}};
  for (const auto& c : cases) EXPECT_EQ(WrittenDecimals(c.text), c.decimals) << c.text;
}

TEST(RunnerVerdict, RealsMatchWhenRoundedIntegersWhenEqual) {
  struct Case {
    long double actual, expected;
    bool integer;
    int decimals;
    bool match;
  } cases[] = {
      {2.5583L, 2.56L, false, 2, true},  {30.7L / 12, 2.56L, false, 2, true},
      {2.564L, 2.56L, false, 2, true},   {2.566L, 2.56L, false, 2, false},
      {2.5583L, 2.6L, false, 1, true},   {2.5583L, 2.558L, false, 3, true},
      {2.5583L, 2.56L, false, 4, false}, {120, 120, true, 0, true},
      {121, 120, true, 0, false},        {119.6L, 120, true, 0, true},
      {-3.04L, -3, false, 1, true},
      // Half-way values round to either neighbour: 2.125 is 2.13 rounded half up, 2.12 to even.
      {2.125L, 2.13L, false, 2, true},   {2.125L, 2.12L, false, 2, true},
      {-2.125L, -2.13L, false, 2, true}, {0.5L, 1, false, 0, true},
      {2.125L, 2.14L, false, 2, false},  {2.1251L, 2.12L, false, 2, false},
      {2.5L, 3, true, 0, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ValueMatches(c.actual, c.expected, c.integer, c.decimals), c.match)
        << static_cast<double>(c.actual) << " vs " << static_cast<double>(c.expected);
}

// The example of topic 7 under tests/proc/data: its main scheme calls MaxMin on the 16 values of
// B16.arr. Stepping shows both parameter tables and writes the result under the call block; a
// run to the end skips the tables.
TEST_F(CoreTest, RunnerRunsAProcedureExampleWithItsParameterTables) {
  const fs::path data = fs::path(__FILE__).parent_path().parent_path() / "proc" / "data";
  const std::vector<std::string> args = {"--spec-file", (data / "MaxMinProc.spec").string(),
                                         (data / "MaxMinProc.txt").string()};
  RunResult r = RunIt(args);
  ASSERT_EQ(r.status, kRunMatched) << r.out << r.err;
  const size_t in = r.out.find("param_table \" Входные параметры процедуры \"\n"
                               "  n | n(цел) | 16\n"
                               "  B[16] | B[n](цел) | ");
  const size_t out = r.out.find("param_table \" Выходные параметры процедуры \"\n"
                                "  Max | Max(цел) | 59\n");
  ASSERT_NE(in, std::string::npos) << r.out;
  ASSERT_NE(out, std::string::npos) << r.out;
  EXPECT_LT(in, out);
  const size_t underCall = r.out.find("trace: row 6 y 1 maroon: Max = 59\n", out);
  EXPECT_NE(underCall, std::string::npos) << "the output parameter's value under the call block";
  EXPECT_NE(r.out.find("result Max(цел): expected 59, actual 59 - matches\n"), std::string::npos);

  std::vector<std::string> toEnd = args;
  toEnd.insert(toEnd.begin(), "--to-end");
  r = RunIt(toEnd);
  EXPECT_EQ(r.status, kRunMatched) << r.out << r.err;
  EXPECT_EQ(r.out.find("param_table"), std::string::npos) << "a run to the end skips the tables";
  EXPECT_NE(r.out.find("trace: row 6 y 1 maroon: Max = 59\n"), std::string::npos);
}

}  // namespace
