// The course under examples/: every task file reads and belongs to its topic, its schemes are
// laid out as the editor lays them out and use only the blocks of their topic, every worked
// example runs to its end matching each of its tests with the transcript checked by hand once,
// and every exercise is passed by its reference solution (tests/course/solutions) and failed by
// a wrong one (tests/course/wrong).
//
// The golden transcripts of the worked examples new to the course are under
// tests/course/golden; SKHEMY_UPDATE_GOLDEN=1 writes them anew. The four examples of the
// demonstrations run with their own transcripts, those of tests/demo/golden.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "demo/RunnerRun.h"
#include "examples/Examples.h"
#include "scheme/DataBlSch.h"
#include "support/TestSupport.h"
#include "task/Task.h"
#include "task/TaskExample.h"

namespace {

namespace fs = std::filesystem;

const fs::path kRoot = fs::path(__FILE__).parent_path().parent_path().parent_path();
const fs::path kExamples = kRoot / "examples";
const fs::path kCourse = kRoot / "tests" / "course";

// ---- the course --------------------------------------------------------------------------------

struct CourseFile {
  const char* file;    // under examples/
  const char* golden;  // a worked example: its stepping transcript; empty for an exercise
};

void PrintTo(const CourseFile& c, std::ostream* os) { *os << c.file; }

bool IsWorked(const CourseFile& c) { return *c.golden != '\0'; }

// Every file of the course, in the order of its topics. A worked example's golden transcript is
// named relative to tests/; the run to the end has ".to-end" before the extension.
const CourseFile kCourseFiles[] = {
    {"t1-fraction.skh", "demo/golden/demo_linear_fraction.txt"},
    {"t1-ex1-hypotenuse.skh", ""},
    {"t1-ex2-digits.skh", ""},
    {"t2-roots.skh", "course/golden/t2-roots.txt"},
    {"t2-ex1-max3.skh", ""},
    {"t2-ex2-leap.skh", ""},
    {"t3-factorial.skh", "demo/golden/demo_while_factorial.txt"},
    {"t3-ex1-digitsum.skh", ""},
    {"t3-ex2-triangular.skh", ""},
    {"t4-euclid.skh", "course/golden/t4-euclid.txt"},
    {"t4-ex1-digits.skh", ""},
    {"t4-ex2-series.skh", ""},
    {"t5-squares.skh", "course/golden/t5-squares.txt"},
    {"t5-ex1-harmonic.skh", ""},
    {"t5-ex2-fibonacci.skh", ""},
    {"t6-maxmin.skh", "demo/golden/demo_arrays_maxmin.txt"},
    {"t6-mean.skh", "demo/golden/demo_arrays_mean.txt"},
    {"t6-ex1-positive.skh", ""},
    {"t6-ex2-matrix.skh", ""},
    {"t7-range.skh", "course/golden/t7-range.txt"},
    {"t7-ex1-gcd3.skh", ""},
    {"t7-ex2-perimeter.skh", ""},
};

std::vector<CourseFile> Worked() {
  std::vector<CourseFile> v;
  std::copy_if(std::begin(kCourseFiles), std::end(kCourseFiles), std::back_inserter(v), IsWorked);
  return v;
}

std::vector<CourseFile> Exercises() {
  std::vector<CourseFile> v;
  std::copy_if(std::begin(kCourseFiles), std::end(kCourseFiles), std::back_inserter(v),
               [](const CourseFile& c) { return !IsWorked(c); });
  return v;
}

std::string TestName(const ::testing::TestParamInfo<CourseFile>& info) {
  std::string n = fs::path(info.param.file).stem().string();
  for (char& c : n)
    if (!isalnum(static_cast<unsigned char>(c))) c = '_';
  return n;
}

Task ReadTask(const fs::path& path) {
  Task task;
  TaskError error;
  EXPECT_TRUE(ReadTaskFile(path.string(), task, error))
      << TaskErrorText(error, TaskLang::English);
  return task;
}

// The topic a course file belongs to, by its name: "t4-..." is topic 4.
int TopicOfName(const std::string& file) { return file.size() > 1 ? file[1] - '0' : 0; }

// ---- the blocks of a scheme --------------------------------------------------------------------

// The kinds of the cells of scheme lines ("15\ 3;C1;i;1;N;1\ 0\ 1\\  19\ \ 0\ 0\\"), and the loop
// kinds of their loop heads.
struct BlocksUsed {
  std::set<int> kinds, loopKinds;
};

void CollectBlocks(const std::vector<std::string>& lines, BlocksUsed& used) {
  for (const std::string& line : lines) {
    if (line.empty() || line[0] == '#') continue;
    size_t from = 0;
    while (from < line.size()) {
      size_t end = line.find("\\\\", from);
      if (end == std::string::npos) end = line.size();
      const std::string cell = Trim(line.substr(from, end - from));
      from = end + 2;
      if (cell.empty()) continue;
      const int kind = std::atoi(cell.c_str());
      used.kinds.insert(kind);
      if (kind == bkLoopHead) {
        const size_t text = cell.find("\\ ") + 2;
        used.loopKinds.insert(std::atoi(cell.c_str() + text));
      }
    }
  }
}

BlocksUsed BlocksOf(const Task& task) {
  BlocksUsed used;
  CollectBlocks(task.Scheme, used);
  for (const TaskProcedure& p : task.Procedures) CollectBlocks(p.Lines, used);
  return used;
}

// The blocks a learner of a topic has: no branches, loops, tables or calls in topic 1; branches
// from topic 2 on; loops and tables from topic 3 on; calls in topic 7 only.
void ExpectBlocksOfTopic(const BlocksUsed& used, int topic, const std::string& what) {
  const std::pair<int, int> firstTopic[] = {
      {bkFork, 2}, {bkLoopHead, 3}, {bkTableDecl, 3}, {bkCall, 7}, {bkProcBegin, 7}};
  for (const auto& [kind, from] : firstTopic)
    EXPECT_FALSE(used.kinds.count(kind) && topic < from)
        << what << " uses a block of kind " << kind << ", which topic " << topic << " lacks";
}

// ---- the values a problem names ----------------------------------------------------------------

// The names of a test line's values, inputs and results: "$B(цел)[16] = B16.arr; -> MaxB(цел) =
// 59;" gives B and MaxB.
std::vector<std::string> ValueNames(const std::string& spec) {
  std::vector<std::string> names;
  std::string rest = spec;
  const size_t arrow = rest.find("->");
  if (arrow != std::string::npos) rest.replace(arrow, 2, ";");
  std::istringstream items(rest);
  for (std::string item; std::getline(items, item, ';');) {
    item = Trim(item);
    if (!item.empty() && item[0] == '$') item.erase(0, 1);
    const std::string name = Trim(item.substr(0, item.find('(')));
    if (!name.empty()) names.push_back(name);
  }
  return names;
}

// Whether `name` stands in `text` as a word of its own, not as a piece of a longer name.
bool NamesWord(const std::string& text, const std::string& name) {
  auto inName = [](char c) { return isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
    const size_t end = at + name.size();
    if ((at == 0 || !inName(text[at - 1])) && (end == text.size() || !inName(text[end])))
      return true;
  }
  return false;
}

// ---- checking a layout -------------------------------------------------------------------------

// What skhemy-run --check-layout says of the schemes of a task file.
RunResult CheckLayout(const fs::path& file) { return RunIt({"--check-layout", file.string()}); }

// ---- every file --------------------------------------------------------------------------------

// The course is this table: no file of examples/ is left out of it, and no other file is there.
TEST(Course, TheTableNamesEveryFileOfExamples) {
  std::set<std::string> files, listed;
  for (const auto& e : fs::directory_iterator(kExamples))
    files.insert(e.path().filename().string());
  for (const CourseFile& c : kCourseFiles) listed.insert(c.file);
  EXPECT_EQ(files, listed);
  // A worked example and at least two exercises for each of the seven topics.
  for (int topic = 1; topic <= 7; ++topic) {
    int worked = 0, exercises = 0;
    for (const CourseFile& c : kCourseFiles)
      if (TopicOfName(c.file) == topic) ++(IsWorked(c) ? worked : exercises);
    EXPECT_GE(worked, 1) << "topic " << topic;
    EXPECT_GE(exercises, 2) << "topic " << topic;
  }
}

class EveryCourseFile : public CoreTest, public ::testing::WithParamInterface<CourseFile> {
protected:
  fs::path Path() const { return kExamples / GetParam().file; }
};

TEST_P(EveryCourseFile, ReadsAndBelongsToItsTopic) {
  const CourseFile& c = GetParam();
  const Task task = ReadTask(Path());
  EXPECT_EQ(task.Topic, TopicOfName(c.file));
  EXPECT_FALSE(task.Title.empty());
  EXPECT_EQ(task.Problem.rfind("  ", 0), 0u) << "a problem starts with two blanks, as they all do";
  EXPECT_FALSE(task.Test.empty());
  EXPECT_EQ(task.IsExercise(), !IsWorked(c));
  // A worked example carries two or three control tests, an exercise three or more.
  if (IsWorked(c)) {
    EXPECT_GE(task.Controls.size(), 2u);
    EXPECT_LE(task.Controls.size(), 3u);
  } else {
    EXPECT_GE(task.Controls.size(), 3u);
  }
}

// A learner reads in the problem what each value of the tests is: every input and every result
// of the test line and the control lines is named there. A problem taken from a demonstration
// keeps its wording word for word, whatever it names.
TEST_P(EveryCourseFile, TheProblemNamesEveryValueOfItsTests) {
  const Task task = ReadTask(Path());
  for (const ExampleData* e : AllExamples())
    if (e->Problem == task.Problem) GTEST_SKIP() << "the problem of " << e->ProgramName;
  std::vector<std::string> specs = task.Controls;
  specs.insert(specs.begin(), task.Test);
  for (const std::string& spec : specs) {
    const std::vector<std::string> names = ValueNames(spec);
    EXPECT_FALSE(names.empty()) << U8(spec);
    for (const std::string& name : names)
      EXPECT_TRUE(NamesWord(task.Problem, name)) << name << " of " << U8(spec);
  }
}

// An exercise brings no scheme, and there is nothing to break the rules.
TEST_P(EveryCourseFile, SchemesAreLaidOutAsTheEditorLaysThemOut) {
  const RunResult r = CheckLayout(Path());
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "ok\n");
}

