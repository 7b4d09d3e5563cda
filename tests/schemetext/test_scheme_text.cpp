// The text form of a scheme: every shipped scheme (the course, the four examples, the schemes of
// the tests) and the seeded random structures of the structure tests go grid -> text -> grid
// and text -> structure -> text unchanged; the text reads as a teacher writes it (any letter
// case, comments, "шаг" left out, the forms that hold any text); every fault names its line and
// column.
#include <filesystem>
#include <functional>
#include <map>

#include "examples/Examples.h"
#include "schemetext/SchemeText.h"
#include "structure/StructureTesting.h"
#include "support/TestSupport.h"
#include "task/Task.h"

namespace {

namespace fs = std::filesystem;

// Three levels up from this source file, tests/schemetext -> tests -> the root, so the examples
// and tests folders are found from the source tree and not from the working directory.
const fs::path kRoot = fs::path(__FILE__).parent_path().parent_path().parent_path();

// UTF-8 lines -> Windows-1251 lines, and back.
std::vector<std::string> Cp(const std::vector<std::string>& utf8) {
  std::vector<std::string> out;
  for (const std::string& l : utf8) out.push_back(W(l));
  return out;
}
// Each line gets a "\n" after it, so an expected text always ends with a newline; used both in
// failure output and in exact comparisons.
std::string Shown(const std::vector<std::string>& cp1251) {
  std::string t;
  for (const std::string& l : cp1251) t += ToUtf8(l) + "\n";
  return t;
}

// One scheme to round-trip: a name for failure output and the role that decides which begin and
// end lines its text must have.
struct NamedGrid {
  std::string Name;
  SchemeRole Role;
  SchemeGrid Grid;
};

// A grid conversion failure is recorded as a non-fatal expectation and the grid is returned
// anyway, so collecting the rest of the schemes goes on.
SchemeGrid SectionGrid(const std::vector<std::string>& lines, const std::string& name) {
  SchemeGrid g;
  EXPECT_TRUE(GridOfSchemeLines(lines, g)) << name;
  return g;
}

// Every scheme of every task file of the course and of the tests.
std::vector<NamedGrid> TaskFileSchemes() {
  std::vector<NamedGrid> out;
  // Walks both folders recursively and takes only .skh task files.
  for (const fs::path& dir : {kRoot / "examples", kRoot / "tests"}) {
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
      if (entry.path().extension() != ".skh") continue;
      Task t;
      TaskError e;
      const std::string name = fs::relative(entry.path(), kRoot).string();
      if (!ReadTaskFile(entry.path().string(), t, e)) continue;  // files of faults on purpose
      // An exercise adds no main scheme; every procedure of the task adds one grid in the
      // procedure role, named by file and procedure name.
      if (!t.IsExercise()) out.push_back({name, SchemeRole::Main, SectionGrid(t.Scheme, name)});
      for (const TaskProcedure& p : t.Procedures)
        out.push_back({name + " " + p.Name, SchemeRole::Procedure, SectionGrid(p.Lines, name)});
    }
  }
  return out;
}

// The schemes of the four examples and of the example files of the tests.
std::vector<NamedGrid> ExampleSchemes() {
  TempWorkDir dir;
  std::vector<NamedGrid> out;
  // Grid 0 of an example is its main scheme and every later grid a procedure; names get the index,
  // as "name 0", "name 1".
  auto add = [&out](const std::string& name, const std::vector<std::string>& lines) {
    const std::vector<SchemeGrid> grids = SchemesOfExample(lines);
    for (size_t k = 0; k < grids.size(); ++k)
      out.push_back({name + " " + std::to_string(k),
                     k == 0 ? SchemeRole::Main : SchemeRole::Procedure, grids[k]});
  };
  for (const ExampleData* e : AllExamples()) add(e->ProgramName, e->SchemeLines);
  // Two scheme files kept under tests are read as lines straight from the source tree.
  for (const char* file : {"tests/proc/data/MaxMinProc.txt", "tests/grade/data/class/volkov.txt"})
    add(file, FileLines((kRoot / file).string()));
  return out;
}

