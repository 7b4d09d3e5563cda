// A scheme built with the keyboard alone: the course's factorial typed in from a new task, by
// the block buttons' keys, the arrows along the flow and Enter, then run by keys; its grid is
// the course's cell for cell. The walk along the flow never wraps round.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest/QTest>
#include <deque>
#include <map>

#include "StudioFixture.h"
#include "scheme/DataBlSch.h"
#include "structure/SchemeGrid.h"

namespace {

const std::string kKeysCourse = std::string(SKHEMY_SOURCE_DIR) + "/examples/";

class StudioKeyboard : public StudioTest {
protected:
  void Press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QApplication::setActiveWindow(studio.get());
    QWidget* target = studio->focusWidget() ? studio->focusWidget() : studio.get();
    QTest::keyClick(target, key, mods);
  }
  // Text typed key by key into the focused field (letters that are not Latin as the keyboard
  // sends them: a key event with its text).
  static void Type(QWidget* w, const QString& text) {
    for (QChar ch : text) {
      if (ch.unicode() < 128) {
        QTest::keyClick(w, ch.toLatin1());
        continue;
      }
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
      QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
      QApplication::sendEvent(w, &press);
      QApplication::sendEvent(w, &release);
    }
  }
  // Each modal window answered by the next of `answers`, with keys.
  void AnswerWithKeys() {
    answerer->onShown = [this](QDialog& d) {
      ASSERT_FALSE(answers.empty()) << "an unexpected window: " << d.objectName().toStdString();
      auto answer = std::move(answers.front());
      answers.pop_front();
      // A window shown modally is the active one, as on a screen.
      QApplication::setActiveWindow(&d);
      answer(d);
    };
  }
  static QWidget* Focused(QDialog& d) { return d.focusWidget() ? d.focusWidget() : &d; }
  // A block's text typed into its dialog's field, then Enter.
  static std::function<void(QDialog&)> Text(const char* text) {
    return [text](QDialog& d) {
      Type(Focused(d), QString::fromUtf8(text));
      QTest::keyClick(Focused(d), Qt::Key_Return);
    };
  }
  std::deque<std::function<void(QDialog&)>> answers;
};

TEST_F(StudioKeyboard, TheCoursesFactorialBuiltAndRunByKeysAlone) {
  OpenStudio(kKeysCourse + "t3-factorial.skh");
  ASSERT_TRUE(studio->HasTask());
  const SchemeGrid course = GridFromBlocks();
  CloseStudio();

  OpenStudio();
  AnswerWithKeys();
  // " Файл " → "Новая задача…" (Ctrl+N): topic 3, two steps down from the first.
  answers.push_back([](QDialog& d) {
    for (int i = 0; i < 10 && !Focused(d)->objectName().startsWith(QLatin1String("Topic")); ++i)
      QTest::keyClick(Focused(d), Qt::Key_Tab);
    ASSERT_EQ(Focused(d)->objectName().toStdString(), "Topic1");
    QTest::keyClick(Focused(d), Qt::Key_Down);
    QTest::keyClick(Focused(d), Qt::Key_Down);
    QTest::keyClick(Focused(d), Qt::Key_Return);
  });
  Press(Qt::Key_N, Qt::ControlModifier);
  ASSERT_TRUE(studio->HasTask());
  ASSERT_EQ(studio->CurrentTask().Topic, 3);
  if (!studio->Editor().Editing()) Press(Qt::Key_E, Qt::ControlModifier);  // " Разработка "
  ASSERT_TRUE(studio->Editor().Editing());

  // Ctrl+1 declarations, Ctrl+3 input, Ctrl+4 output, Ctrl+5 assignment, Ctrl+7 loop: each
  // starts at the point after the block just inserted; Enter opens the dialog there.
  auto insert = [&](Qt::Key button, std::function<void(QDialog&)> answer,
                    std::vector<Qt::Key> moves = {}) {
    answers.push_back(std::move(answer));
    Press(button, Qt::ControlModifier);
    ASSERT_GT(studio->Editor().Inserting(), 0);
    for (Qt::Key k : moves) Press(k);
    Press(Qt::Key_Return);
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(studio->Editor().Inserting(), 0);
  };
  insert(Qt::Key_1, Text("Цел  N, F, R;  Вещ  ;"));
  insert(Qt::Key_3, Text("N"));
  insert(Qt::Key_5, Text("F := 1"));
  insert(Qt::Key_5, Text("R := 1"));
  insert(Qt::Key_7, [](QDialog& d) {
    // ПОКА is the kind offered; the name as offered; Tab to the condition.
    EXPECT_TRUE(d.findChild<QRadioButton*>(QStringLiteral("KindWhile"))->isChecked());
    for (int i = 0; i < 6 && Focused(d)->objectName() != QLatin1String("CondEdit"); ++i)
      QTest::keyClick(Focused(d), Qt::Key_Tab);
    ASSERT_EQ(Focused(d)->objectName().toStdString(), "CondEdit");
    Type(Focused(d), QStringLiteral("R <= N"));
    QTest::keyClick(Focused(d), Qt::Key_Return);
  });
  // Into the loop's body: one point back along the flow from the point after the loop.
  insert(Qt::Key_5, Text("F := F*R"), {Qt::Key_Up});
  insert(Qt::Key_5, Text("R := R + 1"));
  // Out of the body: the next point along the flow is after the loop.
  insert(Qt::Key_4, Text("F"), {Qt::Key_Tab});

  const SchemeGrid built = GridFromBlocks();
  const CellDiff diff = FirstDifference(built, course);
  EXPECT_FALSE(diff) << "row " << diff.Row << " col " << diff.Col << ": "
                     << CellRecord(built.At(diff.Row, diff.Col)) << " instead of "
                     << CellRecord(course.At(diff.Row, diff.Col));
  EXPECT_TRUE(SameGrid(built, course));

  // " Отладка " (Ctrl+D), then F10 as a learner presses it. A new task proposes no value: N
  // stays without one, the loop's condition sends the run past the body, F = 1.
  Press(Qt::Key_D, Qt::ControlModifier);
  EXPECT_FALSE(studio->Editor().Editing());
  answerer->onShown = [](QDialog& d) {
    QApplication::setActiveWindow(&d);
    QTest::keyClick(Focused(d), Qt::Key_Return);
  };
  for (int n = 0; n < 80 && !(studio->seen.Steps.size() > 2 && !Running); ++n)
    Press(Qt::Key_F10);
  EXPECT_FALSE(Running);
  std::map<std::string, int> values;
  for (int i = 1; i <= NVar; ++i)
    if (VarList[i].Name != "N") values[VarList[i].Name] = static_cast<int>(VarList[i].Value);
  EXPECT_EQ(values, (std::map<std::string, int>{{"F", 1}, {"R", 1}}));
  // Declarations, input, two assignments, the loop's head, output, end.
  EXPECT_EQ(studio->seen.Steps,
            (std::vector<std::string>{"2,1", "3,1", "4,1", "5,1", "6,1", "10,1", "11,1"}));
}

