// The main window on a screen of two device pixels per pixel (the whole program scaled by 2, as
// QT_SCALE_FACTOR does it): the client area keeps its places in pixels, the scheme and the trace
// column are drawn at twice the resolution, pixel for pixel on the screen, sharp, looking as at
// one device pixel per pixel.
#include <QImage>
#include <QtGlobal>
#include <algorithm>

#include "draw/TraceColumn.h"
#include "scheme/DataBlSch.h"
#include "window/WindowFixture.h"
#include "window/Zoom.h"

namespace {

// Before the application is made, in this program only.
const bool kScaled = [] {
  qputenv("QT_SCALE_FACTOR", "2");
  return true;
}();

using HighDpiTest = WindowTest;

TEST_F(HighDpiTest, SchemeIsSharpAtTheSameSize) {
  ASSERT_TRUE(kScaled);
  RecordingWindow& w = Open("demo_arrays_maxmin");
  ASSERT_DOUBLE_EQ(w.PaintBoxL()->devicePixelRatioF(), 2.0);
  // The places of the start, in pixels, as at one device pixel per pixel (1024 x 768: W 994,
  // H 738).
  EXPECT_EQ(w.PanelL()->geometry(), QRect(32, 105, 994 - 222, 738 - 222));
  EXPECT_EQ(w.PanelLT()->geometry(), QRect(32 + 772 + 3, 105, 143, 738 - 204));
  ClickMenu(Ctl::StartOpt);
  ClickTool(Ctl::RunBtn);
  for (int i = 0; i < 5; ++i) ClickTool(Ctl::NextBlBtn);
  ASSERT_FALSE(w.allTrace.empty());

  TMainClient* c = w.Client();
  for (int percent : {100, 200}) {
    SCOPED_TRACE(std::to_string(percent) + " %");
    w.findChild<WindowZoom*>()->SetPercent(percent);
    const int scale = 2 * percent / 100;
    const QImage plain = w.SchemePicture();
    const QImage shown = c->ShownSchemePicture();
    const QSize part(shown.width() / scale, shown.height() / scale);
    ASSERT_EQ(shown.size(), part * scale);
    const QImage enlarged = plain.copy(QRect(QPoint(0, 0), part))
                                .scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    EXPECT_LE(ShareDiffering(shown, enlarged, 96), 0.04);
    EXPECT_GT(ShareDiffering(shown, enlarged, 0), 0.0) << "drawn at the resolution, not enlarged";
    EXPECT_EQ(c->ShownTracePicture().size(), QSize(TraceWidth, TraceHeight) * scale);

    // On the screen pixel for pixel: the paint box's device pixels are the picture's.
    const QImage screen = w.PaintBoxL()->grab().toImage();
    ASSERT_EQ(screen.size(), w.PaintBoxL()->size() * 2);
    const int x0 = c->ShownSchemeX() * 2;
    const QRect seen = QRect(x0, 0, std::min(shown.width(), screen.width() - x0),
                             std::min(shown.height(), screen.height()));
    EXPECT_TRUE(screen.copy(seen).convertToFormat(QImage::Format_RGB32) ==
                shown.copy(QRect(QPoint(0, 0), seen.size())).convertToFormat(QImage::Format_RGB32));
  }
}

}  // namespace
