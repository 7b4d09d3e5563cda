// The studio in the classroom: step back and the slider show a step exactly as it was shown
// when first reached; the trace table keeps one row per step, and its copy and CSV the same
// rows; automatic stepping runs a task to its end; the value entry takes a typed value and
// refuses one that does not read.
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <filesystem>

#include "classroom/Classroom.h"
#include "demo/ViewContent.h"
#include "scheme/DataBlSch.h"
#include "state/ProgramState.h"
#include "studio/StudioFixture.h"
#include "task/TaskExample.h"
#include "window/RichTextField.h"
#include "window/Zoom.h"

namespace {

// What the window shows at a step, and the whole program state behind it.
struct Shown {
  QImage scheme, trace;
  QImage shownScheme, shownTrace;  // as the views show them (at the zoom)
  std::string guidance;
  std::vector<std::string> enabled;
  int vertBar = 0, horzBar = 0;
  ProgramState state;
};

// The fields of a CSV text (quoted fields with doubled quotes), line by line.
std::vector<QStringList> ParseCsv(const QString& text) {
  std::vector<QStringList> rows;
  QStringList row;
  QString field;
  bool quoted = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (quoted) {
      if (c == QLatin1Char('"') && i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
        field += c;
        ++i;
      } else if (c == QLatin1Char('"')) {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == QLatin1Char('"')) {
      quoted = true;
    } else if (c == QLatin1Char(',')) {
      row << field;
      field.clear();
    } else if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) {
      row << field;
      field.clear();
      rows.push_back(row);
      row.clear();
      ++i;
    } else {
      field += c;
    }
  }
  return rows;
}

class ClassroomTest : public StudioTest {
protected:
  // The studio with the classroom over it, on a task file.
  void OpenTaskFile(const std::string& path) {
    ResetAllData();
    OpenStudio(path);
    ASSERT_TRUE(studio->HasTask());
    classroom = new Classroom(*studio, *settings);
    answerer->Clear();
  }
  void OpenTask(const Task& task) {
    TaskError error;
    ASSERT_TRUE(WriteTaskFile(start->Path() + "/task.skh", task, error));
    OpenTaskFile("task.skh");
  }
  void OpenExample(const char* program) {
    const ExampleData* example = FindExample(program);
    ASSERT_NE(example, nullptr);
    OpenTask(TaskFromExample(*example));
  }
  void Start() {
    studio->Action(Ctl::StartOpt)->trigger();
    studio->Action(Ctl::RunBtn)->trigger();
  }
  // What the window shows once the events the step left are handled (the studio's own rules
  // for its commands are applied after the engine's calls).
  Shown Capture() const {
    QCoreApplication::processEvents();
    Shown s;
    TMainClient* c = studio->MainClient();
    s.scheme = c->SchemePicture();
    s.trace = c->TracePicture();
    s.shownScheme = c->ShownSchemePicture();
    s.shownTrace = c->ShownTracePicture();
    s.guidance = ToUtf8(FieldPlainText(c->HelpREdit()));
    for (int k = 0; k < static_cast<int>(Ctl::Count_); ++k)
      if (studio->IsEnabled(static_cast<Ctl>(k))) s.enabled.push_back(CtlName(static_cast<Ctl>(k)));
    s.vertBar = c->VertScrollBar()->value();
    s.horzBar = c->HorizScrollBar()->value();
    s.state = LiveState;
    s.state.StepsAsked = s.state.StepsMoved = 0;  // counters of presses, not shown anywhere
    return s;
  }
  static void ExpectSame(const Shown& now, const Shown& then, int step) {
    SCOPED_TRACE("step " + std::to_string(step));
    EXPECT_TRUE(now.scheme == then.scheme) << "scheme picture";
    EXPECT_TRUE(now.trace == then.trace) << "trace picture";
    EXPECT_TRUE(now.shownScheme == then.shownScheme) << "scheme as shown";
    EXPECT_TRUE(now.shownTrace == then.shownTrace) << "trace column as shown";
    EXPECT_EQ(now.guidance, then.guidance);
    EXPECT_EQ(now.enabled, then.enabled);
    EXPECT_EQ(now.vertBar, then.vertBar);
    EXPECT_EQ(now.horzBar, then.horzBar);
    EXPECT_TRUE(now.state == then.state) << "program state (memory)";
  }
  // Types `text` into every value entry before OK.
  void TypeIntoEntries(const QString& text) {
    answerer->onShown = [text](QDialog& d) {
      if (d.objectName() == QLatin1String("TInputForm"))
        d.findChild<QLineEdit*>(QStringLiteral("EditVar"))->setText(text);
    };
  }

