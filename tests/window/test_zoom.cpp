// The size of what a main window shows: the zoom of the scheme view, the trace column and both
// fields by keys and by Ctrl with the wheel, sharp at every step and exact again at 100 %; the
// window resized and maximised with its client area laid out anew; the tool tips of blocks whose
// texts their shapes cut.
#include <QApplication>
#include <QHelpEvent>
#include <QMap>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolTip>
#include <QWheelEvent>
#include <cmath>

#include "draw/Canvas.h"
#include "draw/TraceColumn.h"
#include "scheme/DataBlSch.h"
#include "window/BlockTips.h"
#include "window/Zoom.h"
#include "window/WindowFixture.h"

namespace {

class ZoomTest : public WindowTest {
protected:
  WindowZoom* Zoom() const { return window->findChild<WindowZoom*>(); }

  void CtrlWheel(QWidget* over, int notches) {
    const QPoint at = over->rect().center();
    QWheelEvent wheel(QPointF(at), QPointF(over->mapToGlobal(at)), QPoint(),
                      QPoint(0, notches * 120), Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(over, &wheel);
  }

  // The client area as the learner sees it.
  QImage Client() const { return window->centralWidget()->grab().toImage(); }

  // The places of every control of the client area, by name.
  QMap<QString, QRect> Places() const {
    QMap<QString, QRect> places;
    for (QWidget* w : window->centralWidget()->findChildren<QWidget*>())
      if (!w->objectName().isEmpty() && w->isVisible()) places[w->objectName()] = w->geometry();
    return places;
  }

  // The pixel size of the first letter of a field.
  static int FieldLetterSize(const QTextEdit* field) {
    const QTextBlock first = field->document()->begin();
    if (!first.isValid() || first.begin().atEnd()) return 0;
    return first.begin().fragment().charFormat().font().pixelSize();
  }
};

TEST_F(ZoomTest, KeysAndWheelGoThroughTheSteps) {
  Open("demo_while_factorial");
  ASSERT_NE(Zoom(), nullptr);
  EXPECT_EQ(Zoom()->Percent(), 100);
  const int steps[] = {125, 150, 175, 200, 250, 300, 300};
  for (int expected : steps) {
    Press(Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(Zoom()->Percent(), expected);
  }
  Press(Qt::Key_Minus, Qt::ControlModifier);
  EXPECT_EQ(Zoom()->Percent(), 250);
  Press(Qt::Key_0, Qt::ControlModifier);
  EXPECT_EQ(Zoom()->Percent(), 100);
  Press(Qt::Key_Minus, Qt::ControlModifier);
  EXPECT_EQ(Zoom()->Percent(), 100);  // no step below 100 %
  Press(Qt::Key_Equal, Qt::ControlModifier);
  EXPECT_EQ(Zoom()->Percent(), 125);  // Ctrl+= where plus needs Shift
  Press(Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
  EXPECT_EQ(Zoom()->Percent(), 150);  // the keypad's plus and minus
  Press(Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
  EXPECT_EQ(Zoom()->Percent(), 125);
  // Ctrl with the wheel over each of the zoomed views; the wheel alone scrolls, it does not zoom.
  for (QWidget* over : {static_cast<QWidget*>(window->PaintBoxL()),
                        static_cast<QWidget*>(window->PaintBoxLT()),
                        window->ProblREdit()->viewport(), window->HelpREdit()->viewport()}) {
    SCOPED_TRACE(over->objectName().toStdString());
    Zoom()->Reset();
    CtrlWheel(over, 2);
    EXPECT_EQ(Zoom()->Percent(), 150);
    CtrlWheel(over, -1);
    EXPECT_EQ(Zoom()->Percent(), 125);
  }
  // A value from elsewhere lands on the nearest step.
  for (auto [asked, step] : {std::pair{90, 100}, {160, 150}, {230, 250}, {1000, 300}}) {
    Zoom()->SetPercent(asked);
    EXPECT_EQ(Zoom()->Percent(), step) << asked;
  }
}

// At 200 % the scheme view shows the scheme twice as large, drawn anew: it looks like the 100 %
// picture enlarged; the trace column and the fields follow; Ctrl+0 gives back every pixel.
TEST_F(ZoomTest, TwoHundredPerCentLooksLikeOneHundredEnlargedAndCtrl0GivesItBack) {
  Open("demo_arrays_maxmin");
  ClickMenu(Ctl::StartOpt);
  ClickTool(Ctl::RunBtn);
  for (int i = 0; i < 6; ++i) ClickTool(Ctl::NextBlBtn);  // a lime block and trace lines
  ASSERT_FALSE(window->allTrace.empty());
  const QImage client = Client();
  const QImage scheme = window->SchemePicture();
  const QImage trace = window->TracePicture();
  const QMap<QString, QRect> places = Places();
  const int schemeX = window->SchemeX();
  const int guideSize = FieldLetterSize(window->HelpREdit());
  const int problemSize = FieldLetterSize(window->ProblREdit());
  const int vert = window->VertScrollBar()->value();
  ASSERT_GT(guideSize, 0);

  Zoom()->SetPercent(200);
  TMainClient* c = window->Client();
  const QImage zoomed = c->ShownSchemePicture();
  // The zoomed picture is the part of the view it shows, in pixels twice as many each way.
  ASSERT_EQ(zoomed.width() % 2, 0);
  const QSize part(zoomed.width() / 2, zoomed.height() / 2);
  ASSERT_LE(part.width(), scheme.width());
  const QImage enlarged = scheme.copy(QRect(QPoint(0, 0), part))
                              .scaled(zoomed.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
  EXPECT_LE(ShareDiffering(zoomed, enlarged, 96), 0.04);
  EXPECT_GT(ShareDiffering(zoomed, enlarged, 0), 0.0) << "drawn anew, not enlarged";
  // The trace column drawn at 200 % too, and wider to hold its texts.
  const QImage zoomedTrace = c->ShownTracePicture();
  ASSERT_EQ(zoomedTrace.size(), trace.size() * 2);
  const QRect band(0, 0, trace.width(), 18 * CellHeight);  // the rows the scheme uses
  EXPECT_LE(ShareDiffering(zoomedTrace.copy(QRect(0, 0, band.width() * 2, band.height() * 2)),
                           trace.copy(band).scaled(band.size() * 2, Qt::IgnoreAspectRatio,
                                                   Qt::FastTransformation),
                           96),
            0.04);
  EXPECT_EQ(window->PanelLT()->width(), 2 * TraceWidth + 2);
  EXPECT_EQ(window->PanelLT()->x() + window->PanelLT()->width(),
            places["PanelLT"].x() + places["PanelLT"].width()) << "the right edge stays";
  EXPECT_EQ(FieldLetterSize(window->HelpREdit()), 2 * guideSize);
  EXPECT_EQ(FieldLetterSize(window->ProblREdit()), 2 * problemSize);
  // The engine sees half as many of the scheme's pixels; the scroll position stays.
  EXPECT_EQ(c->SchemeViewHeight(), window->PaintBoxL()->height() / 2);
  EXPECT_EQ(window->VertScrollBar()->value(), vert);
  EXPECT_EQ(c->ShownView().VertPos, vert);

  // A step at 200 %: drawn at 200 %, the 100 % picture kept as it would be.
  ClickTool(Ctl::NextBlBtn);
  EXPECT_NE(c->ShownSchemePicture(), zoomed);

  Press(Qt::Key_0, Qt::ControlModifier);
  EXPECT_EQ(Zoom()->Percent(), 100);
  EXPECT_EQ(Places(), places);
  EXPECT_EQ(window->SchemeX(), schemeX);
  EXPECT_EQ(FieldLetterSize(window->HelpREdit()), guideSize);
  Zoom()->SetPercent(300);
  Zoom()->Reset();
  EXPECT_EQ(c->ShownSchemePicture(), window->SchemePicture());
  EXPECT_EQ(c->ShownTracePicture(), window->TracePicture());
}

// At a zoom the wheel still stops where the scheme's last row is at the foot of the view.
TEST_F(ZoomTest, WheelStopsAtTheLastRowAtTheZoom) {
  Open("demo_arrays_maxmin");
  ClickMenu(Ctl::StartOpt);
  PaintBox* box = window->PaintBoxL();
  for (int percent : {100, 200, 300}) {
    SCOPED_TRACE(std::to_string(percent) + " %");
    Zoom()->SetPercent(percent);
    const double z = percent / 100.0;
    for (int n = 0; n < 40; ++n) {
      const QPoint at = box->rect().center();
      QWheelEvent wheel(QPointF(at), QPointF(box->mapToGlobal(at)), QPoint(), QPoint(0, -120),
                        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(box, &wheel);
    }
    const int used = LastBlRow * CellHeight + 1;
    EXPECT_EQ(VertPos, std::max(0, used - static_cast<int>(box->height() / z)));
    EXPECT_LE((used - VertPos) * z, box->height() + z) << "the last row in view";
    window->VertScrollBar()->setValue(0);
  }
}

// At 100 % after any zoom the window shows exactly what it showed before it.
TEST_F(ZoomTest, Ctrl0GivesBackEveryPixel) {
  Open("demo_linear_fraction");
  ClickMenu(Ctl::StartOpt);
  ClickTool(Ctl::RunBtn);
  ClickTool(Ctl::NextBlBtn);
  const QImage before = Client();
  for (int percent : {125, 175, 250, 300}) {
    Zoom()->SetPercent(percent);
    EXPECT_NE(Client(), before) << percent;
    Press(Qt::Key_0, Qt::ControlModifier);
    EXPECT_TRUE(Client() == before) << percent;
  }
}

// ---- resizing ------------------------------------------------------------------------------

struct ResizeCase {
  const char* Name;
  QSize Change;  // of the window's size
};

void PrintTo(const ResizeCase& c, std::ostream* os) { *os << c.Name; }

class Resizing : public ZoomTest, public ::testing::WithParamInterface<ResizeCase> {};

TEST_P(Resizing, LaysTheClientAreaOutAgainAndBackAtTheStartSize) {
  const ResizeCase rc = GetParam();
  Open("demo_arrays_maxmin");
  ASSERT_TRUE(window->OnScreen());
  ClickMenu(Ctl::StartOpt);
  const QSize start = window->size();
  const QMap<QString, QRect> places = Places();
  const QImage client = Client();
  const int schemeX = window->SchemeX();
  const QSize picture = window->SchemePicture().size();
  const QSize d = rc.Change;

  window->resize(start + d);
  ASSERT_EQ(window->size(), start + d);
  const QMap<QString, QRect> now = Places();
  // The rules of the start, with the window's size in place of the screen's.
  auto moved = [&](const char* name, int dx, int dy, int dw, int dh) {
    const QRect was = places[name];
    EXPECT_EQ(now[name], QRect(was.x() + dx, was.y() + dy, was.width() + dw, was.height() + dh))
        << name;
  };
  moved("ProblREdit", 0, 0, d.width(), 0);
  moved("PanelL", 0, 0, d.width(), d.height());
  moved("PaintBoxL", 0, 0, d.width(), d.height());
  moved("PanelLT", d.width(), 0, 0, d.height());
  moved("VertScrollBar", d.width(), 0, 0, d.height());
  moved("HorizScrollBar", 0, d.height(), d.width(), 0);
  moved("HelpREdit", 0, d.height(), d.width(), 0);
  moved("ExecToolBarHBand", 0, 0, 0, 0);
  moved("ReadyBtn", 0, 0, 0, 0);
  EXPECT_EQ(window->SchemePicture().size(), picture + d);
  // The scheme keeps its centre in the view.
  EXPECT_EQ(window->SchemeX(), (window->PaintBoxL()->width() - (places["PaintBoxL"].width() -
                                                                  2 * schemeX)) / 2);
  EXPECT_NE(Client().size(), client.size());

  window->resize(start);
  EXPECT_EQ(Places(), places);
  EXPECT_EQ(window->SchemeX(), schemeX);
  EXPECT_TRUE(Client() == client) << "every pixel as at the start";
}

INSTANTIATE_TEST_SUITE_P(Sizes, Resizing,
                         ::testing::Values(ResizeCase{"Larger", QSize(200, 120)},
                                           ResizeCase{"Wider", QSize(301, 0)},
                                           ResizeCase{"Smaller", QSize(-150, -101)}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ZoomTest, MaximisedFillsTheScreenAndComesBack) {
  Open("demo_while_factorial", QSize(800, 600));
  ClickMenu(Ctl::StartOpt);
  const QMap<QString, QRect> places = Places();
  const QImage client = Client();
  EXPECT_LT(window->minimumWidth(), window->width());
  EXPECT_GT(window->maximumWidth(), window->width());
  window->showMaximized();
  for (int i = 0; i < 50 && !window->isMaximized(); ++i) QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  ASSERT_TRUE(window->isMaximized());
  const QSize grown = window->size() - client.size();
  ASSERT_GT(grown.width() + grown.height(), 0);
  EXPECT_EQ(window->PanelL()->width(), places["PanelL"].width() + grown.width());
  window->showNormal();
  for (int i = 0; i < 50 && window->isMaximized(); ++i) QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(Places(), places);
  EXPECT_TRUE(Client() == client);
}

// ---- tool tips of cut texts ----------------------------------------------------------------

const ExampleData& CutTextsExample() {
  static const ExampleData e = TestExample(
      "demo_cut_texts", 2, 200, "  Проверка подсказок.", "",
      {"#LastBlRow = 5", "#LastBlCol = 1",
       R"(1\ \ 0\ 0\\)",
       R"(7\ Цел  Summa, Count, Index, Total, Maximum;  Вещ  ;\ 0\ 0\\)",
       R"(5\ Summa := Count + Index * Total - Maximum * 1000\ 0\ 0\\)",
       R"(5\ Count := 1\ 0\ 0\\)",
       R"(2\ \ 0\ 0\\)",
       "!"});
  return e;
}

TEST_F(ZoomTest, BlockWithACutTextShowsItWholeAsAToolTip) {
  Open(CutTextsExample());
  ASSERT_TRUE(messages->Messages().empty()) << ToUtf8(messages->Messages().front());
  auto* tips = window->findChild<BlockTips*>();
  ASSERT_NE(tips, nullptr);
  TMainClient* c = window->Client();
  // The middle of the block at (row, 1) in the paint box, at the zoom.
  auto middle = [&](int row) {
    const double z = Zoom()->Percent() / 100.0;
    return QPoint(c->ShownSchemeX() + static_cast<int>((90 - HorzPos + 1) * z),
                  static_cast<int>(((row - 1) * CellHeight + 40 - VertPos + 1) * z));
  };
  EXPECT_TRUE(tips->TipAt(middle(3)).isEmpty()) << "nothing before the scheme is shown";
  ClickMenu(Ctl::StartOpt);
  struct Case {
    int Row;
    const char* Tip;
  };
  const Case cases[] = {
      {1, ""},
      {2, "Summa, Count, Index, Total, Maximum"},
      {3, "Summa := Count + Index * Total - Maximum * 1000"},
      {4, ""},
  };
  for (int percent : {100, 200}) {
    Zoom()->SetPercent(percent);
    for (const Case& k : cases) {
      SCOPED_TRACE(std::to_string(percent) + " %, row " + std::to_string(k.Row));
      const QPoint at = middle(k.Row);
      EXPECT_EQ(tips->TipAt(at).toStdString(), k.Tip);
      QHelpEvent help(QEvent::ToolTip, at, window->PaintBoxL()->mapToGlobal(at));
      QApplication::sendEvent(window->PaintBoxL(), &help);
      // Taken when there is a tip, left to the widget when there is none.
      EXPECT_EQ(help.isAccepted(), *k.Tip != 0);
      if (*k.Tip) {
        EXPECT_TRUE(QToolTip::isVisible());
        EXPECT_NE(QToolTip::text().indexOf(QString::fromUtf8(k.Tip).toHtmlEscaped()), -1)
            << QToolTip::text().toStdString();
      }
      QToolTip::hideText();
    }
  }
  // Beside the scheme: none.
  EXPECT_TRUE(tips->TipAt(QPoint(2, 2)).isEmpty());
}

}  // namespace
