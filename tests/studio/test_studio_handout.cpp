// Handouts from the studio: "Печать…" and "Экспорт" of " Файл " take the scheme the window
// shows (at the current step, or as installed before " Начать ") with its trace column and the
// problem, the whole scheme however little of it the view shows; a long scheme goes on over
// more pages, split between rows.
#include <QImage>
#include <filesystem>
#include <QKeySequence>
#include <QMenu>
#include <QPrinter>

#include "draw/Canvas.h"
#include "draw/SchemePicture.h"
#include "draw/TraceColumn.h"
#include "handout/HandoutCommands.h"
#include "scheme/DataBlSch.h"
#include "state/ProgramState.h"
#include "studio/StudioFixture.h"
#include "support/PdfScan.h"
#include "task/TaskExample.h"

namespace {

// A scheme of 50 rows: begin, declaration, input, 46 assignments, end.
Task LongTask() {
  Task t;
  t.Topic = 1;
  t.Title = W("Длинная схема");
  t.Problem = W("  Прибавить к a единицу сорок шесть раз.  ");
  t.Test = W("a(цел) = 1; -> a(цел) = 47;");
  t.Scheme = {"#LastBlRow = 50", "#LastBlCol = 1", "1\\ \\ 0\\ 0\\\\",
              W("7\\ Цел  a;  Вещ  ;\\ 0\\ 0\\\\"), "3\\ a\\ 0\\ 0\\\\"};
  for (int n = 0; n < 46; ++n) t.Scheme.push_back("5\\ a := a+1\\ 0\\ 0\\\\");
  t.Scheme.push_back("2\\ \\ 0\\ 0\\\\");
  return t;
}

// The pixels of one colour ($BBGGRR) in a picture.
int CountPixels(const QImage& image, uint32_t colour) {
  const QRgb want = ToQColor(colour).rgb();
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == want;
  return n;
}

class StudioHandout : public StudioTest {
protected:
  void OpenTask(const Task& task, const std::string& name) {
    TaskError error;
    ASSERT_TRUE(WriteTaskFile(start->Path() + "/" + name, task, error));
    ResetAllData();
    OpenStudio(name);
    ASSERT_TRUE(studio->HasTask());
    answerer->Clear();
  }
  void OpenMaxMin() {
    const ExampleData* example = FindExample("demo_arrays_maxmin");
    ASSERT_NE(example, nullptr);
    OpenTask(TaskFromExample(*example), "maxmin.skh");
  }
  HandoutCommands& Handouts() { return *studio->Handouts(); }
  // "Экспорт" → the format's item, the file window answered with `name` in the start folder.
  std::string ExportByMenu(HandoutFormat format, const std::string& name) {
    const std::string path = start->Path() + "/" + name;
    Handouts().askPath = [this, path](const QString& suggested, HandoutFormat) {
      offered = suggested.toStdString();
      return QString::fromStdString(path);
    };
    Handouts().ExportAction(format)->trigger();
    return path;
  }
  // The whole scheme of the window's view with its trace, as the window draws them.
  QImage ShownPicture() const {
    SchemeView view = studio->MainClient()->ShownView();
    return ComposeSchemeAndTrace(view, studio->MainClient()->TracePicture());
  }
  // The picture part of an exported PNG (it stands at the bottom, centred).
  static QImage PictureOfPng(const QImage& png, QSize picture) {
    const int m = HandoutImageMargin;
    const int width = std::max(picture.width(), HandoutImageMinWidth);
    return png.copy(QRect(m + (width - picture.width()) / 2, png.height() - m - picture.height(),
                          picture.width(), picture.height()));
  }
  std::string offered;
};

TEST_F(StudioHandout, FileMenuOffersPrintAndExportOnceATaskIsInstalled) {
  OpenStudio();
  HandoutCommands& h = Handouts();
  EXPECT_EQ(h.PrintAction()->text().toStdString(), "Печать…");
  EXPECT_EQ(h.PrintAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
  EXPECT_EQ(h.ExportMenu()->title().toStdString(), "Экспорт");
  EXPECT_EQ(h.ExportAction(HandoutFormat::Pdf)->text().toStdString(), "Документ PDF…");
  EXPECT_EQ(h.ExportAction(HandoutFormat::Png)->text().toStdString(), "Рисунок PNG…");
  // After "Сохранить как…", before the last opened files.
  const QList<QAction*> items = studio->Menus().File->actions();
  const qsizetype saveAs = items.indexOf(studio->Menus().SaveAs);
  const qsizetype print = items.indexOf(h.PrintAction());
  const qsizetype exportMenu = items.indexOf(h.ExportMenu()->menuAction());
  EXPECT_LT(saveAs, print);
  EXPECT_EQ(exportMenu, print + 1);
  EXPECT_LT(exportMenu, items.indexOf(studio->Menus().RecentPlace));

  // Nothing to print without a task: no dialog is asked for.
  int asked = 0;
  h.askPrinter = [&](QPrinter&) { return ++asked, false; };
  h.askPath = [&](const QString&, HandoutFormat) { return ++asked, QString(); };
  EXPECT_FALSE(h.PrintAction()->isEnabled());
  EXPECT_FALSE(h.ExportMenu()->isEnabled());
  h.PrintAction()->trigger();
  EXPECT_FALSE(h.Print());
  EXPECT_FALSE(h.Export(HandoutFormat::Pdf));
  EXPECT_EQ(asked, 0);
  CloseStudio();

  OpenMaxMin();
  EXPECT_TRUE(Handouts().PrintAction()->isEnabled());
  EXPECT_TRUE(Handouts().ExportAction(HandoutFormat::Png)->isEnabled());
  // The file offered is beside the task's file, named as it.
  ExportByMenu(HandoutFormat::Pdf, "a.pdf");
  EXPECT_EQ(offered, start->Path() + "/maxmin.pdf");
  // Cancelled: nothing is written and nothing shown.
  Handouts().askPath = [](const QString&, HandoutFormat) { return QString(); };
  EXPECT_FALSE(Handouts().Export(HandoutFormat::Png));
  EXPECT_TRUE(answerer->Shown().empty());
}

TEST_F(StudioHandout, PdfOfTheMaxMinExampleHoldsTheWholeSchemeAndTrace) {
  OpenMaxMin();
  RunToEnd();
  ASSERT_EQ(LastBlRow, 18);
  ASSERT_EQ(LastBlCol, 3);
  answerer->Clear();
  const std::string path = ExportByMenu(HandoutFormat::Pdf, "maxmin.pdf");
  EXPECT_TRUE(answerer->Shown().empty());
  const PdfScan pdf = ScanPdf(ReadFileBytes(path));
  ASSERT_FALSE(pdf.Pages.empty());
  for (const PdfBox& page : pdf.Pages) {  // A4 portrait, in points
    EXPECT_NEAR(page.Width(), 595, 1);
    EXPECT_NEAR(page.Height(), 842, 1);
  }
  // The picture on the pages: three columns with the trace column beside them, all 18 rows.
  ExpectPictureInRowStrips(pdf, 3 * CellWidth + 2 + PictureGap + TraceWidth,
                           18 * CellHeight + 2, CellHeight, HandoutPageScale);
  // What the pages were drawn from: the scheme at the end of the run with its trace written.
  const HandoutContent content = Handouts().Content();
  EXPECT_EQ(content.Picture, ShownPicture());
  const QImage trace = content.Picture.copy(content.Picture.width() - TraceWidth, 0, TraceWidth,
                                            content.Picture.height());
  EXPECT_LT(CountPixels(trace, clSchemeBack), trace.width() * trace.height() - 500);
  // The pages take the same picture drawn anew at three times its pixels, its trace column too.
  ASSERT_EQ(content.Sharp.size(), content.Picture.size() * HandoutPageScale);
  const QImage sharp = content.Sharp.convertToFormat(QImage::Format_RGB32);
  const QImage enlarged = content.Picture.convertToFormat(QImage::Format_RGB32)
                              .scaled(sharp.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
  EXPECT_LE(ShareDiffering(sharp, enlarged, 96), 0.03);
  EXPECT_GT(ShareDiffering(sharp, enlarged, 0), 0.0) << "drawn anew, not enlarged";
  auto dark = [](const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) n += qGray(image.pixel(x, y)) < 100;
    return n;
  };
  const int k = HandoutPageScale;
  const int traceDark = dark(trace);
  EXPECT_GT(traceDark, 100);
  EXPECT_GE(dark(sharp.copy(sharp.width() - TraceWidth * k, 0, TraceWidth * k, sharp.height())),
            4 * traceDark);

  // Printing draws the same pages (the printer here writes a PDF file).
  const std::string printed = start->Path() + "/printed.pdf";
  Handouts().askPrinter = [&](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(printed));
    return true;
  };
  studio->Handouts()->PrintAction()->trigger();
  const PdfScan print = ScanPdf(ReadFileBytes(printed));
  EXPECT_EQ(print.Pages.size(), pdf.Pages.size());
  ASSERT_EQ(print.Pictures.size(), pdf.Pictures.size());
  for (size_t n = 0; n < print.Pictures.size(); ++n)
    EXPECT_EQ(print.Pictures[n].Height, pdf.Pictures[n].Height);
}

TEST_F(StudioHandout, ALongSchemeGoesOnOverMorePagesSplitBetweenRows) {
  OpenMaxMin();
  const size_t shortPages = ScanPdf(ReadFileBytes(ExportByMenu(HandoutFormat::Pdf, "s.pdf")))
                                .Pages.size();
  CloseStudio();

  OpenTask(LongTask(), "long.skh");
  // Before " Начать " the view shows nothing: the handout holds the scheme as installed.
  const HandoutContent installed = Handouts().Content();
  EXPECT_EQ(installed.Rows, 50);
  EXPECT_EQ(installed.Picture.height(), 50 * CellHeight + 2);
  EXPECT_EQ(CountPixels(installed.Picture, clLime), 0);
  const PdfScan pdf = ScanPdf(ReadFileBytes(ExportByMenu(HandoutFormat::Pdf, "long.pdf")));
  EXPECT_GT(pdf.Pages.size(), shortPages);
  EXPECT_GE(pdf.Pages.size(), 4u);
  ExpectPictureInRowStrips(pdf, CellWidth + 2 + PictureGap + TraceWidth, 50 * CellHeight + 2,
                           CellHeight, HandoutPageScale);

  // At the end of the run the last page shows the end block lime.
  RunToEnd();
  EXPECT_TRUE(messages->Messages().empty()) << messages->Only();
  const HandoutContent ended = Handouts().Content();
  const HandoutPlan plan = PlanHandout(ended.Picture.size(), 50, QSizeF(703, 1000), 0);
  const HandoutPage last = plan.Pages.back();
  EXPECT_GT(CountPixels(ended.Picture.copy(RowStrip(ended, last.FirstRow, last.LastRow)), clLime),
            0);
  EXPECT_EQ(CountPixels(ended.Picture.copy(RowStrip(ended, 1, 40)), clLime), 0);
}

TEST_F(StudioHandout, PngAtTheCurrentStepIsTheWholeSchemeWithTheLimeBlockAndTheTrace) {
  OpenMaxMin();
  // As installed: the whole scheme, no block lime.
  QImage png(QString::fromStdString(ExportByMenu(HandoutFormat::Png, "before.png")));
  ASSERT_FALSE(png.isNull());
  png = png.convertToFormat(QImage::Format_RGB32);
  const QSize whole(3 * CellWidth + 2 + PictureGap + TraceWidth, 18 * CellHeight + 2);
  EXPECT_GT(png.height(), whole.height() + 2 * HandoutImageMargin);
  EXPECT_EQ(CountPixels(PictureOfPng(png, whole), clLime), 0);

  // Some steps into the run, the view scrolled down to the block being executed.
  studio->Action(Ctl::StartOpt)->trigger();
  studio->Action(Ctl::RunBtn)->trigger();
  for (int n = 0; n < 12 && Running; ++n) studio->Action(Ctl::NextBlBtn)->trigger();
  ASSERT_TRUE(Running);
  png = QImage(QString::fromStdString(ExportByMenu(HandoutFormat::Png, "step.png")))
            .convertToFormat(QImage::Format_RGB32);
  const QImage picture = PictureOfPng(png, whole);
  EXPECT_EQ(picture, ShownPicture());
  EXPECT_GT(CountPixels(picture, clLime), 1000) << "the block being executed";
  const QImage trace = picture.copy(whole.width() - TraceWidth, 0, TraceWidth, whole.height());
  EXPECT_LT(CountPixels(trace, clSchemeBack), trace.width() * trace.height() - 200);
  // The problem field's text above it.
  EXPECT_NE(Problem().find("Задача"), std::string::npos);
  int dark = 0;
  for (int y = HandoutImageMargin; y < png.height() - whole.height() - HandoutImageMargin; ++y)
    for (int x = 0; x < png.width(); ++x) dark += qGray(png.pixel(x, y)) < 100;
  EXPECT_GT(dark, 100);
  // A PNG is drawn at screen size only: the sharp picture of the pages is not drawn for it.
  EXPECT_TRUE(Handouts().Content(false).Sharp.isNull());
  EXPECT_EQ(Handouts().Content(false).Picture, picture);
  EXPECT_FALSE(Handouts().Content(true).Sharp.isNull());
}

// A class set: a line for the learner's name and the date on the first page, and the scheme
// with its trace on white instead of the window's grey; both kept as settings.
TEST_F(StudioHandout, AClassSetHasANameLineAndNoGreyBackground) {
  OpenMaxMin();
  RunToEnd();
  const HandoutContent grey = Handouts().Content();
  EXPECT_GT(CountPixels(grey.Picture, clSchemeBack), 10000);
  EXPECT_TRUE(grey.NameLine.isEmpty());
  auto dark = [](const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) n += qGray(image.pixel(x, y)) < 100;
    return n;
  };

