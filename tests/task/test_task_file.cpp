// Task files: the fixtures read as the tasks they hold, every malformed file refused with the
// exact message at the right line, the limits, and writing and reading back.
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "examples/Examples.h"
#include "support/TestSupport.h"
#include "task/Task.h"
#include "task/TaskExample.h"
#include "TaskTestData.h"

namespace {

namespace fs = std::filesystem;

// Task fields hold Windows-1251 text while these literals are UTF-8, so each expected line is
// converted with U before it is compared, as for the two control lines of factorial.skh below.
std::vector<std::string> Cp1251(const std::vector<std::string>& utf8) {
  std::vector<std::string> out;
  for (const std::string& l : utf8) out.push_back(U(l));
  return out;
}

// ---- the fixtures ---------------------------------------------------------------------------

TEST(TaskFile, FactorialFixtureReadsAsTheTaskItHolds) {
  Task t;
  TaskError e;
  // The path is built from kData, so the test does not depend on the working folder; a refusal
  // shows its English message.
  ASSERT_TRUE(ReadTaskFile((kData / "factorial.skh").string(), t, e)) << TaskErrorText(e, TaskLang::English);
  EXPECT_EQ(t.Topic, 3);
  EXPECT_EQ(U8(t.Title), "Факториал");
  // Leading, inner and trailing blanks of a value are kept; one blank after "=" is not part of it.
  EXPECT_EQ(t.Problem, Example_demo_while_factorial().Problem);
  EXPECT_EQ(t.Test, Example_demo_while_factorial().TestSpec);
  EXPECT_EQ(t.Controls, Cp1251({"N(цел) = 7; -> F(цел) = 5040;", "N(цел) = 1; -> F(цел) = 1;"}));
  // The scheme section is the example's section as it stands (its trailing blank kept), the
  // blank line before the end of the file not included.
  std::vector<std::string> section = Example_demo_while_factorial().SchemeLines;
  // An example's lines end with the "!" that closes an example file; a task's scheme section holds
  // no such line, so it is dropped before comparing.
  section.pop_back();  // "!"
  EXPECT_EQ(t.Scheme, section);
  EXPECT_TRUE(t.Procedures.empty());
  EXPECT_TRUE(t.Tables.empty());
  EXPECT_FALSE(t.IsExercise());
  // Saved before tasks had an identity and a learner: it reads without them.
  EXPECT_EQ(t.Identity, "");
  EXPECT_EQ(t.Learner, "");
}

TEST(TaskFile, ProcedureFixtureKeepsItsSectionsInOrder) {
  Task t;
  TaskError e;
  ASSERT_TRUE(ReadTaskFile((kData / "maxmin_proc.skh").string(), t, e)) << TaskErrorText(e, TaskLang::English);
  EXPECT_EQ(t.Topic, 7);
  ASSERT_EQ(t.Controls.size(), 2u);
  EXPECT_EQ(t.Scheme.size(), 10u);
  ASSERT_EQ(t.Procedures.size(), 1u);
  EXPECT_EQ(t.Procedures[0].Name, "MaxMin");
  // The procedure's lines begin with its own parameter line, so the "[procedure MaxMin]" header is
  // not among them.
  EXPECT_EQ(t.Procedures[0].Lines.front(), "#LastBlRow = 8");
  EXPECT_EQ(t.Procedures[0].Lines[2].substr(0, 20), U("17\\ MaxMin(Вход: Цел"));
  EXPECT_EQ(t.Procedures[0].Lines.back(), "18\\ \\ 0\\ 0\\\\  0\\ \\ 0\\ 0\\\\  0\\ \\ 0\\ 0\\\\");
  ASSERT_EQ(t.Tables.size(), 2u);
  EXPECT_EQ(t.Tables[0].Name, "B16.arr");
  EXPECT_EQ(U8(t.Tables[0].Lines[0]), "Очки команд, по одной на строке");
  EXPECT_EQ(t.Tables[0].Lines.size(), 19u);  // title, "@", 16 values, "@"
  EXPECT_EQ(t.Tables[1].Name, "B16b.arr");
  // Index 2 is the first value of the second table, after its title line and "@".
  EXPECT_EQ(t.Tables[1].Lines[2], "90");
}

// CR LF line ends and a byte order mark read as the same task.
TEST(TaskFile, CrLfAndByteOrderMarkReadTheSame) {
  // The bytes are taken as they are on disk, so the copy below differs from them only in its line
  // ends.
  const std::string lf = ReadFileBytes((kData / "maxmin_proc.skh").string());
  std::string crlf;
  // Each LF becomes CR LF; every other byte is copied as it is.
  for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  Task a, b, c;
  TaskError e;
  ASSERT_TRUE(ReadTaskText(lf, "a.skh", a, e));
  ASSERT_TRUE(ReadTaskText(crlf, "b.skh", b, e)) << TaskErrorText(e, TaskLang::English);
  // The byte order mark goes before the CR LF text, so both variations are read together in this
  // third copy.
  ASSERT_TRUE(ReadTaskText("\xEF\xBB\xBF" + crlf, "c.skh", c, e)) << TaskErrorText(e, TaskLang::English);
  // Equality covers the whole Task, so any value, section or table line changed by the line ends
  // or the mark fails here.
  EXPECT_EQ(a, b);
  EXPECT_EQ(a, c);
}

// ---- malformed files --------------------------------------------------------------------------

struct BadCase {
  // The name is also the generated test's name, so it holds only letters, digits and "_".
  const char* name;
  std::string text;      // the file's bytes
  const char* russian;   // the message after "t.skh: "
  const char* english;
};

// gtest prints a failing parameter through PrintTo; with it a case shows as its name instead of a
// dump of the struct's bytes.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

const std::string kScheme2 =
    "[scheme]\n#LastBlRow = 2\n#LastBlCol = 1\n1\\ \\ 0\\ 0\\\\\n2\\ \\ 0\\ 0\\\\\n";

std::string Table(int rows, const std::string& row) {
  std::string s = "[table T.arr]\n@\n";
  for (int i = 0; i < rows; ++i) s += row + "\n";
  return s + "@\n";
}

std::string Procedure(const std::string& name) {
  return "[procedure " + name +
         "]\n#LastBlRow = 2\n#LastBlCol = 1\n17\\ " + name + "\\ 0\\ 0\\\\\n18\\ \\ 0\\ 0\\\\\n";
}

const BadCase kBad[] = {
    {"TextBeforeTheFirstSection", "# a comment\n\ntopic = 3\n[task]\n",
     "строка 3: ожидается «[task]»", "line 3: expected \"[task]\""},
    {"NoTaskSection", "# only a comment\n" + kScheme2, "нет раздела «[task]»",
     "no \"[task]\" section"},
    {"EmptyFile", "", "нет раздела «[task]»", "no \"[task]\" section"},
    {"NoTopic", "[task]\ntitle = x\n" + kScheme2,
     "строка 1: в разделе «[task]» нет строки «topic = 1..7»",
     "line 1: the \"[task]\" section has no line \"topic = 1..7\""},
    {"TopicZero", "[task]\ntopic = 0\n", "строка 2: ожидается «topic = 1..7»",
     "line 2: expected \"topic = 1..7\""},
    {"TopicEight", "\n[task]\ntitle = x\ntopic = 8\n", "строка 4: ожидается «topic = 1..7»",
     "line 4: expected \"topic = 1..7\""},
    {"TopicWord", "[task]\ntopic = три\n", "строка 2: ожидается «topic = 1..7»",
     "line 2: expected \"topic = 1..7\""},
    {"TopicTwoDigits", "[task]\ntopic = 13\n", "строка 2: ожидается «topic = 1..7»",
     "line 2: expected \"topic = 1..7\""},
    {"LineWithoutEquals", "[task]\ntopic = 1\nproblem: Найти\n",
     "строка 3: ожидается «ключ = значение»", "line 3: expected \"key = value\""},
    {"EmptyKey", "[task]\ntopic = 1\n = 5\n", "строка 3: ожидается «ключ = значение»",
     "line 3: expected \"key = value\""},
    {"UnknownKey", "[task]\ntopic = 1\nтема = 3\n",
     "строка 3: неизвестный ключ «тема»: ожидается topic, title, task, learner, problem, test, control, "
     "hidden, max_steps, seconds, random, range или predict",
     "line 3: unknown key \"тема\": expected topic, title, task, learner, problem, test, control, hidden, "
     "max_steps, seconds, random, range or predict"},
    {"KeysAreLowerCase", "[task]\nTopic = 1\n",
     "строка 2: неизвестный ключ «Topic»: ожидается topic, title, task, learner, problem, test, control, "
     "hidden, max_steps, seconds, random, range или predict",
     "line 2: unknown key \"Topic\": expected topic, title, task, learner, problem, test, control, hidden, "
     "max_steps, seconds, random, range or predict"},
    {"PredictWordUnknown", "[task]\ntopic = 1\npredict = values\n",
     "строка 3: ожидается «predict = off» или список из next, condition и value",
     "line 3: expected \"predict = off\" or a list of next, condition and value"},
    {"PredictOffWithKinds", "[task]\ntopic = 1\npredict = off, value\n",
     "строка 3: ожидается «predict = off» или список из next, condition и value",
     "line 3: expected \"predict = off\" or a list of next, condition and value"},
    {"DuplicateKey", "[task]\ntopic = 1\ntest = a\n# again\ntest = b\n",
     "строка 5: ключ «test» уже задан в строке 3",
     "line 5: the key \"test\" was already given at line 3"},
    // The keys of a task's tests and limits.
    {"HiddenNotANumber", "[task]\ntopic = 1\ncontrol = a\nhidden = первый\n",
     "строка 4: ожидается «hidden = 2, 3»: номера контрольных тестов по возрастанию через запятую",
     "line 4: expected \"hidden = 2, 3\": numbers of control lines, ascending, separated by commas"},
    {"HiddenDescending", "[task]\ntopic = 1\ncontrol = a\ncontrol = b\nhidden = 2, 1\n",
     "строка 5: ожидается «hidden = 2, 3»: номера контрольных тестов по возрастанию через запятую",
     "line 5: expected \"hidden = 2, 3\": numbers of control lines, ascending, separated by commas"},
    {"HiddenTwice", "[task]\ntopic = 1\ncontrol = a\nhidden = 1, 1\n",
     "строка 4: ожидается «hidden = 2, 3»: номера контрольных тестов по возрастанию через запятую",
     "line 4: expected \"hidden = 2, 3\": numbers of control lines, ascending, separated by commas"},
    {"HiddenEmptyPiece", "[task]\ntopic = 1\ncontrol = a\nhidden = 1,\n",
     "строка 4: ожидается «hidden = 2, 3»: номера контрольных тестов по возрастанию через запятую",
     "line 4: expected \"hidden = 2, 3\": numbers of control lines, ascending, separated by commas"},
    {"HiddenZero", "[task]\ntopic = 1\ncontrol = a\nhidden = 0\n",
     "строка 4: ожидается «hidden = 2, 3»: номера контрольных тестов по возрастанию через запятую",
     "line 4: expected \"hidden = 2, 3\": numbers of control lines, ascending, separated by commas"},
    // Checked against the control lines of the whole section, given before or after it.
    {"HiddenBeyondTheControls", "[task]\ntopic = 1\nhidden = 1, 3\ncontrol = a\ncontrol = b\n",
     "строка 3: скрыт контрольный тест 3, а его в задаче нет",
     "line 3: control line 3 is hidden, but the task has no such line"},
    {"DuplicateHidden", "[task]\ntopic = 1\ncontrol = a\nhidden = 1\nhidden = 1\n",
     "строка 5: ключ «hidden» уже задан в строке 4",
     "line 5: the key \"hidden\" was already given at line 4"},
    {"MaxStepsZero", "[task]\ntopic = 1\nmax_steps = 0\n",
     "строка 3: ожидается «max_steps = 1..2147483647»", "line 3: expected \"max_steps = 1..2147483647\""},
    {"MaxStepsTooMany", "[task]\ntopic = 1\nmax_steps = 2147483648\n",
     "строка 3: ожидается «max_steps = 1..2147483647»", "line 3: expected \"max_steps = 1..2147483647\""},
    {"MaxStepsWithAThousandsBlank", "[task]\ntopic = 1\nmax_steps = 300 000\n",
     "строка 3: ожидается «max_steps = 1..2147483647»", "line 3: expected \"max_steps = 1..2147483647\""},
    {"SecondsOverAnHour", "[task]\ntopic = 1\nseconds = 3601\n",
     "строка 3: ожидается «seconds = 1..3600»", "line 3: expected \"seconds = 1..3600\""},
    {"SecondsNegative", "[task]\ntopic = 1\nseconds = -5\n",
     "строка 3: ожидается «seconds = 1..3600»", "line 3: expected \"seconds = 1..3600\""},
    {"RandomTooMany", "[task]\ntopic = 1\nrandom = 1001\n",
     "строка 3: ожидается «random = 1..1000»", "line 3: expected \"random = 1..1000\""},
    {"RandomWithoutRange", "[task]\ntopic = 1\nrandom = 5\n" + kScheme2,
     "строка 3: случайным тестам нужны строки «range = », по одной на каждое входное данное",
     "line 3: random tests need \"range = \" lines, one for each input"},
    {"DuplicateLearner", "[task]\ntopic = 1\nlearner = Иванова Анна\nlearner = Петров\n",
     "строка 4: ключ «learner» уже задан в строке 3",
     "line 4: the key \"learner\" was already given at line 3"},
    {"LearnerNotInCp1251", "[task]\ntopic = 1\nlearner = Иванов ☃\n",
     "строка 3: символ «☃» (U+2603) отсутствует в кодировке Windows-1251",
     "line 3: the character \"☃\" (U+2603) is not in Windows-1251"},
    {"DuplicateTopic", "[task]\ntopic = 1\ntopic = 1\n",
     "строка 3: ключ «topic» уже задан в строке 2",
     "line 3: the key \"topic\" was already given at line 2"},
    {"UnknownSection", "[task]\ntopic = 1\n[schema]\n",
     "строка 3: ожидается «[task]», «[scheme]», «[procedure ИМЯ]», «[algorithm]», «[algorithm "
     "ИМЯ]» или «[table ИМЯ]»",
     "line 3: expected \"[task]\", \"[scheme]\", \"[procedure NAME]\", \"[algorithm]\", "
     "\"[algorithm NAME]\" or \"[table NAME]\""},
    {"UnclosedBracket", "[task\ntopic = 1\n",
     "строка 1: ожидается «[task]», «[scheme]», «[procedure ИМЯ]», «[algorithm]», «[algorithm "
     "ИМЯ]» или «[table ИМЯ]»",
     "line 1: expected \"[task]\", \"[scheme]\", \"[procedure NAME]\", \"[algorithm]\", "
     "\"[algorithm NAME]\" or \"[table NAME]\""},
    {"SchemeWithAName", "[task]\ntopic = 1\n[scheme main]\n",
     "строка 3: ожидается «[task]», «[scheme]», «[procedure ИМЯ]», «[algorithm]», «[algorithm "
     "ИМЯ]» или «[table ИМЯ]»",
     "line 3: expected \"[task]\", \"[scheme]\", \"[procedure NAME]\", \"[algorithm]\", "
     "\"[algorithm NAME]\" or \"[table NAME]\""},
    {"DuplicateTask", "[task]\ntopic = 1\n\n[task]\n", "строка 4: раздел «[task]» уже был в строке 1",
     "line 4: the section \"[task]\" was already given at line 1"},
    {"DuplicateScheme", "[task]\ntopic = 1\n" + kScheme2 + kScheme2,
     "строка 8: раздел «[scheme]» уже был в строке 3",
     "line 8: the section \"[scheme]\" was already given at line 3"},
    {"DuplicateProcedure", "[task]\ntopic = 7\n" + Procedure("P") + Procedure("P"),
     "строка 8: раздел «[procedure P]» уже был в строке 3",
     "line 8: the section \"[procedure P]\" was already given at line 3"},
    {"DuplicateTable", "[task]\ntopic = 6\n" + Table(1, "5") + Table(1, "6"),
     "строка 7: раздел «[table T.arr]» уже был в строке 3",
     "line 7: the section \"[table T.arr]\" was already given at line 3"},
    {"FifthProcedure",
     "[task]\ntopic = 7\n" + kScheme2 + Procedure("A") + Procedure("B") + Procedure("C") +
         Procedure("D") + Procedure("E"),
     "строка 28: пятая процедура: в задаче может быть не больше 4 процедур",
     "line 28: a fifth procedure: a task holds at most 4 procedures"},
    {"ProcedureWithoutName", "[task]\ntopic = 7\n[procedure]\n",
     "строка 3: ожидается «[procedure ИМЯ]», где ИМЯ начинается с латинской буквы или «_», "
     "дальше идут латинские буквы, цифры и «_», всего не больше 8 знаков",
     "line 3: expected \"[procedure NAME]\", the name beginning with a Latin letter or \"_\" "
     "followed by Latin letters, digits and \"_\", at most 8 characters"},
    {"ProcedureNameTooLong", "[task]\ntopic = 7\n[procedure Procedure1]\n",
     "строка 3: ожидается «[procedure ИМЯ]», где ИМЯ начинается с латинской буквы или «_», "
     "дальше идут латинские буквы, цифры и «_», всего не больше 8 знаков",
     "line 3: expected \"[procedure NAME]\", the name beginning with a Latin letter or \"_\" "
     "followed by Latin letters, digits and \"_\", at most 8 characters"},
    {"ProcedureNameRussian", "[task]\ntopic = 7\n[procedure Макс]\n",
     "строка 3: ожидается «[procedure ИМЯ]», где ИМЯ начинается с латинской буквы или «_», "
     "дальше идут латинские буквы, цифры и «_», всего не больше 8 знаков",
     "line 3: expected \"[procedure NAME]\", the name beginning with a Latin letter or \"_\" "
     "followed by Latin letters, digits and \"_\", at most 8 characters"},
    {"TableInAFolder", "[task]\ntopic = 6\n[table ../B16.arr]\n",
     "строка 3: ожидается «[table ИМЯ]», где ИМЯ — имя файла таблицы без папки, например "
     "«[table B16.arr]»",
     "line 3: expected \"[table NAME]\", the name of a table file without a folder, such as "
     "\"[table B16.arr]\""},
    {"TableHidden", "[task]\ntopic = 6\n[table .arr]\n",
     "строка 3: ожидается «[table ИМЯ]», где ИМЯ — имя файла таблицы без папки, например "
     "«[table B16.arr]»",
     "line 3: expected \"[table NAME]\", the name of a table file without a folder, such as "
     "\"[table B16.arr]\""},
    {"TableWithBackslash", "[task]\ntopic = 6\n[table a\\b.arr]\n",
     "строка 3: ожидается «[table ИМЯ]», где ИМЯ — имя файла таблицы без папки, например "
     "«[table B16.arr]»",
     "line 3: expected \"[table NAME]\", the name of a table file without a folder, such as "
     "\"[table B16.arr]\""},
    // Vectors hold 20 values, matrices 10 x 10.
    {"VectorOf21", "[task]\ntopic = 6\n" + Table(21, "1"),
     "строка 25: таблица слишком велика: в векторе — не больше 20 значений, в матрице — "
     "не больше 10 строк и 10 столбцов",
     "line 25: the table is larger than any table of the program: a vector holds at most 20 "
     "values, a matrix at most 10 × 10"},
    {"MatrixOf11Rows", "[task]\ntopic = 6\n" + Table(11, "1, 2"),
     "строка 15: таблица слишком велика: в векторе — не больше 20 значений, в матрице — "
     "не больше 10 строк и 10 столбцов",
     "line 15: the table is larger than any table of the program: a vector holds at most 20 "
     "values, a matrix at most 10 × 10"},
    {"MatrixRowOf11", "[task]\ntopic = 6\n" + Table(2, "1 2 3 4 5 6 7 8 9 10 11"),
     "строка 5: таблица слишком велика: в векторе — не больше 20 значений, в матрице — "
     "не больше 10 строк и 10 столбцов",
     "line 5: the table is larger than any table of the program: a vector holds at most 20 "
     "values, a matrix at most 10 × 10"},
    {"VectorTurningMatrixAfterRow10",
     "[task]\ntopic = 6\n[table T.arr]\n@\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12, 13\n@\n",
     "строка 16: таблица слишком велика: в векторе — не больше 20 значений, в матрице — "
     "не больше 10 строк и 10 столбцов",
     "line 16: the table is larger than any table of the program: a vector holds at most 20 "
     "values, a matrix at most 10 × 10"},
    // The scheme sections as the scheme reader and the example file splitter take them.
    {"EmptyScheme", "[task]\ntopic = 1\n[scheme]\n\n[table T.arr]\n",
     "строка 4: ожидается «#LastBlRow = 1..50»", "line 4: expected \"#LastBlRow = 1..50\""},
    {"SchemeWithoutLastBlRow", "[task]\ntopic = 1\n[scheme]\n\n1\\ \\ 0\\ 0\\\\\n",
     "строка 5: ожидается «#LastBlRow = 1..50»", "line 5: expected \"#LastBlRow = 1..50\""},
    {"LastBlRowOf51", "[task]\ntopic = 1\n[scheme]\n#LastBlRow = 51\n",
     "строка 4: ожидается «#LastBlRow = 1..50»", "line 4: expected \"#LastBlRow = 1..50\""},
    {"LastBlRowNotANumber", "[task]\ntopic = 1\n[scheme]\n#LastBlRow = 2.5\n",
     "строка 4: ожидается «#LastBlRow = 1..50»", "line 4: expected \"#LastBlRow = 1..50\""},
    {"LastBlRowMisspelt", "[task]\ntopic = 1\n[scheme]\n#LastRow = 2\n",
     "строка 4: ожидается «#LastBlRow = 1..50»", "line 4: expected \"#LastBlRow = 1..50\""},
    {"NoLastBlCol", "[task]\ntopic = 1\n[scheme]\n#LastBlRow = 2\n",
     "строка 5: ожидается «#LastBlCol = 1..10»", "line 5: expected \"#LastBlCol = 1..10\""},
    {"LastBlColOf11", "[task]\ntopic = 1\n[procedure P]\n#LastBlRow = 2\n#LastBlCol = 11\n",
     "строка 5: ожидается «#LastBlCol = 1..10»", "line 5: expected \"#LastBlCol = 1..10\""},
    {"FewerRows",
     "[task]\ntopic = 1\n[scheme]\n#LastBlRow = 3\n#LastBlCol = 1\n1\\ \\ 0\\ 0\\\\\n\n2\\ \\ 0\\ 0\\\\\n",
     "строка 4: рядов блоков в разделе — 2, а в строке «#LastBlRow = 3» указано 3",
     "line 4: expected 3 row(s) of blocks, as \"#LastBlRow = 3\" says, but the section has 2"},
    {"MoreRows",
     "[task]\ntopic = 1\n[scheme]\n#LastBlRow = 1\n#LastBlCol = 1\n1\\ \\ 0\\ 0\\\\\n2\\ \\ 0\\ 0\\\\\n",
     "строка 4: рядов блоков в разделе — 2, а в строке «#LastBlRow = 1» указано 1",
     "line 4: expected 1 row(s) of blocks, as \"#LastBlRow = 1\" says, but the section has 2"},
    {"ThirdParameterLine",
     "[task]\ntopic = 1\n[scheme]\n#LastBlRow = 2\n#LastBlCol = 1\n1\\ \\ 0\\ 0\\\\\n#LastBlRow = 1\n",
     "строка 7: ожидается ряд блоков, а строка начинается с «#»",
     "line 7: expected a row of blocks, but the line begins with \"#\""},
    {"TerminatorInScheme",
     "[task]\ntopic = 1\n[scheme]\n#LastBlRow = 2\n#LastBlCol = 1\n1\\ \\ 0\\ 0\\\\\n!\n",
     "строка 7: ожидается ряд блоков, а строка начинается с «!»",
     "line 7: expected a row of blocks, but the line begins with \"!\""},
    // Encodings and characters.
    {"NotInWindows1251", "[task]\ntopic = 1\ntitle = Снеговик ☃\n",
     "строка 3: символ «☃» (U+2603) отсутствует в кодировке Windows-1251",
     "line 3: the character \"☃\" (U+2603) is not in Windows-1251"},
    {"NotInWindows1251InAScheme", "[task]\ntopic = 1\n[scheme]\n#LastBlRow = 1\n5\\ x := 2×3\\ 0\\ 0\\\\\n",
     "строка 5: символ «×» (U+00D7) отсутствует в кодировке Windows-1251",
     "line 5: the character \"×\" (U+00D7) is not in Windows-1251"},
    {"Windows1251Bytes", "[task]\ntopic = 1\ntitle = \xD4\xE0\xEA\xF2\xEE\xF0\xE8\xE0\xEB\n",
     "строка 3: текст не в кодировке UTF-8 (байт 0xD4)", "line 3: the text is not UTF-8 (byte 0xD4)"},
    {"CutSequence", "[task]\ntopic = 1\ntitle = \xD0\n", "строка 3: текст не в кодировке UTF-8 (байт 0xD0)",
     "line 3: the text is not UTF-8 (byte 0xD0)"},
    {"BadContinuation", "[task]\ntopic = 1\ntitle = \xD0\x41\n",
     "строка 3: текст не в кодировке UTF-8 (байт 0xD0)", "line 3: the text is not UTF-8 (byte 0xD0)"},
    {"Overlong", "[task]\ntopic = 1\ntitle = \xC0\xAF\n",
     "строка 3: текст не в кодировке UTF-8 (байт 0xC0)", "line 3: the text is not UTF-8 (byte 0xC0)"},
    {"Surrogate", "[task]\ntopic = 1\ntitle = \xED\xA0\x80\n",
     "строка 3: текст не в кодировке UTF-8 (байт 0xED)", "line 3: the text is not UTF-8 (byte 0xED)"},
    {"NulByte", std::string("[task]\ntopic = 1\ntitle = a") + '\0' + "b\n",
     "строка 3: управляющий символ U+0000 в тексте", "line 3: a control character U+0000 in the text"},
    {"LoneCarriageReturn", "[task]\ntopic = 1\ntitle = a\rb\n",
     "строка 3: управляющий символ U+000D в тексте", "line 3: a control character U+000D in the text"},
    {"EscapeSequence", "[task]\r\ntopic = 1\r\n\r\n\x1b[0m\r\n",
     "строка 4: управляющий символ U+001B в тексте", "line 4: a control character U+001B in the text"},
};

// One test is generated for each entry of kBad, each reaching its case through GetParam.
class MalformedTask : public ::testing::TestWithParam<BadCase> {};

TEST_P(MalformedTask, IsRefusedWithTheLineAndWhatWasExpected) {
  const BadCase& c = GetParam();
  Task t;
  // A field is set first so that a read which changed anything before refusing shows in the
  // comparison at the end.
  t.Title = "kept";  // nothing is half-loaded: a refused file leaves the task as it was
  const Task before = t;
  TaskError e;
  // "t.skh" is only the name put before each message; nothing is read from disk.
  ASSERT_FALSE(ReadTaskText(c.text, "t.skh", t, e));
  EXPECT_EQ(TaskErrorText(e, TaskLang::Russian), std::string("t.skh: ") + c.russian);
  EXPECT_EQ(TaskErrorText(e, TaskLang::English), std::string("t.skh: ") + c.english);
  EXPECT_EQ(t, before);
}

// The fourth argument names each generated test after its case, which gtest accepts only as
// letters, digits and "_".
INSTANTIATE_TEST_SUITE_P(TaskFile, MalformedTask, ::testing::ValuesIn(kBad),
                         [](const auto& info) { return std::string(info.param.name); });

// What is well-formed around the refused cases reads: comments anywhere but in the schemes,
// blanks around keys and "=", a key without a blank after "=", a comment with a character the
// code page lacks, four procedures (one name of 8 characters beginning with "_", as the message
// of a bad name says), the largest vector and matrix.
TEST(TaskFile, TheLimitsThemselvesRead) {
  // Ten rows of ten values, the largest matrix; unlike Table, no closing "@" is added, and the
  // table still reads.
  std::string matrix = "[table M.arr]\n@\n";
  for (int i = 0; i < 10; ++i) matrix += "1, 2, 3, 4, 5, 6, 7, 8, 9, 10\n";
  // Around the limits the text shows what may surround values: a comment with a character
  // Windows-1251 lacks before "[task]", blanks around topic's digit and "=", "title=x" with no
  // blanks, "problem =" with an empty value, and a table name holding a blank and Cyrillic
  // letters. "_Cmax_12" has 8 characters.
  const std::string text = "# ☃ a comment may hold any character\n[task]\n  topic   =   7  \n"
                           "title=x\n  # a comment\nproblem =\n" +
                           kScheme2 + Procedure("A") + Procedure("B") + Procedure("_Cmax_12") +
                           Procedure("D_9") + Table(20, "1") + matrix +
                           "[table ru Таблица.arr]\n# a comment\n@\n1\n";
  Task t;
  TaskError e;
  ASSERT_TRUE(ReadTaskText(text, "t.skh", t, e)) << TaskErrorText(e, TaskLang::English);
  EXPECT_EQ(t.Topic, 7);
  EXPECT_EQ(t.Title, "x");
  EXPECT_EQ(t.Problem, "");
  EXPECT_EQ(t.Procedures.size(), 4u);
  EXPECT_EQ(t.Procedures[2].Name, "_Cmax_12");
  EXPECT_EQ(t.Procedures[3].Name, "D_9");
  ASSERT_EQ(t.Tables.size(), 3u);
  // 22 lines: "@", the 20 values and "@", the section header not kept among the lines.
  EXPECT_EQ(t.Tables[0].Lines.size(), 22u);
  // 11 lines: "@" and the ten rows, the matrix string above having no closing "@".
  EXPECT_EQ(t.Tables[1].Lines.size(), 11u);
  EXPECT_EQ(t.Tables[2].Name, U("ru Таблица.arr"));
  EXPECT_EQ(t.Tables[2].Lines, (std::vector<std::string>{"@", "1"})) << "the comment is dropped";
}

TEST(TaskFile, LinesAndFilesAreBounded) {
  const std::string head = "[task]\ntopic = 1\ntitle = ";
  Task t;
  TaskError e;
  // "title = " is 8 bytes, so this line is exactly kTaskMaxLineBytes long and its value keeps
  // kTaskMaxLineBytes - 8 bytes.
  EXPECT_TRUE(ReadTaskText(head + std::string(kTaskMaxLineBytes - 8, 'x') + "\n", "t.skh", t, e));
  EXPECT_EQ(t.Title.size(), kTaskMaxLineBytes - 8);
  // One byte more than 64 KiB, with or without the CR of CR LF, which is not part of the line.
  EXPECT_TRUE(ReadTaskText(head + std::string(kTaskMaxLineBytes - 8, 'x') + "\r\n", "t.skh", t, e));
  ASSERT_FALSE(ReadTaskText(head + std::string(kTaskMaxLineBytes - 7, 'x') + "\n", "t.skh", t, e));
  EXPECT_EQ(TaskErrorText(e, TaskLang::Russian), "t.skh: строка 3: строка длиннее 65536 байт");
  EXPECT_EQ(TaskErrorText(e, TaskLang::English),
            "t.skh: line 3: the line is longer than 65536 bytes");

  // A file of 4 MiB reads; one byte more is refused as a whole, from memory and from disk.
  TempWorkDir dir;
  // Begins with a task section, then adds 1001-byte comment lines ("#", 999 "x" and LF) while
  // another still fits.
  std::string big = "[task]\ntopic = 1\n";
  while (big.size() + 1001 <= kTaskMaxFileBytes) big += "#" + std::string(999, 'x') + "\n";
  // The rest, under 1001 bytes, is LF padding, so the size is exactly kTaskMaxFileBytes while the
  // line count stays far below kTaskMaxLines.
  big += std::string(kTaskMaxFileBytes - big.size(), '\n');
  ASSERT_EQ(big.size(), kTaskMaxFileBytes);
  WriteFileBytes("big.skh", big);
  // The file read from disk meets the same limit, here at exactly its bound.
  EXPECT_TRUE(ReadTaskFile("big.skh", t, e)) << TaskErrorText(e, TaskLang::English);
  WriteFileBytes("big.skh", big + "\n");
  // One LF more makes kTaskMaxFileBytes + 1 bytes, refused for the file as a whole, with no line
  // in the message.
  ASSERT_FALSE(ReadTaskFile("big.skh", t, e));
  EXPECT_EQ(TaskErrorText(e, TaskLang::Russian), "big.skh: файл больше 4 МиБ (4194304 байт)");
  EXPECT_EQ(TaskErrorText(e, TaskLang::English),
            "big.skh: the file is larger than 4 MiB (4194304 bytes)");
  // Text read from memory meets the same size limit, seen by the fault kind.
  ASSERT_FALSE(ReadTaskText(big + "\n", "big.skh", t, e));
  EXPECT_EQ(e.Fault, TaskFault::FileTooLarge);

  // 65536 lines read, one more is refused: blank lines kept in a scheme section cost more than
  // the bytes they are read from.
  std::string lines = "[task]\ntopic = 1\n[scheme]\n#LastBlRow = 1\n#LastBlCol = 1\n1\\ \\ 0\\ 0\\\\\n";
  // The head has 6 lines; with kTaskMaxLines - 7 blank lines and the last row the text has exactly
  // kTaskMaxLines, 65536, lines.
  lines += std::string(kTaskMaxLines - 7, '\n') + "1\\ \\ 0\\ 0\\\\\n";
  ASSERT_FALSE(ReadTaskText(lines, "t.skh", t, e));
  // The blank lines are not rows, so two rows stand against "#LastBlRow = 1"; that refusal comes
  // after the whole section was read, showing the line count let the file through.
  EXPECT_EQ(e.Fault, TaskFault::RowCountDiffers) << "read to its end";
  // The extra LF makes 65537 lines, refused by their count with no line in the message.
  ASSERT_FALSE(ReadTaskText(lines + "\n", "t.skh", t, e));
  EXPECT_EQ(TaskErrorText(e, TaskLang::Russian), "t.skh: в файле больше 65536 строк");
  EXPECT_EQ(TaskErrorText(e, TaskLang::English), "t.skh: the file has more than 65536 lines");
}

// What is not a regular file is refused before anything is read.
TEST(TaskFile, OnlyRegularFilesAreRead) {
  TempWorkDir dir;
  // A named pipe in the temporary folder; the test stops if it cannot be made.
  ASSERT_EQ(mkfifo("pipe.skh", 0600), 0);
  // A folder named like a task file, refused despite its name.
  fs::create_directory("folder.skh");
  struct Case {
    const char* path;
    const char* russian;
    const char* english;
  } cases[] = {
      {"/dev/zero", "/dev/zero: это не обычный файл", "/dev/zero: not a regular file"},
      {"pipe.skh", "pipe.skh: это не обычный файл", "pipe.skh: not a regular file"},
      {"folder.skh", "folder.skh: это не обычный файл", "folder.skh: not a regular file"},
      {"none.skh", "none.skh: файл не найден", "none.skh: no such file"},
      {"none/x.skh", "none/x.skh: файл не найден", "none/x.skh: no such file"},
      // The system's reason, in Russian as in English.
      {"loop.skh", "loop.skh: файл не удаётся открыть: слишком много символических ссылок",
       "loop.skh: the file cannot be opened: Too many levels of symbolic links"},
  };
  // A link to itself: resolving it loops, so opening fails, and the English message carries the
  // system's own wording.
  fs::create_symlink("loop.skh", "loop.skh");
  // Missing files and a missing folder give "no such file"; what exists but is not a regular file
  // gives "not a regular file".
  for (const Case& c : cases) {
    Task t;
    TaskError e;
    ASSERT_FALSE(ReadTaskFile(c.path, t, e)) << c.path;
    EXPECT_EQ(TaskErrorText(e, TaskLang::Russian), c.russian);
    EXPECT_EQ(TaskErrorText(e, TaskLang::English), c.english);
  }
  // 300 bytes exceed the 255-byte limit of a file name on common Linux file systems, so opening
  // fails with the name too long.
  const std::string longName(300, 'x');
  Task t;
  TaskError e;
  ASSERT_FALSE(ReadTaskFile(longName, t, e));
  // TaskErrorWhat gives the message without the file name before it, keeping the 300 "x" out of
  // the expected text.
  EXPECT_EQ(TaskErrorWhat(e, TaskLang::Russian), "файл не удаётся открыть: слишком длинное имя");
}

// ---- writing and reading back -------------------------------------------------------------

// A task with every part: controls, a scheme, procedures, tables, blanks kept in values and in
// the middle of sections.
Task FullTask() {
  Task t;
  TaskError e;
  EXPECT_TRUE(ReadTaskFile((kData / "maxmin_proc.skh").string(), t, e));
  // Blanks at both ends of a value are kept on reading, so the round trip must keep them too.
  t.Title = U("  Заголовок с пробелами  ");
  // The identity is made after the title changes, the title being one of its inputs.
  t.Identity = MakeTaskIdentity(t);
  t.Learner = U("Иванова Анна ");
  // A third control line with an empty value.
  t.Controls.push_back("");
  // A line of three blanks becomes the fourth scheme line, a blank kept inside the section.
  t.Scheme.insert(t.Scheme.begin() + 3, "   ");
  // The fixture's two controls and the empty one make three control lines, so 1 and 3 both name
  // existing lines.
  t.Hidden = {1, 3};
  t.MaxSteps = 300000;
  t.Seconds = 20;
  t.Random = 5;
  // Two ranges to go with random = 5.
  t.Ranges = {U("n(цел) 1..16"), U("$B(цел)[16] -50..50")};
  return t;
}

TEST(TaskFile, WrittenAndReadBackIsTheSameTaskAndTheSameBytes) {
  std::vector<Task> tasks = {FullTask()};
  // Each built-in example, as a task, goes through the same round trip.
  for (const ExampleData* ex : AllExamples()) tasks.push_back(TaskFromExample(*ex));
  Task exercise = FullTask();
  // With the scheme, problem and test gone, the task is an exercise still holding controls, hidden
  // numbers, limits and random tests.
  exercise.Scheme.clear();
  exercise.Problem.clear();
  exercise.Test.clear();
  // A learner's copy of a task with random tests: no scheme, the random tests still said.
  tasks.push_back(exercise);
  Task predicting = FullTask();
  // The predict key's value as written in the file.
  predicting.Predict = "condition, value";
  tasks.push_back(predicting);

  TempWorkDir dir;
  for (const Task& t : tasks) {
    SCOPED_TRACE(U8(t.Title));
    TaskError e;
    ASSERT_TRUE(WriteTaskFile("task.skh", t, e)) << TaskErrorText(e, TaskLang::English);
    const std::string bytes = ReadFileBytes("task.skh");
    // The file's bytes are exactly TaskText, so the text can be checked without the disk.
    EXPECT_EQ(bytes, TaskText(t));
    Task back;
    ASSERT_TRUE(ReadTaskFile("task.skh", back, e)) << TaskErrorText(e, TaskLang::English);
    // Read back, the task equals the written one field by field, and writing it again gives the
    // same bytes.
    EXPECT_EQ(back, t);
    EXPECT_EQ(TaskText(back), bytes);
    // For each of these tasks, IsExercise matches an empty scheme.
    EXPECT_EQ(back.IsExercise(), t.Scheme.empty());
  }
  // Every task is saved as task.skh, so a single entry remains when the saves leave nothing beside
  // it.
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1)
      << "no temporary file is left beside the task";
}