  Classroom* classroom = nullptr;
};

TEST_F(ClassroomTest, StepBackAndTheSliderShowAStepAsItWasFirstShown) {
  OpenExample("demo_while_factorial");
  TypeIntoEntries(QStringLiteral("7"));  // not the proposed 5: the replay must take 7
  Start();
  std::vector<Shown> seen{Capture()};
  for (int k = 1; k <= 20; ++k) {
    studio->Action(Ctl::NextBlBtn)->trigger();
    seen.push_back(Capture());
  }
  ASSERT_TRUE(Running);
  ASSERT_EQ(classroom->Log().Reached(), 20);
  ASSERT_EQ(VarValue("N"), 7);
  const size_t windows = answerer->Shown().size();
  ASSERT_GT(windows, 0u);

  // "Шаг назад" by its key, as a presenter steps.
  ASSERT_TRUE(classroom->StepBackAction()->isEnabled());
  QApplication::setActiveWindow(studio.get());
  QTest::keyClick(studio->focusWidget() ? studio->focusWidget() : studio.get(), Qt::Key_F10,
                  Qt::ControlModifier);
  EXPECT_EQ(classroom->Log().Current(), 19);
  ExpectSame(Capture(), seen[19], 19);

  // The slider: any step reached, back and forth.
  for (int step : {0, 3, 11, 20, 1, 19}) {
    ASSERT_TRUE(classroom->GoToStep(step));
    ExpectSame(Capture(), seen[step], step);
  }
  EXPECT_EQ(classroom->Log().Reached(), 20);
  EXPECT_FALSE(classroom->GoToStep(21));
  // No window and no message on the way.
  EXPECT_EQ(answerer->Shown().size(), windows);
  EXPECT_TRUE(messages->Messages().empty()) << messages->Only();

  // Going on from step 19 executes step 20 anew, as it was.
  studio->Action(Ctl::NextBlBtn)->trigger();
  ExpectSame(Capture(), seen[20], 20);
  EXPECT_EQ(classroom->Log().Reached(), 20);
  EXPECT_EQ(classroom->Log().Current(), 20);
}

// At a zoom the views show pictures drawn at the scale: a step gone back to shows them as well.
TEST_F(ClassroomTest, StepBackAtAZoomShowsTheZoomedViewsAsFirstShown) {
  OpenExample("demo_while_factorial");
  studio->MainClient()->SetZoom(2.0);
  Start();
  std::vector<Shown> seen{Capture()};
  for (int k = 1; k <= 12; ++k) {
    studio->Action(Ctl::NextBlBtn)->trigger();
    seen.push_back(Capture());
  }
  ASSERT_EQ(seen[12].shownTrace.width(), 2 * seen[12].trace.width());
  for (int step : {11, 4, 12}) {
    ASSERT_TRUE(classroom->GoToStep(step));
    ExpectSame(Capture(), seen[step], step);
  }
}

TEST_F(ClassroomTest, StepBackFromTheEndOfARunToTheEnd) {
  OpenExample("demo_while_factorial");
  Start();
  std::vector<Shown> seen{Capture()};
  while (Running) {
    studio->Action(Ctl::NextBlBtn)->trigger();
    seen.push_back(Capture());
  }
  const int last = static_cast<int>(seen.size()) - 1;
  ASSERT_EQ(classroom->Log().Reached(), last);
  ASSERT_TRUE(classroom->StepBack());
  ExpectSame(Capture(), seen[last - 1], last - 1);
  EXPECT_TRUE(Running);
  ASSERT_TRUE(classroom->GoToStep(last));
  ExpectSame(Capture(), seen[last], last);
  EXPECT_FALSE(Running);
  // Editing may change the scheme: the steps of the run are gone with it.
  ASSERT_TRUE(studio->IsEnabled(Ctl::DesignOpt));
  studio->Action(Ctl::DesignOpt)->trigger();
  EXPECT_FALSE(classroom->Log().Active());
  EXPECT_FALSE(classroom->StepBackAction()->isEnabled());
  studio->Action(Ctl::DebugOpt)->trigger();
  EXPECT_FALSE(classroom->StepBack());
  // A new task: nothing to step back in.
  studio->InstallScheme();
  EXPECT_FALSE(classroom->Log().Active());
  EXPECT_FALSE(classroom->StepBack());
  EXPECT_FALSE(classroom->StepBackAction()->isEnabled());
}