// Two checks: grid -> text -> grid must give the same grid, with the first differing cell
// reported; and reading the text into a structure and writing it again must give the same lines.
// An ASSERT here returns only from this helper, so the caller goes on with the next scheme.
void ExpectRoundTrips(const std::string& name, SchemeRole role, const SchemeGrid& grid) {
  std::vector<std::string> text;
  ASSERT_TRUE(TextOfGrid(grid, role, text)) << name;
  SchemeGrid back;
  TextError e;
  ASSERT_TRUE(GridOfSchemeText(text, role, back, e))
      << name << ": " << TextErrorWhat(e, TextLang::English) << "\n" << Shown(text);
  // Computed before the comparison and used only in its failure message.
  const CellDiff d = FirstDifference(back, grid);
  EXPECT_TRUE(SameGrid(back, grid)) << name << ": differs at " << d.Row << "," << d.Col << "\n"
                                    << Shown(text) << GridText(back) << GridText(grid);
  const TextReadResult read = ReadSchemeText(text, role);
  ASSERT_TRUE(read.Ok) << name;
  EXPECT_EQ(SchemeTextLines(read.Scheme), text) << name;
}

TEST(SchemeText, EveryShippedSchemeGoesGridTextGridUnchanged) {
  int strict = 0, course = 0;
  std::vector<NamedGrid> all = TaskFileSchemes();
  for (NamedGrid& g : ExampleSchemes()) all.push_back(std::move(g));
  for (const NamedGrid& g : all) {
    // Only schemes the structure reader accepts are round-tripped; every scheme whose name starts
    // with "examples" (the rfind at 0 is a prefix test) must be accepted.
    const bool laidOut = ReadStructure(g.Grid, g.Role).Ok;
    if (g.Name.rfind("examples", 0) == 0) {
      EXPECT_TRUE(laidOut) << g.Name << ": the course is laid out as the editor lays it out";
      ++course;
    }
    if (!laidOut) continue;  // a scheme written by hand: no text gives it (see --relayout)
    ++strict;
    ExpectRoundTrips(g.Name, g.Role, g.Grid);
  }
  // Both counts guard the collection itself: if fewer files are found after a path or filter
  // change, the test fails instead of passing with little checked.
  EXPECT_EQ(course, 9) << "the eight worked examples of the course and the procedure of one";
  EXPECT_GE(strict, 50);
}

// A fixed base plus the index, so any failing case can be run again from the seed printed with it.
uint64_t Seed(int i) { return 20240601u + static_cast<uint64_t>(i); }

// Texts of every sort in blocks of every kind, loops without names or with empty parts.
TEST(SchemeText, RandomStructuresGoStructureTextStructureUnchanged) {
  int laidOut = 0;
  // Every structure must read back exactly from its text; only those LayOut accepts go on to the
  // grid round trip.
  for (int i = 0; i < 1500; ++i) {
    TestRandom rnd(Seed(i));
    const Structure s = WildStructure(rnd, rnd.Between(0, 40), rnd.Between(0, 4));
    const std::vector<std::string> text = SchemeTextLines(s);
    const TextReadResult r = ReadSchemeText(text);
    ASSERT_TRUE(r.Ok) << "seed " << Seed(i) << ": " << TextErrorWhat(r.Error, TextLang::English)
                      << "\n" << Shown(text);
    ASSERT_EQ(r.Scheme, s) << "seed " << Seed(i) << "\n" << Shown(text);
    const LayoutResult lay = LayOut(s);
    if (!lay.Ok) continue;
    ++laidOut;
    ExpectRoundTrips("seed " + std::to_string(Seed(i)), SchemeRole::Any, lay.Grid);
    // Stops at the first seed with a failure, so one fault does not repeat over the remaining
    // iterations.
    if (HasFailure()) return;
  }
  // At least 1000 of the 1500 structures must lay out, so the grid round trip is not skipped for
  // most seeds.
  EXPECT_GT(laidOut, 1000);
}

// ---- the text as it is written -------------------------------------------------------------