  Handouts().NoBackgroundAction()->trigger();
  EXPECT_TRUE(settings->value(QStringLiteral("handout/noBackground")).toBool());
  const HandoutContent white = Handouts().Content();
  ASSERT_EQ(white.Picture.size(), grey.Picture.size());
  // (A few smoothed edges of letters may come out in that very grey.)
  EXPECT_LT(CountPixels(white.Picture, clSchemeBack), 50);
  EXPECT_LT(CountPixels(white.Sharp, clSchemeBack), 200);
  EXPECT_EQ(white.Picture.pixel(0, 0), ToQColor(clWhite).rgb());
  EXPECT_EQ(white.Picture.pixel(white.Picture.width() - 1, white.Picture.height() - 1),
            ToQColor(clWhite).rgb());
  EXPECT_GT(CountPixels(white.Picture, clWhite), CountPixels(grey.Picture, clWhite) + 10000);
  // The same blocks, lines and trace texts on it.
  EXPECT_NEAR(dark(white.Picture), dark(grey.Picture), dark(grey.Picture) / 50);
  const QImage trace = white.Picture.copy(white.Picture.width() - TraceWidth, 0, TraceWidth,
                                          white.Picture.height());
  EXPECT_GT(dark(trace), 100);

  // The name line: a rule to write on, or the learner's name when the studio knows it.
  const QImage before(QString::fromStdString(ExportByMenu(HandoutFormat::Png, "a.png")));
  Handouts().NameLineAction()->trigger();
  EXPECT_TRUE(settings->value(QStringLiteral("handout/nameLine")).toBool());
  EXPECT_EQ(Handouts().Content().NameLine.toStdString(),
            "Фамилия и имя: ________________________________________        Дата: ____________");
  settings->setValue(QStringLiteral("learner/name"), QStringLiteral("Иванова Анна"));
  EXPECT_EQ(Handouts().Content().NameLine.toStdString(),
            "Фамилия и имя: Иванова Анна        Дата: ____________");
  const QImage after(QString::fromStdString(ExportByMenu(HandoutFormat::Png, "b.png")));
  EXPECT_GT(after.height(), before.height() + 10) << "the line stands above the problem";
  EXPECT_GT(dark(after.copy(0, 0, after.width(), after.height() - before.height() +
                                                     HandoutImageMargin)),
            50);
  // Kept for the next session.
  CloseStudio();
  OpenMaxMin();
  EXPECT_TRUE(Handouts().NameLineAction()->isChecked());
  EXPECT_TRUE(Handouts().NoBackgroundAction()->isChecked());
}

