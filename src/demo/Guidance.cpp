/*
 * Keeps the guidance field and the problem field as rich-text data and rebuilds them from numbered
 * message catalogues. GuideMessage and StepMessage look up a text by number through GuideText or
 * StepText and add it as a styled paragraph with AddGuideLine. They then hand the whole field to
 * the current front end, if one is set. ShowProblem assembles the problem field from ProblemText
 * and TestInvitation, then passes it through SymbolDashes so each '-' and '#' becomes its own
 * Symbol-font run. Both fields are references into LiveState, so every write here changes that
 * shared state directly.
 */
#include "demo/Guidance.h"

#include "platform/Platform.h"
#include "scheme/DataBlSch.h"

// Bound to LiveState members at constant initialisation, so these names and LiveState's members
// are the same objects, usable before any dynamic initialiser runs.
constinit RichText& GuideField = LiveState.GuideField;
constinit RichText& ProblemField = LiveState.ProblemField;

namespace {

const std::string& ProblemHeading() {
  // Built once, on the first call, as a function-local static, so the returned reference stays
  // valid for the rest of the program.
  static const std::string h = W("Задача") + ":";
  return h;
}

// With no front end set, the field content still changes; only the display step is skipped.
void NotifyGuidance() {
  if (Frontend* f = CurrentFrontend()) f->ShowGuidance(GuideField);
}

void NotifyProblem() {
  if (Frontend* f = CurrentFrontend()) f->ShowProblemField(ProblemField);
}

// The font of a replaced dash: set to "Times New Roman" bold 10, then the face is switched
// to "Symbol" and the colour to black.
TextRun SymbolDash() {
  TextRun r;
  r.Text = "-";
  r.Font = "Symbol";
  r.Size = 10;
  r.Bold = true;
  r.Underline = false;
  r.Color = clBlack;
  r.Charset = 1;
  return r;
}

}  // namespace

// Assigning a default RichText drops the paragraphs together with any other field state; both
// views are then refreshed.
void ResetGuidance() {
  GuideField = RichText{};
  ProblemField = RichText{};
  NotifyGuidance();
  NotifyProblem();
}

std::string GuideText(int n) {
  switch (n) {
    case gmPressOk:
      return W("(Нажмите кнопку \"OK\" в панели диалога).");
    case gmFinished:
      return W("Демонстрация завершена.") + W("  Если хотите посмотреть ещё раз, ") +
             W("щёлкните по кнопке \"Исполнить алгоритм\", ") +
             W("иначе щёлкните пункт меню \"Выход\".");
    case gmNextBlock:
      return W("Для продолжения исполнения алгоритма щёлкните по кнопке \"Исполнить следующий "
               "блок\"") +
             ".";
    case gmHowToAbort:
      return W("Для прерывания исполнения алгоритма щёлкните по кнопке \"Прервать исполнение\".");
    case gmVarsAllocated:
      // NVar below 2, including 0, picks the singular wording; 2 or more picks the plural.
      if (NVar < 2)
        return W("Выделена память для хранения переменной.    Но её значение не определено.");
      return W("Выделена память для хранения переменных.    Но их значения не определены.");
    case gmTableAllocated:
      return W("Выделена память для хранения таблицы.  Но значения элементов таблицы не "
               "определены.");
    case gmMemoryAfterRun:
      return W("Демонстрируется содержимое ячеек памяти после исполнения алгоритма.  ");
    case gmStartRun:
      return W("Для того, чтобы начать исполнение алгоритма,  щёлкните по кнопке \"Исполнить "
               "алгоритм\".");
    case gmRunAborted:
      return W("Исполнение алгоритма прервано.  Если хотите посмотреть снова, щёлкните по "
               "кнопке \"Исполнить алгоритм\", иначе щёлкните пункт меню \"Выход\".");
    case gmBranchYes:
      return W("Значение условия  -  \"Истина\".   Исполняется ветвь  \"Да\".");
    case gmBranchNo:
      return W("Значение условия  -  \"Ложь\".   Исполняется ветвь  \"Нет\".");
    case gmLoopBody:
      return W("Значение условия  -  \"Истина\".    Исполняется тело цикла.");
    case gmLoopDone:
      return W("Значение условия  -  \"Ложь\".    Работа цикла завершена.");
    case gmUntilDone:
      return W("Значение условия  -  \"Истина\".    Работа цикла завершена.");
    case gmUntilBack:
      return W("Значение условия  -  \"Ложь\".    Выполняется возврат к началу цикла.");
    case gmReadProblem:
      return W("Прочитайте и уясните условие задачи.");
    case gmPressStart:
      return W("Для продолжения щёлкните по пункту меню \"Начать\".");
    case gmPressNext:
      return W("Для продолжения щёлкните кнопку \"Дадее\".");
    case gmInputParams:
      return W("Это таблица соответствия входных фактических и формальных параметров "
               "процедуры.");
    case gmOutputParams:
      return W("Это таблица соответствия выходных фактических и формальных параметров "
               "процедуры.");
    // Numbers with no entry, such as 8 or 48, give an empty string, which GuideMessage and
    // StepMessage treat as "add nothing".
    default:
      return std::string();
  }
}