// The procedure of the course's worked example of topic 7, as the studio and skhemy-run write it.
TEST(SchemeText, TheWrittenTextReadsAsTheSchemePictureDoes) {
  Task t;
  TaskError e;
  // The topic 7 course file must hold exactly one procedure, which is turned into text from its
  // grid.
  ASSERT_TRUE(ReadTaskFile((kRoot / "examples" / "t7-range.skh").string(), t, e));
  ASSERT_EQ(t.Procedures.size(), 1u);
  std::vector<std::string> text;
  ASSERT_TRUE(TextOfGrid(SectionGrid(t.Procedures[0].Lines, "MaxMin"), SchemeRole::Procedure, text));
  // The written form keeps the declaration as stored, with its double blanks and the empty real
  // list "Вещ  ;", writes "шаг 1" in the for head, and indents each body level by four blanks.
  EXPECT_EQ(Shown(text),
            "процедура MaxMin(Вход: Цел n; X[1..n] Выход: Цел Max, Min)\n"
            "описание переменных: Цел  i;  Вещ  ;\n"
            "Max := X[1]\n"
            "Min := X[1]\n"
            "цикл C1 для i от 2 до n шаг 1\n"
            "    если X[i] > Max\n"
            "        Max := X[i]\n"
            "    если X[i] < Min\n"
            "        Min := X[i]\n"
            "конец процедуры\n");
}

// Each block of a hand-made structure with the line it is written as.
TEST(SchemeText, EveryKindOfBlockHasItsLine) {
  // An lkUntil loop writes only "цикл NAME" at its head and its condition on a "до" line under the
  // body; an lkFor loop writes parameter, from, to and step in its head.
  LoopSpec until;
  until.Kind = lkUntil;
  until.Name = "C2";
  until.Cond = "b = 0";
  LoopSpec forLoop;
  forLoop.Kind = lkFor;
  forLoop.Name = "C3";
  forLoop.Param = "i";
  forLoop.From = "1";
  forLoop.To = "n";
  forLoop.Step = "-1";
  Structure s;
  // The first branch has an empty yes path and one else block, so "иначе" follows "если" at once;
  // the second branch has both paths empty and writes only its "если" line. Spec kind 1 in "1;C4;x
  // > 0" is the while form.
  s.Main = {SimpleBlock(bkVarDecl, W("Цел  a, b, i, n;  Вещ  x;")),
            SimpleBlock(bkTableDecl, W("Цел  B[1..5];")),
            SimpleBlock(bkInput, "a, b"),
            BranchBlock("a > b", {}, {A("x := 1")}),
            BranchBlock("a = b"),
            LoopBlock(until, {A("b := b - 1")}),
            LoopBlock(forLoop, {Loop(kW, {A("x := x + 1")})}),
            LoopBlock(SplitLoopSpec("1;C4;x > 0")),
            SimpleBlock(bkCall, W("P(Вход: Цел a Выход: Цел b)")),
            SimpleBlock(bkOutput, "x, B[1]")};
  EXPECT_EQ(Shown(SchemeTextLines(s)),
            "начало\n"
            "описание переменных: Цел  a, b, i, n;  Вещ  x;\n"
            "описание таблиц: Цел  B[1..5];\n"
            "ввод a, b\n"
            "если a > b\n"
            "иначе\n"
            "    x := 1\n"
            "если a = b\n"
            "цикл C2\n"
            "    b := b - 1\n"
            "до b = 0\n"
            "цикл C3 для i от 1 до n шаг -1\n"
            "    цикл W пока x<3\n"
            "        x := x + 1\n"
            "цикл C4 пока x > 0\n"
            "вызов P(Вход: Цел a Выход: Цел b)\n"
            "вывод x, B[1]\n"
            "конец\n");
}

