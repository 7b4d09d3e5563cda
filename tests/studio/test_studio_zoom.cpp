// The studio keeps its zoom in its settings: the next start comes back at it, and a task opened
// at a zoom has its scheme centred as at 100 %. The modal windows of a run follow the studio's
// zoom (as far as the screen allows) and are at 100 % the demonstrations' windows pixel for
// pixel; the demonstrations show theirs at 100 % whatever their zoom.
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextEdit>

#include "StudioFixture.h"
#include "scheme/DataBlSch.h"
#include "task/TaskExample.h"
#include "window/Zoom.h"

namespace {

// A modal window as it was shown: kind, zoom, place and picture.
struct ModalPicture {
  std::string Kind;
  double Zoom;
  QRect Frame;
  QImage Picture;
};

class StudioZoom : public StudioTest {
protected:
  // Every modal window shown from now on is kept, then answered with OK.
  std::vector<ModalPicture>& KeepModalWindows() {
    kept_.clear();
    answerer->onShown = [this](QDialog& d) {
      auto* tk = qobject_cast<TkDialog*>(&d);
      kept_.push_back({d.objectName().toStdString(), tk ? tk->Zoom() : 0.0, d.frameGeometry(),
                       d.grab().toImage()});
    };
    return kept_;
  }
  // The studio on a copy of the example as a task, at a zoom.
  void OpenExampleTask(const char* program, int percent) {
    const ExampleData* example = FindExample(program);
    ASSERT_NE(example, nullptr);
    TaskError error;
    ASSERT_TRUE(WriteTaskFile(start->Path() + "/task.skh", TaskFromExample(*example), error));
    ResetAllData();
    OpenStudio("task.skh");
    ASSERT_TRUE(studio->HasTask());
    studio->findChild<WindowZoom*>()->SetPercent(percent);
  }
  // The example's demonstration, stepped to the end, at a zoom of its main window.
  void RunDemonstration(const char* program, int percent) {
    ResetAllData();
    TempWorkDir work;  // a demonstration works in its current folder
    Recording<THelpFormBS> w(*FindExample(program), QSize(1024, 768));
    w.show();
    for (int i = 0; i < 100 && !(w.Activated() && w.OnScreen()); ++i)
      QCoreApplication::processEvents();
    ASSERT_TRUE(w.Activated());
    w.findChild<WindowZoom*>()->SetPercent(percent);
    w.Action(Ctl::StartOpt)->trigger();
    w.Action(Ctl::RunBtn)->trigger();
    for (int n = 0; Running && n < 400; ++n) w.Action(Ctl::NextBlBtn)->trigger();
    EXPECT_FALSE(Running);
    w.close();
  }

private:
  std::vector<ModalPicture> kept_;
};

TEST_F(StudioZoom, ModalWindowsAt100PerCentAreTheDemonstrationsPixelForPixel) {
  for (const char* program : {"demo_arrays_maxmin", "demo_linear_fraction"}) {
    SCOPED_TRACE(program);
    // The pointer starts from one place in both runs: an OK button looks hovered or not by
    // where it was before.
    const std::vector<ModalPicture>& shown = KeepModalWindows();
    QCursor::setPos(0, 0);
    RunDemonstration(program, 100);
    const std::vector<ModalPicture> shownByDemonstration = shown;
    KeepModalWindows();
    QCursor::setPos(0, 0);
    OpenExampleTask(program, 100);
    RunStepping();
    ASSERT_EQ(shown.size(), shownByDemonstration.size());
    ASSERT_GE(shown.size(), 5u);
    for (size_t i = 0; i < shown.size(); ++i) {
      const ModalPicture& a = shown[i];
      const ModalPicture& b = shownByDemonstration[i];
      EXPECT_EQ(a.Kind, b.Kind);
      EXPECT_EQ(a.Zoom, 1.0) << a.Kind;
      EXPECT_EQ(a.Frame, b.Frame) << a.Kind;
      EXPECT_TRUE(a.Picture == b.Picture) << a.Kind << " " << i;
    }
    CloseStudio();
  }
}

// On the test's screen of 800 x 800, at 200 % the value entry fits and the variables view (430
// pixels wide inside its frame) falls back to 175 %; a demonstration zoomed to 200 % shows its
// windows at 100 %.
TEST_F(StudioZoom, ModalWindowsFollowTheStudiosZoomNotTheDemonstrations) {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  ASSERT_EQ(screen.size(), QSize(800, 800)) << "the offscreen platform's screen";
  const std::vector<ModalPicture>& shown = KeepModalWindows();
  OpenExampleTask("demo_while_factorial", 200);
  RunStepping();
  std::vector<std::string> kinds;
  std::vector<double> zooms;
  for (const ModalPicture& m : shown) {
    kinds.push_back(m.Kind);
    zooms.push_back(m.Zoom);
    EXPECT_TRUE(screen.contains(m.Frame)) << m.Kind;
  }
  EXPECT_EQ(kinds, (std::vector<std::string>{"TOutVarForm", "TInputForm", "TOutVarForm"}));
  EXPECT_EQ(zooms, (std::vector<double>{1.75, 2.0, 1.75}));
  CloseStudio();

  KeepModalWindows();
  RunDemonstration("demo_while_factorial", 200);
  ASSERT_EQ(shown.size(), 3u);
  for (const ModalPicture& m : shown) EXPECT_EQ(m.Zoom, 1.0) << m.Kind;
}

TEST_F(StudioZoom, IsKeptInTheSettingsAndComesBack) {
  const std::string task = std::string(SKHEMY_SOURCE_DIR) + "/examples/t3-factorial.skh";
  RecordingStudio& first = OpenStudio(task);
  ASSERT_TRUE(first.HasTask());
  auto* zoom = first.findChild<WindowZoom*>();
  ASSERT_NE(zoom, nullptr);
  EXPECT_EQ(zoom->Percent(), 100);
  EXPECT_FALSE(settings->contains(QStringLiteral("zoom"))) << "nothing written before a change";
  const int centred = first.Client()->SchemeX();
  const int traceWidth = first.Client()->PanelLT()->width();
  zoom->SetPercent(175);
  EXPECT_EQ(settings->value(QStringLiteral("zoom")).toInt(), 175);
  CloseStudio();

  RecordingStudio& second = OpenStudio(task);
  ASSERT_TRUE(second.HasTask());
  EXPECT_EQ(second.findChild<WindowZoom*>()->Percent(), 175);
  EXPECT_DOUBLE_EQ(second.Client()->Zoom(), 1.75);
  EXPECT_GT(second.Client()->PanelLT()->width(), traceWidth);
  EXPECT_EQ(second.Client()->SchemeX(), centred) << "centred as at 100 %";
  second.findChild<WindowZoom*>()->Reset();
  EXPECT_EQ(settings->value(QStringLiteral("zoom")).toInt(), 100);
  EXPECT_EQ(second.Client()->PanelLT()->width(), traceWidth);
}


// A problem of three lines and the guidance of a run's end, at 150 % and 200 %: each field is as
// high as its text, so its last line is whole, and the scheme view gives way, still there.
TEST_F(StudioZoom, AtEveryZoomBothFieldsShowTheirLastLine) {
  const std::string task = std::string(SKHEMY_SOURCE_DIR) + "/examples/t3-factorial.skh";
  RecordingStudio& w = OpenStudio(task);
  ASSERT_TRUE(w.HasTask());
  RunStepping();
  TMainClient* c = w.Client();
  const int schemeAt100 = c->PaintBoxL()->height();
  const QRect problemAt100 = c->ProblREdit()->geometry();
  for (int percent : {150, 200}) {
    SCOPED_TRACE(std::to_string(percent) + " %");
    w.findChild<WindowZoom*>()->SetPercent(percent);
    QCoreApplication::processEvents();
    for (QTextEdit* field : {c->ProblREdit(), c->HelpREdit()}) {
      SCOPED_TRACE(field->objectName().toStdString());
      ASSERT_FALSE(field->toPlainText().isEmpty());
      // The last line's bottom, in the field's viewport, lies inside it.
      QTextCursor end(field->document());
      end.movePosition(QTextCursor::End);
      const QRect last = field->cursorRect(end);
      EXPECT_LE(last.bottom(), field->viewport()->height()) << "last line cut";
      EXPECT_EQ(field->verticalScrollBar()->maximum(), 0) << "the text scrolls";
      // Nothing of the field falls outside the client area.
      EXPECT_TRUE(c->rect().contains(QRect(field->mapTo(c, QPoint(0, 0)), field->size())));
    }
    EXPECT_GT(c->PaintBoxL()->height(), 0);
    EXPECT_LT(c->PaintBoxL()->height(), schemeAt100) << "the scheme view gives way";
  }
  w.findChild<WindowZoom*>()->Reset();
  QCoreApplication::processEvents();
  EXPECT_EQ(c->ProblREdit()->geometry(), problemAt100) << "at 100 % nothing moved";
  EXPECT_EQ(c->PaintBoxL()->height(), schemeAt100);
}

}  // namespace
