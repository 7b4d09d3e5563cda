// What a class has in common: the same wrong answer on the same test as one line with a named
// mistake, the blocks no test reached, and the schemes that are one scheme under other names
// and another layout.
#include <unistd.h>

#include <regex>

#include "GradeFixture.h"
#include "core/GradeGroups.h"
#include "demo/RunnerRun.h"
#include "support/TestSupport.h"

namespace {

using namespace grade_fixture;

std::vector<SchemeCoverage::Block> Blocks(const std::vector<const char*>& texts) {
  std::vector<SchemeCoverage::Block> blocks;
  int row = 1;
  for (const char* t : texts) blocks.push_back({++row, 1, 5, U(t), row - 2});
  return blocks;
}

TEST(GradeGroups, AMistakeIsNamedByTheBlockThatDiffersFromTheTasksScheme) {
  const auto reference = Blocks({"F := 1", "1;C1;R <= N", "Q := A div B", "1;C1;K > 0"});
  const struct {
    const char* block;
    const char* mistake;
  } cases[] = {
      {"1;C1;R < N", "на один проход меньше («<» вместо «<=»)"},
      {"1;C1;R<N", "на один проход меньше («<» вместо «<=»)"},  // blanks aside
      {"1;C1;R <= N", ""},                                      // as the task's
      {"Q := A / B", "«/» вместо «div»"},
      {"1;C1;K >= 0", "на один проход больше («>=» вместо «>»)"},
      {"1;C1;R <= N + 1", ""},  // another change: not named
      {"1;C1;R < N - 1", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NamedMistake(Blocks({"F := 1", c.block}), reference), c.mistake) << c.block;
  }
}

TEST(GradeGroups, TheShapeOfASchemeIgnoresNamesAndPlaces) {
  const auto one = Blocks({"Цел  N, F, R;", "R := 1", "1;C1;R <= N", "F := F*R"});
  std::vector<SchemeCoverage::Block> renamed = Blocks({"Цел  N, F, K;", "K := 1", "1;C1;K <= N", "F := F*K"});
  for (auto& b : renamed) b.Col = 3;  // moved
  EXPECT_EQ(SchemeShape(renamed), SchemeShape(one));
  // Names swapped where they are used is another scheme.
  EXPECT_NE(SchemeShape(Blocks({"Цел  N, F, R;", "R := 1", "1;C1;R <= N", "F := F*N"})),
            SchemeShape(one));
  EXPECT_NE(SchemeShape(Blocks({"Цел  N, F, R;", "R := 1", "1;C1;R < N", "F := F*R"})),
            SchemeShape(one));
  // The names the tests give cannot be chosen: another name there is another scheme.
  const auto other = Blocks({"Цел  N, G, R;", "R := 1", "1;C1;R <= N", "G := G*R"});
  EXPECT_EQ(SchemeShape(other), SchemeShape(one));
  EXPECT_NE(SchemeShape(other, {U("N"), U("F")}), SchemeShape(one, {U("N"), U("F")}));
  EXPECT_EQ(SchemeShape(renamed, {U("N"), U("F")}), SchemeShape(one, {U("N"), U("F")}));
  // Blocks moved about: the same scheme to the eye of a copier, whatever their order.
  EXPECT_EQ(SchemeShape(Blocks({"Цел  N, F, R;", "1;C1;R <= N", "R := 1", "F := F*R"})),
            SchemeShape(one));
  // A block more is another scheme.
  EXPECT_NE(SchemeShape(Blocks({"Цел  N, F, R;", "R := 1", "1;C1;R <= N", "F := F*R", "F := F"})),
            SchemeShape(one));
}

class GradeGroupsClass : public CoreTest {
protected:
  // petrov's scheme with R called K, its two first assignments the other way round and an empty
  // place below the declaration: the layout changed, the scheme the same.
  std::string PetrovCopy() {
    std::string text = ReadFileBytes((kClass / "petrov.skh").string());
    const size_t scheme = text.find("[scheme]");
    std::string head = text.substr(0, scheme), body = text.substr(scheme);
    body = std::regex_replace(body, std::regex("\\bR\\b"), "K");
    const std::string f = "5\\ F := 1\\ 0\\ 0\\\\  0\\ \\ 0\\ 0\\\\\n";
    const std::string k = "5\\ K := 1\\ 0\\ 0\\\\  0\\ \\ 0\\ 0\\\\\n";
    const std::string empty = "10\\ \\ 0\\ 0\\\\  0\\ \\ 0\\ 0\\\\\n";
    EXPECT_NE(body.find(f + k), std::string::npos) << body;
    body.replace(body.find(f + k), (f + k).size(), k + f);
    body.insert(body.find("3\\ N\\"), empty);
    body.replace(body.find("#LastBlRow = 11"), 15, "#LastBlRow = 12");
    const std::string path = tmp.Path() + "/petrova.skh";
    WriteFileBytes(path, head + body);
    return path;
  }
  PrivateTmp tmp;
  InFolder here{kData};
};

TEST_F(GradeGroupsClass, CommonAnswersAndCopiesOfTheClass) {
  const std::string copy = PetrovCopy();
  const RunResult r = RunIt({"--grade", "factorial.skh", "class/ivanov.skh", "class/petrov.skh",
                             copy, "class/sidorov.skh"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find(copy + "  1 из 4"), std::string::npos) << "the copy runs as petrov's\n" << r.out;
  EXPECT_NE(r.out.find("\nЧастые неверные ответы:\n"
                       "  2 ученика: F = 24 при N = 5 (тест задачи); например, class/petrov.skh; "
                       "похоже: на один проход меньше («<» вместо «<=»)\n"
                       "  2 ученика: F = 720 при N = 7 (контрольный тест 1); например, "
                       "class/petrov.skh; похоже: на один проход меньше («<» вместо «<=»)\n"),
            std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("1 ученик:"), std::string::npos) << "one learner is no group";
  EXPECT_NE(r.out.find("\nОдинаковые схемы (с точностью до имён и расположения блоков):\n"
                       "  class/petrov.skh, " + copy + "\n"),
            std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("class/ivanov.skh, "), std::string::npos) << r.out;
}

// A test line that never enters the loop leaves its body unreached, for each learner and for the
// class.
TEST_F(GradeGroupsClass, BlocksNoTestReached) {
  std::string text = ReadFileBytes(kTeacher.string());
  text = std::regex_replace(text, std::regex("\ncontrol = [^\n]*"), "");
  text = std::regex_replace(text, std::regex("test = N\\(цел\\) = 5; -> F\\(цел\\) = 120;"),
                            "test = N(цел) = 0; -> F(цел) = 1;");
  WriteFileBytes(tmp.Path() + "/zero.skh", text);
  const RunResult r = RunIt({"--grade", tmp.Path() + "/zero.skh", "class/ivanov.skh",
                             "class/volkov.txt", "class/sidorov.skh", "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find(R"("unreached":["F := F*R","R := R + 1"])"), std::string::npos) << r.out;
  const RunResult table = RunIt({"--grade", tmp.Path() + "/zero.skh", "class/ivanov.skh",
                                 "class/volkov.txt", "class/sidorov.skh"});
  EXPECT_NE(table.out.find("\nБлоки, которые не выполнил ни один тест:\n"
                           "  «F := F*R» — 3 ученика\n  «R := R + 1» — 3 ученика\n"),
            std::string::npos) << table.out;
}

}  // namespace
