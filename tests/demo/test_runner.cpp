// skhemy-run: the transcripts of the four worked examples against their golden files, the exit
// statuses, example files with their test specifications, and the verdict on a value.
//
// The golden files were checked by hand once; SKHEMY_UPDATE_GOLDEN=1 writes them anew.
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "core/Runner.h"
#include "platform/Version.h"
#include "RunnerRun.h"
#include "scheme/DataBlSch.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// Golden transcripts live in a "golden" folder beside this source file, whatever the current
// folder is.
const fs::path kGolden = fs::path(__FILE__).parent_path() / "golden";

// Writes UTF-8 lines converted to Windows-1251, as example and specification files are.
void WriteCp1251(const fs::path& p, const std::vector<std::string>& lines) {
  // The conversion happens per line, through U, before TextFile writes it. An ASSERT inside this
  // void helper returns only from the helper, so the calling test goes on.
  TextFile f;
  ASSERT_TRUE(f.OpenWrite(p.string()));
  for (const auto& l : lines) f.WriteLine(U(l));
  f.Close();
}

// ---- golden transcripts ---------------------------------------------------------------------

struct GoldenCase {
  // The file is the golden transcript's name under kGolden; the arguments are passed to the runner
  // as given.
  const char* file;
  std::vector<std::string> args;
};

// This lets gtest print a failing parameter by its golden file name instead of dumping the
// struct's bytes.
void PrintTo(const GoldenCase& g, std::ostream* os) { *os << g.file; }

class Golden : public CoreTest, public ::testing::WithParamInterface<GoldenCase> {};

// The whole standard output is compared byte for byte with the golden file. When
// SKHEMY_UPDATE_GOLDEN is set to any value, the file is rewritten from this run and the comparison
// is skipped.
TEST_P(Golden, TranscriptIsTheOneCheckedByHand) {
  const GoldenCase& g = GetParam();
  const RunResult r = RunIt(g.args);
  EXPECT_EQ(r.status, kRunMatched);
  EXPECT_EQ(r.err, "");
  const fs::path file = kGolden / g.file;
  if (std::getenv("SKHEMY_UPDATE_GOLDEN")) {
    // The file is written in binary so the transcript's line endings are stored exactly as
    // produced.
    std::ofstream(file, std::ios::binary) << r.out;
    return;
  }
  // A missing golden file stops the test here instead of being compared as empty text.
  ASSERT_TRUE(fs::exists(file)) << file;
  EXPECT_EQ(r.out, ReadFileBytes(file.string())) << "differs from " << file;
}

// The example written as a task file runs from it with the same transcript, the problem line
// with its invitation included, and leaves only the task file in the user's folder.
TEST_P(Golden, TheExampleExportedAsATaskFileRunsTheSame) {
  const GoldenCase& g = GetParam();
  TempWorkDir dir;
  std::vector<std::string> args = g.args;
  // The last argument is always the example name, including for the "--to-end" and "--json" cases,
  // so it is what gets exported. The export must be silent on both streams.
  const RunResult exported = RunIt({"--export-task", args.back(), "exported.skh"});
  ASSERT_EQ(exported.status, kRunMatched) << exported.err;
  EXPECT_EQ(exported.out + exported.err, "");
  // The same options are kept, and only the example name is swapped for the exported file.
  args.back() = "exported.skh";
  const RunResult r = RunIt(args);
  EXPECT_EQ(r.status, kRunMatched);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, ReadFileBytes((kGolden / g.file).string())) << "differs from " << g.file;
  // Exactly one entry is left in the temporary folder, the task file. The run from it adds nothing
  // there.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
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
      // gtest names accept only letters, digits and underscores, so every other character becomes
      // '_'. For example, "demo_arrays_maxmin.to-end.txt" becomes "demo_arrays_maxmin_to_end_txt".
      std::string n = info.param.file;
      // The cast to unsigned char keeps isalnum defined for bytes above 127.
      for (char& c : n)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
      return n;
    });

// ---- the run leaves nothing behind ----------------------------------------------------------

TEST_F(CoreTest, RunnerWorksInAFolderOfItsOwnAndRemovesIt) {
  TempWorkDir dir;
  const RunResult r = RunIt({"demo_arrays_maxmin"});
  EXPECT_EQ(r.status, kRunMatched);
  // The runner changes folder while it works but must return to the one it started in.
  EXPECT_EQ(CurrentDir(), dir.Path()) << "the current folder is put back";
  EXPECT_TRUE(fs::is_empty(dir.Path())) << "nothing written into the user's folder";
  ASSERT_FALSE(WorkDir.empty());
  // The working folder the runner used, recorded in WorkDir, is not inside the user's folder: the
  // user's path is not its prefix.
  EXPECT_NE(WorkDir.rfind(dir.Path(), 0), 0u);
  EXPECT_FALSE(DirExists(WorkDir)) << "the working folder is gone";
}