TEST_F(ClassroomTest, EveryStepOfRunsWithProcedureCallsIsShownAgainExactly) {
  // A procedure's scheme in the view with its own background, the caller's trace kept aside and
  // put back at the return: every step reached, from the last to the first.
  for (const char* file : {"/examples/t7-range.skh", "/tests/course/solutions/t7-ex1-gcd3.skh"}) {
    SCOPED_TRACE(file);
    OpenTaskFile(std::string(SKHEMY_SOURCE_DIR) + file);
    // The solution comes without test data: the learner types each value (12, 18, 30).
    int typed = 0;
    answerer->onShown = [&typed](QDialog& d) {
      auto* field = d.findChild<QLineEdit*>(QStringLiteral("EditVar"));
      if (field && field->text().isEmpty()) field->setText(QString::number(12 + 6 * typed++));
    };
    Start();
    std::vector<Shown> seen{Capture()};
    bool inProc = false;
    while (Running) {
      studio->Action(Ctl::NextBlBtn)->trigger();
      seen.push_back(Capture());
      inProc = inProc || InProc;
    }
    ASSERT_TRUE(inProc);
    answerer->onShown = nullptr;
    const size_t windows = answerer->Shown().size();
    for (int step = static_cast<int>(seen.size()) - 1; step >= 0; --step) {
      ASSERT_TRUE(classroom->GoToStep(step));
      ExpectSame(Capture(), seen[step], step);
    }
    EXPECT_EQ(answerer->Shown().size(), windows);
    EXPECT_TRUE(messages->Messages().empty()) << messages->Only();
    CloseStudio();
  }
}

