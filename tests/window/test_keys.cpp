// The keyboard of the main window: a whole run driven by one key of a presenter's remote, the
// modal windows confirmed by Enter or Space, gives what the mouse gives; F5 and Shift+F5 act only
// while their buttons are enabled; a focused text field keeps the keys that page it; F11; the
// tool tips; the mouse wheel over the scheme view.
#include <QApplication>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QToolTip>
#include <QWheelEvent>
#include <QWindow>
#include <cmath>

#include "scheme/DataBlSch.h"
#include "views/CellGrid.h"
#include "window/PresenterKeys.h"
#include "window/WindowFixture.h"

namespace {

// What a run showed: blocks, trace writes, guidance texts, modal windows, values at the end.
struct Transcript {
  std::vector<std::pair<int, int>> Steps;
  std::vector<std::string> Traces;
  std::vector<std::string> Guides;
  std::vector<std::string> Windows;
  std::vector<std::string> Finals;
  bool operator==(const Transcript&) const = default;
};

Transcript TranscriptOf(const RecordingWindow& w, const ModalAnswerer& answerer) {
  Transcript t;
  t.Steps = w.steps;
  for (const TraceLine& l : w.allTrace)
    t.Traces.push_back(std::to_string(l.Row) + " " + std::to_string(l.Y) + " " +
                       std::to_string(l.Colour) + (l.Underline ? " u " : " ") + l.Text);
  t.Guides = w.guidance;
  for (const ShownWindow& s : answerer.Shown()) {
    std::string line = s.Kind + " " + s.Field;
    for (const auto& grid : s.Grids)
      for (const auto& row : grid)
        for (const auto& cell : row) line += "|" + cell;
    t.Windows.push_back(line);
  }
  for (int k = 1; k <= NVar; ++k)
    t.Finals.push_back(ToUtf8(VarList[k].Name) + " = " +
                       std::to_string(static_cast<double>(VarList[k].Value)));
  return t;
}

class KeysTest : public WindowTest {
protected:
  PresenterKeys* Keys() const { return window->findChild<PresenterKeys*>(); }

