#include "draw/Canvas.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QTextLayout>
#include <QTextOption>
#include <QPolygon>
#include <QPolygonF>
#include <QRect>
#include <QRectF>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <vector>

#include <sys/mman.h>

#include "platform/Platform.h"

QString ToQString(const std::string& cp1251);  // below

struct CanvasFont {
  QFont font;
  QFontMetrics metrics;
  int ascent = 0;
  int height = 0;
  // Texts measured and laid out so far (Windows-1251), so that a redraw neither measures nor
  // shapes them again.
  struct Text {
    int width = -1;
    bool laidOut = false;
    QList<QGlyphRun> runs;  // positions from the top of the line
    qreal lineAscent = 0;
  };
  std::unordered_map<std::string, Text> texts;

  Text& Find(const std::string& s) {
    auto it = texts.find(s);
    if (it == texts.end()) {
      if (texts.size() > 4096) texts.clear();
      it = texts.emplace(s, Text{}).first;
    }
    Text& t = it->second;
    if (t.width < 0) t.width = metrics.horizontalAdvance(ToQString(s));
    return t;
  }

  // Draws a text with the top of its cell at y, its baseline at y + ascent.
  void Draw(QPainter& p, const std::string& s, int x, int y) {
    Text& t = Find(s);
    if (!t.laidOut) {
      QTextLayout layout(ToQString(s), font);
      QTextOption option;
      option.setWrapMode(QTextOption::NoWrap);
      layout.setTextOption(option);
      layout.beginLayout();
      QTextLine line = layout.createLine();
      layout.endLayout();
      t.lineAscent = line.isValid() ? line.ascent() : 0;
      t.runs = layout.glyphRuns();
      // The underline is drawn by TextOut and TextRect themselves, as whole pixel rows.
      for (QGlyphRun& run : t.runs) run.setUnderline(false);
      t.laidOut = true;
    }
    const QPointF at(x, y + ascent - t.lineAscent);
    for (const QGlyphRun& run : t.runs) p.drawGlyphRun(at, run);
  }

  int underlineY = 0;      // rows below the baseline
  int underlineHeight = 0;  // 0: the font is not underlined

  // The text cell is the ascent and the descent, each rounded up to whole pixels, so that
  // descenders stay inside the background of the text. The underline is whole pixel rows just
  // below the baseline, inside the cell.
  explicit CanvasFont(const QFont& f) : font(f), metrics(f) {
    QFontMetricsF exact(f);
    ascent = static_cast<int>(std::ceil(exact.ascent() - 1e-6));
    height = ascent + static_cast<int>(std::ceil(exact.descent() - 1e-6));
    if (f.underline()) {
      underlineHeight = std::max(1, static_cast<int>(std::lround(exact.lineWidth())));
      underlineY = std::max(1, static_cast<int>(std::lround(exact.underlinePos())));
      if (ascent + underlineY + underlineHeight > height)
        underlineY = std::max(0, height - ascent - underlineHeight);
    }
  }
};

namespace {

// Fonts resolved so far, by family, pixel size, bold and underline. They live to the end of the
// program; a scheme uses only a handful.
using FontKey = std::tuple<std::string, int, bool, bool>;
// Kept to the very end of the program: fonts must not be released after the application.
std::map<FontKey, std::unique_ptr<CanvasFont>>& FontCache() {
  static auto* cache = new std::map<FontKey, std::unique_ptr<CanvasFont>>;
  return *cache;
}

CanvasFont& ResolveFont(const std::string& name, int size, bool bold, bool underline) {
  // Character height of a size in points on a 96 dpi screen, rounded to the nearest pixel.
  int pixels = (std::abs(size) * 96 + 36) / 72;
  if (pixels < 1) pixels = 1;
  std::string family = ResolveFontFamily(name);
  FontKey key{family, pixels, bold, underline};
  auto& cache = FontCache();
  auto it = cache.find(key);
  if (it != cache.end()) return *it->second;
  QFont f(QString::fromStdString(family));
  f.setPixelSize(pixels);
  f.setBold(bold);
  f.setUnderline(underline);
  f.setKerning(false);
  f.setHintingPreference(QFont::PreferNoHinting);
  f.setStyleStrategy(QFont::StyleStrategy(QFont::NoSubpixelAntialias | QFont::NoFontMerging));
  auto made = std::make_unique<CanvasFont>(f);
  CanvasFont& ref = *made;
  cache.emplace(key, std::move(made));
  return ref;
}

// Pixels of a line from (x1, y1) towards (x2, y2), the end point left out, stepping along the
// longer axis and rounding the other coordinate to the nearest pixel.
void LinePoints(int x1, int y1, int x2, int y2, std::vector<QPoint>& out) {
  int dx = x2 - x1, dy = y2 - y1;
  int adx = std::abs(dx), ady = std::abs(dy);
  int steps = adx > ady ? adx : ady;
  int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
  if (adx >= ady) {
    int err = adx / 2;  // midpoint rule
    int y = y1;
    for (int i = 0; i < steps; ++i) {
      out.emplace_back(x1 + i * sx, y);
      err -= ady;
      if (err < 0) {
        y += sy;
        err += adx;
      }
    }
  } else {
    int err = ady / 2;
    int x = x1;
    for (int i = 0; i < steps; ++i) {
      out.emplace_back(x, y1 + i * sy);
      err -= adx;
      if (err < 0) {
        x += sx;
        err += ady;
      }
    }
  }
}

}  // namespace

