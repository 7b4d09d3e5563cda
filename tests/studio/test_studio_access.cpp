// The studio as a screen reader meets it in the middle of a run: every control named, the scheme
// view a list of its blocks with the block being executed told as such and its trace, the trace
// column a list of its rows, and a step announced by the guidance field.
#include <QAccessible>
#include <QCoreApplication>
#include <functional>

#include "StudioFixture.h"
#include "scheme/DataBlSch.h"
#include "studio/StudioAccess.h"

namespace {

const std::string kAccessCourse = std::string(SKHEMY_SOURCE_DIR) + "/examples/";

struct Heard {
  QAccessible::Event Type;
  QObject* Object;
  QString Inserted;
};
std::vector<Heard>* g_heard = nullptr;

void Listen(QAccessibleEvent* e) {
  if (!g_heard) return;
  QString inserted;
  if (e->type() == QAccessible::TextUpdated)
    inserted = static_cast<QAccessibleTextUpdateEvent*>(e)->textInserted();
  g_heard->push_back({e->type(), e->object(), inserted});
}

// Every interface under `root`, depth first.
void Walk(QAccessibleInterface* root, const std::function<void(QAccessibleInterface*)>& visit,
          int depth = 0) {
  if (!root || depth > 40) return;
  visit(root);
  for (int i = 0; i < root->childCount(); ++i) Walk(root->child(i), visit, depth + 1);
}

QAccessibleInterface* FindNamed(QAccessibleInterface* root, QAccessible::Role role,
                                const QString& name) {
  QAccessibleInterface* found = nullptr;
  Walk(root, [&](QAccessibleInterface* i) {
    if (!found && i->role() == role && i->text(QAccessible::Name) == name) found = i;
  });
  return found;
}

class StudioAccessTest : public StudioTest {
protected:
  // On the offscreen platform Qt keeps accessibility inactive and drops every event before an
  // update handler would see it; the studio's own events are heard where they are sent.
  void SetUp() override {
    StudioTest::SetUp();
    g_heard = &heard;
    SetAccessEventListener(Listen);
  }
  void TearDown() override {
    SetAccessEventListener(nullptr);
    g_heard = nullptr;
    StudioTest::TearDown();
  }
  std::vector<Heard> heard;
};

// The factorial stepped to its second "F := F*R": the list, the names, the states, and what the
// next step is heard as.
TEST_F(StudioAccessTest, TreeAndEventsInTheMiddleOfARun) {
  OpenStudio(kAccessCourse + "t3-factorial.skh");
  ASSERT_TRUE(studio->HasTask());
  studio->Action(Ctl::StartOpt)->trigger();
  studio->Action(Ctl::RunBtn)->trigger();
  int assigned = 0;
  for (int n = 0; Running && n < 60 && assigned < 2; ++n) {
    studio->Action(Ctl::NextBlBtn)->trigger();
    if (Blocks[CurRow][CurCol].BlKind == bkAssign && Blocks[CurRow][CurCol].BlText == "F := F*R")
      ++assigned;
  }
  ASSERT_EQ(assigned, 2);
  QCoreApplication::processEvents();

  QAccessibleInterface* window = QAccessible::queryAccessibleInterface(studio.get());
  ASSERT_NE(window, nullptr);
  QAccessibleInterface* scheme = FindNamed(window, QAccessible::List, QStringLiteral("Схема"));
  ASSERT_NE(scheme, nullptr);

  // One item per block of the grid, row by row; only the block being executed is active.
  std::vector<std::pair<int, int>> blocks;
  for (int r = 1; r <= LastBlRow; ++r)
    for (int c = 1; c <= LastBlCol; ++c) {
      const int k = Blocks[r][c].BlKind;
      if ((k >= bkBegin && k <= bkCall) || k == bkFork || k == bkLoopHead || k == bkLoopFoot)
        blocks.emplace_back(r, c);
    }
  ASSERT_EQ(scheme->childCount(), static_cast<int>(blocks.size()));
  int active = -1;
  for (int i = 0; i < scheme->childCount(); ++i) {
    QAccessibleInterface* item = scheme->child(i);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->role(), QAccessible::ListItem);
    EXPECT_EQ(scheme->indexOfChild(item), i);
    EXPECT_EQ(item->parent(), scheme);
    EXPECT_TRUE(item->text(QAccessible::Name)
                    .startsWith(QStringLiteral("Блок %1 из %2: ").arg(i + 1).arg(blocks.size())));
    if (item->state().active) {
      EXPECT_EQ(active, -1) << "two blocks are current";
      active = i;
    }
  }
  ASSERT_GE(active, 0);
  EXPECT_EQ(blocks[static_cast<size_t>(active)], std::make_pair(int(CurRow), int(CurCol)));
  const int f = [] {
    for (int i = 1; i <= NVar; ++i)
      if (VarList[i].Name == "F") return static_cast<int>(VarList[i].Value);
    return -1;
  }();
  EXPECT_EQ(f, 2);  // 1 * 1, then * 2
  EXPECT_EQ(scheme->child(active)->text(QAccessible::Name),
            QStringLiteral("Блок %1 из %2: присваивание F := F*R, текущий; след: F = 2")
                .arg(active + 1)
                .arg(blocks.size()));
  // The item lies on the block in the view.
  const QRect onScreen = scheme->child(active)->rect();
  EXPECT_TRUE(scheme->rect().contains(onScreen.center()));
  EXPECT_EQ(scheme->childAt(onScreen.center().x(), onScreen.center().y()),
            scheme->child(active));