TEST_F(CoreTest, RunnerJsonEventsAreOneObjectPerLine) {
  // demo_linear_fraction gives 6 steps and 4 value entries.
  const RunResult r = RunIt({"--json", "demo_linear_fraction"});
  ASSERT_EQ(r.status, kRunMatched);
  std::istringstream in(r.out);
  std::string line, last;
  int steps = 0, entries = 0;
  while (std::getline(in, line)) {
    // Every line must be a JSON object whose first key is "event". Blank or stray lines would fail
    // here.
    ASSERT_EQ(line.rfind("{\"event\":\"", 0), 0u) << line;
    if (line.rfind("{\"event\":\"step\"", 0) == 0) ++steps;
    if (line.rfind("{\"event\":\"value_entry\"", 0) == 0) ++entries;
    last = line;
  }
  EXPECT_EQ(steps, 6);
  EXPECT_EQ(entries, 4);
  // The final event carries the reason, the step count and the exit status; status 0 here matches
  // kRunMatched.
  EXPECT_EQ(last, R"({"event":"end","ended":true,"reason":"the end block","steps":6,"status":0})");
}

// ---- arguments ------------------------------------------------------------------------------

struct ArgCase {
  // The name becomes the test name through the generator below.
  const char* name;
  std::vector<std::string> args;
  const char* err;  // the first line of the fault
};

void PrintTo(const ArgCase& a, std::ostream* os) { *os << a.name; }

class BadArguments : public CoreTest, public ::testing::WithParamInterface<ArgCase> {};

// Only the first line of the error output is compared, because some faults follow their message
// with the usage text (see AFileMayBeginWithADashAfterTwoDashes).
TEST_P(BadArguments, EndWithStatusTwoAndSayWhy) {
  const ArgCase& a = GetParam();
  const RunResult r = RunIt(a.args);
  EXPECT_EQ(r.status, kRunBadInput);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err.substr(0, r.err.find('\n')), a.err);
}

// The cases show that options may come after the example ("demo_arrays_mean", "--max-steps") and
// take values either as the next argument or after "=". Zero and non-numbers are refused as step
// limits, and the decimal separator must be a single "." or ",".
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
                "skhemy-run: --picture needs a skhemy-run built with Qt"},
        ArgCase{"SeparatorWithoutValue", {"demo_arrays_mean", "--decimal-separator"},
                "skhemy-run: option --decimal-separator needs a value"},
        ArgCase{"SeparatorOtherThanPointOrComma",
                {"--decimal-separator", ";", "demo_arrays_mean"},
                "skhemy-run: --decimal-separator takes \".\" or \",\", not \";\""},
        ArgCase{"SeparatorOfTwoCharacters", {"--decimal-separator=,,", "demo_arrays_mean"},
                "skhemy-run: --decimal-separator takes \".\" or \",\", not \",,\""}),
    [](const auto& info) { return std::string(info.param.name); });

// RunSkhemy is called directly with string streams: "--help" prints exactly RunnerUsage to the
// standard output and counts as kRunMatched.
TEST(RunnerHelp, PrintsTheUsage) {
  std::ostringstream out, err;
  EXPECT_EQ(RunSkhemy({"--help"}, out, err), kRunMatched);
  EXPECT_EQ(out.str(), RunnerUsage());
  EXPECT_EQ(out.str().rfind("usage: skhemy-run [options] EXAMPLE\n", 0), 0u);
}