QColor ToQColor(uint32_t colour) {
  return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

uint32_t FromQRgb(QRgb rgb) {
  return static_cast<uint32_t>(qRed(rgb)) | (static_cast<uint32_t>(qGreen(rgb)) << 8) |
         (static_cast<uint32_t>(qBlue(rgb)) << 16);
}

QString ToQString(const std::string& cp1251) {
  static const std::vector<QChar> table = [] {
    std::vector<QChar> t(256);
    for (int b = 0; b < 256; ++b) {
      QString one = QString::fromUtf8(ToUtf8(std::string(1, static_cast<char>(b))));
      t[b] = one.isEmpty() ? QChar(u'?') : one.at(0);
    }
    return t;
  }();
  QString s(static_cast<qsizetype>(cp1251.size()), Qt::Uninitialized);
  QChar* d = s.data();
  for (unsigned char b : cp1251) *d++ = table[b];
  return s;
}

std::string ResolveFontFamily(const std::string& name) {
  if (name == "Arial") return "Liberation Sans";
  if (name == "Times New Roman") return "Liberation Serif";
  if (name == "Courier New") return "Liberation Mono";
  return name;
}

namespace {

// A picture's pixels. The large ones (the trace column of 50 rows, the scheme view, their zoomed
// twins: 2 MiB and more) are asked of the system in pages of 2 MiB where it has them. A fresh
// picture is touched page by page as it is first filled, and on a virtual machine a fault per
// 4 KiB page costs milliseconds for one such picture: most of what a window that shows a scheme
// paid at its start beyond one that does not.
constexpr size_t kLargePage = 2u << 20;

QImage NewPicture(int width, int height) {
  const qsizetype perLine = static_cast<qsizetype>(width) * 4;
  const size_t bytes = static_cast<size_t>(perLine) * static_cast<size_t>(height);
#ifdef MADV_HUGEPAGE
  if (bytes >= kLargePage / 2) {
    const size_t rounded = (bytes + kLargePage - 1) / kLargePage * kLargePage;
    if (void* pixels = std::aligned_alloc(kLargePage, rounded)) {
      madvise(pixels, rounded, MADV_HUGEPAGE);  // a hint: without large pages, nothing changes
      return QImage(static_cast<uchar*>(pixels), width, height, perLine, QImage::Format_RGB32,
                    [](void* p) { std::free(p); }, pixels);
    }
  }
#endif
  return QImage(width, height, QImage::Format_RGB32);
}

}  // namespace

Canvas::Canvas(int width, int height) : Canvas(width, height, 1.0) {}

// The picture has the pixels of the drawing at the scale; only they are made and filled.
Canvas::Canvas(int width, int height, double scale)
    : width_(width > 0 ? width : 1), height_(height > 0 ? height : 1),
      scale_(scale > 0 ? scale : 1.0), clip_(0, 0, width_, height_) {
  image_ = NewPicture(static_cast<int>(std::ceil(width_ * scale_ - 1e-9)),
                      static_cast<int>(std::ceil(height_ * scale_ - 1e-9)));
  image_.fill(Qt::white);
}

Canvas::~Canvas() {
  if (painter_.isActive()) painter_.end();
}

QPainter& Canvas::Painter() {
  if (!painter_.isActive()) {
    painter_.begin(&image_);
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    Place(painter_);
    // The painter works on the image's own pixels (a shared image was detached by begin), so
    // lines and fills can go straight into them, in order with what the painter draws.
    bits_ = image_.bits();
    stride_ = image_.bytesPerLine();
  }
  return painter_;
}

void Canvas::Place(QPainter& p) {
  p.resetTransform();
  p.setClipping(false);
  if (Scaled()) p.scale(scale_, scale_);
  if (cellOpen_) {
    p.translate(origin_);
    p.setClipRect(QRect(0, 0, cellW_, cellH_));
  }
}

QPen Canvas::ScaledPen(uint32_t colour) const {
  // One unscaled pixel wide: at scale 1 the thin pen the outlines have always had.
  if (!Scaled()) return QPen(ToQColor(colour), 0);
  QPen pen(ToQColor(colour), 1.0);
  pen.setCapStyle(Qt::SquareCap);
  pen.setJoinStyle(Qt::MiterJoin);
  return pen;
}

void Canvas::FillPixels(int x, int y, int w, int h, uint32_t colour) {
  QRect r = QRect(x + origin_.x(), y + origin_.y(), w, h).intersected(clip_);
  if (r.isEmpty()) return;
  if (Scaled()) {
    // In the drawing's coordinates; the painter scales and cuts to the cell window.
    Painter().fillRect(QRect(x, y, w, h), ToQColor(colour));
    return;
  }
  Painter();
  const uint32_t argb = ToQColor(colour).rgb();
  uint32_t* first = reinterpret_cast<uint32_t*>(bits_ + r.top() * stride_) + r.left();
  std::fill_n(first, r.width(), argb);
  const size_t bytes = static_cast<size_t>(r.width()) * sizeof(uint32_t);
  for (int row = r.top() + 1; row <= r.bottom(); ++row)
    std::memcpy(bits_ + row * stride_ + r.left() * sizeof(uint32_t), first, bytes);
}

void Canvas::PlotPixels(const std::vector<QPoint>& points, uint32_t colour) {
  if (points.empty()) return;
  if (Scaled()) {
    QPainter& p = Painter();
    const QColor c = ToQColor(colour);
    for (const QPoint& q : points) p.fillRect(QRect(q.x(), q.y(), 1, 1), c);
    return;
  }
  Painter();
  const uint32_t argb = ToQColor(colour).rgb();
  for (const QPoint& p : points) {
    int x = p.x() + origin_.x(), y = p.y() + origin_.y();
    if (clip_.contains(x, y)) reinterpret_cast<uint32_t*>(bits_ + y * stride_)[x] = argb;
  }
}

const QImage& Canvas::Image() {
  CloseCell();
  if (painter_.isActive()) painter_.end();
  bits_ = nullptr;
  return image_;
}

void Canvas::OpenCell(int x, int y, int w, int h) {
  CloseCell();
  QPainter& p = Painter();
  cellOpen_ = true;
  cellW_ = w > 0 ? w : 0;
  cellH_ = h > 0 ? h : 0;
  origin_ = QPoint(x, y);
  clip_ = QRect(x, y, cellW_, cellH_).intersected(QRect(0, 0, width_, height_));
  Place(p);
}

void Canvas::CloseCell() {
  if (!cellOpen_) return;
  cellOpen_ = false;
  origin_ = QPoint(0, 0);
  clip_ = QRect(0, 0, width_, height_);
  if (painter_.isActive()) Place(painter_);
}

uint32_t Canvas::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height()) return 0xFFFFFFFFu;
  return FromQRgb(image_.pixel(x, y));
}

