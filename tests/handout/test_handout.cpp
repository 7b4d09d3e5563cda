// Handouts: the pages a scheme is split over, the strips of the picture each page shows, and the
// PDF and PNG files made of a scheme with its trace column and the problem text.
#include <gtest/gtest.h>

#include <QColor>
#include <QPainter>
#include <QImage>
#include <QTextDocument>
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "draw/Canvas.h"
#include "draw/SchemePicture.h"
#include "draw/TraceColumn.h"
#include "handout/Handout.h"
#include "support/PdfScan.h"
#include "support/TestSupport.h"

namespace {

// A picture of `rows` rows of cells and `cols` columns with the trace column, each row's cells
// in a colour of its own, so that a strip shows which rows it holds.
HandoutContent Striped(int rows, int cols, const QString& problem = QString()) {
  HandoutContent c;
  c.Title = QStringLiteral("Полосы");
  c.Rows = rows;
  c.Picture = QImage(cols * CellWidth + 2 + PictureGap + TraceWidth, rows * CellHeight + 2,
                     QImage::Format_RGB32);
  c.Picture.fill(Qt::white);
  for (int r = 1; r <= rows; ++r)
    for (int y = (r - 1) * CellHeight + 1; y <= r * CellHeight; ++y)
      for (int x = 1; x <= cols * CellWidth; ++x)
        c.Picture.setPixel(x, y, qRgb(r * 5, 255 - r * 5, 128));
  if (!problem.isEmpty()) {
    c.Problem = std::make_shared<QTextDocument>();
    c.Problem->setPlainText(problem);
  }
  return c;
}

// The row a pixel line of a striped picture belongs to; 0 for a margin.
int RowOfLine(const QImage& image, int y) {
  const QRgb px = image.pixel(1, y);
  if (px == qRgb(255, 255, 255)) return 0;
  return qRed(px) / 5;
}

// Every file and folder under dir, one per line, sorted.
std::string ListFolder(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
    names.insert(std::filesystem::relative(e.path(), dir).string());
  std::string list;
  for (const std::string& n : names) list += n + "\n";
  return list;
}

class Handout : public ::testing::Test {
protected:
  static void SetUpTestSuite() { EnsureGuiApplication(); }
};

// ---- the pages -----------------------------------------------------------------------------

TEST_F(Handout, PagesFollowTheRowsThatFit) {
  struct Case {
    const char* Name;
    QSizeF Picture;
    int Rows;
    QSizeF Body;
    double Problem;
    double Scale;
    std::vector<std::pair<int, int>> Pages;
  };
  // 1000 pixels hold 14 rows (14 * 70 + 2 = 982); the problem and its gap of 8 take their room
  // from the first page only.
  const Case cases[] = {
      {"fits on one page", {686, 632}, 9, {703, 1000}, 60, 1, {{1, 9}}},
      {"problem first, then the rest", {686, 1262}, 18, {703, 1000}, 60, 1, {{1, 13}, {14, 18}}},
      {"no problem", {686, 1262}, 18, {703, 1000}, 0, 1, {{1, 14}, {15, 18}}},
      {"exactly one page", {686, 982}, 14, {703, 982}, 0, 1, {{1, 14}}},
      {"one pixel short", {686, 982}, 14, {703, 981}, 0, 1, {{1, 13}, {14, 14}}},
      {"fifty rows", {686, 3502}, 50, {703, 1000}, 100, 1,
       {{1, 12}, {13, 26}, {27, 40}, {41, 50}}},
      // Twice as wide as the page: half the size, twice the rows.
      {"wide", {1406, 3502}, 50, {703, 1000}, 0, 0.5, {{1, 28}, {29, 50}}},
      {"problem fills the first page", {686, 352}, 5, {703, 1000}, 1000, 1, {{1, 0}, {1, 5}}},
      {"no rows", {324, 2}, 0, {703, 1000}, 60, 1, {{1, 0}}},
      // Lower than one row: made smaller until a row fits.
      {"low page", {686, 352}, 5, {703, 36}, 0, 0.5, {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const HandoutPlan plan = PlanHandout(c.Picture, c.Rows, c.Body, c.Problem);
    EXPECT_DOUBLE_EQ(plan.Scale, c.Scale);
    std::vector<std::pair<int, int>> pages;
    for (const HandoutPage& p : plan.Pages) pages.emplace_back(p.FirstRow, p.LastRow);
    EXPECT_EQ(pages, c.Pages);
  }
}

TEST_F(Handout, EveryRowIsOnOnePageAndEveryPageHoldsItsRows) {
  for (int rows : {1, 2, 7, 18, 33, 50})
    for (double height : {200.0, 500.0, 1000.0, 1400.0})
      for (double problem : {0.0, 40.0, 300.0, 900.0})
        for (int cols : {1, 3, 8}) {
          SCOPED_TRACE(testing::Message() << rows << " rows, " << cols << " columns, body "
                                          << height << ", problem " << problem);
          const QSizeF picture(cols * 180 + 146, rows * 70 + 2), body(703, height);
          const HandoutPlan plan = PlanHandout(picture, rows, body, problem);
          ASSERT_FALSE(plan.Pages.empty());
          EXPECT_LE(plan.Scale, 1.0);
          EXPECT_LE(picture.width() * plan.Scale, body.width() + 1e-9);
          int next = 1;
          for (size_t n = 0; n < plan.Pages.size(); ++n) {
            const HandoutPage& p = plan.Pages[n];
            if (p.FirstRow > p.LastRow) {
              EXPECT_EQ(n, 0u) << "only the first page may hold no row";
              continue;
            }
            EXPECT_EQ(p.FirstRow, next);
            next = p.LastRow + 1;
            const double room = n == 0 && problem > 0 ? height - problem - 8 : height;
            EXPECT_LE(((p.LastRow - p.FirstRow + 1) * 70 + 2) * plan.Scale, room + 1e-9);
          }
          EXPECT_EQ(next, rows + 1);
        }
}

TEST_F(Handout, StripsJoinAtRowEdgesAndCoverThePicture) {
  const HandoutContent c = Striped(18, 3);
  const HandoutPlan plan = PlanHandout(c.Picture.size(), c.Rows, QSizeF(703, 400), 0);
  ASSERT_GT(plan.Pages.size(), 2u);
  int y = 0;
  for (const HandoutPage& p : plan.Pages) {
    const QRect strip = RowStrip(c, p.FirstRow, p.LastRow);
    EXPECT_EQ(strip.top(), y);
    EXPECT_EQ(strip.width(), c.Picture.width());
    // The strip holds its rows whole and nothing of the others.
    const QImage part = c.Picture.copy(strip);
    for (int line = 0; line < part.height(); ++line) {
      const int row = RowOfLine(part, line);
      if (row != 0) {
        EXPECT_GE(row, p.FirstRow);
        EXPECT_LE(row, p.LastRow);
      }
    }
    EXPECT_EQ(RowOfLine(part, p.FirstRow == 1 ? 1 : 0), p.FirstRow);
    EXPECT_EQ(RowOfLine(part, part.height() - (p.LastRow == c.Rows ? 2 : 1)), p.LastRow);
    y = strip.bottom() + 1;
  }
  EXPECT_EQ(y, c.Picture.height());
  EXPECT_TRUE(RowStrip(c, 1, 0).isNull());
  EXPECT_TRUE(RowStrip(c, 5, 19).isNull());
}

// A page of the handout as a picture at `dpi`, the size of the paintable area of its A4 page.
QImage PageImage(const HandoutContent& c, double dpi) {
  const QRect area = HandoutPageLayout(c).paintRectPixels(static_cast<int>(dpi));
  QImage page(area.size(), QImage::Format_RGB32);
  const int dotsPerMetre = static_cast<int>(std::lround(dpi / 0.0254));
  page.setDotsPerMeterX(dotsPerMetre);
  page.setDotsPerMeterY(dotsPerMetre);
  page.fill(Qt::white);
  return page;
}

// The rows of a striped picture seen down one column of a page.
std::set<int> RowsDown(const QImage& page, int x) {
  std::set<int> rows;
  for (int y = 0; y < page.height(); ++y) {
    const QRgb px = page.pixel(x, y);
    const int r = (qRed(px) + 2) / 5;
    if (r >= 1 && r <= 50 && std::abs(qRed(px) - r * 5) <= 1 &&
        std::abs(qGreen(px) - (255 - r * 5)) <= 1 && std::abs(qBlue(px) - 128) <= 1)
      rows.insert(r);
  }
  return rows;
}

int DarkPixels(const QImage& image, QRect area) {
  int dark = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) dark += qGray(image.pixel(x, y)) < 128;
  return dark;
}

TEST_F(Handout, EveryPageHasItsHeaderAndShowsItsOwnRowsWhole) {
  for (int cols : {3, 8}) {
    SCOPED_TRACE(testing::Message() << cols << " columns");
    const HandoutContent c = Striped(50, cols, QStringLiteral("Задача: найти полосы."));
    const double dpi = 150;
    QImage blank = PageImage(c, dpi);
    const HandoutPages pages(c, blank);
    ASSERT_EQ(pages.Count(), static_cast<int>(pages.Plan().Pages.size()));
    ASSERT_GE(pages.Count(), 3);
    const double k = dpi / HandoutPictureDpi * pages.Plan().Scale;
    // The middle of the first column of cells, on the page.
    const int x = static_cast<int>((blank.width() - c.Picture.width() * k) / 2 + 90 * k);
    for (int n = 0; n < pages.Count(); ++n) {
      SCOPED_TRACE(n);
      QImage page = blank.copy();
      QPainter p(&page);
      pages.Paint(p, n);
      p.end();
      // The title on the left and the page number on the right of the top line.
      const int header = static_cast<int>(dpi * 0.15);
      EXPECT_GT(DarkPixels(page, QRect(0, 0, page.width() / 3, header)), 20);
      EXPECT_GT(DarkPixels(page, QRect(page.width() * 4 / 5, 0, page.width() / 5, header)), 20);
      const HandoutPage& rows = pages.Plan().Pages[n];
      std::set<int> expected;
      for (int r = rows.FirstRow; r <= rows.LastRow; ++r) expected.insert(r);
      EXPECT_EQ(RowsDown(page, x), expected);
    }
  }
}

// ---- the files -----------------------------------------------------------------------------

TEST_F(Handout, PdfHoldsEveryRowOnPagesOfA4) {
  TempWorkDir dir;
  struct Case {
    const char* Name;
    int Rows, Cols;
    bool Landscape;
  };
  const Case cases[] = {{"narrow and short", 5, 1, false},
                        {"three columns, long", 50, 3, false},
                        {"wider than a portrait page", 30, 5, true}};
  size_t portraitPages = 0;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    const HandoutContent c = Striped(k.Rows, k.Cols, QStringLiteral("Задача: найти полосы."));
    const QString path = QString::fromStdString(dir.Path() + "/h.pdf");
    QString why;
    ASSERT_TRUE(WriteHandoutPdf(path, c, &why)) << why.toStdString();
    const PdfScan pdf = ScanPdf(ReadFileBytes(path.toStdString()));
    ASSERT_FALSE(pdf.Pages.empty());
    for (const PdfBox& b : pdf.Pages) {
      // A4 in points: 595 x 842.
      EXPECT_NEAR(b.Width(), k.Landscape ? 842 : 595, 1);
      EXPECT_NEAR(b.Height(), k.Landscape ? 595 : 842, 1);
    }
    ExpectPictureInRowStrips(pdf, c.Picture.width(), c.Picture.height(), CellHeight);
    if (k.Rows == 5) {
      EXPECT_EQ(pdf.Pages.size(), 1u);
    }
    if (k.Rows == 50) portraitPages = pdf.Pages.size();
  }
  EXPECT_GE(portraitPages, 4u) << "50 rows of 70 pixels need four A4 pages";
}

TEST_F(Handout, PngIsTheWholePictureBelowTheProblem) {
  TempWorkDir dir;
  for (int cols : {1, 5}) {
    SCOPED_TRACE(cols);
    const HandoutContent c = Striped(20, cols, QStringLiteral("Задача: найти полосы."));
    const QString path = QString::fromStdString(dir.Path() + "/h.png");
    ASSERT_TRUE(WriteHandoutPng(path, c));
    const QImage png = QImage(path).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(png.isNull());
    const int m = HandoutImageMargin;
    const int width = std::max(c.Picture.width(), HandoutImageMinWidth);
    EXPECT_EQ(png.width(), width + 2 * m);
    const int top = png.height() - m - c.Picture.height();
    EXPECT_GT(top, m + 10) << "the problem stands above the picture";
    const QRect place(m + (width - c.Picture.width()) / 2, top, c.Picture.width(),
                      c.Picture.height());
    EXPECT_EQ(png.copy(place), c.Picture);
    // The problem is written: dark pixels above the picture.
    EXPECT_GT(DarkPixels(png, QRect(m, m, width, top - m)), 50);
  }
  // An exercise: the problem alone.
  const HandoutContent exercise = Striped(0, 1, QStringLiteral("Задача: составить схему."));
  const QImage alone = RenderHandoutImage(exercise);
  const int m = HandoutImageMargin;
  EXPECT_EQ(alone.width(), HandoutImageMinWidth + 2 * m);
  exercise.Problem->setTextWidth(HandoutImageMinWidth);
  EXPECT_EQ(alone.height(), 2 * m + static_cast<int>(std::ceil(exercise.Problem->size().height())));
  EXPECT_GT(DarkPixels(alone, alone.rect()), 50);
}

TEST_F(Handout, AFileThatCannotBeWrittenSaysWhyAndLeavesNothing) {
  TempWorkDir dir;
  const HandoutContent c = Striped(3, 1);
  const std::string folder = dir.Path() + "/taken";
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  WriteFileBytes(folder + "/kept", "old");
  const std::string before = ListFolder(dir.Path());
  for (const std::string& path : {dir.Path() + "/no such folder/h", folder}) {
    for (bool pdf : {true, false}) {
      SCOPED_TRACE(path + (pdf ? " as PDF" : " as PNG"));
      QString why;
      const QString target = QString::fromStdString(path);
      EXPECT_FALSE(pdf ? WriteHandoutPdf(target, c, &why) : WriteHandoutPng(target, c, &why));
      EXPECT_FALSE(why.isEmpty());
      EXPECT_EQ(ListFolder(dir.Path()), before) << "nothing left behind";
    }
  }
  EXPECT_EQ(ReadFileBytes(folder + "/kept"), "old");
}

}  // namespace