TEST(TaskFile, TheWrittenFileIsLaidOutAsDocumented) {
  Task t;
  t.Topic = 3;
  t.Title = U("Факториал");
  t.Test = U("N(цел) = 5; -> F(цел) = 120;");
  t.Controls = {U("N(цел) = 1; -> F(цел) = 1;")};
  // The begin and end blocks' four lines, shown in the expected text below.
  t.Scheme = ExerciseSchemeLines();
  t.Tables = {{"A.arr", {"@", "1", "@"}}};
  // Sections come in order with one blank line between them; the file ends with the last section's
  // last line, no blank line after it.
  EXPECT_EQ(TaskText(t),
            "[task]\ntopic = 3\ntitle = Факториал\ntest = N(цел) = 5; -> F(цел) = 120;\n"
            "control = N(цел) = 1; -> F(цел) = 1;\n\n"
            "[scheme]\n#LastBlRow = 2\n#LastBlCol = 1\n1\\ \\ 0\\ 0\\\\\n2\\ \\ 0\\ 0\\\\\n\n"
            "[table A.arr]\n@\n1\n@\n");
  // The identity and the learner follow the title.
  t.Identity = "0123456789abcdef";
  t.Learner = U("Иванова Анна");
  const std::string head = "[task]\ntopic = 3\ntitle = Факториал\ntask = 0123456789abcdef\n"
                           "learner = Иванова Анна\ntest = N(цел)";
  // Only the head is compared; the rest is as above.
  EXPECT_EQ(TaskText(t).substr(0, head.size()), head);
}