// ---- font ----------------------------------------------------------------------------------

void Canvas::SetFont(const std::string& name, int size, bool bold, bool underline) {
  fontName_ = name;
  fontSize_ = size;
  bold_ = bold;
  underline_ = underline;
  font_ = nullptr;
}

void Canvas::SetFontName(const std::string& name) {
  fontName_ = name;
  font_ = nullptr;
}

void Canvas::SetFontSize(int size) {
  fontSize_ = size;
  font_ = nullptr;
}

void Canvas::SetFontStyle(bool bold, bool underline) {
  bold_ = bold;
  underline_ = underline;
  font_ = nullptr;
}

CanvasFont& Canvas::Font() {
  if (!font_) font_ = &ResolveFont(fontName_, fontSize_, bold_, underline_);
  return *font_;
}

std::string Canvas::FontFamily() { return QFontInfo(Font().font).family().toStdString(); }

// ---- lines and shapes ----------------------------------------------------------------------

void Canvas::HorzLine(int x1, int x2, int y, uint32_t colour) {
  if (x2 < x1) std::swap(x1, x2);
  FillPixels(x1, y, x2 - x1 + 1, 1, colour);
}

void Canvas::VertLine(int x, int y1, int y2, uint32_t colour) {
  if (y2 < y1) std::swap(y1, y2);
  FillPixels(x, y1, 1, y2 - y1 + 1, colour);
}