  // The trace column: a row per row of the scheme that has texts beside it.
  QAccessibleInterface* trace = FindNamed(window, QAccessible::List, QStringLiteral("След"));
  ASSERT_NE(trace, nullptr);
  QStringList rows;
  for (int i = 0; i < trace->childCount(); ++i) rows << trace->child(i)->text(QAccessible::Name);
  EXPECT_TRUE(rows.contains(QStringLiteral("Строка %1: F = 2").arg(CurRow))) << rows.join("|").toStdString();

  // Every control, field and list has a name.
  QStringList unnamed;
  Walk(window, [&](QAccessibleInterface* i) {
    switch (i->role()) {
      case QAccessible::PushButton: case QAccessible::CheckBox: case QAccessible::MenuItem:
      case QAccessible::EditableText: case QAccessible::ScrollBar: case QAccessible::List:
      case QAccessible::ComboBox: case QAccessible::Slider: case QAccessible::SpinBox:
      case QAccessible::ButtonMenu: case QAccessible::ButtonDropDown:
        if (!i->state().invisible && i->text(QAccessible::Name).trimmed().isEmpty())
          unnamed << QString::number(i->role(), 16) + QLatin1Char(' ') +
                         (i->object() ? i->object()->objectName() : QString());
        break;
      default:
        break;
    }
  });
  EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(QStringLiteral(", ")).toStdString();
  QAccessibleInterface* guidance =
      FindNamed(window, QAccessible::EditableText, QStringLiteral("Подсказка"));
  ASSERT_NE(guidance, nullptr);
  EXPECT_TRUE(guidance->state().readOnly);
  EXPECT_NE(FindNamed(window, QAccessible::EditableText, QStringLiteral("Задача")), nullptr);

  // The next step: the guidance field announces its new text, once.
  heard.clear();
  studio->Action(Ctl::NextBlBtn)->trigger();
  QCoreApplication::processEvents();
  QObject* field = studio->MainClient()->HelpREdit();
  const QString now = studio->MainClient()->HelpREdit()->toPlainText();
  ASSERT_FALSE(now.isEmpty());
  int updates = 0;
  for (const Heard& h : heard)
    if (h.Type == QAccessible::TextUpdated && h.Object == field) {
      ++updates;
      EXPECT_EQ(h.Inserted, now);
    }
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(guidance->text(QAccessible::Description), now);
  // And the list now names the next block as the current one.
  int current = 0;
  for (int i = 0; i < scheme->childCount(); ++i)
    if (scheme->child(i)->state().active) {
      ++current;
      EXPECT_TRUE(scheme->child(i)->text(QAccessible::Name).contains(QStringLiteral(", текущий")));
    }
  EXPECT_EQ(current, 1);
}

// What is said of each kind of block, from a grid of its own.
TEST(StudioSpeech, EachKindOfBlock) {
  BlockGrid grid{};
  struct Case {
    int Kind;
    const char* Text;
    const char* Said;
  };
  const Case cases[] = {
      {bkBegin, "", "начало"},
      {bkInput, "N", "ввод N"},
      {bkAssign, "F := F*R", "присваивание F := F*R"},
      {bkVarDecl, "N, F, R: цел;\rX: вещ;", "описание переменных N, F, R: цел;; X: вещ;"},
      {bkFork, "N > 0", "условие N > 0"},
      {bkLoopHead, "1;Ц1;R <= N", "цикл ПОКА R <= N"},
      {bkLoopFoot, "2;Ц2;R > N", "конец цикла ДО R > N"},
      {bkLoopHead, "3;Ц3;I;1;N;1", "цикл ДЛЯ I от 1 до N шаг 1"},
      {bkOutput, "F", "вывод F"},
      {bkEnd, "", "конец"},
  };
  int row = 0;
  for (const Case& c : cases) {
    ++row;
    grid[row][1].BlKind = static_cast<BlockKind>(c.Kind);
    grid[row][1].BlText = W(c.Text);
  }
  grid[row + 1][1].BlKind = bkPlaceholder;
  SchemeView view;
  view.Grid = &grid;
  view.LastRow = row + 1;
  view.LastCol = 1;
  view.CurRow = 3;
  view.CurCol = 1;
  EXPECT_EQ(BlockCells(view).size(), std::size(cases));  // the placeholder is no block
  for (int r = 1; r <= row; ++r) {
    QString said = QString::fromUtf8(cases[r - 1].Said);
    if (r == 3) said += QStringLiteral(", текущий");
    EXPECT_EQ(BlockSpeech(view, r, 1), said) << r;
  }
  EXPECT_TRUE(BlockSpeech(view, row + 1, 1).isEmpty());
  EXPECT_TRUE(BlockSpeech(view, 0, 1).isEmpty());
}

}  // namespace