// The keys of tests and limits: read as given (blanks around the numbers aside), written after
// the control lines in a fixed order, and hidden numbers name control lines, never the test line.
TEST(TaskFile, HiddenTestsLimitsAndRandomTestsRead) {
  Task t;
  TaskError e;
  const std::string text =
      "[task]\ntopic = 3\nrandom = 20\nhidden =  3 ,2 \nrange = N(цел) 0..10\n"
      "control = N(цел) = 1; -> F(цел) = 1;\nseconds = 20\ncontrol = b\ncontrol = c\n"
      "max_steps = 300000\nrange = $B(цел)[16] -50..50\n" + kScheme2;
  // Hidden numbers must ascend, so " 3 ,2 " refuses the whole file.
  EXPECT_FALSE(ReadTaskText(text, "t.skh", t, e)) << "hidden numbers ascend";
  // The 6 bytes " 3 ,2 " replaced by " 2 ,3 " make the same text read, the blanks around the
  // numbers ignored.
  ASSERT_TRUE(ReadTaskText(std::string(text).replace(text.find(" 3 ,2 "), 6, " 2 ,3 "), "t.skh", t, e))
      << TaskErrorText(e, TaskLang::English);
  EXPECT_EQ(t.Hidden, (std::vector<int>{2, 3}));
  EXPECT_FALSE(t.IsHidden(1));
  EXPECT_TRUE(t.IsHidden(2));
  EXPECT_TRUE(t.IsHidden(3));
  // Index 0 is the test line; control lines count from 1.
  EXPECT_FALSE(t.IsHidden(0)) << "the test line is never hidden";
  EXPECT_EQ(t.MaxSteps, 300000);
  EXPECT_EQ(t.Seconds, 20);
  EXPECT_EQ(t.Random, 20);
  EXPECT_EQ(t.Ranges, Cp1251({"N(цел) 0..10", "$B(цел)[16] -50..50"}));
  const std::string written = TaskText(t);
  // Though read in a mixed order, these keys are written after the last control line as hidden,
  // max_steps, seconds, random, then the range lines in their own order, and a blank line before
  // the scheme section.
  const std::string keys = "control = c\nhidden = 2, 3\nmax_steps = 300000\nseconds = 20\n"
                           "random = 20\nrange = N(цел) 0..10\nrange = $B(цел)[16] -50..50\n\n";
  EXPECT_NE(written.find(keys), std::string::npos) << written;
  // A task without them writes none of them.
  Task plain;
  ASSERT_TRUE(ReadTaskText("[task]\ntopic = 3\n", "t.skh", plain, e));
  // A task holding only a topic is written as two lines.
  EXPECT_EQ(TaskText(plain), "[task]\ntopic = 3\n");
  // Zero stands for a limit not given.
  EXPECT_EQ(plain.MaxSteps, 0);
  EXPECT_EQ(plain.Seconds, 0);
  // Hiding a test or changing a limit keeps the task's identity: a learner's copy stays its own.
  Task changed = t;
  changed.Hidden = {1};
  changed.MaxSteps = 5;
  // Neither hidden numbers nor limits feed the identity.
  EXPECT_EQ(MakeTaskIdentity(changed), MakeTaskIdentity(t));
  // The learner's copy has no scheme: it reads, random tests and all.
  Task copy;
  // Random tests with a range read with no scheme section, where RandomWithoutRange, with a scheme
  // and no range, is refused.
  ASSERT_TRUE(ReadTaskText("[task]\ntopic = 3\nrandom = 5\nrange = N(цел) 1..5\n", "t.skh", copy, e))
      << TaskErrorText(e, TaskLang::English);
  EXPECT_TRUE(copy.IsExercise());
  EXPECT_EQ(copy.Random, 5);
}

