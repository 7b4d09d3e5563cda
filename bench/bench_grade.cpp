// Grading a class: 30 learners' schemes of 40 blocks each (a chain of assignments, then a while
// loop for N!) on the 5 tests of a task. BM_GradeClass is skhemy-run --grade as a teacher runs
// it, a process per learner; BM_ControlTestsInProcess the same 150 control tests in this
// process, which shows what the processes cost.

#include <benchmark/benchmark.h>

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

// The task and the class, written once into a folder of their own.
class ClassFolder {
public:
  ClassFolder() : root_(MakePrivateFolder("skhemy-bench")) {
    std::ofstream(Task()) << kTask << "\n" << Scheme(0);
    fs::create_directory(Class());
    for (int k = 0; k < kLearners; ++k)
      std::ofstream(Class() + "/learner" + std::to_string(k) + ".skh") << kTask << "\n" << Scheme(k);
  }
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
        out.str().find("Итого: 30 файлов, все тесты прошли: 24") == std::string::npos)
      state.SkipWithError(("the class was not graded as it should be: " + out.str() + err.str()).c_str());
  }
  state.counters["learners"] = kLearners;
}
BENCHMARK(BM_GradeClass)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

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
