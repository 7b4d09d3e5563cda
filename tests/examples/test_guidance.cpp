// The guidance and step catalogues, the guidance field as paragraphs and the problem field.
#include <string>
#include <vector>

#include "demo/Activation.h"
#include "demo/Engine.h"
#include "demo/Frontend.h"
#include "demo/Guidance.h"
#include "examples/Examples.h"
#include "scheme/DataBlSch.h"
#include "support/TestSupport.h"

namespace {

// A front end that keeps what it was shown.
class FieldRecorder : public Frontend {
public:
  // Each Show call stores a copy of the field it receives, so tests can count and inspect every
  // update in order.
  void ShowGuidance(const RichText& field) override { guidance.push_back(field); }
  void ShowProblemField(const RichText& field) override { problem.push_back(field); }
  int SchemeViewWidth() const override { return StandardViewWidth; }
  int SchemeViewHeight() const override { return StandardViewHeight; }
  std::vector<RichText> guidance;
  std::vector<RichText> problem;
};

class GuidanceTest : public CoreTest {
protected:
  // The guidance is reset before the recorder is installed, so the reset's own updates are not
  // recorded and both lists start empty.
  void SetUp() override {
    CoreTest::SetUp();
    ResetGuidance();
    SetFrontend(&shown);
  }
  // Clears the global front end so that it does not keep pointing at this fixture's member once
  // the fixture is gone.
  void TearDown() override { SetFrontend(nullptr); }