// "--version" wins even after an example name: only the version line is written and no run
// happens. The version itself must be three dot-separated numbers.
TEST(RunnerVersion, PrintsTheVersionAndRunsNothing) {
  std::ostringstream out, err;
  EXPECT_EQ(RunSkhemy({"demo_while_factorial", "--version"}, out, err), kRunMatched);
  EXPECT_EQ(out.str(), std::string("skhemy-run ") + SkhemyVersion() + "\n");
  EXPECT_EQ(err.str(), "");
  EXPECT_TRUE(std::regex_match(SkhemyVersion(), std::regex(R"(\d+\.\d+\.\d+)"))) << SkhemyVersion();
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

// A scheme that reads the vector V of 3 integers and writes their sum s.
const std::vector<std::string> kSumOfV = {"#LastBlRow = 7",
                                          "#LastBlCol = 1",
                                          "1\\ \\ 0\\ 0\\\\",
                                          "7\\ Цел  s;  Вещ  ;\\ 0\\ 0\\\\",
                                          "6\\ Цел  V[1..3];\\ 0\\ 0\\\\",
                                          "3\\ V\\ 0\\ 0\\\\",
                                          "5\\ s := V[1] + V[2] + V[3]\\ 0\\ 0\\\\",
                                          "4\\ s\\ 0\\ 0\\\\",
                                          "2\\ \\ 0\\ 0\\\\",
                                          "!"};

// Example, specification and table files are written in Windows-1251 under the fixture's temporary
// folder, and the absolute path is returned.
class RunnerFile : public CoreTest {
protected:
  // A name may include a subfolder such as "Arrays/V3.arr". That folder must already exist, which
  // is why the tests create it first.
  fs::path Write(const std::string& name, const std::vector<std::string>& lines) {
    const fs::path p = fs::path(dir.Path()) / name;
    WriteCp1251(p, lines);
    return p;
  }
  TempWorkDir dir;
};

TEST_F(RunnerFile, ExampleFileWithItsSpecification) {
  const fs::path scheme = Write("until.txt", kUntil);
  // For an example file, the test specification comes from "--spec": x = 3 as input, k = 3
  // expected. The result line reports the expectation, the actual value and the verdict.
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
  // The runner works elsewhere and leaves the user's example file in place.
  EXPECT_TRUE(fs::is_regular_file(scheme)) << "the user's file stays";
}

// Numbers are written with "." wherever the runner runs, and with the separator asked for by
// --decimal-separator; the value entry reads its own field back either way.
TEST_F(RunnerFile, DecimalSeparatorIsPointUnlessAsked) {
  // The scheme reads x and writes y := x/2. With x = 3.5 the result is 1.75, which puts a decimal
  // separator in the input, the stored value, the trace and the verdict.
  const fs::path scheme = Write("half.txt", {"#LastBlRow = 6", "#LastBlCol = 1",
                                             "1\\ \\ 0\\ 0\\\\",
                                             "7\\ Цел  ;  Вещ  x, y;\\ 0\\ 0\\\\",
                                             "3\\ x\\ 0\\ 0\\\\",
                                             "5\\ y := x/2\\ 0\\ 0\\\\",
                                             "4\\ y\\ 0\\ 0\\\\",
                                             "2\\ \\ 0\\ 0\\\\",
                                             "!"});
  const std::string spec = "x(вещ) = 3.5; -> y(вещ) = 1.75;";
  struct Case {
    std::vector<std::string> options;
    char before;  // the separator of the process when the runner starts
    std::vector<std::string> lines;
  };
  // Without the option, the output uses "." whatever the process separator was. With ",", every
  // number uses a comma, including the summary of real variables. "--decimal-separator=." forces a
  // point even from a ',' process.
  const Case cases[] = {
      {{}, '.', {"[3.5] -> stored x = 3.5\n", ": y = 1.75\n", "actual 1.75 - matches\n"}},
      {{}, ',', {"[3.5] -> stored x = 3.5\n", ": y = 1.75\n", "actual 1.75 - matches\n"}},
      {{"--decimal-separator", ","},
       '.',
       {"[3,5] -> stored x = 3,5\n", ": y = 1,75\n", "actual 1,75 - matches\n",
        "Вещественные: x = 3,5, y = 1,75\n"}},
      {{"--decimal-separator=."}, ',', {"[3.5] -> stored x = 3.5\n", ": y = 1.75\n"}},
  };
  for (const Case& c : cases) {
    // The trace labels each failure with the options and the starting separator, since the cases
    // share one test.
    SCOPED_TRACE(::testing::PrintToString(c.options) + " from " + c.before);
    // The process separator is set before the run and must be restored afterwards. It is then
    // reset to '.' so the next case and later tests start from a known state.
    SetDecimalSeparator(c.before);
    std::vector<std::string> args = c.options;
    args.insert(args.end(), {"--spec", spec, scheme.string()});
    const RunResult r = RunIt(args);
    EXPECT_EQ(DecimalSeparator(), c.before) << "put back after the run";
    SetDecimalSeparator('.');
    EXPECT_EQ(r.status, kRunMatched) << r.out << r.err;
    for (const std::string& line : c.lines)
      EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
  }
}

TEST_F(RunnerFile, ExampleFileNeedsASpecification) {
  const fs::path scheme = Write("until.txt", kUntil);
  // An example file carries no specification of its own, so running it without "--spec" or
  // "--spec-file" is a fault of the input (status 2).
  RunResult r = RunIt({scheme.string()});
  EXPECT_EQ(r.status, kRunBadInput);
  EXPECT_EQ(r.err,
            "skhemy-run: an example file needs its test specification (--spec or --spec-file)\n");
  EXPECT_EQ(RunIt({"--spec-file", "/no/such.spec", scheme.string()}).err,
            "skhemy-run: cannot read the test specification /no/such.spec\n");
  // A missing tables folder is reported as such when it is named by "--tables".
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
  // A table file that cannot be found under the default folder is also an input fault.
  r = RunIt({"--spec", "$V(цел)[3] = V3.arr; -> k(цел) = 3;", scheme.string()});
  EXPECT_EQ(r.status, kRunBadInput);
  EXPECT_NE(r.err.find("  Невозможно найти файл\n"), std::string::npos) << r.err;
}

TEST_F(RunnerFile, TablesAreReadFromTheGivenFolder) {
  fs::create_directory(fs::path(dir.Path()) / "data");
  Write("data/V3.arr", {"@", "4", "5", "6", "@"});
  const fs::path scheme = Write("sum.txt", kSumOfV);
  const std::string spec = "$V(цел)[3] = V3.arr; -> s(цел) = 15;";
  // "--tables" names the folder the table files are read from. V3.arr gives 4, 5 and 6, so s = 15,
  // which shows in the trace of row 6.
  RunResult r = RunIt({"--spec", spec, "--tables", (fs::path(dir.Path()) / "data").string(),
                 scheme.string()});
  EXPECT_EQ(r.status, kRunMatched) << r.out;
  EXPECT_NE(r.out.find("trace: row 6 y 1 maroon: s = 15\n"), std::string::npos);
  // Without --tables the folder "Arrays" beside the file is used.
  fs::rename(fs::path(dir.Path()) / "data", fs::path(dir.Path()) / "Arrays");
  // With no "--tables", the folder "Arrays" beside the example file is searched.
  r = RunIt({"--spec", spec, scheme.string()});
  EXPECT_EQ(r.status, kRunMatched) << r.out;
  // The run reads the table file but leaves it in place.
  EXPECT_TRUE(fs::exists(fs::path(dir.Path()) / "Arrays" / "V3.arr"));
}

// A scheme that stands still (no end block) and one that never ends.
TEST_F(RunnerFile, RunsThatDoNotEndGiveStatusThree) {
  // The scheme has a begin block, declarations and an input block but no end block. After 2 steps
  // it cannot move, and the run ends with kRunNotEnded in both modes.
  const fs::path still = Write("still.txt", {"#LastBlRow = 3", "#LastBlCol = 1",
                                             "1\\ \\ 0\\ 0\\\\",
                                             "7\\ Цел  x;  Вещ  ;\\ 0\\ 0\\\\",
                                             "3\\ x\\ 0\\ 0\\\\", "!"});
  const std::string spec = "x(цел) = 1; -> x(цел) = 1;";
  for (const char* mode : {"", "--to-end"}) {
    std::vector<std::string> args = {"--spec", spec, still.string()};
    // The mode is prepended only when it is non-empty; *mode tests its first character.
    if (*mode) args.insert(args.begin(), mode);
    const RunResult r = RunIt(args);
    EXPECT_EQ(r.status, kRunNotEnded) << mode;
    const std::string tail = "end: stuck after 2 steps; exit status 3\n";
    ASSERT_GE(r.out.size(), tail.size());
    EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail) << mode;
    EXPECT_NE(r.out.find("Исполнение алгоритма прервано."), std::string::npos) << mode;
  }
  // Nothing inside the loop changes x, which the specification sets to 1, so the loop never ends.
  // Column 2 holds the loop's exit cells.
  const fs::path endless = Write("endless.txt", {"#LastBlRow = 6", "#LastBlCol = 2",
                                                 "1\\ \\ 0\\ 0\\\\  0\\ \\ 0\\ 0\\\\",
                                                 "7\\ Цел  x;  Вещ  ;\\ 0\\ 0\\\\  0\\ \\ 0\\ 0\\\\",
                                                 "3\\ x\\ 0\\ 0\\\\  0\\ \\ 0\\ 0\\\\",
                                                 "15\\ 1;W;x > 0\\ 0\\ 1\\\\  19\\ \\ 0\\ 0\\\\",
                                                 "16\\ 1;W;x > 0\\ 0\\ 1\\\\  20\\ \\ 0\\ 0\\\\",
                                                 "2\\ \\ 0\\ 0\\\\  0\\ \\ 0\\ 0\\\\", "!"});
  for (const char* mode : {"", "--to-end"}) {
    // "--max-steps 50" bounds the run, and the transcript ends by naming the step limit and status
    // 3.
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
  // Every case reads A from A.arr (1, 2 / 3, 4). The scheme then sets A[1,1] := 1/3 and W[1] := 1,
  // and leaves W[2] and W[3] unset.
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
       "result A(вещ): expected A.arr, actual размеры 2 на 2 - DIFFERS\n"},
      {"$W(цел)[1] = W.arr;", kRunDiffers,
       "result W(цел): expected W.arr, actual длина 3 - DIFFERS\n"},
      // W[1] matches; W[2] was never given a value
      {"$W(цел)[3] = W.arr;", kRunDiffers, "result W(цел): expected W.arr, actual W[2] = "},
  };
  for (const auto& c : cases) {
    // Only the expected outputs vary between cases; the input part of the specification is the
    // same each time.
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

// Reals are compared after rounding the actual value to the expected decimals. For example,
// 30.7/12 = 2.5583... gives 2.56 and matches; 2.566 gives 2.57 and does not; with 4 decimals,
// 2.5583 is not 2.5600. The integer cases accept 119.6 for 120 but not 2.5 for 3.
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
  // The data lies beside this test folder, under tests/proc/data, located from this source file.
  const fs::path data = fs::path(__FILE__).parent_path().parent_path() / "proc" / "data";
  const std::vector<std::string> args = {"--spec-file", (data / "MaxMinProc.spec").string(),
                                         (data / "MaxMinProc.txt").string()};
  RunResult r = RunIt(args);
  ASSERT_EQ(r.status, kRunMatched) << r.out << r.err;
  // Only the table's start is pinned, up to the array parameter, since B's 16 values are not
  // spelled out here.
  const size_t in = r.out.find("param_table \" Входные параметры процедуры \"\n"
                               "  n | n(цел) | 16\n"
                               "  B[16] | B[n](цел) | ");
  const size_t out = r.out.find("param_table \" Выходные параметры процедуры \"\n"
                                "  Max | Max(цел) | 59\n");
  ASSERT_NE(in, std::string::npos) << r.out;
  ASSERT_NE(out, std::string::npos) << r.out;
  // The input parameters table must come before the output parameters table.
  EXPECT_LT(in, out);
  // The search starts at the output table, so the value under the call block must be traced after
  // it.
  const size_t underCall = r.out.find("trace: row 6 y 1 maroon: Max = 59\n", out);
  EXPECT_NE(underCall, std::string::npos) << "the output parameter's value under the call block";
  EXPECT_NE(r.out.find("result Max(цел): expected 59, actual 59 - matches\n"), std::string::npos);

  std::vector<std::string> toEnd = args;
  toEnd.insert(toEnd.begin(), "--to-end");
  r = RunIt(toEnd);
  EXPECT_EQ(r.status, kRunMatched) << r.out << r.err;
  // "--to-end" writes no parameter tables but still traces the output parameter's value under the
  // call block.
  EXPECT_EQ(r.out.find("param_table"), std::string::npos) << "a run to the end skips the tables";
  EXPECT_NE(r.out.find("trace: row 6 y 1 maroon: Max = 59\n"), std::string::npos);
}

