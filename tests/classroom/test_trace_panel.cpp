// The trace table's panel: a dock of the studio's window that never covers the scheme view and
// keeps the window on the screen; its teacher's layout of the digit-sum exercise is the table a
// teacher writes by hand, and its copy and CSV give the layout shown.
#include <QApplication>
#include <QClipboard>
#include <QDockWidget>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>

#include "classroom/Classroom.h"
#include "classroom/SchoolTable.h"
#include "scheme/DataBlSch.h"
#include "studio/StudioFixture.h"
#include "task/Task.h"

namespace {

// The digit sum of the course's exercise, with the digit kept in D as the board shows it.
const char* const kDigitSumScheme[] = {
    "#LastBlRow = 11",
    "#LastBlCol = 2",
    "1\\ \\ 0\\ 0\\\\  0\\ \\ 0\\ 0\\\\",
    "7\\ Цел  N, S, D;  Вещ  ;\\ 0\\ 0\\\\  0\\ \\ 0\\ 0\\\\",
    "3\\ N\\ 0\\ 0\\\\  0\\ \\ 0\\ 0\\\\",
    "5\\ S := 0\\ 0\\ 0\\\\  0\\ \\ 0\\ 0\\\\",
    "15\\ 1;C1;N > 0\\ 0\\ 1\\\\  19\\ \\ 0\\ 0\\\\",
    "5\\ D := N mod 10\\ 0\\ 1\\\\  21\\ \\ 0\\ 0\\\\",
    "5\\ S := S + D\\ 0\\ 1\\\\  21\\ \\ 0\\ 0\\\\",
    "5\\ N := N div 10\\ 0\\ 1\\\\  21\\ \\ 0\\ 0\\\\",
    "16\\ 1;C1;N > 0\\ 0\\ 1\\\\  20\\ \\ 0\\ 0\\\\",
    "4\\ S\\ 0\\ 0\\\\  0\\ \\ 0\\ 0\\\\",
    "2\\ \\ 0\\ 0\\\\  0\\ \\ 0\\ 0\\\\",
};

class TracePanel : public StudioTest {
protected:
  void OpenDigitSum(QSize screen = QSize(1024, 768)) {
    Task task;
    TaskError error;
    ASSERT_TRUE(ReadTaskFile(std::string(SKHEMY_SOURCE_DIR) + "/examples/t3-ex1-digitsum.skh",
                             task, error));
    task.Scheme.clear();
    for (const char* line : kDigitSumScheme) task.Scheme.push_back(W(line));
    ASSERT_TRUE(WriteTaskFile(start->Path() + "/digitsum.skh", task, error));
    ResetAllData();
    OpenStudio("digitsum.skh", screen);
    ASSERT_TRUE(studio->HasTask());
    classroom = new Classroom(*studio, *settings);
    answerer->onShown = [](QDialog& d) {
      if (auto* field = d.findChild<QLineEdit*>(QStringLiteral("EditVar")))
        field->setText(QStringLiteral("2024"));
    };
  }
  // The scheme view's and the panel's places in the window.
  QRect InWindow(const QWidget* w) const { return QRect(w->mapTo(studio.get(), QPoint(0, 0)), w->size()); }

  Classroom* classroom = nullptr;
};

TEST_F(TracePanel, TheTeachersLayoutOfTheDigitSumIsTheTableWrittenByHand) {
  OpenDigitSum();
  RunStepping();
  const SchoolTable t = BuildSchoolTable(classroom->Log(), classroom->Log().Reached());
  // N = 2024, as the teacher writes it: a row for each value written, the condition's answer
  // in the row that checks it; "S := 6 + 0" leaves S as it was and is written down all the same.
  const std::vector<QStringList> byHand = {
      {"N", "S", "D", "N > 0"},
      {"2024", "", "", ""},
      {"2024", "0", "", ""},
      {"2024", "0", "", "да"},
      {"2024", "0", "4", ""},
      {"2024", "4", "4", ""},
      {"202", "4", "4", ""},
      {"202", "4", "4", "да"},
      {"202", "4", "2", ""},
      {"202", "6", "2", ""},
      {"20", "6", "2", ""},
      {"20", "6", "2", "да"},
      {"20", "6", "0", ""},
      {"20", "6", "0", ""},
      {"2", "6", "0", ""},
      {"2", "6", "0", "да"},
      {"2", "6", "2", ""},
      {"2", "8", "2", ""},
      {"0", "8", "2", ""},
      {"0", "8", "2", "нет"},
  };
  std::vector<QStringList> shown{t.Headers.mid(1)};
  for (const QStringList& r : t.Rows) shown.push_back(r.mid(1));
  EXPECT_EQ(shown, byHand);
  EXPECT_EQ(t.Variables, 3);
  ASSERT_EQ(t.Rows.size(), byHand.size() - 1);

  // Each row names its step, the steps rising; the marks fall on what the step wrote.
  const std::vector<std::string> marks = {
      "N", "S", "?", "D", "S", "N", "?", "D", "S", "N", "?", "D", "S", "N", "?", "D", "S", "N", "?"};
  ASSERT_EQ(t.Rows.size(), marks.size());
  for (size_t r = 0; r < t.Rows.size(); ++r) {
    EXPECT_EQ(t.Rows[r][0], QString::number(t.Steps[r]));
    if (r > 0) {
      EXPECT_GT(t.Steps[r], t.Steps[r - 1]);
    }
    std::string marked;
    for (int c = 1; c < t.Headers.size(); ++c)
      if (t.Marked[r][static_cast<size_t>(c)]) marked += c == 4 ? "?" : t.Headers[c].toStdString();
    EXPECT_EQ(marked, marks[r]) << "row " << r;
  }

  // Up to a step: the rows of the steps reached so far only.
  const SchoolTable early = BuildSchoolTable(classroom->Log(), t.Steps[4]);
  EXPECT_EQ(early.Rows.size(), 5u);
  EXPECT_EQ(early.Headers, t.Headers) << "D came in at that step";
}

TEST_F(TracePanel, ThePanelsLayoutIsCopiedSavedAndFollowsTheStepShown) {
  OpenDigitSum();
  TraceTableWindow* panel = classroom->TableWindow();
  classroom->ShowTable(true);
  EXPECT_FALSE(panel->SchoolShown()) << "the step log first";
  panel->findChild<QRadioButton*>(QStringLiteral("SchoolLayout"))->click();
  ASSERT_TRUE(panel->SchoolShown());
  EXPECT_EQ(panel->SchoolView()->isVisible(), true);
  EXPECT_EQ(panel->Table()->isVisible(), false);
  RunStepping();
  const SchoolTable t = BuildSchoolTable(classroom->Log(), classroom->Log().Reached());
  SchoolTableModel* model = panel->SchoolModel();
  ASSERT_EQ(model->rowCount(), static_cast<int>(t.Rows.size()));
  ASSERT_EQ(model->columnCount(), static_cast<int>(t.Headers.size()));
  EXPECT_EQ(model->index(5, 1).data().toString(), t.Rows[5][1]);

  panel->CopyToClipboard();
  EXPECT_EQ(QApplication::clipboard()->text(), SchoolTableText(t));
  const QString path = QString::fromStdString(start->Path() + "/school.csv");
  ASSERT_TRUE(panel->WriteCsv(path));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(file.readAll().mid(3)), SchoolTableCsv(t));
  EXPECT_TRUE(SchoolTableCsv(t).startsWith(QStringLiteral("Шаг,N,S,D,N > 0\r\n")));

