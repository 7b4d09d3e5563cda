#include "handout/Handout.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QMarginsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>

#include "draw/Canvas.h"
#include "draw/SchemePicture.h"
#include "draw/TraceColumn.h"
#include "platform/OutputFiles.h"

namespace {

// Picture pixels between the problem text and the scheme.
constexpr double kProblemGap = 8;
// The margins of a PDF page, millimetres.
constexpr double kPageMarginMm = 12;
// The header is written in "Arial" of this many points.
constexpr double kHeaderPoints = 9;

double MmToPicturePixels(double mm) { return mm / 25.4 * HandoutPictureDpi; }

// The line for the name and the date is written in "Arial" of this many points, with this
// many picture pixels below it.
constexpr double kNamePoints = 11;
constexpr double kNameGap = 10;

QFont NameFont() {
  QFont f(QString::fromStdString(ResolveFontFamily("Arial")));
  f.setPointSizeF(kNamePoints);
  return f;
}

// The height of the name line in picture pixels (a point is 96/72 of them), 0 without one.
double NameLineHeight(const HandoutContent& c) {
  if (c.NameLine.isEmpty()) return 0;
  QFont f = NameFont();
  f.setPixelSize(static_cast<int>(std::lround(kNamePoints * HandoutPictureDpi / 72)));
  return QFontMetricsF(f).height() + kNameGap;
}

// The name line at `at` (its top left), `scale` device pixels per picture pixel.
void DrawNameLine(QPainter& p, const HandoutContent& c, QPointF at, double scale) {
  if (c.NameLine.isEmpty()) return;
  QFont f = NameFont();
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(kNamePoints * HandoutPictureDpi / 72 *
                                                          scale))));
  p.save();
  p.setFont(f);
  p.setPen(Qt::black);
  p.drawText(at + QPointF(0, QFontMetricsF(f).ascent()), c.NameLine);
  p.restore();
}

// Full rows of cells that fit into `height` picture pixels at `scale`, the picture's 2 margin
// pixels included.
int RowsThatFit(double height, double scale) {
  const double rows = (height / scale - 2) / CellHeight;
  return rows < 0 ? 0 : static_cast<int>(std::floor(rows + 1e-9));
}

QFont HeaderFont() {
  QFont f(QString::fromStdString(ResolveFontFamily("Arial")));
  f.setPointSizeF(kHeaderPoints);
  return f;
}

// The problem laid out `width` picture pixels wide; its height.
double LayOutProblem(QTextDocument& doc, double width) {
  doc.setTextWidth(width);
  return doc.size().height();
}

void DrawProblem(QPainter& p, QTextDocument& doc, QPointF at, double scale) {
  p.save();
  p.translate(at);
  p.scale(scale, scale);
  QAbstractTextDocumentLayout::PaintContext context;
  context.palette.setColor(QPalette::Text, Qt::black);
  doc.documentLayout()->draw(&p, context);
  p.restore();
}

// The file written from bytes made in memory, as every output is (platform/OutputFiles.h):
// the old file is replaced only when the new one is whole, never through a link.
bool SaveBytes(const QString& path, const QByteArray& bytes, QString* why) {
  const OutputProblem problem =
      WriteOutputFile(path.toLocal8Bit().toStdString(), bytes.toStdString());
  if (problem && why) *why = QString::fromStdString(OutputReasonRu(problem));
  return !problem;
}

}  // namespace

HandoutContent MakeHandout(const QString& title, const QTextDocument* problem,
                           const SchemeView& view, const QImage& trace,
                           const QImage& sharpTrace) {
  HandoutContent c;
  c.Title = title;
  if (problem && !problem->isEmpty()) c.Problem.reset(problem->clone());
  if (trace.isNull()) {
    QImage blank(TraceWidth, TraceHeight, QImage::Format_RGB32);
    blank.fill(ToQColor(view.Back));
    c.Picture = ComposeSchemeAndTrace(view, blank);
  } else {
    c.Picture = ComposeSchemeAndTrace(view, trace);
  }
  if (!sharpTrace.isNull())
    c.Sharp = ComposeSchemeAndTrace(view, sharpTrace, HandoutPageScale);
  c.Rows = std::clamp(view.LastRow, 0, MaxBlRows);
  return c;
}