TEST_P(EveryCourseFile, SchemesUseOnlyTheBlocksOfTheirTopic) {
  const Task task = ReadTask(Path());
  const BlocksUsed used = BlocksOf(task);
  ExpectBlocksOfTopic(used, task.Topic, GetParam().file);
  if (task.IsExercise()) return;
  // Each worked example shows what its topic is about.
  switch (task.Topic) {
    case 2: EXPECT_TRUE(used.kinds.count(bkFork)); break;
    case 3: EXPECT_TRUE(used.loopKinds.count(lkWhile)); break;
    case 4: EXPECT_TRUE(used.loopKinds.count(lkUntil)); break;
    case 5: EXPECT_TRUE(used.loopKinds.count(lkFor)); break;
    case 6: EXPECT_TRUE(used.kinds.count(bkTableDecl)); break;
    case 7: EXPECT_TRUE(used.kinds.count(bkCall)); break;
  }
}

// A worked example matches every expected output of every test; an exercise, which starts from
// a begin block above an end block, runs to its end with the outputs missing.
TEST_P(EveryCourseFile, RunsToItsEndOnEveryTest) {
  const Task task = ReadTask(Path());
  const int expected = task.IsExercise() ? kRunDiffers : kRunMatched;
  for (int n = 0; n < TaskTestCount(task); ++n) {
    const RunResult r = RunIt({"--to-end", "--test", std::to_string(n), Path().string()});
    EXPECT_EQ(r.status, expected) << "test " << n << "\n" << r.out << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("\nend: the end block after "), std::string::npos) << "test " << n;
  }
}