  // The state a key may change.
  struct Snapshot {
    size_t Steps;
    std::string Guide;
    std::vector<std::string> Enabled;
    bool Run;
    bool operator==(const Snapshot&) const = default;
  };
  Snapshot Now() const { return {window->steps.size(), Guidance(), EnabledCommands(), Running}; }
};

// ---- a whole run by one key ----------------------------------------------------------------

struct OneKeyCase {
  const char* Program;
  Qt::Key Key;         // the key of the main window
  Qt::Key ModalKey;    // the key that answers each modal window
  bool IntoGrid;       // the modal key goes to a grid of the window (as after a click on it)
};

void PrintTo(const OneKeyCase& c, std::ostream* os) { *os << c.Program; }

class OneKeyRun : public KeysTest, public ::testing::WithParamInterface<OneKeyCase> {};

TEST_P(OneKeyRun, GoesThroughTheDemonstrationAsTheMouseDoes) {
  const OneKeyCase& kc = GetParam();

  // By the mouse: " Начать ", "Исполнить алгоритм", "Исполнить следующий блок" to the end.
  Open(kc.Program);
  ClickMenu(Ctl::StartOpt);
  ClickTool(Ctl::RunBtn);
  const int clicks = 2 + StepToEnd();
  ASSERT_FALSE(Running);
  const Transcript byMouse = TranscriptOf(*window, *answerer);
  ASSERT_EQ(window->guidance.back(), kFinished);
  window->close();
  window.reset();

  // By one key, every modal window answered by a key.
  ResetAllData();
  answerer->Clear();
  int answeredByKey = 0, grids = 0;
  answerer->onShown = [&](QDialog& d) {
    QWidget* target = d.focusWidget() ? d.focusWidget() : &d;
    if (kc.IntoGrid)
      if (auto* grid = d.findChild<CellGrid*>()) target = grid, ++grids;
    QTest::keyClick(target, kc.ModalKey);
    answeredByKey += !d.isVisible();
  };
  Open(kc.Program);
  for (int n = 0; n < clicks; ++n) Press(kc.Key);
  EXPECT_FALSE(Running);
  const Transcript byKey = TranscriptOf(*window, *answerer);
  EXPECT_EQ(byKey.Steps, byMouse.Steps);
  EXPECT_EQ(byKey.Traces, byMouse.Traces);
  EXPECT_EQ(byKey.Windows, byMouse.Windows);
  EXPECT_EQ(byKey.Guides, byMouse.Guides);
  EXPECT_EQ(byKey.Finals, byMouse.Finals);
  EXPECT_EQ(answeredByKey, static_cast<int>(answerer->Shown().size()));
  EXPECT_FALSE(answerer->Shown().empty());
  if (kc.IntoGrid) {
    EXPECT_GT(grids, 0);
  }

  // At the end the key does nothing: no new run starts.
  const Snapshot end = Now();
  for (int n = 0; n < 3; ++n) Press(kc.Key);
  EXPECT_EQ(Now(), end);
  EXPECT_EQ(Guidance(), kFinished);
  EXPECT_EQ(Keys()->NextCommand(), Ctl::Count_);
}

INSTANTIATE_TEST_SUITE_P(
    Programs, OneKeyRun,
    ::testing::Values(OneKeyCase{"demo_while_factorial", Qt::Key_Space, Qt::Key_Return, false},
                      OneKeyCase{"demo_linear_fraction", Qt::Key_F10, Qt::Key_Space, false},
                      OneKeyCase{"demo_arrays_mean", Qt::Key_PageDown, Qt::Key_Enter, true},
                      OneKeyCase{"demo_arrays_maxmin", Qt::Key_Right, Qt::Key_Space, true}),
    [](const auto& info) { return std::string(info.param.Program); });

// ---- the keyboard back after a modal window ------------------------------------------------

class KeyboardBack : public KeysTest, public ::testing::WithParamInterface<const char*> {};

// Each modal window of a step, once closed, gives the keyboard back to the main window and to
// the control that had it: F10 steps on and Shift+F5 breaks the run off without a click.
TEST_P(KeyboardBack, AfterEachModalWindowOfAStep) {
  Open(GetParam());
  for (int i = 0; i < 20 && QGuiApplication::focusWindow() != window->windowHandle(); ++i)
    QCoreApplication::processEvents();
  ASSERT_EQ(QApplication::activeWindow(), window.get()) << "the window starts active";
  QTextEdit* field = window->HelpREdit();
  field->setFocus(Qt::MouseFocusReason);
  ASSERT_EQ(QApplication::focusWidget(), field);

  // Stepped by F10 through two modal windows or more, each answered with OK.
  int presses = 0;
  while (answerer->Shown().size() < 2 && presses < 60) {
    SCOPED_TRACE("key " + std::to_string(presses + 1) + " after " +
                 std::to_string(answerer->Shown().size()) + " windows");
    ASSERT_TRUE(TypedKey(Qt::Key_F10)) << "no window has the keyboard";
    ++presses;
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), window.get());
    ASSERT_EQ(QApplication::focusWidget(), field);
  }
  ASSERT_GE(answerer->Shown().size(), 2u);
  ASSERT_TRUE(Running);
  ASSERT_TRUE(TypedKey(Qt::Key_F5, Qt::ShiftModifier));
  EXPECT_FALSE(Running);
  EXPECT_EQ(Guidance(), kAborted);
}

INSTANTIATE_TEST_SUITE_P(Programs, KeyboardBack,
                         ::testing::Values("demo_while_factorial", "demo_linear_fraction",
                                           "demo_arrays_mean", "demo_arrays_maxmin"));

// ---- F5 and Shift+F5 -----------------------------------------------------------------------

enum class State { Problem, SchemeShown, Stepping, Ended, Aborted };

struct RunKeyCase {
  const char* Name;
  State In;
  Qt::KeyboardModifiers Mods;  // none: F5; Shift: Shift+F5
  bool Acts;                   // the button is enabled in that state
};

void PrintTo(const RunKeyCase& c, std::ostream* os) { *os << c.Name; }

class RunKeys : public KeysTest, public ::testing::WithParamInterface<RunKeyCase> {};