// ---- input that cannot be used --------------------------------------------------------------

// The example file as raw bytes (as an editor may have saved it).
void WriteBytes(const fs::path& p, const std::string& bytes) {
  // The bytes are written as given, with no conversion and no line-ending translation.
  std::ofstream(p, std::ios::binary) << bytes;
}

// Every line, including the last, ends with CR LF.
std::string CrLf(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\r\n";
  return s;
}

struct InputCase {
  const char* name;
  // Bytes are used only when special is Bytes. Pipe makes a FIFO and Sparse makes an empty file
  // extended past the size limit.
  std::string bytes;  // the example file ("" with `special`)
  enum { Bytes, Pipe, Sparse } special;
  std::vector<std::string> options;  // before the example file
  const char* err;    // "%s" stands for the example file's path
};

void PrintTo(const InputCase& c, std::ostream* os) { *os << c.name; }

class UnusableInput : public RunnerFile, public ::testing::WithParamInterface<InputCase> {};

// Bad input ends at once with status 2, a message that names the user's file, and no transcript.
TEST_P(UnusableInput, EndsWithStatusTwoAndNamesTheFile) {
  const InputCase& c = GetParam();
  const fs::path file = fs::path(dir.Path()) / "example.txt";
  if (c.special == InputCase::Pipe) {
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);  // nobody writes: reading must not wait
  } else if (c.special == InputCase::Sparse) {
    // The file is extended to 4 MiB plus 1 byte, one past the limit the message names, without
    // writing its contents.
    std::ofstream(file).close();
    fs::resize_file(file, 4 * 1024 * 1024 + 1);
  } else {
    WriteBytes(file, c.bytes);
  }
  std::vector<std::string> args = c.options;
  // A default specification is added unless the case brings one, so a fault of the example file is
  // not hidden by the fault of having no specification.
  if (std::find(args.begin(), args.end(), "--spec-file") == args.end() &&
      std::find(args.begin(), args.end(), "--spec") == args.end())
    args.insert(args.end(), {"--spec", "x(цел) = 3; -> k(цел) = 3;"});
  args.push_back(file.string());
  const RunResult r = RunIt(args);
  std::string expected = c.err;
  const size_t mark = expected.find("%s");
  // The "%s" in the expected message is replaced with the real path, since the message names the
  // user's file.
  if (mark != std::string::npos) expected.replace(mark, 2, file.string());
  EXPECT_EQ(r.status, kRunBadInput);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, expected);
}