// Texts the plain form cannot hold are written in the form that holds any text, and read back.
TEST(SchemeText, TextsThePlainFormCannotHoldTakeTheOtherForm) {
  // A block and the line it must be written as, second in the text after the begin line.
  struct Case {
    StructBlock block;
    const char* line;
  };
  // The spec strings are "kind;name;..." with kind 1 while, 2 until and 3 for; a for spec goes on
  // with parameter, from, to and step.
  LoopSpec spaced = SplitLoopSpec(W("1;мой цикл;x > 0"));
  LoopSpec named = SplitLoopSpec(W("1;пока;x > 0"));
  // The name is a quote followed by b; inside quotes a quote is doubled, so the head is written as
  // """b" and, for an until loop, holds no condition.
  LoopSpec quote = SplitLoopSpec("2;\"b;x > 0");
  // The start value "a  до 3" holds the word "до", so the "от ... до" form cannot hold it and the
  // "для:" form separates the parts with "; ".
  LoopSpec parts = SplitLoopSpec(W("3;C1;i;a  до 3;n;1"));
  // With an empty name no name is written, and empty for parts stay as empty fields between the
  // separators.
  LoopSpec empty = SplitLoopSpec("3;;i;;n;");
  // An assignment without ":=", an empty one, one starting with a keyword and one starting with
  // "#", which would otherwise read as a comment line, are all written after the word
  // "присваивание".
  const Case cases[] = {
      {A("x = 5"), "присваивание x = 5"},
      {A(""), "присваивание"},
      {A(W("ввод := 1")), "присваивание ввод := 1"},
      {A("#x := 1"), "присваивание #x := 1"},
      {SimpleBlock(bkInput, ""), "ввод"},
      {SimpleBlock(bkOutput, "#x"), "вывод #x"},
      {BranchBlock("", {A("x := 1")}), "если"},
      {LoopBlock(spaced), "цикл \"мой цикл\" пока x > 0"},
      {LoopBlock(named), "цикл \"пока\" пока x > 0"},
      {LoopBlock(quote), "цикл \"\"\"b\""},
      {LoopBlock(parts), "цикл C1 для: i; a  до 3; n; 1"},
      {LoopBlock(empty), "цикл для: i; ; n;"},
  };
  for (const Case& c : cases) {
    Structure s;
    s.Main = {c.block};
    const std::vector<std::string> text = SchemeTextLines(s);
    // At least the begin line, the block's line and the end line.
    ASSERT_GE(text.size(), 3u);
    EXPECT_EQ(ToUtf8(text[1]), c.line);
    const TextReadResult r = ReadSchemeText(text);
    ASSERT_TRUE(r.Ok) << c.line << ": " << TextErrorWhat(r.Error, TextLang::English);
    EXPECT_EQ(r.Scheme, s) << c.line;
  }
}

// ---- the text as a teacher writes it --------------------------------------------------------

TEST(SchemeText, AHandWrittenTextReadsInAnyLetterCaseWithComments) {
  const TextReadResult r = ReadSchemeText(Cp({
      "# Наибольший общий делитель",
      "НАЧАЛО",
      "Описание Переменных:  Цел a, b, r",
      "",
      "Ввод a, b",
      "Цикл C1",
      "  # тело цикла",
      "  r := a mod b",
      "  a := b",
      "",
      "  b := r",
      "ДО b = 0",
      "цикл C2 ДЛЯ i ОТ 1 ДО 3",
      "        если i > 1",
      "                a := a + 1",
      "        иначе",
      "                b := 1",
      "вывод a",
      "Конец   Процедуры",
  }));
  ASSERT_FALSE(r.Ok) << "a main scheme ends with «конец»";
  EXPECT_EQ(r.Error.Fault, TextFault::WrongEnd);
  EXPECT_EQ(r.Error.Line, 19);

  // Letter case of keywords does not matter, not even for "ДО" inside the for head, and indent
  // widths of 2 and 8 blanks are accepted as long as each level is consistent.
  std::vector<std::string> lines = Cp({"НАЧАЛО", "Описание Переменных:  Цел a, b, r",
                                       "Цикл C1", "  r := a mod b", "ДО b = 0",
                                       "цикл C2 ДЛЯ i ОТ 1 ДО 3", "        если i > 1",
                                       "                a := a + 1", "        иначе",
                                       "                b := 1", "КОНЕЦ"});
  const TextReadResult ok = ReadSchemeText(lines);
  ASSERT_TRUE(ok.Ok) << TextErrorWhat(ok.Error, TextLang::English);
  // The text leaves out "шаг", and the structure still holds a step of 1.
  LoopSpec c2 = SplitLoopSpec("3;C2;i;1;3;1");
  Structure want;
  want.Main = {SimpleBlock(bkVarDecl, W("Цел a, b, r")),
               LoopBlock(SplitLoopSpec("2;C1;b = 0"), {A("r := a mod b")}),
               LoopBlock(c2, {BranchBlock("i > 1", {A("a := a + 1")}, {A("b := 1")})})};
  EXPECT_EQ(ok.Scheme, want) << "«шаг» left out is a step of 1";
}