INSTANTIATE_TEST_SUITE_P(Course, EveryCourseFile, ::testing::ValuesIn(kCourseFiles), TestName);

// ---- worked examples ---------------------------------------------------------------------------

class WorkedExample : public CoreTest, public ::testing::WithParamInterface<CourseFile> {};

// The transcript of the test line, stepped and run to the end, is the one checked by hand.
TEST_P(WorkedExample, TranscriptIsTheOneCheckedByHand) {
  const CourseFile& c = GetParam();
  const fs::path stepping = kRoot / "tests" / c.golden;
  const fs::path toEnd = fs::path(stepping).replace_extension(".to-end.txt");
  const std::string task = (kExamples / c.file).string();
  using Args = std::vector<std::string>;
  for (const auto& [golden, args] :
       {std::pair{stepping, Args{task}}, std::pair{toEnd, Args{"--to-end", task}}}) {
    const RunResult r = RunIt(args);
    EXPECT_EQ(r.status, kRunMatched);
    EXPECT_EQ(r.err, "");
    const bool ours = std::string(c.golden).rfind("course/", 0) == 0;
    if (ours && std::getenv("SKHEMY_UPDATE_GOLDEN")) {
      std::ofstream(golden, std::ios::binary) << r.out;
      continue;
    }
    ASSERT_TRUE(fs::exists(golden)) << golden;
    EXPECT_EQ(r.out, ReadFileBytes(golden.string())) << "differs from " << golden;
  }
}