  // The step log again: its own rows are copied.
  panel->ShowSchool(false);
  panel->CopyToClipboard();
  EXPECT_EQ(QApplication::clipboard()->text(), TraceTableText(classroom->Log()));

  // Back to a step of the run: the teacher's table selects the last row at or before it.
  panel->ShowSchool(true);
  ASSERT_TRUE(classroom->GoToStep(t.Steps[6]));
  EXPECT_EQ(panel->SchoolView()->currentIndex().row(), 6);
  ASSERT_TRUE(classroom->GoToStep(t.Steps[6] + 1 < t.Steps[7] ? t.Steps[6] + 1 : t.Steps[6]));
  EXPECT_EQ(panel->SchoolView()->currentIndex().row(), 6);
  // A step taken anew from there forgets the steps past it: the table grown step by step is the
  // table of the log as it now stands.
  studio->Action(Ctl::NextBlBtn)->trigger();
  QCoreApplication::processEvents();
  const SchoolTable now = BuildSchoolTable(classroom->Log(), classroom->Log().Reached());
  EXPECT_LT(now.Rows.size(), t.Rows.size());
  EXPECT_EQ(model->Table().Rows, now.Rows);
  EXPECT_EQ(model->rowCount(), static_cast<int>(now.Rows.size()));
  // The layout chosen is kept for the next session.
  EXPECT_TRUE(settings->value(QStringLiteral("classroom/traceSchool")).toBool());
}

TEST_F(TracePanel, NeverCoversTheSchemeViewAndKeepsTheWindowOnTheScreen) {
  for (QSize screen : {QSize(1024, 768), QSize(1280, 1024)})
    for (bool below : {false, true}) {
      SCOPED_TRACE(std::to_string(screen.width()) + "x" + std::to_string(screen.height()) +
                   (below ? " below" : " beside"));
      if (studio) {
        CloseStudio();
        folder = std::make_unique<PrivateFolder>();
      }
      settings->setValue(QStringLiteral("classroom/traceBelow"), below);
      OpenDigitSum(screen);
      const QSize before = studio->size();
      classroom->ShowTable(true);
      QCoreApplication::processEvents();
      QDockWidget* dock = classroom->TableDock();
      ASSERT_NE(dock, nullptr);
      EXPECT_TRUE(dock->isVisible());
      EXPECT_FALSE(dock->isFloating());
      EXPECT_FALSE(dock->isWindow());
      EXPECT_EQ(studio->dockWidgetArea(dock), below ? Qt::BottomDockWidgetArea : Qt::RightDockWidgetArea);
      const QRect scheme = InWindow(studio->MainClient()->PaintBoxL());
      const QRect panel = InWindow(dock);
      EXPECT_FALSE(scheme.intersects(panel)) << "scheme " << scheme.x() << "," << scheme.y() << " "
                                             << scheme.width() << "x" << scheme.height();
      EXPECT_GT(scheme.height(), 0);
      EXPECT_GT(scheme.width(), 0);
      // The window grew to hold it, as far as the screen lets it, and stays on the screen.
      const QRect room(studio->screen()->availableGeometry().topLeft(), screen);
      EXPECT_TRUE(room.contains(studio->frameGeometry()))
          << studio->frameGeometry().x() << "," << studio->frameGeometry().y() << " "
          << studio->frameGeometry().width() << "x" << studio->frameGeometry().height();
      if (below)
        EXPECT_GT(studio->height(), before.height());
      else
        EXPECT_GT(studio->width(), before.width());
      // Closed, it gives the room back.
      classroom->ShowTable(false);
      QCoreApplication::processEvents();
      EXPECT_FALSE(classroom->TableAction()->isChecked());
      EXPECT_EQ(studio->size(), before);
    }
}

}  // namespace