std::string StepText(int n, const std::string& a) {
  // Both prefixes are built on every call, even for entries that don't use them, and read LoopName
  // at call time, so it must be set before a loop step is shown.
  const std::string loopStart = W("Начало цикла ") + LoopName + ".    ";
  const std::string loopEnd = W("Конец цикла ") + LoopName + ".    ";
  switch (n) {
    case smInputOne:
      return W("Выпоняется ввод значения переменной  ") + a;
    case smInputMany:
      return W("Выпоняется ввод значений переменных  ") + a;
    case smOutputOne:
      return W("Выпоняется вывод значения переменной  ") + a;
    case smOutputMany:
      return W("Выпоняется вывод значений переменных  ") + a;
    case smAssign:
      return W("Вычисляется значение переменной  ") + a;
    case smBranch:
      return W("Проверяеется условие  ") + a + ".";
    case smWhileHead:
      return loopStart + W("Проверяется условие продолжения  ") + a + ".";
    case smLoopFoot:
      return loopEnd + W("Выполняется возврат к началу цикла.");
    case smUntilHead:
      return loopStart + W("Исполняется тело цикла.");
    case smUntilFoot:
      return loopEnd + W("Проверяется условие завершения  ") + a + ".";
    case smForHead:
      return loopStart + W("Вычисляется параметр цикла  ") + LoopParam + ".    " +
             W("Проверяется условие продолжения  ") + a + ".";
    default:
      return std::string();
  }
}

void AddGuideLine(RichText& field, const std::string& text) {
  TextRun run;
  run.Text = text;
  run.Font = "Times New Roman";
  run.Bold = true;
  run.Size = 9;
  run.Charset = 1;
  // Only face, style, size and character set are set: the colour stays the field's own
  // (maroon in the guidance field).
  run.Color = &field == &ProblemField ? clBlack : clMaroon;
  Paragraph p;
  p.Runs.push_back(run);
  p.FirstIndent = 10;
  p.Offset = -10;
  field.Paragraphs.push_back(p);
}

void GuideMessage(bool append, int n) {
  // With append false the old paragraphs go first. For example, GuideMessage(gmInputParams)
  // followed by GuideMessage(true, gmPressOk) leaves exactly those two paragraphs.
  if (!append) GuideField.Paragraphs.clear();
  const std::string text = GuideText(n);
  if (!text.empty()) AddGuideLine(GuideField, text);
  // The front end is told even when the number had no text, so an unknown number with append false
  // blanks the shown field.
  NotifyGuidance();
}

void StepMessage(int n, const std::string& a) {
  // There is no append mode here: each step's text replaces everything the field held, including
  // earlier guidance entries.
  GuideField.Paragraphs.clear();
  const std::string text = StepText(n, a);
  if (!text.empty()) AddGuideLine(GuideField, text);
  NotifyGuidance();
}

void SymbolDashes(RichText& field) {
  // Each run is split at every '-' or '#'. The text before a dash becomes a copy of the run with
  // its own formatting, each dash becomes a SymbolDash run, and empty pieces are dropped. For
  // example, "a-b#" becomes "a", dash, "b", dash, which is four runs.
  for (Paragraph& p : field.Paragraphs) {
    std::vector<TextRun> runs;
    for (const TextRun& r : p.Runs) {
      TextRun piece = r;
      // piece keeps r's font, size and colour but starts with no text.
      piece.Text.clear();
      for (char c : r.Text) {
        if (c == '-' || c == '#') {
          if (!piece.Text.empty()) runs.push_back(piece);
          piece.Text.clear();
          runs.push_back(SymbolDash());
        } else {
          piece.Text += c;
        }
      }
      if (!piece.Text.empty()) runs.push_back(piece);
    }
    // Only the runs are replaced; the paragraph's indents are kept.
    p.Runs = std::move(runs);
  }
}

void ShowProblem() {
  ProblemField.Paragraphs.clear();
  const std::string& heading = ProblemHeading();
  // Five spaces separate the heading, the problem text and the invitation.
  const std::string blanks = "     ";

  TextRun head;
  head.Text = heading;
  head.Font = "Times New Roman";
  head.Size = 10;
  head.Bold = true;
  head.Underline = true;
  head.Color = clBlack;
  head.Charset = 1;

  // The body copies the heading's formatting, so only its text and underline differ.
  TextRun body = head;
  body.Text = blanks + ProblemText + blanks + TestInvitation;
  body.Underline = false;

  Paragraph p;
  p.Runs = {head, body};
  p.FirstIndent = 0;
  p.Offset = 50;
  ProblemField.Paragraphs.push_back(p);

  // Conversion runs after assembly, so dashes in ProblemText and TestInvitation are all turned
  // into Symbol runs.
  SymbolDashes(ProblemField);
  NotifyProblem();
}