INSTANTIATE_TEST_SUITE_P(Course, WorkedExample, ::testing::ValuesIn(Worked()), TestName);

// ---- exercises ---------------------------------------------------------------------------------

// The exit status of each test of an exercise run with a learner's file: the schemes and
// procedures come from the learner's file, the tests and tables from the exercise's.
std::vector<int> Grade(const fs::path& exercise, const fs::path& learner) {
  TempWorkDir dir;
  Task graded = ReadTask(exercise);
  const Task work = ReadTask(learner);
  EXPECT_EQ(work.Topic, graded.Topic) << learner;
  graded.Scheme = work.Scheme;
  graded.Procedures = work.Procedures;
  TaskError error;
  EXPECT_TRUE(WriteTaskFile("graded.skh", graded, error))
      << TaskErrorText(error, TaskLang::English);
  std::vector<int> statuses;
  for (int n = 0; n < TaskTestCount(graded); ++n)
    statuses.push_back(RunIt({"--to-end", "--test", std::to_string(n), "graded.skh"}).status);
  return statuses;
}

std::string Statuses(const std::vector<int>& statuses) {
  std::string s;
  for (size_t n = 0; n < statuses.size(); ++n)
    s += (n ? ", " : "") + ("test " + std::to_string(n) + ": " + std::to_string(statuses[n]));
  return s;
}

class Exercise : public CoreTest, public ::testing::WithParamInterface<CourseFile> {
protected:
  fs::path Path() const { return kExamples / GetParam().file; }
  fs::path Solution(const char* kind) const { return kCourse / kind / GetParam().file; }
};

TEST_P(Exercise, TheReferenceSolutionPassesEveryTest) {
  const std::vector<int> statuses = Grade(Path(), Solution("solutions"));
  ASSERT_FALSE(statuses.empty());
  EXPECT_TRUE(std::all_of(statuses.begin(), statuses.end(), [](int s) { return s == kRunMatched; }))
      << Statuses(statuses);
}

// It fails as a scheme does: a value differs, or the run does not end; every test still reads.
TEST_P(Exercise, TheWrongSolutionFailsATest) {
  const std::vector<int> statuses = Grade(Path(), Solution("wrong"));
  EXPECT_TRUE(std::any_of(statuses.begin(), statuses.end(),
                          [](int s) { return s == kRunDiffers || s == kRunNotEnded; }))
      << Statuses(statuses);
  EXPECT_EQ(std::count(statuses.begin(), statuses.end(), kRunBadInput), 0) << Statuses(statuses);
}

// The teacher's way: skhemy-run --grade the exercise with both solutions; the reference passes
// every test, the wrong one fails at least one.
TEST_P(Exercise, GradingTellsTheSolutionsApart) {
  TempWorkDir dir;
  const std::string right = Solution("solutions").string(), wrong = Solution("wrong").string();
  const RunResult r = RunIt({"--grade", Path().string(), "--json", "--jobs", "1", right, wrong});
  ASSERT_EQ(r.status, 0) << r.err;
  std::map<std::string, std::pair<int, int>> passed;  // learner: right tests, all tests
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);) {
    const size_t at = line.find("\"learner\":\"");
    ASSERT_NE(at, std::string::npos) << line;
    const std::string learner = line.substr(at + 11, line.find('"', at + 11) - at - 11);
    auto& [ok, all] = passed[learner];
    ++all;
    if (line.find("\"verdict\":\"right\"") != std::string::npos) ++ok;
  }
  const int tests = TaskTestCount(ReadTask(Path()));
  EXPECT_EQ(passed[right], std::make_pair(tests, tests));
  EXPECT_EQ(passed[wrong].second, tests);
  EXPECT_LT(passed[wrong].first, tests);
}

// Both solutions are schemes a learner of the topic could have built in the editor.
TEST_P(Exercise, SolutionsAreSchemesOfTheTopic) {
  for (const char* kind : {"solutions", "wrong"}) {
    const Task work = ReadTask(Solution(kind));
    EXPECT_FALSE(work.IsExercise()) << kind;
    ExpectBlocksOfTopic(BlocksOf(work), TopicOfName(GetParam().file), Solution(kind).string());
    const RunResult r = CheckLayout(Solution(kind));
    EXPECT_EQ(r.out, "ok\n") << kind;
  }
}

INSTANTIATE_TEST_SUITE_P(Course, Exercise, ::testing::ValuesIn(Exercises()), TestName);

}  // namespace