// The fuzz target's seeds are task files that read, and read back the same once written.
TEST(TaskFile, TheFuzzSeedsReadAndRoundTrip) {
  // kData is tests/task/data, so three parent_path steps reach the folder above tests, where the
  // fuzz seeds lie.
  const fs::path seeds = kData.parent_path().parent_path().parent_path() / "fuzz/seeds/fuzz_task_file";
  int read = 0;
  for (const auto& entry : fs::directory_iterator(seeds)) {
    SCOPED_TRACE(entry.path().filename().string());
    Task t, back;
    TaskError e;
    ASSERT_TRUE(ReadTaskFile(entry.path().string(), t, e)) << TaskErrorText(e, TaskLang::English);
    ASSERT_TRUE(ReadTaskText(TaskText(t), "back.skh", back, e));
    EXPECT_EQ(back, t);
    // A seed with a learner carries this learner and this identity, and they must read back as
    // such.
    if (!t.Learner.empty()) {
      EXPECT_EQ(U8(t.Learner), "Иванова Анна");
      EXPECT_EQ(t.Identity, "5b1f0c2e9a7d4e31");
    }
    ++read;
  }
  // At least three seeds must be read, so an empty folder fails instead of passing with nothing
  // checked.
  EXPECT_GE(read, 3);
}

