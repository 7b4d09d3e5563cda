// Each built-in example, exported as a task file and opened in the studio, runs as its
// demonstration runs it: the same caption and problem, the same blocks executed, trace lines,
// guidance texts and modal windows (the memory views with the final values among them), and the
// same values at the end; stepping block by block and to the end. Only the last guidance
// differs: where the demonstration has its closing words, the studio says that the results are
// those the test expects.
#include <QCoreApplication>

#include "grade/Outputs.h"
#include "state/ProgramState.h"
#include "studio/Spelling.h"
#include "studio/StudioFixture.h"
#include "task/TaskExample.h"
#include "window/RichTextField.h"

namespace {

struct Seen {
  std::string Caption, Problem;
  SeenRun Run;
  std::vector<std::string> Final;  // "name = value" of every variable at the end
};

template <class Window>
void RunAsLearner(Window& w, bool toEnd) {
  w.Action(Ctl::StartOpt)->trigger();
  w.Action(Ctl::RunBtn)->trigger();
  if (toEnd) {
    w.Action(Ctl::ToEndBtn)->trigger();
  } else {
    for (int n = 0; Running && n < 400; ++n) w.Action(Ctl::NextBlBtn)->trigger();
  }
  EXPECT_FALSE(Running) << "the run did not end";
}

template <class Window>
Seen SeenIn(Window& w, const ModalAnswerer& answerer) {
  Seen s;
  s.Caption = TopicCaption(w.windowTitle().toStdString());
  s.Problem = ToUtf8(FieldPlainText(w.Client()->ProblREdit()));
  s.Run = w.seen;
  for (const ShownWindow& shown : answerer.Shown()) s.Run.Windows.push_back(WindowLine(shown));
  s.Final = FinalValues();
  return s;
}

class StudioParity : public StudioTest,
                     public ::testing::WithParamInterface<std::tuple<const char*, bool>> {
protected:
  Seen Demonstration(const ExampleData& example, bool toEnd) {
    ResetAllData();
    TempWorkDir work;  // a demonstration works in its current folder
    answerer->Clear();
    Recording<THelpFormBS> w(example, QSize(1024, 768));
    w.show();
    for (int i = 0; i < 100 && !(w.Activated() && w.OnScreen()); ++i)
      QCoreApplication::processEvents();
    EXPECT_TRUE(w.Activated());
    RunAsLearner(w, toEnd);
    Seen s = SeenIn(w, *answerer);
    w.close();
    return s;
  }
};

TEST_P(StudioParity, TheExportedTaskRunsAsTheDemonstration) {
  const auto [program, toEnd] = GetParam();
  const ExampleData* example = FindExample(program);
  ASSERT_NE(example, nullptr);
  const Seen demo = Demonstration(*example, toEnd);
  ASSERT_FALSE(demo.Run.Steps.empty());
  ASSERT_FALSE(demo.Final.empty());

  TaskError error;
  const std::string file = start->Path() + "/" + program + ".skh";
  ASSERT_TRUE(WriteTaskFile(file, TaskFromExample(*example), error));
  ResetAllData();
  answerer->Clear();
  OpenStudio(program + std::string(".skh"));  // from the command line, relative
  ASSERT_TRUE(studio->HasTask());
  answerer->Clear();
  RunAsLearner(*studio, toEnd);
  const Seen inStudio = SeenIn(*studio, *answerer);

  EXPECT_EQ(inStudio.Caption, demo.Caption);
  // The studio names the results the test expects below the problem.
  EXPECT_EQ(inStudio.Problem, demo.Problem + "\r" + ToUtf8(ExpectedResultsText(example->TestSpec)));
  EXPECT_EQ(inStudio.Run.Steps, demo.Run.Steps);
  EXPECT_EQ(inStudio.Run.Traces, demo.Run.Traces);
  EXPECT_EQ(inStudio.Run.Windows, demo.Run.Windows);
  EXPECT_EQ(inStudio.Final, demo.Final);
  ASSERT_GT(inStudio.Run.Guides.size(), 2u);
  ASSERT_EQ(inStudio.Run.Guides.size(), demo.Run.Guides.size());
  // The studio spells the words of the guidance correctly; the demonstration keeps them. At the
  // end the studio compares the results with the task's test instead of the closing words.
  std::vector<std::string> corrected;
  for (const std::string& g : demo.Run.Guides) corrected.push_back(ToUtf8(CorrectSpelling(W(g))));
  EXPECT_EQ(std::vector<std::string>(inStudio.Run.Guides.begin(), inStudio.Run.Guides.end() - 1),
            std::vector<std::string>(corrected.begin(), corrected.end() - 1));
  EXPECT_EQ(demo.Run.Guides.back(), kFinished);
  EXPECT_TRUE(inStudio.Run.Guides.back().starts_with("Результат совпадает с ожидаемым: "))
      << inStudio.Run.Guides.back();
  EXPECT_TRUE(messages->Messages().empty()) << messages->Only();
}

INSTANTIATE_TEST_SUITE_P(
    FourExamples, StudioParity,
    ::testing::Combine(::testing::Values("demo_arrays_maxmin", "demo_arrays_mean",
                                         "demo_linear_fraction", "demo_while_factorial"),
                       ::testing::Bool()),
    [](const auto& info) {
      return std::string(std::get<0>(info.param)) +
             (std::get<1>(info.param) ? "_ToEnd" : "_Stepping");
    });

// The table of corrected words: each wrong form is put right wherever it stands, the rest of
// the text untouched; a text without one comes back as it was.
TEST(StudioSpelling, TheTableCorrectsEveryWrongFormAndNothingElse) {
  for (const auto& [wrong, right] : SpellingTable()) {
    SCOPED_TRACE(wrong);
    const std::string text = std::string("  ") + wrong + " и " + wrong + ".\r";
    EXPECT_EQ(ToUtf8(CorrectSpelling(W(text))), std::string("  ") + right + " и " + right + ".\r");
  }
  const std::string kept = W("Выполняется ввод значения переменной  N");
  EXPECT_EQ(CorrectSpelling(kept), kept);
  RichText field;
  field.Paragraphs.push_back({{TextRun{W("Проверяеется условие  "), "Times New Roman", 9, true}},
                              10, -10});
  const RichText shown = CorrectSpelling(field);
  EXPECT_EQ(ToUtf8(shown.Paragraphs[0].Runs[0].Text), "Проверяется условие  ");
  EXPECT_EQ(shown.Paragraphs[0].Runs[0].Font, "Times New Roman");
  EXPECT_EQ(shown.Paragraphs[0].FirstIndent, 10);
}

}  // namespace