  // The paragraphs of the guidance field in UTF-8.
  std::vector<std::string> GuideParagraphs() const {
    std::vector<std::string> out;
    // One string for each paragraph, taken from the plain text of its runs.
    for (const Paragraph& p : GuideField.Paragraphs) out.push_back(U8(p.PlainText()));
    return out;
  }
  FieldRecorder shown;
};

// A catalogue number and its expected text.
struct CatalogueCase {
  int n;
  const char* text;
};

// ---- catalogues ----------------------------------------------------------------------------

TEST_F(GuidanceTest, GuideCatalogueTexts) {
  // Numbers that have entries in the guide catalogue; each is checked both through GuideText and
  // as the only paragraph that GuideMessage leaves in the field.
  const CatalogueCase cases[] = {
      {7, "(Нажмите кнопку \"OK\" в панели диалога)."},
      {12, "Демонстрация завершена.  Если хотите посмотреть ещё раз, щёлкните по кнопке "
           "\"Исполнить алгоритм\", иначе щёлкните пункт меню \"Выход\"."},
      {13, "Для продолжения исполнения алгоритма щёлкните по кнопке \"Исполнить следующий "
           "блок\"."},
      {14, "Для прерывания исполнения алгоритма щёлкните по кнопке \"Прервать исполнение\"."},
      {25, "Выделена память для хранения таблицы.  Но значения элементов таблицы не определены."},
      {26, "Демонстрируется содержимое ячеек памяти после исполнения алгоритма.  "},
      {27, "Для того, чтобы начать исполнение алгоритма,  щёлкните по кнопке \"Исполнить "
           "алгоритм\"."},
      {28, "Исполнение алгоритма прервано.  Если хотите посмотреть снова, щёлкните по кнопке "
           "\"Исполнить алгоритм\", иначе щёлкните пункт меню \"Выход\"."},
      {40, "Значение условия  -  \"Истина\".   Исполняется ветвь  \"Да\"."},
      {41, "Значение условия  -  \"Ложь\".   Исполняется ветвь  \"Нет\"."},
      {42, "Значение условия  -  \"Истина\".    Исполняется тело цикла."},
      {43, "Значение условия  -  \"Ложь\".    Работа цикла завершена."},
      {44, "Значение условия  -  \"Истина\".    Работа цикла завершена."},
      {45, "Значение условия  -  \"Ложь\".    Выполняется возврат к началу цикла."},
      {46, "Прочитайте и уясните условие задачи."},
      {47, "Для продолжения щёлкните по пункту меню \"Начать\"."},
      {49, "Для продолжения щёлкните кнопку \"Дадее\"."},
      {50, "Это таблица соответствия входных фактических и формальных параметров процедуры."},
      {51, "Это таблица соответствия выходных фактических и формальных параметров процедуры."},
  };
  for (const CatalogueCase& c : cases) {
    EXPECT_EQ(U8(GuideText(c.n)), c.text) << c.n;
    // The replacing form of GuideMessage leaves exactly one paragraph, holding the catalogue text.
    GuideMessage(c.n);
    EXPECT_EQ(GuideParagraphs(), std::vector<std::string>{c.text}) << c.n;
  }
  // Numbers without an entry.
  for (int n : {0, 1, 6, 8, 11, 15, 23, 29, 39, 48, 52, 100, -7}) EXPECT_EQ(GuideText(n), "") << n;
}

TEST_F(GuidanceTest, DeclaredVariablesDecideSingularOrPlural) {
  const std::string one =
      "Выделена память для хранения переменной.    Но её значение не определено.";
  const std::string many =
      "Выделена память для хранения переменных.    Но их значения не определены.";
  const struct {
    int nvar;
    const std::string& text;
  } cases[] = {{0, one}, {1, one}, {2, many}, {5, many}, {50, many}};
  for (const auto& c : cases) {
    NVar = c.nvar;
    GuideMessage(24);
    EXPECT_EQ(GuideParagraphs(), std::vector<std::string>{c.text}) << c.nvar;
  }
}

TEST_F(GuidanceTest, StepCatalogueTexts) {
  // LoopName appears in entries 13 to 17, and LoopParam in entry 17.
  LoopName = "Cycle1";
  LoopParam = "i";
  const std::string a = "i <= 16";
  // The argument follows two blanks; entries 12, 13, 16 and 17 put a period after it, while 14 and
  // 15 do not use it.
  const CatalogueCase cases[] = {
      {3, "Выпоняется ввод значения переменной  i <= 16"},
      {4, "Выпоняется ввод значений переменных  i <= 16"},
      {5, "Выпоняется вывод значения переменной  i <= 16"},
      {6, "Выпоняется вывод значений переменных  i <= 16"},
      {7, "Вычисляется значение переменной  i <= 16"},
      {12, "Проверяеется условие  i <= 16."},
      {13, "Начало цикла Cycle1.    Проверяется условие продолжения  i <= 16."},
      {14, "Конец цикла Cycle1.    Выполняется возврат к началу цикла."},
      {15, "Начало цикла Cycle1.    Исполняется тело цикла."},
      {16, "Конец цикла Cycle1.    Проверяется условие завершения  i <= 16."},
      {17, "Начало цикла Cycle1.    Вычисляется параметр цикла  i.    Проверяется условие "
           "продолжения  i <= 16."},
  };
  for (const CatalogueCase& c : cases) {
    EXPECT_EQ(U8(StepText(c.n, a)), c.text) << c.n;
    // The field is filled first, so a single paragraph afterwards proves that StepMessage replaced
    // the field's content.
    GuideMessage(46);
    StepMessage(c.n, a);
    EXPECT_EQ(GuideParagraphs(), std::vector<std::string>{c.text}) << c.n;
  }
  // Numbers outside the step catalogue give an empty string.
  for (int n : {0, 1, 2, 8, 11, 18, 40}) EXPECT_EQ(StepText(n, a), "") << n;
}

TEST_F(GuidanceTest, StepMessageOfAWhileLoopHead) {
  LoopName = "C1";
  StepMessage(13, "R <= N");
  EXPECT_EQ(GuideParagraphs(),
            std::vector<std::string>{"Начало цикла C1.    Проверяется условие продолжения  R <= N."});
  // The argument is taken as it is, Russian letters included.
  StepMessage(3, U("Цена"));
  // The argument is inserted unchanged, Cyrillic letters included.
  EXPECT_EQ(GuideParagraphs(),
            std::vector<std::string>{"Выпоняется ввод значения переменной  Цена"});
}

// ---- the guidance field --------------------------------------------------------------------

TEST_F(GuidanceTest, AppendingAddsParagraphsReplacingStartsAfresh) {
  // Replacing with entry 46, then appending entry 47, gives two paragraphs.
  GuideMessage(46);
  GuideMessage(true, 47);
  EXPECT_EQ(GuideParagraphs(), (std::vector<std::string>{
                                   "Прочитайте и уясните условие задачи.",
                                   "Для продолжения щёлкните по пункту меню \"Начать\".",
                               }));
  // PlainText of the whole field joins the paragraphs with "\r".
  EXPECT_EQ(U8(GuideField.PlainText()),
            "Прочитайте и уясните условие задачи.\rДля продолжения щёлкните по пункту меню "
            "\"Начать\".");

  // NVar of 3 selects the plural text of entry 24.
  NVar = 3;
  GuideMessage(24);
  GuideMessage(true, 7);
  GuideMessage(true, 13);
  EXPECT_EQ(GuideParagraphs().size(), 3u);
  // A replacing call after two appends drops the field back to one paragraph.
  GuideMessage(27);
  EXPECT_EQ(GuideParagraphs().size(), 1u);

  // A step message always replaces.
  LoopName = "C3";
  // A step message with an empty argument still replaces; appending then gives 2 paragraphs, and
  // the next step message gives 1 again.
  StepMessage(14, "");
  GuideMessage(true, 13);
  EXPECT_EQ(GuideParagraphs().size(), 2u);
  StepMessage(15, "");
  EXPECT_EQ(GuideParagraphs(), std::vector<std::string>{"Начало цикла C3.    Исполняется тело цикла."});

  // A number without an entry adds nothing; replacing with it still empties the field.
  GuideMessage(true, 48);
  // Appending number 48, which has no entry, adds no paragraph.
  EXPECT_EQ(GuideParagraphs().size(), 1u);
  GuideMessage(48);
  // Replacing with 48 clears the field and adds nothing to it.
  EXPECT_TRUE(GuideField.Paragraphs.empty());
}

TEST_F(GuidanceTest, GuideLinesHaveTheirFontAndIndents) {
  GuideMessage(46);
  GuideMessage(true, 7);
  ASSERT_EQ(GuideField.Paragraphs.size(), 2u);
  for (const Paragraph& p : GuideField.Paragraphs) {
    // Every guide paragraph has first indent 10 and offset -10, and a single bold, maroon, size-9
    // run.
    EXPECT_EQ(p.FirstIndent, 10);
    EXPECT_EQ(p.Offset, -10);
    ASSERT_EQ(p.Runs.size(), 1u);
    const TextRun& r = p.Runs[0];
    EXPECT_EQ(r.Font, "Times New Roman");
    EXPECT_EQ(r.Size, 9);
    EXPECT_TRUE(r.Bold);
    EXPECT_FALSE(r.Underline);
    EXPECT_EQ(r.Charset, 1);
    EXPECT_EQ(r.Color, clMaroon);
  }
  // Dashes in the guidance field stay in the field's own font.
  GuideMessage(40);
  // Entry 40 contains dashes, yet the guide field keeps them in one run; only SymbolDashes splits
  // runs at dashes.
  EXPECT_EQ(GuideField.Paragraphs[0].Runs.size(), 1u);
}

TEST_F(GuidanceTest, FrontEndSeesEveryChange) {
  // Each of the three calls (replace, append, step message) sends the front end exactly one
  // update.
  GuideMessage(46);
  GuideMessage(true, 47);
  StepMessage(7, "MaxB");
  ASSERT_EQ(shown.guidance.size(), 3u);
  EXPECT_EQ(shown.guidance[0].Paragraphs.size(), 1u);
  EXPECT_EQ(shown.guidance[1].Paragraphs.size(), 2u);
  EXPECT_EQ(U8(shown.guidance[2].PlainText()), "Вычисляется значение переменной  MaxB");
  EXPECT_TRUE(shown.problem.empty());

  // Emptying both fields is shown too.
  ResetGuidance();
  // ResetGuidance sends both fields to the front end, each one emptied.
  ASSERT_EQ(shown.guidance.size(), 4u);
  EXPECT_TRUE(shown.guidance[3].Paragraphs.empty());
  ASSERT_EQ(shown.problem.size(), 1u);
  EXPECT_TRUE(shown.problem[0].Paragraphs.empty());

  // Without a front end the field still changes.
  SetFrontend(nullptr);
  GuideMessage(12);
  // With no front end set, the field still updates, but nothing is recorded.
  EXPECT_EQ(shown.guidance.size(), 4u);
  EXPECT_EQ(GuideField.Paragraphs.size(), 1u);
}

// ---- the problem field ---------------------------------------------------------------------

class ProblemFieldTest : public GuidanceTest {
protected:
  // Adds a working folder, because the problem field is built from an activated example.
  TempWorkDir dir;
};

TEST_F(ProblemFieldTest, HeadingProblemAndInvitation) {
  ActivateExample(Example_demo_arrays_maxmin());
  ShowProblem();
  // The files are removed before the checks; ProblemField keeps its content after clean-up.
  DeleteWorkFiles();
  ASSERT_EQ(shown.problem.size(), 1u);
  ASSERT_EQ(ProblemField.Paragraphs.size(), 1u);
  const Paragraph& p = ProblemField.Paragraphs[0];
  EXPECT_EQ(p.FirstIndent, 0);
  // A single paragraph holds the heading, the problem and the invitation, with first indent 0 and
  // offset 50.
  EXPECT_EQ(p.Offset, 50);
  EXPECT_EQ(U8(p.PlainText()),
            "Задача:       Дана таблица B, содержащая итоги чемпионата России по футболу в "
            "Премьер-лиге за 2003 год, где B[i] - количество очков, набранных i-той командой.  "
            "Требуется найти максимальное и минимальное значения набранных в чемпионате очков, а "
            "также номера команд, занявших первое и последнее места.     Протестируйте схему с "
            "данными: B (из файла B16.arr) .");

  // The heading alone is underlined.
  ASSERT_GE(p.Runs.size(), 2u);
  // Only the heading run is underlined.
  EXPECT_EQ(U8(p.Runs[0].Text), "Задача:");
  EXPECT_TRUE(p.Runs[0].Underline);
  for (size_t i = 1; i < p.Runs.size(); ++i) EXPECT_FALSE(p.Runs[i].Underline) << i;

  // Every run is bold, 10 points, black; the dashes (in "Премьер-лиге", "B[i] - " and
  // "i-той") are in "Symbol", everything else in "Times New Roman".
  int dashes = 0;
  // Every run must be bold, size 10, black and charset 1; a run in the Symbol font holds exactly
  // "-", and no other run holds any "-".
  for (const TextRun& r : p.Runs) {
    EXPECT_TRUE(r.Bold);
    EXPECT_EQ(r.Size, 10);
    EXPECT_EQ(r.Color, clBlack);
    EXPECT_EQ(r.Charset, 1);
    if (r.Font == "Symbol") {
      EXPECT_EQ(r.Text, "-");
      ++dashes;
    } else {
      EXPECT_EQ(r.Font, "Times New Roman");
      EXPECT_EQ(r.Text.find('-'), std::string::npos);
    }
  }
  EXPECT_EQ(dashes, 3);
  // The heading, the text up to the first dash, the dash, ...
  const std::string beforeDash = U8(p.Runs[1].Text);
  // Each Cyrillic letter takes two bytes in UTF-8, so the 7 letters before the first dash fill the
  // last 14 bytes of run 1; in the same way, the first 8 bytes of run 3 are 4 letters.
  EXPECT_EQ(beforeDash.substr(beforeDash.size() - 14), "Премьер");
  EXPECT_EQ(p.Runs[2].Font, "Symbol");
  EXPECT_EQ(U8(p.Runs[3].Text).substr(0, 8), "лиге");

  // The front end got the same content.
  EXPECT_EQ(shown.problem[0].PlainText(), ProblemField.PlainText());
}

TEST_F(ProblemFieldTest, EachExampleShowsItsTest) {
  const struct {
    const ExampleData& e;
    const char* tail;
    int dashes;
  } cases[] = {
      {Example_demo_arrays_mean(), "Tsred.     Протестируйте схему с данными: T (из файла T12.arr) .",
       0},
      {Example_demo_linear_fraction(),
       "деления.       Протестируйте схему с данными: a = 5;  b = 9;  c = 7;  d = 13 .", 0},
      {Example_demo_while_factorial(), "до  N.       Протестируйте схему с данными: N = 5 .", 1},
  };
  for (const auto& c : cases) {
    ResetAllData();
    ActivateExample(c.e);
    ShowProblem();
    DeleteWorkFiles();
    const std::string text = U8(ProblemField.PlainText());
    const std::string tail = c.tail;
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << c.e.ProgramName;
    // The first 18 bytes are the 6 two-byte letters and the colon of the heading (13 bytes),
    // followed by five blanks.
    EXPECT_EQ(text.substr(0, 18), "Задача:     ") << c.e.ProgramName;
    int dashes = 0;
    // Counts the runs in the Symbol font; of these three texts, only the factorial problem
    // contains a dash.
    for (const TextRun& r : ProblemField.Paragraphs[0].Runs) dashes += r.Font == "Symbol";
    EXPECT_EQ(dashes, c.dashes) << c.e.ProgramName;
  }
  // Rewriting replaces the content.
  ShowProblem();
  // A second ShowProblem rebuilds the field rather than adding to it, so there is still one
  // paragraph.
  EXPECT_EQ(ProblemField.Paragraphs.size(), 1u);
}

TEST_F(ProblemFieldTest, SymbolDashesTurnsHashesIntoDashesToo) {
  RichText field;
  // AddGuideLine gives the line guide attributes (size 9, first indent 10), which the pieces
  // between dashes keep.
  AddGuideLine(field, "-a#b--");
  // Each "-" and each "#" becomes a run of its own holding "-" in the Symbol font; "-a#b--" yields
  // six runs, and the two adjacent dashes stay separate runs.
  SymbolDashes(field);
  ASSERT_EQ(field.Paragraphs.size(), 1u);
  const auto& runs = field.Paragraphs[0].Runs;
  std::vector<std::string> texts, fonts;
  for (const TextRun& r : runs) {
    texts.push_back(r.Text);
    fonts.push_back(r.Font);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"-", "a", "-", "b", "-", "-"}));
  EXPECT_EQ(fonts, (std::vector<std::string>{"Symbol", "Times New Roman", "Symbol",
                                             "Times New Roman", "Symbol", "Symbol"}));
  // The pieces between the dashes keep their attributes.
  EXPECT_EQ(runs[1].Size, 9);
  // The dash runs take size 10 and black instead of the line's own attributes.
  EXPECT_EQ(runs[2].Size, 10);
  EXPECT_EQ(runs[2].Color, clBlack);
  // The paragraph's indent is left as AddGuideLine set it.
  EXPECT_EQ(field.Paragraphs[0].FirstIndent, 10);
}

}  // namespace