void Canvas::MoveTo(int x, int y) { pos_ = QPoint(x, y); }

void Canvas::LineTo(int x, int y) {
  int x1 = pos_.x(), y1 = pos_.y();
  pos_ = QPoint(x, y);
  if (x1 == x && y1 == y) return;
  if (y1 == y) {
    HorzLine(x1, x > x1 ? x - 1 : x + 1, y, pen_);
  } else if (x1 == x) {
    VertLine(x, y1, y > y1 ? y - 1 : y + 1, pen_);
  } else if (Scaled()) {
    QPainter& p = Painter();
    p.setPen(ScaledPen(pen_));
    p.drawLine(QPointF(x1 + 0.5, y1 + 0.5), QPointF(x + 0.5, y + 0.5));
  } else {
    std::vector<QPoint> pts;
    LinePoints(x1, y1, x, y, pts);
    PlotPixels(pts, pen_);
  }
}

void Canvas::FillRect(int l, int t, int r, int b) {
  if (r <= l || b <= t) return;
  FillPixels(l, t, r - l, b - t, brush_);
}

void Canvas::Rectangle(int l, int t, int r, int b) {
  if (r < l) std::swap(l, r);
  if (b < t) std::swap(t, b);
  if (r == l || b == t) return;
  FillRect(l, t, r, b);
  HorzLine(l, r - 1, t, pen_);
  HorzLine(l, r - 1, b - 1, pen_);
  VertLine(l, t, b - 1, pen_);
  VertLine(r - 1, t, b - 1, pen_);
}

void Canvas::Ellipse(int l, int t, int r, int b) {
  if (r < l) std::swap(l, r);
  if (b < t) std::swap(t, b);
  if (r - l < 2 || b - t < 2) return;
  QPainter& p = Painter();
  p.setPen(ScaledPen(pen_));
  p.setBrush(ToQColor(brush_));
  // The outline runs through the centres of the pixels l..r-1 and t..b-1.
  p.drawEllipse(QRectF(l + 0.5, t + 0.5, r - l - 1, b - t - 1));
}

void Canvas::RoundRect(int l, int t, int r, int b, int w, int h) {
  if (r < l) std::swap(l, r);
  if (b < t) std::swap(t, b);
  if (r - l < 2 || b - t < 2) return;
  QPainter& p = Painter();
  p.setPen(ScaledPen(pen_));
  p.setBrush(ToQColor(brush_));
  double rx = w / 2.0, ry = h / 2.0;
  double halfW = (r - l - 1) / 2.0, halfH = (b - t - 1) / 2.0;
  if (rx > halfW) rx = halfW;
  if (ry > halfH) ry = halfH;
  p.drawRoundedRect(QRectF(l + 0.5, t + 0.5, r - l - 1, b - t - 1), rx, ry, Qt::AbsoluteSize);
}

void Canvas::Polygon(std::initializer_list<QPoint> points) {
  Polygon(points.begin(), static_cast<int>(points.size()));
}