TEST_F(ClassroomTest, TheTraceTableHasOneRowPerStepAndItsCopiesTheSameRows) {
  OpenExample("demo_while_factorial");
  TraceTableWindow* table = classroom->TableWindow();
  classroom->ShowTable(true);
  EXPECT_TRUE(table->isVisible());
  RunStepping();
  const int steps = static_cast<int>(studio->seen.Steps.size());
  ASSERT_GT(steps, 20);
  TraceTableModel* model = table->Model();
  ASSERT_EQ(model->rowCount(), steps);
  EXPECT_EQ(classroom->Log().Reached(), steps);

  // Every trace text of the run, in order, in the rows of their steps; each row's block is the
  // block the step executed.
  QStringList traces;
  for (const std::string& t : studio->seen.Traces)
    traces << QString::fromStdString(t.substr(t.find(": ") + 2));
  QStringList inRows;
  bool inputRow = false, endRow = false;
  for (int r = 0; r < steps; ++r) {
    EXPECT_EQ(model->index(r, 0).data().toString(), QString::number(r + 1));
    const StepRecord& rec = classroom->Log().Steps()[r];
    EXPECT_EQ(std::to_string(rec.Row) + "," + std::to_string(rec.Col), studio->seen.Steps[r]);
    const QString block = model->index(r, 1).data().toString();
    const QString happened = model->index(r, 2).data().toString();
    const QString changed = model->index(r, 3).data().toString();
    if (!happened.isEmpty()) inRows << happened.split(QStringLiteral("; "));
    if (block.startsWith(QStringLiteral("Ввод данных"))) {
      inputRow = true;
      EXPECT_EQ(changed, QStringLiteral("N = 5"));
    }
    if (block == QStringLiteral("Конец")) endRow = true;
    if (block.startsWith(QStringLiteral("Начало цикла"))) {
      EXPECT_TRUE(changed.isEmpty()) << r;
    }
  }
  EXPECT_EQ(inRows, traces);
  EXPECT_TRUE(inputRow);
  EXPECT_TRUE(endRow);

  // The clipboard and the CSV file: the header and the same rows.
  table->CopyToClipboard();
  const QStringList copied =
      QApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_EQ(copied.size(), steps + 1);
  EXPECT_EQ(copied[0], TraceTableHeaders().join(QLatin1Char('\t')));

  const QString path = QString::fromStdString(start->Path() + "/trace.csv");
  QString offered;
  table->askCsvPath = [&](const QString& suggested) {
    offered = suggested;
    return path;
  };
  ASSERT_TRUE(table->ExportCsv());
  EXPECT_TRUE(offered.endsWith(QStringLiteral("/трассировка.csv")));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
  const std::vector<QStringList> rows = ParseCsv(QString::fromUtf8(bytes.mid(3)));
  ASSERT_EQ(static_cast<int>(rows.size()), steps + 1);
  EXPECT_EQ(rows[0], TraceTableHeaders());
  for (int r = 0; r < steps; ++r)
    for (int c = 0; c < 4; ++c)
      EXPECT_EQ(rows[r + 1].value(c), model->index(r, c).data().toString()) << r << "," << c;

  // A cancelled file window writes nothing.
  table->askCsvPath = [](const QString&) { return QString(); };
  EXPECT_FALSE(table->ExportCsv());

  // Never through a link: the file it names stays as it was, and the window says why.
  const std::string elsewhere = start->Path() + "/elsewhere.csv";
  WriteFileBytes(elsewhere, "kept");
  std::filesystem::create_symlink(elsewhere, start->Path() + "/link.csv");
  table->askCsvPath = [this](const QString&) {
    return QString::fromStdString(start->Path() + "/link.csv");
  };
  answerer->Clear();
  EXPECT_FALSE(table->ExportCsv());
  ASSERT_EQ(answerer->Shown().size(), 1u);
  EXPECT_EQ(answerer->Shown().front().Prompt,
            "Таблица не сохранена в файл «" + start->Path() +
                "/link.csv».\nэто символическая ссылка, а через ссылку файл не записывается");
  EXPECT_EQ(ReadFileBytes(elsewhere), "kept");
}

TEST_F(ClassroomTest, CsvFieldsAreQuotedWhereNeeded) {
  OpenExample("demo_while_factorial");
  Start();
  RunLog log;
  log.Begin(LiveState);
  const struct {
    const char* block;
    const char* expected;
  } cases[] = {
      {"X := 1", "X := 1"},
      {"A, B", "\"A, B\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\rlines", "\"two\rlines\""},
  };
  for (const auto& c : cases) log.BeginStep(1, 1).Block = W(c.block);
  const QStringList lines = TraceTableCsv(log).split(QStringLiteral("\r\n"));
  ASSERT_EQ(lines.size(), 1 + static_cast<int>(std::size(cases)) + 1);  // the last line ends too
  for (size_t k = 0; k < std::size(cases); ++k)
    EXPECT_EQ(lines[static_cast<int>(k) + 1],
              QStringLiteral("%1,%2,,").arg(k + 1).arg(QString::fromUtf8(cases[k].expected)));
}

// A loop's row names the loop in the words its picture in the scheme uses.
TEST_F(ClassroomTest, ALoopRowNamesTheLoopAsTheSchemeDrawsIt) {
  OpenExample("demo_while_factorial");
  const struct {
    BlockKind kind;
    const char* text;
    const char* caption;
  } cases[] = {
      {bkLoopHead, "3;C1;i;1;N;2", "Начало цикла: Для i от 1 до N с шагом 2"},
      {bkLoopFoot, "3;C1;i;1;N;1", "Конец цикла: Для i от 1 до N с шагом 1"},
      {bkLoopHead, "3;C1;i;;N + 1;", "Начало цикла: Для i от *** до N + 1 с шагом ***"},
      {bkLoopHead, "1;C1;R <= N", "Начало цикла: пока R <= N"},
      {bkLoopFoot, "2;C2;R > N", "Конец цикла: до R > N"},
  };
  for (const auto& c : cases) {
    Blocks[1][1].BlKind = c.kind;
    Blocks[1][1].BlText = W(c.text);
    EXPECT_EQ(U8(BlockCaption(1, 1)), c.caption) << c.text;
  }
}