// The identity comes from the topic, the title and the tests, and from nothing else: a
// learner's edits of the scheme, the problem or the learner's name leave it.
TEST(TaskFile, ThePredictKeyChoosesTheQuestionsOrTurnsThemOff) {
  // Each case holds the key's value, whether it reads, whether it turns prediction off, and which
  // of next, condition and value are asked, in that order.
  const struct {
    const char* text;
    bool ok, off;
    std::array<bool, 3> kinds;
  } cases[] = {
      {"", true, false, {true, true, true}},
      {"next, condition, value", true, false, {true, true, true}},
      {"value", true, false, {false, false, true}},
      {" condition  next ", true, false, {true, true, false}},
      {"off", true, true, {false, false, false}},
      {"off next", false, false, {}},
      {"Value", false, false, {}},
      {"values", false, false, {}},
  };
  // An empty value asks all three; words may be separated by blanks as well as commas, only lower
  // case is taken, and "off" must stand alone.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    bool off = false;
    std::array<bool, 3> kinds{};
    ASSERT_EQ(ReadPredictKey(c.text, off, kinds), c.ok);
    // A refused value leaves off and kinds unchecked.
    if (!c.ok) continue;
    EXPECT_EQ(off, c.off);
    EXPECT_EQ(kinds, c.kinds);
  }
}