// Along the flow the keyboard stops at either end: Up at the first block and Down at the last
// stay put; the tips of the block buttons name their keys.
TEST_F(StudioKeyboard, TheWalkNeverWrapsAndTheTipsNameTheKeys) {
  OpenStudio(kKeysCourse + "t3-factorial.skh");
  Press(Qt::Key_E, Qt::ControlModifier);
  ASSERT_TRUE(studio->Editor().Editing());
  const auto& marks = studio->Editor().Layout().BlockMarks;
  ASSERT_GT(marks.size(), 3u);
  Press(Qt::Key_Down);  // nothing selected: the first block
  ASSERT_TRUE(studio->Editor().Selected());
  EXPECT_EQ(*studio->Editor().Selected(), marks.front().At);
  Press(Qt::Key_Up);
  EXPECT_EQ(*studio->Editor().Selected(), marks.front().At);
  for (size_t i = 0; i < marks.size() + 3; ++i) Press(Qt::Key_Tab);
  EXPECT_EQ(*studio->Editor().Selected(), marks.back().At);
  // Every block passed once, in the order of the flow.
  Press(Qt::Key_Escape);
  EXPECT_FALSE(studio->Editor().Selected());
  std::vector<std::string> walked;
  for (size_t i = 0; i < marks.size(); ++i) {
    Press(Qt::Key_Down);
    walked.push_back(PlaceText(*studio->Editor().Selected()));
  }
  std::vector<std::string> flow;
  for (const BlockMark& m : marks) flow.push_back(PlaceText(m.At));
  EXPECT_EQ(walked, flow);

  // While a button is down the points are walked, from the one after the selected block.
  Press(Qt::Key_5, Qt::ControlModifier);
  ASSERT_EQ(studio->Editor().Inserting(), bkAssign);
  const int last = static_cast<int>(studio->Editor().Layout().Points.size()) - 1;
  for (int i = 0; i < last + 3; ++i) Press(Qt::Key_Down);
  EXPECT_EQ(studio->Editor().Hovered(), last);
  for (int i = 0; i < last + 3; ++i) Press(Qt::Key_Up);
  EXPECT_EQ(studio->Editor().Hovered(), 0);
  Press(Qt::Key_Escape);
  EXPECT_EQ(studio->Editor().Inserting(), 0);

  const char* keys[] = {"Ctrl+1", "Ctrl+2", "Ctrl+3", "Ctrl+4", "Ctrl+5", "Ctrl+6", "Ctrl+7",
                        "Ctrl+8"};
  int k = 0;
  for (Ctl c : {Ctl::VarDeclBl, Ctl::DimArBl, Ctl::InputBl, Ctl::OutputBl, Ctl::AssignBl,
                Ctl::ForkBl, Ctl::WhileBl, Ctl::ProcBl}) {
    const QString tip = studio->Action(c)->toolTip();
    EXPECT_TRUE(tip.endsWith(QStringLiteral(" (%1)").arg(QLatin1String(keys[k++]))))
        << tip.toStdString();
  }
}

}  // namespace
