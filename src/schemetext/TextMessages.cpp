// The messages about a scheme's text, Russian and English side by side. "%1" stands for the
// first piece of TextError::Args.
#include <string>

#include "schemetext/SchemeText.h"

namespace {

// Rows are searched in order by TextFaultText, and the first row with the error's fault wins. A
// fault with no row gets an empty text. "%1" in either column is filled from the error's first
// argument.
struct MessageRow {
  TextFault fault;
  const char* russian;
  const char* english;
};

// clang-format off
const MessageRow kMessages[] = {
    {TextFault::ExpectedBegin, "ожидается «начало» или «процедура ЗАГОЛОВОК»",
     "expected \"начало\" or \"процедура HEADER\""},
    {TextFault::ExpectedMainBegin, "ожидается «начало»: здесь пишется главная схема",
     "expected \"начало\": this is the place of the main scheme"},
    {TextFault::ExpectedProcBegin, "ожидается «процедура ЗАГОЛОВОК»: здесь пишется процедура",
     "expected \"процедура HEADER\": this is the place of a procedure"},
    {TextFault::ExpectedEnd, "текст кончился, а «%1» не написано",
     "the text ends without \"%1\""},
    {TextFault::WrongEnd, "ожидается «%1»", "expected \"%1\""},
    {TextFault::TextAfterEnd, "после конца схемы ничего не пишется",
     "nothing may follow the end of the scheme"},
    {TextFault::EndInside,
     "конец схемы стоит с отступом, внутри ветвления или цикла: он пишется без отступа",
     "the end of the scheme is indented, inside a branch or a loop; it is written unindented"},
    {TextFault::BeginInside, "начало схемы стоит внутри схемы",
     "the beginning of a scheme stands inside the scheme"},
    {TextFault::TabInIndent, "табуляция в отступе: отступы делаются пробелами",
     "a tab in the indentation; indent with blanks"},
    {TextFault::UnexpectedIndent,
     "лишний отступ: строка стоит глубже блоков над ней, а вложенные блоки бывают только под "
     "«если», «иначе» и «цикл»",
     "unexpected indentation: only the lines under \"если\", \"иначе\" and \"цикл\" are "
     "indented further"},
    {TextFault::BadDedent, "отступ не совпадает с отступом ни одной строки выше",
     "the indentation matches no line above"},
    {TextFault::ExpectedBlock,
     "ожидается блок: «ввод», «вывод», «вызов», «описание переменных:», «описание таблиц:», "
     "«ИМЯ := ФОРМУЛА», «если», «цикл» или комментарий «#»",
     "expected a block: \"ввод\", \"вывод\", \"вызов\", \"описание переменных:\", "
     "\"описание таблиц:\", \"NAME := FORMULA\", \"если\", \"цикл\" or a comment \"#\""},
    {TextFault::ExpectedDeclKind, "ожидается «описание переменных:» или «описание таблиц:»",
     "expected \"описание переменных:\" or \"описание таблиц:\""},
    {TextFault::ExtraText, "после «%1» в строке ничего не пишется",
     "nothing may follow \"%1\" on its line"},
    {TextFault::ElseWithoutIf, "«иначе» без «если»: «иначе» пишется с отступом своего «если», "
     "сразу под путём «да»",
     "\"иначе\" without \"если\": it stands at the indentation of its \"если\", right under "
     "the \"да\" path"},
    {TextFault::UntilWithoutLoop, "«до» без цикла: «до УСЛОВИЕ» пишется с отступом своего "
     "«цикл ИМЯ», сразу под телом цикла",
     "\"до\" without a loop: \"до CONDITION\" stands at the indentation of its \"цикл NAME\", "
     "right under the body"},
    {TextFault::MissingUntil, "у цикла ДО «%1» нет строки «до УСЛОВИЕ» под телом",
     "the do-until loop \"%1\" has no line \"до CONDITION\" under its body"},
    {TextFault::ExpectedLoopKind,
     "ожидается «пока УСЛОВИЕ», «для ПАРАМЕТР от ... до ... шаг ...» или конец строки (цикл "
     "ДО)",
     "expected \"пока CONDITION\", \"для PARAMETER от ... до ... шаг ...\" or the end of the "
     "line (a do-until loop)"},
    {TextFault::UnclosedQuote, "имя цикла в кавычках не закрыто кавычкой",
     "the quoted name of the loop has no closing quote"},
    {TextFault::ExpectedFrom, "ожидается «от НАЧАЛО»", "expected \"от FROM\""},
    {TextFault::ExpectedTo, "ожидается «до КОНЕЦ»", "expected \"до TO\""},
    {TextFault::ExpectedForParts, "ожидается «для: ПАРАМЕТР; НАЧАЛО; КОНЕЦ; ШАГ»",
     "expected \"для: PARAMETER; FROM; TO; STEP\""},
    {TextFault::EmptyForPart, "не задан%1 цикла ДЛЯ", "the %1 of the counting loop is missing"},
    {TextFault::TooManyRows,
     "схема не помещается в сетку блоков: ей нужно рядов %1, а их не больше 50",
     "the scheme does not fit the grid: it needs %1 rows, at most 50"},
    {TextFault::TooManyCols,
     "схема не помещается в сетку блоков: ей нужно столбцов %1, а их не больше 10",
     "the scheme does not fit the grid: it needs %1 columns, at most 10"},
};
// clang-format on

// The parts of a counting loop as the messages name them.
std::string PartName(const std::string& key, bool russian) {
  // The Russian pieces complete "не задан%1" with the right ending: " параметр" gives "не задан
  // параметр", and "о начальное значение" gives "не задано начальное значение". Any key other than
  // the first three, an empty one included, is named as the step.
  if (key == "parameter") return russian ? " параметр" : "parameter";
  if (key == "from") return russian ? "о начальное значение" : "start";
  if (key == "to") return russian ? "о конечное значение" : "end";
  return russian ? " шаг" : "step";
}

// Only the first "%1" is replaced. A text without "%1" comes back unchanged. An empty arg leaves
// the quotes around nothing, as in "expected \"\"".
std::string Fill(std::string text, const std::string& arg) {
  const size_t p = text.find("%1");
  if (p != std::string::npos) text.replace(p, 2, arg);
  return text;
}

}  // namespace

std::string TextFaultText(const TextError& error, TextLang lang) {
  const bool ru = lang == TextLang::Russian;
  // Without arguments, arg is empty and any "%1" in the message is filled with nothing.
  std::string arg = error.Args.empty() ? std::string() : error.Args[0];
  // An EmptyForPart error carries a key ("parameter", "from", "to", "step") rather than words, so
  // the key is turned into the part's name in the asked language. The arguments of every other
  // fault go into the message as given.
  if (error.Fault == TextFault::EmptyForPart) arg = PartName(arg, ru);
  for (const MessageRow& m : kMessages)
    if (m.fault == error.Fault) return Fill(ru ? m.russian : m.english, arg);
  // Reached only for a fault that has no row in kMessages.
  return std::string();
}

std::string TextErrorWhat(const TextError& error, TextLang lang) {
  const bool ru = lang == TextLang::Russian;
  std::string place;
  // A Line of 0 means the scheme as a whole, so the message is given with no place in front of it.
  if (error.Line > 0) place = (ru ? "строка " : "line ") + std::to_string(error.Line);
  if (error.Line > 0 && error.Column > 0)
    place += (ru ? ", столбец " : ", column ") + std::to_string(error.Column);
  return place.empty() ? TextFaultText(error, lang) : place + ": " + TextFaultText(error, lang);
}