TEST(TaskFile, TheIdentityFollowsTopicTitleAndTestsOnly) {
  Task t;
  TaskError e;
  ASSERT_TRUE(ReadTaskFile((kData / "factorial.skh").string(), t, e));
  const std::string id = MakeTaskIdentity(t);
  // 16 characters, each a lowercase hexadecimal digit.
  ASSERT_EQ(id.size(), 16u);
  EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;

  Task same = t;
  same.Scheme = ExerciseSchemeLines();
  same.Problem = U("Другая формулировка");
  same.Learner = U("Петров Пётр");
  // Blanks around the title leave the identity as it was.
  same.Title = U("  ") + t.Title + U(" ");  // blanks around the title
  EXPECT_EQ(MakeTaskIdentity(same), id);

  // Each change must give another identity: topic, title, test, the number of control lines and
  // their order.
  const std::vector<std::function<void(Task&)>> others = {
      [](Task& x) { x.Topic = 4; },
      [](Task& x) { x.Title = U("Факториал 2"); },
      [](Task& x) { x.Test = U("N(цел) = 6; -> F(цел) = 720;"); },
      [](Task& x) { x.Controls.pop_back(); },
      [](Task& x) { std::swap(x.Controls.front(), x.Controls.back()); },
      // The pieces are kept apart: a title that ends as the test begins is another task.
      [](Task& x) { x.Title += x.Test; x.Test.clear(); },
  };
  // k names the change that failed.
  for (size_t k = 0; k < others.size(); ++k) {
    Task other = t;
    others[k](other);
    EXPECT_NE(MakeTaskIdentity(other), id) << "change " << k;
  }
}

