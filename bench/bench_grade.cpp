// Grading a class: 30 learners' schemes of 40 blocks each (a chain of assignments, then a while
// loop for N!) on the 5 tests of a task. BM_GradeClass is skhemy-run --grade as a teacher runs
// it, a process per learner; BM_ControlTestsInProcess the same 150 control tests in this
// process, which shows what the processes cost.
//
// What a class costs the grading process itself, whatever its learners' schemes do:
// BM_GradeHostileClass grades 30 learners whose scheme shows a faulty formula of 64,000
// characters at every pass of a 300-pass loop, with the HTML page and the CSV file;
// BM_GradeLargeClass 500 ordinary learners. Each says the peak memory of this process (the
// grading process; the learners' processes are apart) and the size of the reports.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/Runner.h"
#include "grade/ControlTest.h"
#include "grade/RunState.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLearners = 30;
constexpr int kChain = 29;  // assignments before the loop: 40 blocks with the rest

// A scheme row: one block in the first column, the second column empty or given.
std::string Row(const std::string& kind, const std::string& text, int level = 0,
                const std::string& second = "0\\ \\ 0\\ 0\\\\") {
  return kind + "\\ " + text + "\\ 0\\ " + std::to_string(level) + "\\\\  " + second + "\n";
}

// Learner k's scheme: right, except every fifth, whose loop stops one pass early.
std::string Scheme(int k) {
  const std::string cond = k % 5 == 4 ? "R < N" : "R <= N";
  std::string rows = Row("1", "") + Row("7", "Цел  N, F, R, A, B;  Вещ  ;") + Row("3", "N") +
                     Row("5", "A := " + std::to_string(k)) + Row("5", "B := 0");
  for (int i = 0; i < kChain; ++i)
    rows += Row("5", i % 2 ? "B := B + A*" + std::to_string(i) : "A := A + B - " + std::to_string(i));
  rows += Row("5", "F := 1") + Row("5", "R := 1") + Row("15", "1;C1;" + cond, 1, "19\\ \\ 0\\ 0\\\\") +
          Row("5", "F := F*R", 1, "21\\ \\ 0\\ 0\\\\") + Row("5", "R := R + 1", 1, "21\\ \\ 0\\ 0\\\\") +
          Row("16", "1;C1;" + cond, 1, "20\\ \\ 0\\ 0\\\\") + Row("4", "F") + Row("2", "");
  const int count = static_cast<int>(std::count(rows.begin(), rows.end(), '\n'));
  return "[scheme]\n#LastBlRow = " + std::to_string(count) + "\n#LastBlCol = 2\n" + rows;
}

const char kTask[] =
    "[task]\ntopic = 3\ntitle = Факториал\n"
    "test = N(цел) = 5; -> F(цел) = 120;\n"
    "control = N(цел) = 3; -> F(цел) = 6;\n"
    "control = N(цел) = 7; -> F(цел) = 5040;\n"
    "control = N(цел) = 1; -> F(цел) = 1;\n"
    "control = N(цел) = 10; -> F(цел) = 3628800;\n";

// A learner who makes the grading pay: at each of 300 passes the run shows a message that
// quotes a faulty formula of 64,000 characters (K is not declared).
std::string HostileScheme() {
  std::string formula = "F := F*K";
  while (formula.size() < 64000) formula += "+I";
  std::string rows = Row("1", "") + Row("7", "Цел  N, F, I;  Вещ  ;") + Row("3", "N") +
                     Row("5", "F := 1") + Row("5", "I := 1") +
                     Row("15", "1;C1;I <= 300", 1, "19\\ \\ 0\\ 0\\\\") +
                     Row("5", formula, 1, "21\\ \\ 0\\ 0\\\\") +
                     Row("5", "I := I + 1", 1, "21\\ \\ 0\\ 0\\\\") +
                     Row("16", "1;C1;I <= 300", 1, "20\\ \\ 0\\ 0\\\\") + Row("4", "F") +
                     Row("2", "");
  const int count = static_cast<int>(std::count(rows.begin(), rows.end(), '\n'));
  return "[scheme]\n#LastBlRow = " + std::to_string(count) + "\n#LastBlCol = 2\n" + rows;
}

constexpr int kHostile = 30;
constexpr int kLarge = 500;