QString HandoutNameLine(const QString& learner) {
  const QString rule = QStringLiteral("____________________");
  const QString name = learner.simplified();
  return QStringLiteral("Фамилия и имя: %1        Дата: ____________")
      .arg(name.isEmpty() ? rule + rule : name);
}

HandoutPlan PlanHandout(QSizeF picture, int rows, QSizeF body, double problemHeight) {
  HandoutPlan plan;
  if (picture.width() > body.width() && picture.width() > 0)
    plan.Scale = body.width() / picture.width();
  // A page holds at least one row, however low it is.
  if (RowsThatFit(body.height(), plan.Scale) < 1 && body.height() > 0)
    plan.Scale = std::min(plan.Scale, body.height() / (CellHeight + 2));
  const int perPage = std::max(1, RowsThatFit(body.height(), plan.Scale));
  double firstRoom = body.height();
  if (problemHeight > 0) firstRoom -= problemHeight + kProblemGap;
  // The first page holds the problem alone when no row fits below it.
  const int onFirst = std::min(rows, RowsThatFit(firstRoom, plan.Scale));
  plan.Pages.push_back(HandoutPage{1, onFirst});
  for (int next = onFirst + 1; next <= rows; next += perPage)
    plan.Pages.push_back(HandoutPage{next, std::min(rows, next + perPage - 1)});
  return plan;
}

QRect RowStrip(const HandoutContent& content, int first, int last) {
  const int rows = content.Rows;
  if (first > last || first < 1 || last > rows) return QRect();
  const int top = first == 1 ? 0 : (first - 1) * CellHeight + 1;
  const int bottom = last == rows ? content.Picture.height() : last * CellHeight + 1;
  return QRect(0, top, content.Picture.width(), bottom - top);
}

QPageLayout HandoutPageLayout(const HandoutContent& content) {
  const QMarginsF margins(kPageMarginMm, kPageMarginMm, kPageMarginMm, kPageMarginMm);
  const double portraitWidth =
      MmToPicturePixels(QPageSize(QPageSize::A4).size(QPageSize::Millimeter).width() -
                        2 * kPageMarginMm);
  const auto orientation =
      content.Picture.width() > portraitWidth ? QPageLayout::Landscape : QPageLayout::Portrait;
  return QPageLayout(QPageSize(QPageSize::A4), orientation, margins, QPageLayout::Millimeter);
}

HandoutPages::HandoutPages(const HandoutContent& content, const QPaintDevice& device)
    : content_(content),
      page_(device.width(), device.height()),
      k_(device.logicalDpiY() / HandoutPictureDpi),
      font_(HeaderFont()),
      metrics_(font_, &device) {
  lineY_ = metrics_.height() + metrics_.descent();
  headerHeight_ = lineY_ + MmToPicturePixels(3) * k_;
  const QSizeF body(page_.width() / k_, (page_.height() - headerHeight_) / k_);
  if (content_.Problem) {
    problem_.reset(content_.Problem->clone());
    problemHeight_ = LayOutProblem(*problem_, body.width());
    // A problem longer than a page is made smaller to fit the first one.
    if (problemHeight_ > body.height()) {
      problemScale_ = body.height() / problemHeight_;
      problemHeight_ = body.height();
    }
  }
  nameHeight_ = NameLineHeight(content_);
  plan_ = PlanHandout(content_.Picture.size(), content_.Rows, body, problemHeight_ + nameHeight_);
}

HandoutPages::~HandoutPages() = default;