// The limits are tested one past the edge: 65537 bytes on a line, 1001 lines, and 65536 spaces
// added to a specification that is already longer than zero. The binary case gives its length, 13,
// because the literal holds a NUL that would end the string early.
INSTANTIATE_TEST_SUITE_P(
    Runner, UnusableInput,
    ::testing::Values(
        InputCase{"SpecificationFromADevice", CrLf({"#LastBlRow = 1"}), InputCase::Bytes,
                  {"--spec-file", "/dev/zero"},
                  "skhemy-run: the test specification /dev/zero is not a regular file\n"},
        InputCase{"ExampleFromAPipe", "", InputCase::Pipe, {},
                  "skhemy-run: the example file %s is not a regular file\n"},
        InputCase{"ExampleTooLarge", "", InputCase::Sparse, {},
                  "skhemy-run: the example file %s is larger than 4 MiB\n"},
        InputCase{"LineTooLong",
                  CrLf({"#LastBlRow = 1", "#LastBlCol = 1", std::string(65537, ' '), "!"}),
                  InputCase::Bytes, {},
                  "skhemy-run: line 3 of the example file %s is longer than 65536 bytes\n"},
        InputCase{"Binary", std::string("#LastBlRow\0\x01\x02", 13), InputCase::Bytes, {},
                  "skhemy-run: the example file %s is not a text file (line 1 holds a control "
                  "character)\n"},
        InputCase{"Empty", "", InputCase::Bytes, {},
                  "skhemy-run: the example file %s holds no scheme\n"},
        InputCase{"OnlyBlankLinesAndTheEnd", "\r\n   \r\n\t\r\n!\r\n", InputCase::Bytes, {},
                  "skhemy-run: the example file %s holds no scheme\n"},
        InputCase{"NotAnExample", "Dear learner,\nhere is my scheme.\n", InputCase::Bytes, {},
                  "skhemy-run: the example file %s is not an example file: it does not begin "
                  "with a line \"#LastBlRow = N\"\n"},
        InputCase{"Utf8BeyondWindows1251",
                  "#LastBlRow = 3\n#LastBlCol = 1\n1\\ \\ 0\\ 0\\\\\n7\\ Цел  日;\\ 0\\ 0\\\\\n!\n",
                  InputCase::Bytes, {},
                  "skhemy-run: the example file %s is UTF-8 text, and line 4 holds a character "
                  "that Windows-1251 does not have\n"},
        InputCase{"TooManyLines", CrLf(std::vector<std::string>(1001, "#LastBlRow = 1")),
                  InputCase::Bytes, {},
                  "skhemy-run: the example file %s has more than 1000 lines before its end line; "
                  "a scheme has at most 50 rows\n"},
        InputCase{"SpecificationTooLong", CrLf(kUntil), InputCase::Bytes,
                  {"--spec", "x(цел) = 3; -> k(цел) = 3;" + std::string(65536, ' ')},
                  "skhemy-run: the test specification is longer than 65536 bytes\n"},
        // Faults the scheme reader shows are faults of the user's file.
        InputCase{"BadBlockKind",
                  CrLf({"#LastBlRow = 2", "#LastBlCol = 1", "x\\ \\ 0\\ 0\\\\", "2\\ \\ 0\\ 0\\\\",
                        "!"}),
                  InputCase::Bytes, {},
                  "skhemy-run: the example file %s cannot be read:\n"
                  "  Ошибка в записи типа блока Blocks[1,1] !\n"},
        // The window shows a row count other than the declared one and runs what was read; a
        // scheme cut short is no scheme to grade or check.
        InputCase{"RowCountDiffers",
                  CrLf({"#LastBlRow = 3", "#LastBlCol = 1", "1\\ \\ 0\\ 0\\\\",
                        "2\\ \\ 0\\ 0\\\\", "!"}),
                  InputCase::Bytes, {},
                  "skhemy-run: the example file %s cannot be read:\n"
                  "  Число строк блоков не равно\n  введенному значению LastBlRow:\n  \n"
                  "  LastBlRow = 3\n  N = 2\n"},
        InputCase{"NoColumnCount", CrLf({"#LastBlRow = 1", "!"}), InputCase::Bytes, {},
                  "skhemy-run: the example file %s cannot be read:\n"
                  "  Ошибка в записи файла заданий\n  Отсутствует число столбцов правильной \n"
                  "  схемы алгоритма.\n"
                  "  Ошибка ввода данных!\n  \n  Неполный список параметров в файле.\n"
                  "  Ошибка в записи числа\n  столбцов блоков!\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// An example file written as an editor saves it today: UTF-8, LF. It runs as its
// Windows-1251 twin does, line for line.
TEST_F(RunnerFile, AnExampleFileInUtf8RunsAsItsWindows1251Twin) {
  // The same scheme is written twice: once in Windows-1251 through Write, once as UTF-8 with a
  // byte-order mark and LF line endings.
  const fs::path cp1251 = Write("until.txt", kUntil);
  std::string utf8;
  for (const auto& l : kUntil) utf8 += l + "\n";
  const fs::path inUtf8 = fs::path(dir.Path()) / "until-utf8.txt";
  WriteBytes(inUtf8, "\xEF\xBB\xBF" + utf8);
  const std::string spec = "x(цел) = 3; -> k(цел) = 3;";
  const RunResult a = RunIt({"--spec", spec, cp1251.string()});
  const RunResult b = RunIt({"--spec", spec, inUtf8.string()});
  EXPECT_EQ(a.status, kRunMatched) << a.out << a.err;
  EXPECT_EQ(b.status, kRunMatched) << b.out << b.err;
  // The UTF-8 file's transcript must equal the Windows-1251 file's byte for byte.
  EXPECT_EQ(b.out, a.out);
  // Its specification may be UTF-8 too.
  const fs::path specFile = fs::path(dir.Path()) / "until.spec";
  // This specification file is UTF-8 without a byte-order mark and still reads the same.
  WriteBytes(specFile, "x(цел) = 3;\n-> k(цел) = 3;\n");
  const RunResult c = RunIt({"--spec-file", specFile.string(), inUtf8.string()});
  EXPECT_EQ(c.status, kRunMatched) << c.out << c.err;
  EXPECT_EQ(c.out, a.out);
}

// Only what comes before the end line is read: blank lines after it cost nothing.
TEST_F(RunnerFile, LinesAfterTheEndLineAreNotRead) {
  const fs::path file = fs::path(dir.Path()) / "until.txt";
  // Past the "!" end line come 3 MiB of newlines and a control character. Neither the size limit
  // nor the control-character check may see them.
  WriteBytes(file, U(CrLf(kUntil)) + std::string(3 * 1024 * 1024, '\n') + "\x01 not read\r\n");
  const RunResult r = RunIt({"--spec", "x(цел) = 3; -> k(цел) = 3;", file.string()});
  EXPECT_EQ(r.status, kRunMatched) << r.err;
  EXPECT_EQ(r.err, "");
}

// ---- output that cannot be written -----------------------------------------------------------

// A stream whose every write fails, as on a full disk.
class FullDisk : public std::streambuf {
protected:
  // Both overrides report failure, so every write sets the ostream's badbit as a full device
  // would.
  int_type overflow(int_type) override { return traits_type::eof(); }
  std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

// Trace calls are accepted and dropped, and Write always fails, so only the final picture write is
// refused.
class RefusingPictures : public PictureSink {
public:
  void ClearTrace(uint32_t) override {}
  void ClearTraceRow(int, uint32_t) override {}
  void TraceWrite(int, int, uint32_t, bool, const std::string&) override {}
  bool Write(const std::string&, const SchemeView&) override { return false; }
};

TEST_F(CoreTest, OutputThatCannotBeWrittenIsNoSuccess) {
  FullDisk full;
  std::ostream out(&full);
  std::ostringstream err;
  // A transcript that cannot be written turns a run that would match into kRunBadInput.
  EXPECT_EQ(RunSkhemy({"demo_while_factorial"}, out, err), kRunBadInput);
  EXPECT_EQ(err.str(), "skhemy-run: cannot write the transcript\n");

  // The temporary folder keeps the relative "x.png" out of the source tree.
  TempWorkDir dir;
  RefusingPictures pictures;
  std::ostringstream out2, err2;
  EXPECT_EQ(RunSkhemy({"--picture", "x.png", "demo_while_factorial"}, out2, err2, &pictures),
            kRunBadInput);
  EXPECT_EQ(err2.str(), "skhemy-run: cannot write the picture x.png\n");
  // The run itself reaches the end block after 27 steps. Only the refused picture turns the exit
  // status into 2, which the transcript's last line states.
  const std::string tail = "end: the end block after 27 steps; exit status 2\n";
  ASSERT_GE(out2.str().size(), tail.size());
  EXPECT_EQ(out2.str().substr(out2.str().size() - tail.size()), tail);
}

// The picture is checked before the run: it never replaces a file the run reads (the example,
// its test specification, its tables), never goes through a link or into anything but a
// regular file.
TEST_F(RunnerFile, APictureNeverReplacesWhatTheRunReads) {
  fs::create_directory(fs::path(dir.Path()) / "Arrays");
  // This V3.arr has no end marker. It only has to exist as a file the run would read.
  Write("Arrays/V3.arr", {"@", "4", "5", "6"});
  const fs::path scheme = Write("sum.txt", kSumOfV);
  Write("spec.txt", {"$V(цел)[3] = V3.arr; -> s(цел) = 15;"});
  const std::string example = ReadFileBytes(scheme.string());
  WriteFileBytes("elsewhere.txt", "kept");
  // link.png points at elsewhere.txt. Writing the picture through it would replace "kept".
  fs::create_symlink(fs::absolute("elsewhere.txt"), "link.png");
  RefusingPictures pictures;
  const std::string input = ": one of the files read; an output never replaces an input\n";
  // The paths are compared as files the run would read, so the example, the specification and a
  // table file under Arrays are all refused. Links, devices, an empty name and a missing folder
  // are refused before anything runs.
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"--picture", "sum.txt", "--spec-file", "spec.txt", "sum.txt"},
       "skhemy-run: --picture: sum.txt" + input},
      {{"--picture", "spec.txt", "--spec-file", "spec.txt", "sum.txt"},
       "skhemy-run: --picture: spec.txt" + input},
      {{"--picture", "Arrays/V3.arr", "--spec-file", "spec.txt", "sum.txt"},
       "skhemy-run: --picture: Arrays/V3.arr" + input},
      {{"--picture", "link.png", "--spec-file", "spec.txt", "sum.txt"},
       "skhemy-run: --picture: link.png: a symbolic link; nothing is written through a link\n"},
      {{"--picture", "/dev/full", "demo_while_factorial"},
       "skhemy-run: --picture: /dev/full: not a regular file (a folder, a pipe or a device)\n"},
      {{"--picture=", "demo_while_factorial"}, "skhemy-run: --picture: an empty file name\n"},
      {{"--picture", "/no/such/dir/x.png", "demo_while_factorial"},
       "skhemy-run: --picture: /no/such/dir/x.png: its folder does not exist\n"},
  };
  for (const auto& c : cases) {
    std::ostringstream out, err;
    EXPECT_EQ(RunSkhemy(c.args, out, err, &pictures), kRunBadInput) << c.err;
    EXPECT_EQ(err.str(), c.err);
    EXPECT_EQ(out.str(), "") << "nothing was run";
  }
  // None of the refused runs changed the example or the link's target.
  EXPECT_EQ(ReadFileBytes(scheme.string()), example);
  EXPECT_EQ(ReadFileBytes("elsewhere.txt"), "kept");
}

// "--" ends the options: an example file may begin with "-".
TEST_F(RunnerFile, AFileMayBeginWithADashAfterTwoDashes) {
  const fs::path scheme = Write("-sum.txt", kSumOfV);
  fs::create_directory(fs::path(dir.Path()) / "Arrays");
  Write("Arrays/V3.arr", {"@", "4", "5", "6"});
  // Without "--", an argument starting with "-" is taken as an unknown option, and the usage text
  // follows the message.
  EXPECT_EQ(RunIt({"--spec", "$V(цел)[3] = V3.arr; -> s(цел) = 15;", "-sum.txt"}).err,
            "skhemy-run: unknown option -sum.txt\n" + RunnerUsage());
  // After "--", "-sum.txt" is the example file. Its tables come from the Arrays folder beside it.
  const RunResult r = RunIt({"--spec", "$V(цел)[3] = V3.arr; -> s(цел) = 15;", "--", "-sum.txt"});
  EXPECT_EQ(r.status, kRunMatched) << r.err;
}

// ---- table files that end early ---------------------------------------------------------------

// A table file without its end marker that ends before all rows is read as far as it goes, as
// always; the runner says so on standard error.
TEST_F(RunnerFile, ATableFileThatEndsEarlyIsNamedInAWarning) {
  fs::create_directory(fs::path(dir.Path()) / "Arrays");
  // Neither file has its "@" end marker. V3.arr stops after 2 values, and A.arr stops after 1 row.
  Write("Arrays/V3.arr", {"@", "4", "5"});
  Write("Arrays/A.arr", {"@", "1, 2"});
  const fs::path scheme = Write("sum.txt", kSumOfV);
  const std::string arrays = (fs::path(dir.Path()) / "Arrays").string() + "/";
  struct Case {
    const char* spec;
    std::string err;
  } cases[] = {
      {"$V(цел)[3] = V3.arr; -> s(цел) = 9;",
       "skhemy-run: warning: the table file " + arrays +
           "V3.arr ends after 2 of the 3 values of V; the others are 0\n"},
      {"$V(цел)[2] = V3.arr; $A(цел)[3,2] = A.arr; -> s(цел) = 9;",
       "skhemy-run: warning: the table file " + arrays +
           "A.arr ends after 1 of the 3 rows of A; the others are 0\n"},
      {"$V(цел)[2] = V3.arr; -> s(цел) = 9;", ""},
  };
  for (const auto& c : cases) {
    const RunResult r = RunIt({"--spec", c.spec, scheme.string()});
    EXPECT_EQ(r.err, c.err) << c.spec;
    // A warning does not stop the run or make it an input fault.
    EXPECT_NE(r.status, kRunBadInput) << c.spec;
  }
}

}  // namespace