// The task and the classes, written once into a folder of their own.
class ClassFolder {
public:
  ClassFolder() : root_(MakePrivateFolder("skhemy-bench")) {
    std::ofstream(Task()) << kTask << "\n" << Scheme(0);
    fs::create_directory(Class());
    for (int k = 0; k < kLearners; ++k)
      std::ofstream(Class() + "/learner" + std::to_string(k) + ".skh") << kTask << "\n" << Scheme(k);
    fs::create_directory(Hostile());
    const std::string hostile = HostileScheme();
    for (int k = 0; k < kHostile; ++k)
      std::ofstream(Hostile() + "/learner" + std::to_string(k) + ".skh") << kTask << "\n" << hostile;
    fs::create_directory(Large());
    for (int k = 0; k < kLarge; ++k)
      std::ofstream(Large() + "/learner" + std::to_string(k) + ".skh") << kTask << "\n" << Scheme(k);
  }
  std::string Hostile() const { return root_ + "/hostile"; }
  std::string Large() const { return root_ + "/large"; }
  std::string Reports() const { return root_; }
  ~ClassFolder() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  std::string Task() const { return root_ + "/task.skh"; }
  std::string Class() const { return root_ + "/class"; }

private:
  std::string root_;
};

const ClassFolder& Folder() {
  static const ClassFolder folder;
  return folder;
}

void BM_GradeClass(benchmark::State& state) {
  const std::string jobs = std::to_string(state.range(0));
  for (auto _ : state) {
    std::ostringstream out, err;
    if (RunSkhemy({"--grade", Folder().Task(), "--jobs", jobs, Folder().Class()}, out, err) != 0 ||
        out.str().find("Итого: 30 файлов, прошли все тесты: 24 схемы") == std::string::npos)
      state.SkipWithError(("the class was not graded as it should be: " + out.str() + err.str()).c_str());
  }
  state.counters["learners"] = kLearners;
  // Each learner runs the task's 5 tests.
  state.counters["learner_tests_per_s"] =
      benchmark::Counter(kLearners * 5.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_GradeClass)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The peak memory of this process from now on: the peak so far is forgotten (Linux).
void ForgetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

// The peak resident memory of this process since ForgetPeakMemory, in MiB.
double PeakMemoryMiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

double FileMiB(const std::string& path) {
  std::error_code ec;
  return static_cast<double>(fs::file_size(path, ec)) / (1024.0 * 1024.0);
}

// skhemy-run --grade FOLDER --html --csv with the grading process's peak memory and the size of
// its reports; `ending` is the last line the table must end with.
void GradeAndMeasure(benchmark::State& state, const std::string& folder, const std::string& ending) {
  const std::string html = Folder().Reports() + "/report.html";
  const std::string csv = Folder().Reports() + "/report.csv";
  double peak = 0;
  for (auto _ : state) {
    std::ostringstream out, err;
    ForgetPeakMemory();
    const int status = RunSkhemy({"--grade", Folder().Task(), "--jobs", "2", "--html", html,
                                  "--csv", csv, folder},
                                 out, err);
    peak = std::max(peak, PeakMemoryMiB());
    if (status != 0 || out.str().find(ending) == std::string::npos)
      state.SkipWithError(("the class was not graded as it should be: " + out.str().substr(0, 2000) +
                           err.str())
                              .c_str());
  }
  state.counters["parent_peak_MiB"] = peak;
  state.counters["html_MiB"] = FileMiB(html);
  state.counters["csv_KiB"] = FileMiB(csv) * 1024;
}

void BM_GradeHostileClass(benchmark::State& state) {
  GradeAndMeasure(state, Folder().Hostile(), "Итого: 30 файлов, прошли все тесты: 0 схем\n");
}
BENCHMARK(BM_GradeHostileClass)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_GradeLargeClass(benchmark::State& state) {
  GradeAndMeasure(state, Folder().Large(), "Итого: 500 файлов, прошли все тесты: 400 схем\n");
}
BENCHMARK(BM_GradeLargeClass)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_ControlTestsInProcess(benchmark::State& state) {
  ::Task task;
  TaskError error;
  if (!ReadTaskFile(Folder().Task(), task, error)) state.SkipWithError("the task cannot be read");
  std::vector<LearnerScheme> learners(kLearners);
  std::string reason;
  for (int k = 0; k < kLearners; ++k)
    ReadLearnerScheme(Folder().Class() + "/learner" + std::to_string(k) + ".skh", learners[k], reason);
  long long steps = 0;
  for (auto _ : state) {
    int passed = 0;
    for (const LearnerScheme& l : learners) {
      const std::vector<TestResult> results = RunControlTests(task, l);
      passed += PassedCount(results);
      for (const TestResult& r : results) steps += r.Steps;
    }
    if (passed != 24 * 5 + 6)  // "<" passes N = 1 only
      state.SkipWithError("the verdicts are not the expected ones");
  }
  state.counters["steps"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ControlTestsInProcess)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