TEST_F(ClassroomTest, ALogPastItsMostStepsIsClearedAndSaysSo) {
  OpenExample("demo_while_factorial");
  Start();
  RunLog log;
  EXPECT_FALSE(log.Room());  // no run
  log.Begin(LiveState);
  for (int k = 0; k < RunLog::kMaxSteps; ++k) {
    ASSERT_TRUE(log.Room()) << k;
    log.BeginStep(1, 1);
  }
  EXPECT_EQ(log.Reached(), RunLog::kMaxSteps);
  EXPECT_FALSE(log.Room());
  EXPECT_FALSE(log.Active());
  EXPECT_TRUE(log.Overflowed());
  EXPECT_EQ(log.Reached(), 0);
  log.Begin(LiveState);
  EXPECT_FALSE(log.Overflowed());
  EXPECT_TRUE(log.Room());
}

TEST_F(ClassroomTest, AutomaticSteppingRunsTheMeanExampleToItsEnd) {
  for (const bool accept : {true, false}) {
    SCOPED_TRACE(accept ? "values accepted" : "every window waits");
    OpenExample("demo_arrays_mean");
    classroom->SetAcceptProposed(accept);
    classroom->SetSpeed(20);
    EXPECT_EQ(settings->value(QStringLiteral("classroom/stepsPerSecond")).toDouble(), 20.0);
    classroom->StartAuto();
    EXPECT_TRUE(classroom->Playing());
    EXPECT_TRUE(Running);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !classroom->Playing(); }, 60000));
    EXPECT_FALSE(Running);
    EXPECT_FALSE(Aborted);
    EXPECT_GT(classroom->Log().Reached(), 10);
    EXPECT_EQ(classroom->Log().Reached(), classroom->Log().Current());
    EXPECT_EQ(classroom->Log().Steps().back().Kind, bkEnd);
    // With the values accepted no window waited; otherwise each waited for its OK.
    EXPECT_EQ(answerer->Shown().empty(), accept);
    EXPECT_TRUE(messages->Messages().empty()) << messages->Only();
    CloseStudio();
  }
}

TEST_F(ClassroomTest, AutomaticSteppingStopsAtAMessageBox) {
  // The factorial with a division by zero in its loop.
  Task task = TaskFromExample(*FindExample("demo_while_factorial"));
  int changed = 0;
  for (std::string& line : task.Scheme)
    for (size_t p; (p = line.find("F*R")) != std::string::npos; ++changed) line.replace(p, 3, "F/0");
  ASSERT_EQ(changed, 1);
  OpenTask(task);
  classroom->SetSpeed(20);
  classroom->SetAcceptProposed(true);
  classroom->StartAuto();
  ASSERT_TRUE(QTest::qWaitFor([this] { return !classroom->Playing(); }, 30000));
  EXPECT_TRUE(Running);  // stopped, not ended: the learner goes on by hand
  ASSERT_EQ(messages->Messages().size(), 1u);
  EXPECT_EQ(classroom->Log().Steps().back().Block, W("Присваивание: F := F/0"));
  EXPECT_TRUE(classroom->AutoAction()->isEnabled());
}

// ---- a fault stops the run -----------------------------------------------------------------