TEST_P(RunKeys, ActOnlyWhileTheirButtonIsEnabled) {
  const RunKeyCase& rc = GetParam();
  Open("demo_while_factorial");
  if (rc.In != State::Problem) ClickMenu(Ctl::StartOpt);
  if (rc.In >= State::Stepping) {
    ClickTool(Ctl::RunBtn);
    ClickTool(Ctl::NextBlBtn);
    ClickTool(Ctl::NextBlBtn);
  }
  if (rc.In == State::Ended) StepToEnd();
  if (rc.In == State::Aborted) ClickTool(Ctl::AbortBtn);
  const Ctl button = rc.Mods == Qt::NoModifier ? Ctl::ToEndBtn : Ctl::AbortBtn;
  ASSERT_EQ(window->IsEnabled(button), rc.Acts);

  const Snapshot before = Now();
  Press(Qt::Key_F5, rc.Mods);
  if (!rc.Acts) {
    EXPECT_EQ(Now(), before);
    return;
  }
  EXPECT_FALSE(Running);
  if (button == Ctl::ToEndBtn) {
    EXPECT_GT(window->steps.size(), before.Steps);
    EXPECT_EQ(Guidance(), kFinished);
    EXPECT_NEAR(static_cast<double>(VarValue(W("F"))), 120.0, 1e-12);
  } else {
    EXPECT_EQ(window->steps.size(), before.Steps);
    EXPECT_EQ(Guidance(), kAborted);
  }
}

INSTANTIATE_TEST_SUITE_P(
    States, RunKeys,
    ::testing::Values(RunKeyCase{"F5_Problem", State::Problem, Qt::NoModifier, false},
                      RunKeyCase{"ShiftF5_Problem", State::Problem, Qt::ShiftModifier, false},
                      RunKeyCase{"F5_SchemeShown", State::SchemeShown, Qt::NoModifier, false},
                      RunKeyCase{"ShiftF5_SchemeShown", State::SchemeShown, Qt::ShiftModifier,
                                 false},
                      RunKeyCase{"F5_Stepping", State::Stepping, Qt::NoModifier, true},
                      RunKeyCase{"ShiftF5_Stepping", State::Stepping, Qt::ShiftModifier, true},
                      RunKeyCase{"F5_Ended", State::Ended, Qt::NoModifier, false},
                      RunKeyCase{"ShiftF5_Ended", State::Ended, Qt::ShiftModifier, false},
                      RunKeyCase{"F5_Aborted", State::Aborted, Qt::NoModifier, false},
                      RunKeyCase{"ShiftF5_Aborted", State::Aborted, Qt::ShiftModifier, false}),
    [](const auto& info) { return std::string(info.param.Name); });

// ---- a focused text field ------------------------------------------------------------------

struct FieldCase {
  const char* Name;
  bool LongText;  // the field's text is longer than the field shows
  Qt::Key Key;
  bool Steps;     // the key presses " Начать " rather than paging the field
};

void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.Name; }

class FocusedField : public KeysTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(FocusedField, KeepsTheKeysThatPageIt) {
  const FieldCase& fc = GetParam();
  Open("demo_while_factorial");
  QTextEdit* field = window->ProblREdit();
  if (fc.LongText) {
    QString text;
    for (int n = 1; n <= 40; ++n) text += QStringLiteral("Строка %1\n").arg(n);
    field->setPlainText(text);
  }
  field->setFocus(Qt::MouseFocusReason);
  ASSERT_EQ(window->focusWidget(), field);
  ASSERT_EQ(field->verticalScrollBar()->maximum() > 0, fc.LongText);
  const int scrolled = field->verticalScrollBar()->value();

