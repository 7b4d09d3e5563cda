// A canvas that draws at a scale: the pictures of every example's scheme drawn at the zoom steps
// look like the unscaled picture enlarged (the same shapes at the same places, within the
// smoothing of letters), lines are as wide as one unscaled pixel, and the texts are drawn with
// fonts of the scaled size rather than enlarged from the small picture.
#include <QImage>
#include <algorithm>
#include <cstdlib>

#include "DrawFixture.h"
#include "demo/Activation.h"
#include "demo/Engine.h"
#include "examples/Examples.h"

namespace {

// The share of pixels of `a` and `b` (same size) whose colours differ by more than `by` in a
// channel.
double ShareDiffering(const QImage& a, const QImage& b, int by) {
  const QImage x = a.convertToFormat(QImage::Format_RGB32);
  const QImage y = b.convertToFormat(QImage::Format_RGB32);
  long differing = 0;
  for (int row = 0; row < x.height(); ++row) {
    const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
    const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
    for (int col = 0; col < x.width(); ++col) {
      const int d = std::max({std::abs(qRed(p[col]) - qRed(q[col])),
                              std::abs(qGreen(p[col]) - qGreen(q[col])),
                              std::abs(qBlue(p[col]) - qBlue(q[col]))});
      if (d > by) ++differing;
    }
  }
  return static_cast<double>(differing) / (static_cast<double>(x.width()) * x.height());
}

// At most this share of the pixels differ from the enlarged picture: the letters' edges (the
// examples' pictures stay near 1.5 %; a picture one pixel off is far beyond).
constexpr double kTolerance = 0.02;

class ScaledScheme : public DrawTest, public ::testing::WithParamInterface<double> {};

TEST_P(ScaledScheme, LooksLikeTheUnscaledPictureEnlarged) {
  const double scale = GetParam();
  for (const ExampleData* ex : AllExamples()) {
    SCOPED_TRACE(ex->ProgramName);
    TempWorkDir dir;
    ResetAllData();
    ActivateExample(*ex);
    SchemeView view = CurrentSchemeView();
    view.CurRow = 3;  // one block lime
    view.CurCol = 1;
    const int w = WholeSchemeWidth(view), h = WholeSchemeHeight(view);
    const QImage plain = RenderWholeScheme(view);
    Canvas scaled(w, h, scale);
    EXPECT_EQ(scaled.Width(), w);
    EXPECT_EQ(scaled.Scale(), scale);
    DrawWholeSchemeH(scaled, view, h);
    const QImage drawn = scaled.Image();
    const int dw = static_cast<int>(std::ceil(w * scale - 1e-9));
    const int dh = static_cast<int>(std::ceil(h * scale - 1e-9));
    ASSERT_EQ(drawn.size(), QSize(dw, dh));
    const QImage enlarged = plain.scaled(dw, dh, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const double share = ShareDiffering(drawn, enlarged, 96);
    EXPECT_LE(share, kTolerance);
    // Not an enlarged picture: the letters are drawn anew.
    EXPECT_GT(ShareDiffering(drawn, enlarged, 0), 0.0);
    // The main path at x 90 of column 1 runs down the whole begin block's stem, as wide as one
    // unscaled pixel, on the scaled pixels of that column.
    const int x0 = static_cast<int>(std::lround(91 * scale));
    const int x1 = static_cast<int>(std::lround(92 * scale));
    for (int y = static_cast<int>(52 * scale); y < static_cast<int>(60 * scale); ++y) {
      for (int x = x0; x < x1; ++x)
        ASSERT_EQ(FromQRgb(drawn.pixel(x, y)), clBlack) << "stem at " << x << ", " << y;
      ASSERT_NE(FromQRgb(drawn.pixel(x0 - 1, y)), clBlack) << "left of the stem at " << y;
      ASSERT_NE(FromQRgb(drawn.pixel(x1, y)), clBlack) << "right of the stem at " << y;
    }
    DeleteWorkFiles();
  }
}

// The zoom steps, and 4 for 200 % on a screen of two device pixels per pixel.
INSTANTIATE_TEST_SUITE_P(Steps, ScaledScheme, ::testing::Values(1.25, 1.5, 1.75, 2.0, 2.5, 3.0, 4.0));

// Texts cut by their shapes are noted whole; texts that fit are not.
TEST_F(DrawTest, CutTextsAreNotedWhole) {
  struct Case {
    BlockKind Kind;
    const char* Text;
    std::vector<std::string> Cut;
  };
  const std::string longAssign = "Summa := Summa + A[i] * B[i] / (Count + 1)";
  const std::vector<Case> cases = {
      {bkAssign, "x := 1", {}},
      {bkAssign, longAssign.c_str(), {longAssign}},
      {bkInput, "a, b", {}},
      {bkOutput, "Summa, Count, Average, Maximum, Minimum", {"Summa, Count, Average, Maximum, Minimum"}},
      {bkFork, "x > 0", {}},
      {bkFork, "(Summa > Maximum) and (Count < 100)", {"(Summa > Maximum) and (Count < 100)"}},
      {bkVarDecl, "Цел  i, n;  Вещ  x;", {}},
      {bkVarDecl, "Цел  i, n, Count, Index, Total;  Вещ  x;", {"i, n, Count, Index, Total"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    ResetAllData();
    Blocks[1][1].BlKind = c.Kind;
    Blocks[1][1].BlText = U(c.Text);
    LastBlRow = 1;
    LastBlCol = 1;
    std::vector<std::string> cut;
    for (const std::string& t : CutCellTexts(CurrentSchemeView(), 1, 1)) cut.push_back(ToUtf8(t));
    EXPECT_EQ(cut, c.Cut);
  }
  // Outside the used grid: nothing.
  EXPECT_TRUE(CutCellTexts(CurrentSchemeView(), 2, 1).empty());
  EXPECT_TRUE(CutCellTexts(CurrentSchemeView(), 1, 2).empty());
}

}  // namespace
