// The studio's window has the keyboard of the demonstrations' window: a task run by F10 alone,
// every modal window confirmed by Enter, shows what the mouse shows; F5 runs to the end and
// Shift+F5 breaks a run off only while their buttons are enabled.
#include <QApplication>
#include <QTest>
#include <algorithm>

#include "scheme/DataBlSch.h"
#include "state/ProgramState.h"
#include "studio/StudioFixture.h"
#include "task/TaskExample.h"
#include "window/RichTextField.h"

namespace {

class StudioKeys : public StudioTest {
protected:
  void OpenFactorial() {
    const ExampleData* example = FindExample("demo_while_factorial");
    ASSERT_NE(example, nullptr);
    TaskError error;
    ASSERT_TRUE(WriteTaskFile(start->Path() + "/fact.skh", TaskFromExample(*example), error));
    ResetAllData();
    OpenStudio("fact.skh");
    ASSERT_TRUE(studio->HasTask());
    answerer->Clear();
  }
  void Press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QApplication::setActiveWindow(studio.get());
    QWidget* target = studio->focusWidget() ? studio->focusWidget() : studio.get();
    QTest::keyClick(target, key, mods);
  }
  std::vector<std::string> Windows() const {
    std::vector<std::string> lines;
    for (const ShownWindow& s : answerer->Shown()) lines.push_back(WindowLine(s));
    return lines;
  }
};

TEST_F(StudioKeys, OneKeyRunsTheTaskAsTheMouseDoes) {
  OpenFactorial();
  RunStepping();
  const SeenRun byMouse = studio->seen;
  const std::vector<std::string> mouseWindows = Windows(), mouseFinals = FinalValues();
  ASSERT_FALSE(byMouse.Steps.empty());
  CloseStudio();

  OpenFactorial();
  int byKey = 0;
  answerer->onShown = [&](QDialog& d) {
    QTest::keyClick(d.focusWidget() ? d.focusWidget() : &d, Qt::Key_Return);
    byKey += !d.isVisible();
  };
  // " Начать ", "Исполнить алгоритм" and one press per block.
  const size_t presses = 2 + byMouse.Steps.size();
  for (size_t n = 0; n < presses; ++n) Press(Qt::Key_F10);
  EXPECT_FALSE(Running);
  EXPECT_EQ(studio->seen.Steps, byMouse.Steps);
  EXPECT_EQ(studio->seen.Traces, byMouse.Traces);
  EXPECT_EQ(studio->seen.Guides, byMouse.Guides);
  EXPECT_EQ(Windows(), mouseWindows);
  EXPECT_EQ(FinalValues(), mouseFinals);
  EXPECT_EQ(byKey, static_cast<int>(mouseWindows.size()));

  // The run has ended: the key starts no other.
  Press(Qt::Key_F10);
  EXPECT_EQ(studio->seen.Steps.size(), byMouse.Steps.size());
  EXPECT_TRUE(messages->Messages().empty()) << messages->Only();
}

TEST_F(StudioKeys, RunKeysOnlyWhileTheirButtonsAreEnabled) {
  OpenFactorial();
  // Before " Начать ": neither acts.
  for (Qt::KeyboardModifiers mods : {Qt::KeyboardModifiers(Qt::NoModifier),
                                     Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
    Press(Qt::Key_F5, mods);
    EXPECT_TRUE(studio->IsEnabled(Ctl::StartOpt));
    EXPECT_TRUE(studio->seen.Steps.empty());
  }
  // Stepping: Shift+F5 breaks the run off; then F5 no longer acts.
  Press(Qt::Key_F10);
  Press(Qt::Key_F10);
  Press(Qt::Key_F10);
  ASSERT_TRUE(Running);
  const size_t steps = studio->seen.Steps.size();
  Press(Qt::Key_F5, Qt::ShiftModifier);
  EXPECT_FALSE(Running);
  EXPECT_FALSE(studio->IsEnabled(Ctl::ToEndBtn));
  Press(Qt::Key_F5);
  EXPECT_EQ(studio->seen.Steps.size(), steps);
  // A new run from the button, then F5 runs it to the end.
  studio->Action(Ctl::RunBtn)->trigger();
  Press(Qt::Key_F5);
  EXPECT_FALSE(Running);
  EXPECT_GT(studio->seen.Steps.size(), steps);
  const std::vector<std::string> finals = FinalValues();
  EXPECT_NE(std::find(finals.begin(), finals.end(), "F = 120000"), finals.end());
}

}  // namespace