  Press(fc.Key);
  EXPECT_EQ(!window->IsEnabled(Ctl::StartOpt), fc.Steps);
  EXPECT_EQ(window->IsEnabled(Ctl::RunBtn), fc.Steps);
  if (fc.LongText && !fc.Steps) {
    EXPECT_GT(field->verticalScrollBar()->value(), scrolled);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, FocusedField,
    ::testing::Values(FieldCase{"SpaceInShortText", false, Qt::Key_Space, true},
                      FieldCase{"SpaceInLongText", true, Qt::Key_Space, false},
                      FieldCase{"PageDownInLongText", true, Qt::Key_PageDown, false},
                      FieldCase{"RightInLongText", true, Qt::Key_Right, true},
                      FieldCase{"F10InLongText", true, Qt::Key_F10, true}),
    [](const auto& info) { return std::string(info.param.Name); });

// ---- full screen and tool tips -------------------------------------------------------------

TEST_F(KeysTest, F11TogglesFullScreen) {
  Open("demo_linear_fraction");
  ASSERT_FALSE(window->windowState() & Qt::WindowFullScreen);
  Press(Qt::Key_F11);
  EXPECT_TRUE(window->windowState() & Qt::WindowFullScreen);
  Press(Qt::Key_F11);
  EXPECT_FALSE(window->windowState() & Qt::WindowFullScreen);
}

TEST_F(KeysTest, RunButtonsShowTheirKeysAfterTheirHints) {
  Open("demo_while_factorial");
  const std::pair<Ctl, const char*> tips[] = {
      {Ctl::RunBtn, "Исполнить алгоритм (F10)"},
      {Ctl::NextBlBtn, "Исполнить следующий блок (F10)"},
      {Ctl::ToEndBtn, "Исполнить до конца (F5)"},
      {Ctl::AbortBtn, "Прервать исполнение (Shift+F5)"},
      {Ctl::DeleteBtn, "Удалить блок"}};
  for (const auto& [c, tip] : tips) {
    EXPECT_EQ(Keys()->ShownToolTip(c).toStdString(), tip);
    QToolButton* button = ToolButton(c);
    ASSERT_NE(button, nullptr);
    const QPoint at = button->rect().center();
    QHelpEvent help(QEvent::ToolTip, at, button->mapToGlobal(at));
    QApplication::sendEvent(button, &help);
    EXPECT_EQ(QToolTip::text().toStdString(), tip);
    QToolTip::hideText();
  }
}

// ---- the wheel -----------------------------------------------------------------------------

struct WheelCase {
  const char* Name;
  bool Shift;
  int Notches;  // positive: turned down
};

void PrintTo(const WheelCase& c, std::ostream* os) { *os << c.Name; }

class SchemeWheel : public KeysTest, public ::testing::WithParamInterface<WheelCase> {};

TEST_P(SchemeWheel, ScrollsWithinTheUsedGrid) {
  const WheelCase& wc = GetParam();
  Open("demo_while_factorial", QSize(800, 600));  // a view lower than the scheme
  ClickMenu(Ctl::StartOpt);
  PaintBox* box = window->PaintBoxL();
  QScrollBar* bar = wc.Shift ? static_cast<QScrollBar*>(window->HorizScrollBar())
                             : static_cast<QScrollBar*>(window->VertScrollBar());
  const int viewExtent = wc.Shift ? box->width() : box->height();
  const int cell = wc.Shift ? CellWidth : CellHeight;
  const int usedExtent = wc.Shift ? window->SchemeX() + LastBlCol * CellWidth : LastBlRow * CellHeight;
  ASSERT_GT(LastBlRow * CellHeight, box->height() + CellHeight);
  auto turn = [&](int notches) {
    const int sign = notches > 0 ? -1 : 1;
    for (int n = 0; n < std::abs(notches); ++n) {
      const QPoint delta(0, sign * 120);  // Shift+wheel: the same wheel, sideways
      QWheelEvent wheel(QPointF(box->rect().center()), QPointF(box->mapToGlobal(box->rect().center())),
                        QPoint(), delta, Qt::NoButton,
                        wc.Shift ? Qt::ShiftModifier : Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(box, &wheel);
    }
  };
  turn(1);
  const int afterOne = bar->value();
  turn(wc.Notches - 1);
  const int pos = bar->value();
  const int scrollPos = wc.Shift ? HorzPos : VertPos;
  EXPECT_EQ(scrollPos, pos);  // the scheme followed its bar
  EXPECT_GE(pos, bar->minimum());
  EXPECT_LE(pos, bar->maximum());
  if (usedExtent <= viewExtent) {
    EXPECT_EQ(pos, 0);  // the whole width is in sight: nothing to scroll
  } else {
    EXPECT_EQ(afterOne, std::min(cell, usedExtent + 1 - viewExtent));
    // However far it is turned, the scheme's end stays in the view.
    EXPECT_LE(usedExtent + 1 - pos, viewExtent);
    EXPECT_GT(usedExtent + 1 - pos, viewExtent - cell);
  }
  // Back up past the start: at the start.
  turn(-(wc.Notches + 3));
  EXPECT_EQ(bar->value(), 0);
  EXPECT_EQ(wc.Shift ? HorzPos : VertPos, 0);
}

INSTANTIATE_TEST_SUITE_P(Turns, SchemeWheel,
                         ::testing::Values(WheelCase{"Down", false, 50},
                                           WheelCase{"Sideways", true, 50}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