void Canvas::Polygon(const QPoint* points, int count) {
  if (count < 2) return;
  if (Scaled()) {
    // Through the centres of the corner pixels, filled, then outlined one unscaled pixel wide.
    QPolygonF shape;
    for (int i = 0; i < count; ++i) shape << QPointF(points[i].x() + 0.5, points[i].y() + 0.5);
    QPainter& p = Painter();
    p.setPen(Qt::NoPen);
    p.setBrush(ToQColor(brush_));
    p.drawPolygon(shape);
    p.setPen(ScaledPen(pen_));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(shape);
    return;
  }
  // The outline: each side up to the next corner, which the next side then starts with.
  std::vector<QPoint> pts;
  for (int i = 0; i < count; ++i) {
    const QPoint& a = points[i];
    const QPoint& b = points[(i + 1) % count];
    if (a == b) {
      pts.push_back(a);
      continue;
    }
    LinePoints(a.x(), a.y(), b.x(), b.y(), pts);
  }
  // The inside: on every pixel row, everything between the outermost outline pixels, so that
  // fill and outline meet without holes.
  int top = pts.front().y(), bottom = top;
  for (const QPoint& q : pts) {
    top = std::min(top, q.y());
    bottom = std::max(bottom, q.y());
  }
  std::vector<std::pair<int, int>> spans(static_cast<size_t>(bottom - top + 1),
                                         {INT32_MAX, INT32_MIN});
  for (const QPoint& q : pts) {
    auto& s = spans[static_cast<size_t>(q.y() - top)];
    s.first = std::min(s.first, q.x());
    s.second = std::max(s.second, q.x());
  }
  for (int y = top; y <= bottom; ++y) {
    const auto& s = spans[static_cast<size_t>(y - top)];
    if (s.second - s.first > 1) FillPixels(s.first + 1, y, s.second - s.first - 1, 1, brush_);
  }
  PlotPixels(pts, pen_);
}

// ---- text ----------------------------------------------------------------------------------

int Canvas::TextWidth(const std::string& text) {
  if (text.empty()) return 0;
  return Font().Find(text).width;
}

int Canvas::TextHeight(const std::string&) { return Font().height; }

void Canvas::TextOut(int x, int y, const std::string& text) {
  if (text.empty()) return;
  CanvasFont& f = Font();
  const int w = f.Find(text).width;
  if (cut_) NoteCut(0, Width(), x, w, text);
  FillPixels(x, y, w, f.height, brush_);
  QPainter& p = Painter();
  p.setPen(ToQColor(fontColour_));
  f.Draw(p, text, x, y);
  if (f.underlineHeight > 0)
    FillPixels(x, y + f.ascent + f.underlineY, w, f.underlineHeight, fontColour_);
}

void Canvas::TextRect(int l, int t, int r, int b, int x, int y, const std::string& text) {
  if (r <= l || b <= t) return;
  FillPixels(l, t, r - l, b - t, brush_);
  if (text.empty()) return;
  CanvasFont& f = Font();
  if (cut_) NoteCut(l, r, x, f.Find(text).width, text);
  QPainter& p = Painter();
  p.save();
  p.setClipRect(QRect(l, t, r - l, b - t), cellOpen_ ? Qt::IntersectClip : Qt::ReplaceClip);
  p.setPen(ToQColor(fontColour_));
  f.Draw(p, text, x, y);
  p.restore();
  if (f.underlineHeight > 0) {
    // the underline, cut to the rectangle like the text
    QRect line = QRect(x, y + f.ascent + f.underlineY, f.Find(text).width, f.underlineHeight)
                     .intersected(QRect(l, t, r - l, b - t));
    if (!line.isEmpty()) FillPixels(line.x(), line.y(), line.width(), line.height(), fontColour_);
  }
}

// ---- pictures ------------------------------------------------------------------------------

void Canvas::Draw(int x, int y, Canvas& source) {
  if (&source == this) return;
  Draw(x, y, source.Image());
}

void Canvas::Draw(int x, int y, const QImage& source) {
  if (Scaled())
    Painter().drawImage(QRectF(x, y, source.width() / scale_, source.height() / scale_), source);
  else
    Painter().drawImage(QPoint(x, y), source);
}

void Canvas::NoteCut(int l, int r, int x, int w, const std::string& text) {
  // Only the width decides: the rows of a text cell above and below its letters are background.
  const int left = std::max(l, 0), right = std::min(r, Width());
  if (x < left || x + w > right) cut_->push_back(text);
}
