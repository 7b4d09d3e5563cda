// The messages about task files, Russian and English side by side. "%1" and "%2" stand for the
// pieces of TaskError::Args.
#include <string>

#include "task/Task.h"

// The limits as the messages write them.
static_assert(kTaskMaxFileBytes == 4194304 && kTaskMaxLineBytes == 65536 && kTaskMaxLines == 65536 &&
              kTaskMaxProcedures == 4 && kTaskMaxSteps == 2147483647 &&
              kTaskMaxSeconds == 3600 && kTaskMaxRandom == 1000);

namespace {

// One row per fault. TaskErrorWhat scans the whole table and keeps the text of the last row whose
// fault matches, so a fault with no row gives an empty message.
struct MessageRow {
  TaskFault fault;
  // Each text may hold marks "%1".."%9". Rows do not always use the same argument in both
  // languages: CannotOpen and CannotWrite fill the Russian text from %2 and the English from %1,
  // and AlgorithmText is simply the first argument in Russian and the second in English.
  const char* russian;
  const char* english;
};

// clang-format off
const MessageRow kMessages[] = {
    {TaskFault::NoSuchFile, "файл не найден", "no such file"},
    {TaskFault::CannotOpen, "файл не удаётся открыть: %2", "the file cannot be opened: %1"},
    {TaskFault::NotRegularFile, "это не обычный файл", "not a regular file"},
    {TaskFault::FileTooLarge, "файл больше 4 МиБ (4194304 байт)",
     "the file is larger than 4 MiB (4194304 bytes)"},
    {TaskFault::CannotWrite, "файл не удаётся записать: %2", "the file cannot be written: %1"},
    {TaskFault::LineTooLong, "строка длиннее 65536 байт", "the line is longer than 65536 bytes"},
    {TaskFault::TooManyLines, "в файле больше 65536 строк", "the file has more than 65536 lines"},
    {TaskFault::NotUtf8, "текст не в кодировке UTF-8 (байт 0x%1)",
     "the text is not UTF-8 (byte 0x%1)"},
    {TaskFault::NotInCp1251, "символ «%1» (%2) отсутствует в кодировке Windows-1251",
     "the character \"%1\" (%2) is not in Windows-1251"},
    {TaskFault::ControlCharacter, "управляющий символ %1 в тексте",
     "a control character %1 in the text"},
    {TaskFault::ExpectedTaskSection, "ожидается «[task]»", "expected \"[task]\""},
    {TaskFault::BadSectionHeader,
     "ожидается «[task]», «[scheme]», «[procedure ИМЯ]», «[algorithm]», «[algorithm ИМЯ]» или "
     "«[table ИМЯ]»",
     "expected \"[task]\", \"[scheme]\", \"[procedure NAME]\", \"[algorithm]\", "
     "\"[algorithm NAME]\" or \"[table NAME]\""},
    {TaskFault::DuplicateSection, "раздел «%1» уже был в строке %2",
     "the section \"%1\" was already given at line %2"},
    {TaskFault::TooManyProcedures, "пятая процедура: в задаче может быть не больше 4 процедур",
     "a fifth procedure: a task holds at most 4 procedures"},
    {TaskFault::BadProcedureName,
     "ожидается «[%1 ИМЯ]», где ИМЯ начинается с латинской буквы или «_», дальше идут "
     "латинские буквы, цифры и «_», всего не больше 8 знаков",
     "expected \"[%1 NAME]\", the name beginning with a Latin letter or \"_\" followed by "
     "Latin letters, digits and \"_\", at most 8 characters"},
    {TaskFault::BadTableName,
     "ожидается «[table ИМЯ]», где ИМЯ — имя файла таблицы без папки, например «[table B16.arr]»",
     "expected \"[table NAME]\", the name of a table file without a folder, such as "
     "\"[table B16.arr]\""},
    {TaskFault::ExpectedKeyValue, "ожидается «ключ = значение»", "expected \"key = value\""},
    {TaskFault::UnknownKey,
     "неизвестный ключ «%1»: ожидается topic, title, task, learner, problem, test, control, "
     "hidden, max_steps, seconds, random, range или predict",
     "unknown key \"%1\": expected topic, title, task, learner, problem, test, control, hidden, "
     "max_steps, seconds, random, range or predict"},
    {TaskFault::DuplicateKey, "ключ «%1» уже задан в строке %2",
     "the key \"%1\" was already given at line %2"},
    {TaskFault::BadTopic, "ожидается «topic = 1..7»", "expected \"topic = 1..7\""},
    {TaskFault::BadHidden,
     "ожидается «hidden = 2, 3»: номера контрольных тестов по возрастанию через запятую",
     "expected \"hidden = 2, 3\": numbers of control lines, ascending, separated by commas"},
    {TaskFault::NoSuchControl, "скрыт контрольный тест %1, а его в задаче нет",
     "control line %1 is hidden, but the task has no such line"},
    {TaskFault::BadMaxSteps, "ожидается «max_steps = 1..2147483647»",
     "expected \"max_steps = 1..2147483647\""},
    {TaskFault::BadSeconds, "ожидается «seconds = 1..3600»", "expected \"seconds = 1..3600\""},
    {TaskFault::BadRandom, "ожидается «random = 1..1000»", "expected \"random = 1..1000\""},
    {TaskFault::RandomWithoutRange,
     "случайным тестам нужны строки «range = », по одной на каждое входное данное",
     "random tests need \"range = \" lines, one for each input"},
    {TaskFault::BadPredict, "ожидается «predict = off» или список из next, condition и value",
     "expected \"predict = off\" or a list of next, condition and value"},
    {TaskFault::NoTaskSection, "нет раздела «[task]»", "no \"[task]\" section"},
    {TaskFault::NoTopic, "в разделе «[task]» нет строки «topic = 1..7»",
     "the \"[task]\" section has no line \"topic = 1..7\""},
    {TaskFault::ExpectedLastBlRow, "ожидается «#LastBlRow = 1..50»",
     "expected \"#LastBlRow = 1..50\""},
    {TaskFault::ExpectedLastBlCol, "ожидается «#LastBlCol = 1..10»",
     "expected \"#LastBlCol = 1..10\""},
    {TaskFault::BadSchemeRow, "ожидается ряд блоков, а строка начинается с «%1»",
     "expected a row of blocks, but the line begins with \"%1\""},
    {TaskFault::RowCountDiffers,
     "рядов блоков в разделе — %2, а в строке «#LastBlRow = %1» указано %1",
     "expected %1 row(s) of blocks, as \"#LastBlRow = %1\" says, but the section has %2"},
    {TaskFault::TableTooLarge,
     "таблица слишком велика: в векторе — не больше 20 значений, в матрице — не больше 10 строк "
     "и 10 столбцов",
     "the table is larger than any table of the program: a vector holds at most 20 values, a "
     "matrix at most 10 × 10"},
    {TaskFault::WouldReadDifferently,
     "при повторном открытии задача прочиталась бы иначе (пустые строки в конце раздела, "
     "строка таблицы, начинающаяся с «#»)",
     "read back, the task would differ (blank lines at the end of a section, a table line "
     "beginning with \"#\")"},
    {TaskFault::AlgorithmText, "%1", "%2"},
};
// clang-format on

std::string Fill(std::string text, const std::vector<std::string>& args) {
  // Only the first nine arguments are used. A mark with no argument behind it stays in the text
  // unchanged.
  for (size_t i = 0; i < args.size() && i < 9; ++i) {
    const std::string mark = "%" + std::to_string(i + 1);
    // The search resumes just past the inserted argument, so an argument that contains its own
    // mark is not replaced again and the loop always ends. For example, "byte 0x%1" with {"A0"}
    // gives "byte 0xA0" after one pass.
    for (size_t p = text.find(mark); p != std::string::npos; p = text.find(mark, p + args[i].size()))
      text.replace(p, mark.size(), args[i]);
  }
  return text;
}

}  // namespace

// Builds the message without the file name. The fault's text comes first, then the line and column
// go in front of it, and the writing prefix goes outermost.
std::string TaskErrorWhat(const TaskError& error, TaskLang lang) {
  // Every language other than Russian gets the English texts.
  const bool ru = lang == TaskLang::Russian;
  std::string what;
  for (const MessageRow& m : kMessages)
    if (m.fault == error.Fault) what = Fill(ru ? m.russian : m.english, error.Args);
  if (error.Line > 0 && error.Column > 0)
    what = (ru ? ", столбец " : ", column ") + std::to_string(error.Column) + ": " + what;
  else if (error.Line > 0)
    what = ": " + what;
  if (error.Line > 0) what = (ru ? "строка " : "line ") + std::to_string(error.Line) + what;
  // For a failed write the prefix comes before the line part, for example "the task was not
  // written: the file cannot be written: ...".
  if (error.Writing) what = (ru ? "задача не записана: " : "the task was not written: ") + what;
  return what;
}

std::string TaskErrorText(const TaskError& error, TaskLang lang) {
  return error.File + ": " + TaskErrorWhat(error, lang);
}