TEST_F(StudioHandout, InsideAProcedureTheHandoutIsTheProcedureAsShown) {
  OpenStudio(std::string(SKHEMY_SOURCE_DIR) + "/tests/task/data/maxmin_proc.skh");
  ASSERT_TRUE(studio->HasTask());
  const QImage main = Handouts().Content().Picture;
  EXPECT_EQ(main.width(), CellWidth + 2 + PictureGap + TraceWidth);
  studio->Action(Ctl::StartOpt)->trigger();
  studio->Action(Ctl::RunBtn)->trigger();
  for (int n = 0; n < 40 && Running && !(InProc && CurRow > 2); ++n)
    studio->Action(Ctl::NextBlBtn)->trigger();
  ASSERT_TRUE(InProc) << "the run did not enter the procedure";
  // The procedure's three columns on its own background, its block lime, its trace.
  const HandoutContent inside = Handouts().Content();
  EXPECT_EQ(inside.Picture, ShownPicture());
  EXPECT_EQ(inside.Picture.width(), 3 * CellWidth + 2 + PictureGap + TraceWidth);
  EXPECT_GT(CountPixels(inside.Picture, clProcBack), 10000);
  EXPECT_LT(CountPixels(inside.Picture, clSchemeBack), 100) << "not the main scheme's background";
  EXPECT_GT(CountPixels(inside.Picture, clLime), 1000);
  EXPECT_EQ(inside.Title.toStdString(), "Наибольшее значение таблицы");
}