class RunFaultTest : public ClassroomTest {
protected:
  // The factorial with a division by zero in its loop: every pass repeats the fault.
  void OpenFaultyLoop() {
    Task task = TaskFromExample(*FindExample("demo_while_factorial"));
    int changed = 0;
    for (std::string& line : task.Scheme)
      for (size_t p; (p = line.find("F*R")) != std::string::npos; ++changed)
        line.replace(p, 3, "F/0");
    ASSERT_EQ(changed, 1);
    OpenTask(task);
    classroom->SetAcceptProposed(true);
  }
  // The run stands at the faulty assignment, framed in red, and waits for the learner.
  void ExpectWaitingAtTheFault() {
    QCoreApplication::processEvents();
    EXPECT_TRUE(Running);
    EXPECT_FALSE(ToEndMode);
    EXPECT_FALSE(Aborted);
    EXPECT_EQ(Blocks[CurRow][CurCol].BlText, W("F := F/0"));
    for (Ctl c : {Ctl::NextBlBtn, Ctl::ToEndBtn, Ctl::AbortBtn})
      EXPECT_TRUE(studio->IsEnabled(c)) << CtlName(c);
    // The trace column and the trace table say what went wrong instead of a value.
    const StepRecord& step = classroom->Log().Steps().back();
    EXPECT_EQ(step.Block, W("Присваивание: F := F/0"));
    ASSERT_FALSE(step.Traces.empty());
    EXPECT_EQ(U8(step.Traces.front()), "F: деление на нуль");
    const std::string faultLine = std::to_string(CurRow) + " 17 " + std::to_string(clRed) +
                                  ": F: деление на нуль";
    EXPECT_EQ(studio->seen.Traces.back(), faultLine);
    EXPECT_EQ(step.Traces.size(), 1u) << "no value of the faulty block is written";
    // The guidance says what happened and what may be done.
    const std::string guide = ToUtf8(FieldPlainText(studio->MainClient()->HelpREdit()));
    EXPECT_NE(guide.find("Ошибка в блоке: деление на нуль."), std::string::npos) << guide;
    EXPECT_NE(guide.find("«Прервать исполнение»"), std::string::npos) << guide;
    // The red frame over the faulty block, as the learner sees the view.
    int row = 0, col = 0;
    ASSERT_TRUE(classroom->Faults().FaultyBlock(row, col));
    EXPECT_EQ(row, CurRow);
    EXPECT_EQ(col, CurCol);
    EXPECT_TRUE(RedFramed(studio->MainClient()->PaintBoxL()->grab().toImage()));
  }
  // Whether the view shows the fault's red (220, 0, 0) anywhere.
  static bool RedFramed(const QImage& view) {
    for (int y = 0; y < view.height(); ++y)
      for (int x = 0; x < view.width(); ++x)
        if (view.pixelColor(x, y) == QColor(220, 0, 0)) return true;
    return false;
  }
};

TEST_F(RunFaultTest, RunToTheEndStopsAtTheFirstFault) {
  OpenFaultyLoop();
  Start();
  studio->Action(Ctl::ToEndBtn)->trigger();
  ASSERT_EQ(messages->Messages().size(), 1u) << "one box, not one a pass";
  EXPECT_NE(U8(messages->Messages()[0]).find("Деление на нуль"), std::string::npos);
  ExpectWaitingAtTheFault();
  // The learner goes on step by step: the next block runs, the frame goes.
  const int faultRow = CurRow;
  studio->Action(Ctl::NextBlBtn)->trigger();
  QCoreApplication::processEvents();
  EXPECT_TRUE(Running);
  EXPECT_NE(CurRow, faultRow);
  int row = 0, col = 0;
  EXPECT_FALSE(classroom->Faults().FaultyBlock(row, col));
  EXPECT_FALSE(RedFramed(studio->MainClient()->PaintBoxL()->grab().toImage()));
  EXPECT_EQ(messages->Messages().size(), 1u);
  // F5 again stops at the fault's next pass.
  studio->Action(Ctl::ToEndBtn)->trigger();
  EXPECT_EQ(messages->Messages().size(), 2u);
  ExpectWaitingAtTheFault();
}

TEST_F(RunFaultTest, AutomaticSteppingStopsAtTheFaultyBlock) {
  OpenFaultyLoop();
  classroom->SetSpeed(20);
  classroom->StartAuto();
  ASSERT_TRUE(QTest::qWaitFor([this] { return !classroom->Playing(); }, 30000));
  EXPECT_EQ(messages->Messages().size(), 1u);
  ExpectWaitingAtTheFault();
}