TEST(SchemeText, APathOrBodyMayBeEmpty) {
  // "иначе" directly after "если" at the same indent gives two empty paths; the W and U loops have
  // no body; V has an empty end part in the "для:" form.
  const TextReadResult r = ReadSchemeText(Cp({
      "процедура P",
      "если a > 0",
      "иначе",
      "цикл W пока a < 3",
      "цикл U",
      "до a = 0",
      "если a = 0",
      "    цикл V для: i; 1; ; 1",
      "конец процедуры",
  }));
  ASSERT_TRUE(r.Ok) << TextErrorWhat(r.Error, TextLang::English);
  Structure want;
  want.Procedure = true;
  want.Header = "P";
  // The header is the text after "процедура", and the flag marks the structure as a procedure.
  want.Main = {BranchBlock("a > 0"), LoopBlock(SplitLoopSpec("1;W;a < 3")),
               LoopBlock(SplitLoopSpec("2;U;a = 0")),
               BranchBlock("a = 0", {LoopBlock(SplitLoopSpec("3;V;i;1;;1"))})};
  EXPECT_EQ(r.Scheme, want);
}

// ---- faults ------------------------------------------------------------------------------

TEST(SchemeText, EveryFaultNamesItsLineAndColumn) {
  struct Case {
    std::vector<std::string> lines;
    TextFault fault;
    int line, column;
  };
  // Columns count characters from 1 and point at where the fault starts, e.g. "цикл C1 для от 1 до
  // 5" reports 13, where "от" stands in place of the parameter; "цикл C1 для i := 1 до 5" reports
  // 24, one past its 23 characters, since "от" is never found. Column 0 marks a fault of no
  // particular place, as with no lines or a missing end.
  const Case cases[] = {
      {{}, TextFault::ExpectedBegin, 1, 0},
      {{"x := 1", "конец"}, TextFault::ExpectedBegin, 1, 1},
      {{"начало", "x := 1"}, TextFault::ExpectedEnd, 2, 0},
      {{"начало", "конец процедуры"}, TextFault::WrongEnd, 2, 1},
      {{"процедура P", "конец"}, TextFault::WrongEnd, 2, 1},
      {{"начало", "конец", "x := 1"}, TextFault::TextAfterEnd, 3, 1},
      {{"начало", "если a > 0", "    конец"}, TextFault::EndInside, 3, 5},
      {{"начало", "начало", "конец"}, TextFault::BeginInside, 2, 1},
      {{"начало", "\tx := 1", "конец"}, TextFault::TabInIndent, 2, 1},
      {{"начало", "x := 1", "  y := 2", "конец"}, TextFault::UnexpectedIndent, 3, 3},
      {{"начало", "если a > 0", "    x := 1", "  y := 2", "конец"}, TextFault::BadDedent, 4, 3},
      {{"  начало", "x := 1", "  конец"}, TextFault::BadDedent, 2, 1},
      {{"начало", "x = 1", "конец"}, TextFault::ExpectedBlock, 2, 1},
      {{"начало", "описание циклов: x", "конец"}, TextFault::ExpectedDeclKind, 2, 10},
      {{"начало", "если a", "иначе a", "конец"}, TextFault::ExtraText, 3, 7},
      {{"начало  x", "конец"}, TextFault::ExtraText, 1, 9},
      {{"начало", "иначе", "конец"}, TextFault::ElseWithoutIf, 2, 1},
      {{"начало", "если a", "    x := 1", "иначе", "иначе", "конец"},
       TextFault::ElseWithoutIf, 5, 1},
      {{"начало", "до a = 0", "конец"}, TextFault::UntilWithoutLoop, 2, 1},
      {{"начало", "цикл C1", "    x := 1", "конец"}, TextFault::MissingUntil, 2, 1},
      {{"начало", "цикл C1 x > 0", "конец"}, TextFault::ExpectedLoopKind, 2, 9},
      {{"начало", "цикл \"C1 пока x", "конец"}, TextFault::UnclosedQuote, 2, 6},
      {{"начало", "цикл C1 для i := 1 до 5", "конец"}, TextFault::ExpectedFrom, 2, 24},
      {{"начало", "цикл C1 для i от 1 по 5", "конец"}, TextFault::ExpectedTo, 2, 24},
      {{"начало", "цикл C1 для от 1 до 5", "конец"}, TextFault::EmptyForPart, 2, 13},
      {{"начало", "цикл C1 для i от 1 до 5 шаг", "конец"}, TextFault::EmptyForPart, 2, 28},
      {{"начало", "цикл C1 для: i; 1", "конец"}, TextFault::ExpectedForParts, 2, 18},
      {{"процедура P", "конец процедуры"}, TextFault::ExpectedMainBegin, 1, 1},
  };
  for (const Case& c : cases) {
    // The procedure text is refused only in the case that asks for a main scheme; every other case
    // reads in any role.
    const TextReadResult r = ReadSchemeText(Cp(c.lines), c.fault == TextFault::ExpectedMainBegin
                                                             ? SchemeRole::Main
                                                             : SchemeRole::Any);
    // The last line of the case, or a placeholder for the empty case, identifies it in failure
    // output.
    const std::string shown = c.lines.empty() ? "(no lines)" : c.lines.back();
    ASSERT_FALSE(r.Ok) << shown;
    EXPECT_EQ(r.Error.Fault, c.fault) << TextErrorWhat(r.Error, TextLang::English);
    EXPECT_EQ(r.Error.Line, c.line) << TextErrorWhat(r.Error, TextLang::English);
    EXPECT_EQ(r.Error.Column, c.column) << TextErrorWhat(r.Error, TextLang::English);
    // Every fault must have a message text in both languages.
    EXPECT_FALSE(TextFaultText(r.Error, TextLang::Russian).empty());
    EXPECT_FALSE(TextFaultText(r.Error, TextLang::English).empty());
  }
}