TEST_F(StudioHandout, AFileThatCannotBeWrittenIsShownAndTheRunGoesOn) {
  OpenMaxMin();
  studio->Action(Ctl::StartOpt)->trigger();
  studio->Action(Ctl::RunBtn)->trigger();
  const std::string path = start->Path() + "/no such folder/h.pdf";
  EXPECT_FALSE(Handouts().ExportTo(QString::fromStdString(path), HandoutFormat::Pdf));
  ASSERT_EQ(answerer->Shown().size(), 1u);
  EXPECT_EQ(answerer->Shown().front().Kind, "ErrorBox");
  EXPECT_EQ(answerer->Shown().front().Prompt, "Файл «" + path + "» не записан:\nпапки для него нет");
  EXPECT_TRUE(Running);
  EXPECT_TRUE(studio->IsEnabled(Ctl::NextBlBtn));
  // Never through a link: the file it names stays as it was.
  const std::string elsewhere = start->Path() + "/elsewhere.png";
  WriteFileBytes(elsewhere, "kept");
  std::filesystem::create_symlink(elsewhere, start->Path() + "/h.png");
  answerer->Clear();
  EXPECT_FALSE(Handouts().ExportTo(QString::fromStdString(start->Path() + "/h.png"),
                                   HandoutFormat::Png));
  ASSERT_EQ(answerer->Shown().size(), 1u);
  EXPECT_EQ(answerer->Shown().front().Prompt,
            "Файл «" + start->Path() + "/h.png» не записан:\nэто символическая ссылка, а через "
            "ссылку файл не записывается");
  EXPECT_EQ(ReadFileBytes(elsewhere), "kept");
}

}  // namespace
