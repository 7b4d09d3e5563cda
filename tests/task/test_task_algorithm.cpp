// Schemes written as text in a task file ([algorithm], [algorithm NAME]): read and laid out as the
// editor lays them out, written back as they were (comments kept) while their grids stay, written
// anew from the grid after an edit, and every fault of the text named at its line and column of
// the file.
#include "scheme/SchemeFile.h"
#include "schemetext/SchemeText.h"
#include "structure/SchemeGrid.h"
#include "support/TestSupport.h"
#include "task/Task.h"
#include "TaskTestData.h"

namespace {

const std::string kTextTask =
    "[task]\n"
    "topic = 7\n"
    "title = Наибольший общий делитель трёх чисел\n"
    "test = a(цел) = 12; b(цел) = 18; c(цел) = 8; -> d(цел) = 2;\n"
    "\n"
    "[algorithm]\n"
    "# НОД(a, b, c) = НОД(НОД(a, b), c)\n"
    "начало\n"
    "описание переменных: Цел  a, b, c, d;  Вещ  ;\n"
    "ввод a, b, c\n"
    "вызов Nod(Вход: Цел a, b Выход: Цел d)\n"
    "вызов Nod(Вход: Цел d, c Выход: Цел d)\n"
    "вывод d\n"
    "конец\n"
    "\n"
    "[algorithm Nod]\n"
    "процедура Nod(Вход: Цел x, y Выход: Цел z)\n"
    "описание переменных: Цел  r;  Вещ  ;\n"
    "цикл C1 пока y > 0\n"
    "    r := x mod y\n"
    "    # the remainder, then the pair moves on\n"
    "    x := y\n"
    "    y := r\n"
    "z := x\n"
    "конец процедуры\n";

Task Read(const std::string& text) {
  Task t;
  TaskError e;
  EXPECT_TRUE(ReadTaskText(text, "task.skh", t, e)) << TaskErrorText(e, TaskLang::English);
  return t;
}

SchemeGrid Grid(const std::vector<std::string>& lines) {
  SchemeGrid g;
  EXPECT_TRUE(GridOfSchemeLines(lines, g));
  return g;
}

TEST(TaskAlgorithm, TextSectionsAreLaidOutAsTheEditorLaysThemOut) {
  const Task t = Read(kTextTask);
  EXPECT_TRUE(t.SchemesAsText);
  ASSERT_EQ(t.Procedures.size(), 1u);
  EXPECT_EQ(t.Procedures[0].Name, "Nod");
  // The grids are those the structure of each text lays out, read back strictly.
  const ReadResult main = ReadStructure(Grid(t.Scheme), SchemeRole::Main);
  ASSERT_TRUE(main.Ok) << U8(main.Message);
  EXPECT_EQ(main.Scheme.Main.size(), 5u);
  const ReadResult nod = ReadStructure(Grid(t.Procedures[0].Lines), SchemeRole::Procedure);
  ASSERT_TRUE(nod.Ok) << U8(nod.Message);
  EXPECT_EQ(U8(nod.Scheme.Header), "Nod(Вход: Цел x, y Выход: Цел z)");
  EXPECT_EQ(Grid(t.Procedures[0].Lines).Cols, 2) << "the loop's exit line";
  // The texts are kept as written, comments included.
  ASSERT_EQ(t.SchemeText.size(), 8u);
  EXPECT_EQ(U8(t.SchemeText[0]), "# НОД(a, b, c) = НОД(НОД(a, b), c)");
  ASSERT_EQ(t.ProcedureTexts.size(), 1u);
  EXPECT_EQ(t.ProcedureTexts[0].size(), 9u);
}

TEST(TaskAlgorithm, AnUnchangedTaskIsWrittenBackByteForByte) {
  EXPECT_EQ(TaskText(Read(kTextTask)), kTextTask);
}

// An edit changes the grid: that scheme's text is written anew from it (its comments go), the
// other keeps its own; the file reads back as the task.
TEST(TaskAlgorithm, AnEditedSchemeIsWrittenAsTheTextOfItsGrid) {
  TempWorkDir dir;
  Task t = Read(kTextTask);
  TextReadResult edited = ReadSchemeText(t.ProcedureTexts[0], SchemeRole::Procedure);
  ASSERT_TRUE(edited.Ok);
  edited.Scheme.Main.push_back(SimpleBlock(bkOutput, "z"));
  const SchemeGrid g = LayOut(edited.Scheme).Grid;
  t.Procedures[0].Lines = SchemeFileLines(g.Cells, g.Rows, g.Cols);
  TaskError e;
  ASSERT_TRUE(WriteTaskFile("task.skh", t, e)) << TaskErrorText(e, TaskLang::English);
  const std::string written = ReadFileBytes("task.skh");
  const std::string procedure = written.substr(written.find("[algorithm Nod]"));
  EXPECT_EQ(procedure,
            "[algorithm Nod]\n"
            "процедура Nod(Вход: Цел x, y Выход: Цел z)\n"
            "описание переменных: Цел  r;  Вещ  ;\n"
            "цикл C1 пока y > 0\n"
            "    r := x mod y\n"
            "    x := y\n"
            "    y := r\n"
            "z := x\n"
            "вывод z\n"
            "конец процедуры\n");
  EXPECT_NE(written.find("# НОД(a, b, c)"), std::string::npos) << "the main scheme is unchanged";
  Task back;
  ASSERT_TRUE(ReadTaskFile("task.skh", back, e));
  EXPECT_TRUE(SameGrid(Grid(back.Procedures[0].Lines), g));
}

// A task of grids turned to text and back: the same grids each way, the rest as it was.
TEST(TaskAlgorithm, GridsAndTextsGiveTheSameTask) {
  Task grids;
  TaskError e;
  ASSERT_TRUE(ReadTaskFile((kData / "maxmin_proc.skh").string(), grids, e));
  ASSERT_FALSE(grids.SchemesAsText);
  Task asText = grids;
  asText.SchemesAsText = true;
  const Task texts = Read(TaskText(asText));
  EXPECT_TRUE(texts.SchemesAsText);
  EXPECT_FALSE(texts.SchemeText.empty());
  EXPECT_TRUE(SameGrid(Grid(texts.Scheme), Grid(grids.Scheme)));
  ASSERT_EQ(texts.Procedures.size(), 1u);
  EXPECT_TRUE(SameGrid(Grid(texts.Procedures[0].Lines), Grid(grids.Procedures[0].Lines)));
  EXPECT_EQ(texts.Tables, grids.Tables);
  EXPECT_EQ(texts.Controls, grids.Controls);

  Task backToGrids = texts;
  backToGrids.SchemesAsText = false;
  const Task again = Read(TaskText(backToGrids));
  EXPECT_FALSE(again.SchemesAsText);
  EXPECT_TRUE(again.SchemeText.empty());
  EXPECT_NE(TaskText(backToGrids).find("[scheme]"), std::string::npos);
  EXPECT_TRUE(SameGrid(Grid(again.Scheme), Grid(grids.Scheme)));
}

// A grid written by hand, which breaks the layout rules, has no text that gives it: it stays a
// grid beside the texts (a task of such grids alone is a task of grids).
TEST(TaskAlgorithm, AGridNoTextGivesStaysAGrid) {
  Task t = Read(kTextTask);
  std::vector<std::string> loose = {"#LastBlRow = 2", "#LastBlCol = 3", "17\\ Nod\\ 0\\ 0\\\\",
                                    "18\\ \\ 0\\ 0\\\\"};
  t.Procedures[0].Lines = loose;
  const std::string text = TaskText(t);
  EXPECT_NE(text.find("[algorithm]"), std::string::npos);
  EXPECT_NE(text.find("[procedure Nod]\n#LastBlRow = 2\n#LastBlCol = 3\n"), std::string::npos);
  const Task back = Read(text);
  EXPECT_EQ(back.Procedures[0].Lines, loose);
  EXPECT_TRUE(back.ProcedureTexts[0].empty());

  t.Scheme.clear();  // an exercise: no main scheme, the one procedure a grid
  EXPECT_FALSE(WithSchemeTexts(t).SchemesAsText);
}

TEST(TaskAlgorithm, FaultsOfTheTextNameTheLineAndColumnOfTheFile) {
  struct Case {
    std::string text;
    const char* russian;
    const char* english;
  };
  const std::string head = "[task]\ntopic = 7\n\n";
  const Case cases[] = {
      {head + "[algorithm]\nначало\n# comment\n  x := 1\nконец\n",
       "task.skh: строка 7, столбец 3: лишний отступ: строка стоит глубже блоков над ней, а "
       "вложенные блоки бывают только под «если», «иначе» и «цикл»",
       "task.skh: line 7, column 3: unexpected indentation: only the lines under \"если\", "
       "\"иначе\" and \"цикл\" are indented further"},
      {head + "[algorithm]\nначало\nx := 1\n\n[table a.arr]\n@\n1\n@\n",
       "task.skh: строка 6: текст кончился, а «конец» не написано",
       "task.skh: line 6: the text ends without \"конец\""},
      {head + "[algorithm]\n\n[table a.arr]\n@\n1\n@\n",
       "task.skh: строка 4: ожидается «начало» или «процедура ЗАГОЛОВОК»",
       "task.skh: line 4: expected \"начало\" or \"процедура HEADER\""},
      {head + "[algorithm P]\nначало\nконец\n",
       "task.skh: строка 5, столбец 1: ожидается «процедура ЗАГОЛОВОК»: здесь пишется процедура",
       "task.skh: line 5, column 1: expected \"процедура HEADER\": this is the place of a "
       "procedure"},
      {head + "[scheme]\n#LastBlRow = 2\n#LastBlCol = 1\n1\\ \\ 0\\ 0\\\\\n2\\ \\ 0\\ 0\\\\\n"
              "[algorithm]\nначало\nконец\n",
       "task.skh: строка 9: раздел «[scheme]» уже был в строке 4",
       "task.skh: line 9: the section \"[scheme]\" was already given at line 4"},
      {head + "[algorithm P]\nпроцедура P\nконец процедуры\n[procedure P]\n",
       "task.skh: строка 7: раздел «[algorithm P]» уже был в строке 4",
       "task.skh: line 7: the section \"[algorithm P]\" was already given at line 4"},
      {head + "[algorithm Макс]\n",
       "task.skh: строка 4: ожидается «[algorithm ИМЯ]», где ИМЯ начинается с латинской буквы "
       "или «_», дальше идут латинские буквы, цифры и «_», всего не больше 8 знаков",
       "task.skh: line 4: expected \"[algorithm NAME]\", the name beginning with a Latin letter "
       "or \"_\" followed by Latin letters, digits and \"_\", at most 8 characters"},
  };
  for (const Case& c : cases) {
    Task t;
    TaskError e;
    ASSERT_FALSE(ReadTaskText(c.text, "task.skh", t, e)) << c.text;
    EXPECT_EQ(TaskErrorText(e, TaskLang::Russian), c.russian);
    EXPECT_EQ(TaskErrorText(e, TaskLang::English), c.english);
  }
}

TEST(TaskAlgorithm, ASchemeLargerThanTheGridIsRefusedAtItsSection) {
  std::string text = "[task]\ntopic = 1\n\n[algorithm]\nначало\n";
  for (int i = 0; i < 60; ++i) text += "x := " + std::to_string(i) + "\n";
  text += "конец\n";
  Task t;
  TaskError e;
  ASSERT_FALSE(ReadTaskText(text, "task.skh", t, e));
  EXPECT_EQ(TaskErrorText(e, TaskLang::Russian),
            "task.skh: строка 4: схема не помещается в сетку блоков: ей нужно рядов 62, а их не "
            "больше 50");
}

}  // namespace
