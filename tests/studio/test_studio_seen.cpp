// The block being executed is seen without colour: the studio frames it and points at it, so
// that a picture of the run in shades of grey still tells which block it is; the high-contrast
// look gives every state at least 3 : 1 and every text at least 4.5 : 1 against what is drawn
// next to it.
#include <QCoreApplication>
#include <QImage>
#include <optional>

#include "StudioFixture.h"
#include "draw/Marks.h"
#include "scheme/DataBlSch.h"
#include "studio/SchemeMarks.h"
#include "window/Zoom.h"

namespace {

const std::string kSeenCourse = std::string(SKHEMY_SOURCE_DIR) + "/examples/";

// The frame found in a grey picture alone: a rectangle whose four sides are dark lines at least
// three pixels thick. Block outlines and flow lines are one pixel thick (two at a zoom of 150 %)
// and are never taken for it.
struct Found {
  int Count = 0;
  QRect Frame;
};

bool Dark(const QImage& grey, int x, int y) { return qGray(grey.pixel(x, y)) < 80; }

// A horizontal dark band of `thick` rows from (x, y), `length` long.
bool Band(const QImage& g, int x, int y, int length, int thick, bool horizontal) {
  for (int t = 0; t < thick; ++t)
    for (int i = 0; i < length; ++i) {
      const int px = horizontal ? x + i : x + t, py = horizontal ? y + t : y + i;
      if (px >= g.width() || py >= g.height() || !Dark(g, px, py)) return false;
    }
  return true;
}

Found FindThickFrame(const QImage& grey, int thick, int minSide) {
  Found found;
  std::vector<QRect> frames;
  for (int y = 0; y + thick <= grey.height(); ++y)
    for (int x = 0; x + minSide <= grey.width(); ++x) {
      // A top-left corner: a thick band to the right and down, and none just above or left.
      if (!Band(grey, x, y, minSide, thick, true) || !Band(grey, x, y, minSide / 3, thick, false))
        continue;
      if ((y > 0 && Dark(grey, x + minSide / 2, y - 1) && Dark(grey, x + 1, y - 1)) ||
          (x > 0 && Dark(grey, x - 1, y + 5)))
        continue;
      int right = x + minSide;
      while (right < grey.width() && Dark(grey, right, y + thick - 1)) ++right;
      int bottom = y + minSide / 3;
      while (bottom < grey.height() && Dark(grey, x + thick - 1, bottom)) ++bottom;
      const QRect r(QPoint(x, y), QPoint(right - 1, bottom - 1));
      // The bottom and right sides must be thick bands too.
      if (!Band(grey, x, bottom - thick, r.width(), thick, true) ||
          !Band(grey, right - thick, y, r.height(), thick, false))
        continue;
      bool seen = false;
      for (const QRect& f : frames) seen = seen || f.intersects(r);
      if (!seen) frames.push_back(r);
    }
  found.Count = static_cast<int>(frames.size());
  if (!frames.empty()) found.Frame = frames.front();
  return found;
}

// The lime pixels of the colour picture: where the demonstrations' picture shows the block.
std::optional<QRect> LimeArea(const QImage& picture) {
  QRect area;
  bool any = false;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if ((picture.pixel(x, y) & 0xFFFFFF) == 0x00FF00) {
        area = any ? area.united(QRect(x, y, 1, 1)) : QRect(x, y, 1, 1);
        any = true;
      }
  return any ? std::optional<QRect>(area) : std::nullopt;
}

class StudioSeen : public StudioTest {
protected:
  // The scheme view as the learner sees it, marks included.
  QImage ViewPicture() {
    QCoreApplication::processEvents();
    return studio->MainClient()->PaintBoxL()->grab().toImage().convertToFormat(
        QImage::Format_RGB32);
  }
};

// Every step of the course's factorial (a loop whose condition sends the run past its body at
// the end), at 100 % and at 150 %, in both looks: the grey picture alone shows one thick frame,
// and it is around the lime block, never around another.
TEST_F(StudioSeen, GreyPictureShowsTheBlockBeingExecutedAtEveryStep) {
  struct Case {
    int Percent;
    bool High;
  };
  for (const Case& c : {Case{100, false}, Case{150, false}, Case{100, true}}) {
    SCOPED_TRACE(c.Percent);
    SCOPED_TRACE(c.High);
    OpenStudio(kSeenCourse + "t3-factorial.skh");
    ASSERT_TRUE(studio->HasTask());
    studio->SetHighContrast(c.High);
    studio->findChild<WindowZoom*>()->SetPercent(c.Percent);
    studio->Action(Ctl::StartOpt)->trigger();
    studio->Action(Ctl::RunBtn)->trigger();
    const double zoom = c.Percent / 100.0;
    const int thick = static_cast<int>(MarkStyleFor(c.High).FrameWidth * zoom);
    int steps = 0, past = 0, before = bkEmpty;
    for (int n = 0; Running && n < 100; ++n, ++steps) {
      const QImage colour = ViewPicture();
      const Found found = FindThickFrame(colour.convertToFormat(QImage::Format_Grayscale8),
                                         thick, static_cast<int>(100 * zoom));
      const std::optional<QRect> lime = LimeArea(colour);
      ASSERT_TRUE(lime) << "step " << n;
      ASSERT_EQ(found.Count, 1) << "step " << n;
      EXPECT_TRUE(found.Frame.contains(*lime)) << "step " << n;
      // The frame is the block's, not its row's: no other block's shape fits inside it.
      EXPECT_LT(found.Frame.width(), 180 * zoom) << "step " << n;
      // The loop's condition sent the run past the body, straight to the output.
      const int kind = Blocks[CurRow][CurCol].BlKind;
      if (before == bkLoopHead && kind == bkOutput) ++past;
      before = kind;
      studio->Action(Ctl::NextBlBtn)->trigger();
    }
    EXPECT_FALSE(Running);
    EXPECT_GT(steps, 10);
    EXPECT_EQ(past, 1) << "the loop's condition never sent the run past its body";
    CloseStudio();
  }
}

// Before a run no block is lime and none is framed; the run's end leaves the frame where the
// lime stays.
TEST_F(StudioSeen, NoFrameWithoutTheLime) {
  OpenStudio(kSeenCourse + "t3-factorial.skh");
  const QImage before = ViewPicture();
  EXPECT_FALSE(LimeArea(before));
  EXPECT_EQ(FindThickFrame(before.convertToFormat(QImage::Format_Grayscale8), 3, 100).Count, 0);
  EXPECT_TRUE(studio->Marks()->Marks().empty());
  RunToEnd();
  const QImage after = ViewPicture();
  const Found found = FindThickFrame(after.convertToFormat(QImage::Format_Grayscale8), 3, 100);
  ASSERT_EQ(found.Count, LimeArea(after) ? 1 : 0);
}

// A block selected in the editor is marked by shape too: what the selection adds to the grey
// picture is dark, lies around that block only, and reaches to its left (the triangle).
TEST_F(StudioSeen, TheSelectedBlockIsMarkedInGrey) {
  OpenStudio(kSeenCourse + "t3-factorial.skh");
  studio->Action(Ctl::DesignOpt)->trigger();
  ASSERT_TRUE(studio->Editor().Editing());
  const QImage before = ViewPicture().convertToFormat(QImage::Format_Grayscale8);
  const BlockMark* mark = nullptr;
  for (const BlockMark& m : studio->Editor().Layout().BlockMarks)
    if (Blocks[m.Row][m.Col].BlKind == bkAssign && Blocks[m.Row][m.Col].BlText == "F := F*R")
      mark = &m;
  ASSERT_NE(mark, nullptr);
  studio->Editor().Select(mark->At);
  const QImage after = ViewPicture().convertToFormat(QImage::Format_Grayscale8);
  QRect changed;
  int darkened = 0;
  for (int y = 0; y < after.height(); ++y)
    for (int x = 0; x < after.width(); ++x)
      if (qGray(after.pixel(x, y)) != qGray(before.pixel(x, y))) {
        changed = changed.united(QRect(x, y, 1, 1));
        darkened += qGray(after.pixel(x, y)) < 80;
      }
  const QRect cell = studio->Editor().BlockRect(*mark);
  ASSERT_FALSE(changed.isEmpty());
  EXPECT_GT(darkened, 500);  // a thick frame, not a hairline
  EXPECT_LT(changed.top(), cell.top() + 5);
  EXPECT_GT(changed.bottom(), cell.top() + 50);
  EXPECT_LT(changed.bottom(), cell.bottom());
  EXPECT_LT(changed.left(), cell.left() + 15);  // the triangle, left of the frame
  EXPECT_LT(changed.right(), cell.right());
  auto dark = [&](int x, int y) {
    return qGray(after.pixel(x, y)) < 80 && qGray(before.pixel(x, y)) >= 80;
  };
  // The frame's top is at least three pixels thick somewhere along it.
  int thickest = 0;
  for (int x = cell.left() + 30; x < cell.left() + 150; ++x) {
    int run = 0;
    for (int y = std::max(0, cell.top() - 6); y < cell.top() + 10; ++y) {
      run = dark(x, y) ? run + 1 : 0;
      thickest = std::max(thickest, run);
    }
  }
  EXPECT_GE(thickest, 3);
  // The triangle stands left of the frame, level with the block's middle.
  int triangle = 0;
  for (int y = cell.top() + 20; y < cell.top() + 40; ++y)
    for (int x = cell.left() + 5; x < cell.left() + 12; ++x) triangle += dark(x, y);
  EXPECT_GT(triangle, 10);
}

// The pairs of colours the studio draws next to each other, in both looks. A state (a frame, a
// mark, an insertion point) needs 3 : 1 against each neighbour, a text 4.5 : 1 against what it
// is written on. The ordinary look keeps the demonstrations' colours: its frames pass, and the
// texts it lacks contrast for are exactly those the high-contrast look darkens.
TEST(StudioContrast, EveryNeighbouringPairInBothLooks) {
  const uint32_t backs[] = {clSchemeBack, clProcBack};
  const uint32_t kFieldBack = clWhite;  // the problem and guidance fields
  struct Pair {
    const char* What;
    uint32_t A, B;
    double Need;
  };
  for (bool high : {false, true}) {
    SCOPED_TRACE(high ? "high contrast" : "ordinary");
    const MarkStyle& s = MarkStyleFor(high);
    std::vector<Pair> pairs;
    for (uint32_t back : backs) {
      pairs.push_back({"frame of the block being executed / background", s.Frame, back, 3});
      pairs.push_back({"frame of a selected block / background", s.SelectFrame, back, 3});
      pairs.push_back({"insertion point / background", s.PointRing, back, 3});
      pairs.push_back({"insertion point under the pointer / background", s.HotRing, back, 3});
      // The trace column's texts on the scheme's backgrounds.
      for (uint32_t text : {clMaroon, clGreen, clRed, clBlack})
        pairs.push_back({"trace text / background", high ? HighTraceColour(text) : text, back,
                         4.5});
      // Block outlines and flow lines.
      pairs.push_back({"lines / background", clBlack, back, 3});
    }
    for (uint32_t fill : {clWhite, clLime}) {
      pairs.push_back({"block title / fill", clBlack, fill, 4.5});
      pairs.push_back({"block contents / fill", clMaroon, fill, 4.5});
      pairs.push_back({"block outline / fill", clBlack, fill, 3});
    }
    pairs.push_back({"insertion point / its fill", s.PointRing, s.PointFill, 3});
    pairs.push_back({"insertion point under the pointer / its fill", s.HotRing, s.HotFill, 3});
    pairs.push_back({"guidance text / field", 0x000080, kFieldBack, 4.5});
    pairs.push_back({"problem text / field", clBlack, kFieldBack, 4.5});

    std::vector<std::string> short_;
    for (const Pair& p : pairs)
      if (ContrastRatio(p.A, p.B) < p.Need)
        short_.push_back(std::string(p.What) + " " + std::to_string(p.A) + "/" +
                         std::to_string(p.B));
    if (high) {
      EXPECT_TRUE(short_.empty()) << short_.front();
    } else {
      // The condition's green and red as the demonstrations write them, and the pointer's red
      // point on its light red, which tells itself by its size.
      auto name = [](const char* what, uint32_t a, uint32_t b) {
        return std::string(what) + " " + std::to_string(a) + "/" + std::to_string(b);
      };
      EXPECT_EQ(short_, (std::vector<std::string>{
                            name("trace text / background", clGreen, clSchemeBack),
                            name("trace text / background", clRed, clSchemeBack),
                            name("trace text / background", clGreen, clProcBack),
                            name("trace text / background", clRed, clProcBack),
                            name("insertion point under the pointer / its fill", s.HotRing,
                                 s.HotFill)}));
    }
    // The marks are there because the lime alone is not enough.
    EXPECT_LT(ContrastRatio(clLime, clWhite), 1.5);
  }
}

TEST(StudioContrast, RatiosAreTheGuidelinesOwn) {
  struct Case {
    uint32_t A, B;
    double Ratio;
  };
  for (const Case& c : {Case{0x000000, 0xFFFFFF, 21.0}, Case{0xFFFFFF, 0xFFFFFF, 1.0},
                        Case{0x00FF00, 0xFFFFFF, 1.37}, Case{0x767676, 0xFFFFFF, 4.54},
                        Case{0xFF0000, 0x000000, 2.44}})
    EXPECT_NEAR(ContrastRatio(c.A, c.B), c.Ratio, 0.01) << std::hex << c.A << " " << c.B;
}

// "Высокая контрастность" is a setting: it comes back at the next start, and the trace already
// written is drawn anew in the darker colours (and back).
TEST_F(StudioSeen, HighContrastIsKeptAndRedrawsTheTrace) {
  auto count = [](const QImage& picture, uint32_t bgr) {
    const QRgb want = qRgb(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
    int n = 0;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) n += (picture.pixel(x, y) & 0xFFFFFF) == (want & 0xFFFFFF);
    return n;
  };
  OpenStudio(kSeenCourse + "t3-factorial.skh");
  EXPECT_FALSE(studio->HighContrast());
  RunToEnd();
  const QImage ordinary = studio->MainClient()->TracePicture();
  // The loop's last condition, false, stays in the column in red.
  EXPECT_GT(count(ordinary, clRed), 20);
  EXPECT_EQ(count(ordinary, HighTraceColour(clRed)), 0);
  studio->findChild<QAction*>(QStringLiteral("HighContrast"))->trigger();
  EXPECT_TRUE(studio->HighContrast());
  EXPECT_TRUE(studio->Marks()->HighContrast());
  EXPECT_TRUE(studio->Editor().HighContrast());
  const QImage high = studio->MainClient()->TracePicture();
  EXPECT_EQ(count(high, clRed), 0);
  EXPECT_GT(count(high, HighTraceColour(clRed)), 20);
  CloseStudio();
  OpenStudio();
  EXPECT_TRUE(studio->HighContrast());
  studio->SetHighContrast(false);
  CloseStudio();
  OpenStudio();
  EXPECT_FALSE(studio->HighContrast());
}

}  // namespace