// A task the file could not carry is not written, and the file already there stays as it was.
TEST(TaskFile, WhatWouldNotReadBackIsNotWritten) {
  TempWorkDir dir;
  WriteFileBytes("task.skh", "old");
  // name labels the trace, change is applied to the freshly read fixture, and russian is the whole
  // expected message.
  struct Case {
    const char* name;
    std::function<void(Task&)> change;
    const char* russian;
  } cases[] = {
      {"topic", [](Task& t) { t.Topic = 9; },
       "task.skh: задача не записана: строка 2: ожидается «topic = 1..7»"},
      {"line break in a value", [](Task& t) { t.Problem = "a\rb"; },
       "task.skh: задача не записана: строка 4: управляющий символ U+000D в тексте"},
      {"section line in a scheme", [](Task& t) { t.Scheme.push_back("[x]"); },
       "task.skh: задача не записана: строка 20: ожидается «[task]», «[scheme]», «[procedure "
       "ИМЯ]», «[algorithm]», «[algorithm ИМЯ]» или «[table ИМЯ]»"},
      {"fifth procedure",
       [](Task& t) {
         // Four copies of the fixture's procedure under new names make five procedures in all.
         for (const char* name : {"P1", "P2", "P3", "P4"})
           t.Procedures.push_back({name, t.Procedures[0].Lines});
       },
       "task.skh: задача не записана: строка 69: пятая процедура: в задаче может быть не больше 4 "
       "процедур"},
      {"two procedures of one name",
       [](Task& t) { t.Procedures.push_back(t.Procedures[0]); },
       "task.skh: задача не записана: строка 33: раздел «[procedure MaxMin]» уже был в строке 21"},
      {"table name", [](Task& t) { t.Tables[0].Name = "../x.arr"; },
       "task.skh: задача не записана: строка 33: ожидается «[table ИМЯ]», где ИМЯ — имя файла "
       "таблицы без папки, например «[table B16.arr]»"},
      {"blank line ending a section", [](Task& t) { t.Tables[0].Lines.push_back(""); },
       "task.skh: задача не записана: при повторном открытии задача прочиталась бы иначе (пустые "
       "строки в конце раздела, строка таблицы, начинающаяся с «#»)"},
      {"comment in a table", [](Task& t) { t.Tables[1].Lines.insert(t.Tables[1].Lines.begin(), "# x"); },
       "task.skh: задача не записана: при повторном открытии задача прочиталась бы иначе (пустые "
       "строки в конце раздела, строка таблицы, начинающаяся с «#»)"},
      {"byte 0x98", [](Task& t) { t.Title = "\x98"; },
       "task.skh: задача не записана: строка 3: символ «\xEF\xBF\xBD» (U+FFFD) отсутствует в "
       "кодировке Windows-1251"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Task t;
    TaskError e;
    ASSERT_TRUE(ReadTaskFile((kData / "maxmin_proc.skh").string(), t, e));
    c.change(t);
    // Checked after every case, each starting from the fixture read afresh: task.skh still holds
    // "old".
    ASSERT_FALSE(WriteTaskFile("task.skh", t, e));
    EXPECT_TRUE(e.Writing);
    EXPECT_EQ(TaskErrorText(e, TaskLang::Russian), c.russian);
    EXPECT_EQ(ReadFileBytes("task.skh"), "old");
  }
  Task t;
  TaskError e;
  // A default Task saved into a folder that does not exist.
  ASSERT_FALSE(WriteTaskFile("no/such/folder/task.skh", t, e));
  EXPECT_EQ(TaskErrorText(e, TaskLang::Russian),
            "no/such/folder/task.skh: файл не удаётся записать: папки для него нет");
  EXPECT_EQ(TaskErrorText(e, TaskLang::English),
            "no/such/folder/task.skh: the file cannot be written: its folder does not exist");
}

// A file replaced by a save keeps its permissions; a link is refused, neither followed nor
// replaced, and so is what is not a regular file.
TEST(TaskFile, SavingReplacesTheFileNeverALinkNorWhatItPointsTo) {
  TempWorkDir dir;
  WriteFileBytes("task.skh", "old");
  // 0640 is owner read and write and group read, the permissions checked after the save.
  ASSERT_EQ(chmod("task.skh", 0640), 0);
  WriteFileBytes("elsewhere.txt", "keep");
  fs::create_symlink("elsewhere.txt", "link.skh");
  Task t;
  TaskError e;
  // A default Task writes as two lines with topic 1, replacing "old".
  ASSERT_TRUE(WriteTaskFile("task.skh", t, e));
  EXPECT_EQ(fs::status("task.skh").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(ReadFileBytes("task.skh"), "[task]\ntopic = 1\n");
  // After the refusal both the target's bytes and the link itself are checked.
  ASSERT_FALSE(WriteTaskFile("link.skh", t, e));
  EXPECT_EQ(ReadFileBytes("elsewhere.txt"), "keep");
  EXPECT_TRUE(fs::is_symlink("link.skh"));
  EXPECT_EQ(TaskErrorText(e, TaskLang::English),
            "link.skh: the file cannot be written: a symbolic link; nothing is written through a "
            "link");
  EXPECT_EQ(TaskErrorText(e, TaskLang::Russian),
            "link.skh: файл не удаётся записать: это символическая ссылка, а через ссылку файл не "
            "записывается");
  fs::create_directory("folder.skh");
  // A folder in place of the file is refused, the reason naming a folder, a pipe or a device.
  ASSERT_FALSE(WriteTaskFile("folder.skh", t, e));
  EXPECT_EQ(TaskErrorText(e, TaskLang::English),
            "folder.skh: the file cannot be written: not a regular file (a folder, a pipe or a "
            "device)");
}

}  // namespace