void HandoutPages::Paint(QPainter& p, int n) const {
  if (n < 0 || n >= Count()) return;
  p.save();
  p.setRenderHint(QPainter::SmoothPixmapTransform, true);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  // Lines and letters one pixel wide: a PDF keeps the picture without loss, never as JPEG.
  p.setRenderHint(QPainter::LosslessImageRendering, true);
  p.setFont(font_);
  p.setPen(Qt::black);
  const QString number = QStringLiteral("Страница %1 из %2").arg(n + 1).arg(Count());
  const double numberWidth = metrics_.horizontalAdvance(number);
  const double titleRoom =
      std::max(0.0, page_.width() - numberWidth - 3 * metrics_.averageCharWidth());
  p.drawText(QPointF(0, metrics_.ascent()),
             metrics_.elidedText(content_.Title, Qt::ElideRight, titleRoom));
  p.drawText(QPointF(page_.width() - numberWidth, metrics_.ascent()), number);
  p.setPen(QPen(Qt::black, std::max(1.0, k_ * 0.5)));
  p.drawLine(QPointF(0, lineY_), QPointF(page_.width(), lineY_));

  double y = headerHeight_;
  if (n == 0 && nameHeight_ > 0) {
    DrawNameLine(p, content_, QPointF(0, y), k_);
    y += nameHeight_ * k_;
  }
  if (n == 0 && problem_) {
    DrawProblem(p, *problem_, QPointF(0, y), k_ * problemScale_);
    y += (problemHeight_ + kProblemGap) * k_;
  }
  const HandoutPage& rows = plan_.Pages[n];
  const QRect strip = RowStrip(content_, rows.FirstRow, rows.LastRow);
  if (!strip.isEmpty()) {
    // A strip of its own, so that a PDF holds each page's part of the picture once; from the
    // picture drawn for pages where there is one.
    const bool sharp = !content_.Sharp.isNull();
    const int k = sharp ? HandoutPageScale : 1;
    const QImage part = (sharp ? content_.Sharp : content_.Picture)
                            .copy(QRect(strip.topLeft() * k, strip.size() * k));
    const double w = strip.width() * plan_.Scale * k_, h = strip.height() * plan_.Scale * k_;
    p.drawImage(QRectF((page_.width() - w) / 2, y, w, h), part);
  }
  p.restore();
}

bool PaintHandout(QPagedPaintDevice& device, const HandoutContent& content) {
  const HandoutPages pages(content, device);
  QPainter p;
  if (!p.begin(&device)) return false;
  for (int n = 0; n < pages.Count(); ++n) {
    if (n > 0 && !device.newPage()) return false;
    pages.Paint(p, n);
  }
  return p.end();
}

QImage RenderHandoutImage(const HandoutContent& content) {
  const int m = HandoutImageMargin;
  const int width = std::max(content.Picture.width(), HandoutImageMinWidth);
  std::unique_ptr<QTextDocument> problem(content.Problem ? content.Problem->clone() : nullptr);
  const int problemHeight =
      problem ? static_cast<int>(std::ceil(LayOutProblem(*problem, width))) : 0;
  // A scheme without rows (an exercise) leaves the problem alone.
  const bool scheme = content.Rows > 0;
  const int pictureHeight = scheme ? content.Picture.height() : 0;
  const int nameHeight = static_cast<int>(std::ceil(NameLineHeight(content)));
  const int pictureTop = m + nameHeight +
                         (problem ? problemHeight + (scheme ? static_cast<int>(kProblemGap) : 0) : 0);
  QImage image(width + 2 * m, pictureTop + pictureHeight + m, QImage::Format_RGB32);
  const int dotsPerMetre = static_cast<int>(std::lround(HandoutPictureDpi / 0.0254));
  image.setDotsPerMeterX(dotsPerMetre);
  image.setDotsPerMeterY(dotsPerMetre);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  DrawNameLine(p, content, QPointF(m, m), 1);
  if (problem) DrawProblem(p, *problem, QPointF(m, m + nameHeight), 1);
  if (scheme) p.drawImage(m + (width - content.Picture.width()) / 2, pictureTop, content.Picture);
  p.end();
  return image;
}

bool WriteHandoutPdf(const QString& path, const HandoutContent& content, QString* why) {
  QByteArray bytes;
  {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageLayout(HandoutPageLayout(content));
    writer.setTitle(content.Title);
    writer.setCreator(QStringLiteral("Skhemy"));
    if (!PaintHandout(writer, content)) {
      if (why) *why = QStringLiteral("страницы не удалось нарисовать");
      return false;
    }
  }
  return SaveBytes(path, bytes, why);
}

bool WriteHandoutPng(const QString& path, const HandoutContent& content, QString* why) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!RenderHandoutImage(content).save(&buffer, "PNG")) {
    if (why) *why = QStringLiteral("рисунок не удалось сохранить");
    return false;
  }
  return SaveBytes(path, bytes, why);
}