TEST(SchemeText, MessagesSayWhatWasExpectedInRussianAndEnglish) {
  const TextReadResult r =
      ReadSchemeText(Cp({"начало", "цикл \"мой цикл\"", "    x := 1", "конец"}));
  ASSERT_FALSE(r.Ok);
  EXPECT_EQ(TextErrorWhat(r.Error, TextLang::Russian),
            "строка 2, столбец 1: у цикла ДО «мой цикл» нет строки «до УСЛОВИЕ» под телом");
  EXPECT_EQ(TextErrorWhat(r.Error, TextLang::English),
            "line 2, column 1: the do-until loop \"мой цикл\" has no line \"до CONDITION\" under "
            "its body");
  // With two blanks between "от" and "до", column 18 is where "до" begins, the place the start
  // value should stand.
  const TextReadResult part = ReadSchemeText(Cp({"начало", "цикл C для i от  до 5", "конец"}));
  ASSERT_FALSE(part.Ok);
  EXPECT_EQ(TextErrorWhat(part.Error, TextLang::Russian),
            "строка 2, столбец 18: не задано начальное значение цикла ДЛЯ");
}

TEST(SchemeText, AStructureLargerThanTheGridIsRefusedWithItsSize) {
  // One begin line, 49 assignments and one end line need 51 rows; removing one assignment leaves
  // 50 lines, which fill the 50 rows of the grid exactly.
  std::vector<std::string> lines = {"начало"};
  for (int i = 0; i < 49; ++i) lines.push_back("x := " + std::to_string(i));
  lines.push_back("конец");
  SchemeGrid g;
  TextError e;
  ASSERT_FALSE(GridOfSchemeText(Cp(lines), SchemeRole::Any, g, e));
  EXPECT_EQ(TextErrorWhat(e, TextLang::Russian),
            "схема не помещается в сетку блоков: ей нужно рядов 51, а их не больше 50");
  lines.erase(lines.begin() + 1);
  EXPECT_TRUE(GridOfSchemeText(Cp(lines), SchemeRole::Any, g, e));
  EXPECT_EQ(g.Rows, 50);
}

}  // namespace