TEST_F(RunFaultTest, TheFaultBoxCanAbortTheRun) {
  OpenFaultyLoop();
  classroom->Faults().SetFaultBox(
      [this](const std::string& text) { return RunFaults::StudioFaultBox(text, studio.get()); });
  for (const bool abort : {false, true}) {
    SCOPED_TRACE(abort ? "Прервать исполнение" : "OK");
    answerer->Clear();
    answerer->onShown = [abort](QDialog& d) {
      if (d.objectName() != QLatin1String("RunFaultBox")) return;
      auto* box = qobject_cast<QMessageBox*>(&d);
      ASSERT_NE(box, nullptr);
      // OK is the default (Enter); the abort stands beside it.
      EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Ok));
      auto* stop = box->findChild<QPushButton*>(QStringLiteral("AbortRunBtn"));
      ASSERT_NE(stop, nullptr);
      EXPECT_EQ(stop->text(), QStringLiteral("Прервать исполнение"));
      if (abort) stop->click();
    };
    if (!Running) Start();
    studio->Action(Ctl::ToEndBtn)->trigger();
    QCoreApplication::processEvents();
    std::vector<std::string> boxes;
    for (const ShownWindow& w : answerer->Shown())
      if (w.Kind == "RunFaultBox") boxes.push_back(w.Prompt);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Деление на нуль"), std::string::npos) << boxes[0];
    EXPECT_TRUE(messages->Messages().empty()) << "the studio's box, not the one set before";
    if (abort) {
      EXPECT_FALSE(Running);
      EXPECT_FALSE(ToEndMode);
      EXPECT_FALSE(Aborted);
      EXPECT_TRUE(studio->IsEnabled(Ctl::RunBtn));
      int row = 0, col = 0;
      EXPECT_FALSE(classroom->Faults().FaultyBlock(row, col));
    } else {
      ExpectWaitingAtTheFault();
    }
  }
}

