// Handouts: the scheme with its trace column beside it and the problem text above, on paper
// (a printer), in a PDF file or as one PNG picture.
//
// The scheme is the picture the window draws (draw/SchemePicture.h: every used row and column,
// the block being executed lime, the trace column 3 pixels to its right), 180 x 70 pixels per
// cell. Pages take the same picture drawn anew at three times its pixels (288 to the inch at
// full size: every line and letter sharp on paper); the PNG is at the window's pixels. The
// texts of the page (header, problem) are drawn as text.
//
// Pages: each starts with a header (the task's title on the left, "Страница N из M" on the
// right, a thin line below); the first holds the line for the name and the date (when asked
// for), the problem text and then the scheme; a scheme
// longer than the rest of a page goes on over the next pages, split between two rows of cells
// (never through a block). The scheme keeps its screen size (96 pixels to the inch) unless it
// is wider than the page, when it is made smaller to fit; the problem keeps its size.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QSizeF>
#include <QString>
#include <QTextDocument>
#include <memory>
#include <vector>

#include "scheme/DataBlSch.h"

// What a handout shows.
struct HandoutContent {
  QString Title;                            // the header of every page
  std::shared_ptr<QTextDocument> Problem;   // the problem field's text; null: none
  QImage Picture;                           // the whole scheme with its trace column
  QImage Sharp;  // the same drawn at HandoutPageScale times its pixels (null: Picture is used)
  int Rows = 0;                             // the used rows of the scheme
  QString NameLine;  // a line for the learner's name and the date above the problem; empty: none
};

// The line a class set leaves for the learner's name and the date: the name written in when it
// is known ("Фамилия и имя: Иванова Анна"), else a rule to write on.
QString HandoutNameLine(const QString& learner);

// The pixels per picture pixel the scheme is drawn at for pages.
constexpr int HandoutPageScale = 3;

// The content of a scheme view with its trace picture (the window's, 141 x 3500; null for a
// blank column) and a copy of the problem field's text (null or empty for none). `sharpTrace`
// is the trace drawn at HandoutPageScale (null: the pages show Picture as it is).
HandoutContent MakeHandout(const QString& title, const QTextDocument* problem,
                           const SchemeView& view, const QImage& trace,
                           const QImage& sharpTrace = QImage());

// The resolution the pictures are drawn at: a picture pixel is 1/96 inch at full size.
constexpr double HandoutPictureDpi = 96;

// ---- pages ---------------------------------------------------------------------------------

// The rows one page shows; FirstRow > LastRow for a page with no rows (a problem that fills the
// first page, or a scheme without rows).
struct HandoutPage {
  int FirstRow = 1;
  int LastRow = 0;
};

struct HandoutPlan {
  double Scale = 1;  // of the scheme picture against its full size (at most 1)
  std::vector<HandoutPage> Pages;
};

// The pages of a scheme picture of `picture` pixels with `rows` rows of cells, on pages whose
// body (below the header) is `body` picture pixels at full size; the first page holds
// `problemHeight` pixels of problem text first. Every row is on exactly one page, in order, and
// every page holds at least one row unless the problem leaves no room on the first.
HandoutPlan PlanHandout(QSizeF picture, int rows, QSizeF body, double problemHeight);

// The strip of the picture that shows rows first..last (see HandoutPage): from the top edge of
// row `first` to the top edge of the row after `last`, the picture's top margin with row 1 and
// its bottom margin with the last row. The strips of consecutive pages join without a gap and
// without overlap.
QRect RowStrip(const HandoutContent& content, int first, int last);

// The pages of a handout on a device (a printer, a PDF writer, a picture of one page): its
// paintable area, its resolution and its fonts.
class HandoutPages {
public:
  // The content is read while the pages are painted: it must outlive them.
  HandoutPages(const HandoutContent& content, const QPaintDevice& device);
  ~HandoutPages();
  int Count() const { return static_cast<int>(plan_.Pages.size()); }
  const HandoutPlan& Plan() const { return plan_; }
  // Page n (from 0, below Count()) with the painter's origin at the top left of the paintable
  // area; any other n draws nothing.
  void Paint(QPainter& p, int n) const;

private:
  const HandoutContent& content_;
  QSizeF page_;       // device pixels
  double k_;          // device pixels per picture pixel at full size
  QFont font_;        // of the header
  QFontMetricsF metrics_;
  double lineY_ = 0, headerHeight_ = 0;  // device pixels
  std::unique_ptr<QTextDocument> problem_;
  double problemHeight_ = 0, problemScale_ = 1;  // picture pixels
  double nameHeight_ = 0;                        // picture pixels; 0: no name line
  HandoutPlan plan_;
};

// ---- output --------------------------------------------------------------------------------

// The page a PDF handout is made on: A4 with margins of 12 mm, landscape when the picture is
// wider than a portrait page holds at full size (a printer is offered the same).
QPageLayout HandoutPageLayout(const HandoutContent& content);

// Draws every page of the handout on a printer or a PDF writer, as it is set up (page, margins,
// resolution). False when nothing could be drawn on the device.
bool PaintHandout(QPagedPaintDevice& device, const HandoutContent& content);

// The whole handout as one picture at full size: the problem text at the top and the picture
// below it, centred, HandoutImageMargin pixels from every edge, on white. The picture is at
// least HandoutImageMinWidth wide, so that a narrow scheme leaves the problem room. A scheme
// without rows leaves the problem alone.
constexpr int HandoutImageMargin = 8;
constexpr int HandoutImageMinWidth = 560;
QImage RenderHandoutImage(const HandoutContent& content);

// The handout written to a file, replacing it only once the new one is complete: a PDF by
// PaintHandout on HandoutPageLayout, a PNG by RenderHandoutImage. False with the reason in
// `why` (the system's words) when the file could not be written.
bool WriteHandoutPdf(const QString& path, const HandoutContent& content, QString* why = nullptr);
bool WriteHandoutPng(const QString& path, const HandoutContent& content, QString* why = nullptr);