TEST(RunFaultTexts, TheTraceNamesTheFault) {
  const struct {
    const char* held;
    const char* message;
    const char* text;
  } cases[] = {
      {"F = 1", "Ошибка времени исполнения !\r\rДеление на нуль\r.", "F: деление на нуль"},
      {"B[3] = 7", "Деление на нуль", "B[3]: деление на нуль"},
      {"", "Ошибка !\r\rИмя X не описано.", "ошибка: имя X не описано"},
      {"R < N", "Ёмкость исчерпана", "ошибка: ёмкость исчерпана"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(U8(RunFaults::TraceText(U(c.held), U(c.message))), c.text) << c.message;
}

TEST_F(ClassroomTest, AutomaticSteppingStopsOnAbortAndKeepsTheSpeed) {
  settings->setValue(QStringLiteral("classroom/stepsPerSecond"), 55.0);
  OpenExample("demo_while_factorial");
  EXPECT_EQ(classroom->Speed(), 20.0);  // kept within 0.5 .. 20
  classroom->SetSpeed(0.1);
  EXPECT_EQ(classroom->Speed(), 0.5);
  classroom->SetSpeed(20);
  classroom->SetAcceptProposed(true);
  classroom->StartAuto();
  ASSERT_TRUE(QTest::qWaitFor([this] { return classroom->Log().Reached() >= 3; }, 30000));
  studio->Action(Ctl::AbortBtn)->trigger();
  EXPECT_FALSE(classroom->Playing());
  const int reached = classroom->Log().Reached();
  QTest::qWait(200);
  EXPECT_EQ(classroom->Log().Reached(), reached);
  EXPECT_FALSE(Running);
}

TEST_F(ClassroomTest, ThePresentersKeysTakeTheProposedValue) {
  const struct {
    Qt::Key key;
    bool typedFirst;  // a digit typed over the proposed value before the key
    bool closes;
  } cases[] = {
      {Qt::Key_Return, false, true}, {Qt::Key_Enter, false, true},
      {Qt::Key_Space, false, true},  {Qt::Key_PageDown, false, true},
      {Qt::Key_Right, false, true},  {Qt::Key_Right, true, false},
      {Qt::Key_Space, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.key) + (c.typedFirst ? " after typing" : ""));
    OpenExample("demo_while_factorial");
    bool closed = false;
    answerer->onShown = [&](QDialog& d) {
      if (d.objectName() != QLatin1String("TInputForm")) return;
      auto* field = d.findChild<QLineEdit*>(QStringLiteral("EditVar"));
      if (c.typedFirst) QTest::keyClick(field, Qt::Key_4);
      QTest::keyClick(field, c.key);
      closed = !d.isVisible();
    };
    RunStepping();
    EXPECT_EQ(closed, c.closes);
    EXPECT_EQ(VarValue("N"), c.typedFirst ? 4 : 5);
    EXPECT_TRUE(messages->Messages().empty()) << messages->Only();
    CloseStudio();
  }
}

TEST_F(ClassroomTest, TheValueEntryTakesATypedValueAndRefusesOneThatDoesNotRead) {
  OpenExample("demo_while_factorial");
  const struct {
    const char* typed;
    const char* message;
  } refused[] = {
      {"12a", "Ошибка ввода в позиции:  3"},
      {"", "Введите значение."},
      {"--4", "Ошибка ввода в позиции:  2"},
  };
  int opened = 0;
  answerer->onShown = [&](QDialog& d) {
    if (d.objectName() != QLatin1String("TInputForm")) return;
    ++opened;
    auto* field = d.findChild<QLineEdit*>(QStringLiteral("EditVar"));
    // The proposed value stands selected in a field open for typing.
    EXPECT_FALSE(field->isReadOnly());
    EXPECT_EQ(d.focusWidget(), field);
    EXPECT_EQ(field->selectedText(), QStringLiteral("5"));
    for (const auto& r : refused) {
      messages->Clear();
      field->setText(QString::fromUtf8(r.typed));
      QTest::keyClick(field, Qt::Key_Return);
      EXPECT_TRUE(d.isVisible()) << r.typed;
      EXPECT_EQ(messages->MessagesUtf8(), std::vector<std::string>{r.message}) << r.typed;
    }
    messages->Clear();
    field->setText(QStringLiteral(" 6 "));  // OK is pressed by the answerer
  };
  RunStepping();
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(VarValue("N"), 6);
  EXPECT_EQ(VarValue("F"), 720);
  EXPECT_TRUE(messages->Messages().empty()) << messages->Only();
  const auto& traces = studio->seen.Traces;
  EXPECT_TRUE(std::any_of(traces.begin(), traces.end(),
                          [](const std::string& t) { return t.ends_with(": N = 6"); }));
}

// The studio's own value entry follows the studio's zoom as the views do (the variables view,
// too wide for the 800 x 800 screen at 200 %, at 175 %), and like every modal window gives the
// keyboard back to the studio when it closes: F10 goes on and Shift+F5 breaks the run off with
// no click in between.
TEST_F(ClassroomTest, TheValueEntryFollowsTheZoomAndGivesTheKeyboardBack) {
  ASSERT_EQ(QGuiApplication::primaryScreen()->size(), QSize(800, 800));
  OpenExample("demo_while_factorial");
  studio->findChild<WindowZoom*>()->SetPercent(200);
  studio->activateWindow();
  for (int i = 0; i < 20 && QGuiApplication::focusWindow() != studio->windowHandle(); ++i)
    QCoreApplication::processEvents();
  ASSERT_EQ(QApplication::activeWindow(), studio.get());
  std::vector<std::string> kinds;
  std::vector<double> zooms;
  answerer->onShown = [&](QDialog& d) {
    kinds.push_back(d.objectName().toStdString());
    zooms.push_back(qobject_cast<TkDialog*>(&d)->Zoom());
    if (d.objectName() != QLatin1String("TInputForm")) return;
    auto* field = d.findChild<QLineEdit*>(QStringLiteral("EditVar"));
    EXPECT_FALSE(field->isReadOnly());
    EXPECT_EQ(d.focusWidget(), field);
    QTest::keyClick(field, Qt::Key_7);  // over the proposed value, which stands selected
    QTest::keyClick(field, Qt::Key_Return);
  };
  for (int presses = 0; kinds.size() < 2 && presses < 20; ++presses) {
    ASSERT_TRUE(TypedKey(Qt::Key_F10)) << "no window has the keyboard after " << kinds.size()
                                       << " modal windows";
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), studio.get());
  }
  EXPECT_EQ(kinds, (std::vector<std::string>{"TOutVarForm", "TInputForm"}));
  EXPECT_EQ(zooms, (std::vector<double>{1.75, 2.0}));
  EXPECT_EQ(VarValue("N"), 7);
  const size_t steps = studio->seen.Steps.size();
  ASSERT_TRUE(TypedKey(Qt::Key_F10));
  EXPECT_EQ(studio->seen.Steps.size(), steps + 1);
  ASSERT_TRUE(TypedKey(Qt::Key_F5, Qt::ShiftModifier));
  EXPECT_FALSE(Running);
  EXPECT_TRUE(messages->Messages().empty()) << messages->Only();
}

}  // namespace
