/*
 * Draws a scrollable table of text cells itself. It lays everything out in pixels at 100 % and
 * scales to the zoom only when painting. SetCells, SetColWidths and SetFixedCols store their data
 * and call Relayout. Relayout decides which scroll bars show, sets their ranges and reads topRow_
 * and leftCol_ back from the bar values. After that, the bars' valueChanged slots keep those two
 * fields in step. Painting places each cell through CellRect100, which uses ColLeft and RowTop to
 * drop scrolled-away cells. Wheel and key input only move the bars.
 */
#include "views/CellGrid.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "views/ViewKit.h"

namespace {
// The distance from the top of one row to the top of the next: 24 + 1 = 25 pixels at 100 %.
constexpr int kPitch = CellGrid::RowHeight + CellGrid::LineWidth;
const QColor kWindowColor(255, 255, 255);  // cells
const QColor kFixedColor(240, 240, 240);   // header row and fixed column
const QColor kLineColor(160, 160, 160);    // 1-pixel lines between the cells
}  // namespace

CellGrid::CellGrid(QWidget* parent, double zoom)
    : QFrame(parent),
      vbar_(new QScrollBar(Qt::Vertical, this)),
      hbar_(new QScrollBar(Qt::Horizontal, this)),
      zoom_(zoom > 0 ? zoom : 1.0) {
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setLineWidth(Px(BorderWidth));
  setFocusPolicy(Qt::StrongFocus);
  regular_ = TkFont("Times New Roman", Px(PointsToPixels(10)), false);
  bold_ = TkFont("Times New Roman", Px(PointsToPixels(10)), true);
  vbar_->setObjectName(QStringLiteral("GridVertBar"));
  hbar_->setObjectName(QStringLiteral("GridHorzBar"));
  vbar_->hide();
  hbar_->hide();
  // Bar values are offsets from the first scrollable row and column. Value 0 means topRow_ 1, just
  // below the fixed header row, and leftCol_ equal to the count of fixed columns.
  connect(vbar_, &QScrollBar::valueChanged, this, [this](int v) {
    topRow_ = 1 + v;
    update();
  });
  connect(hbar_, &QScrollBar::valueChanged, this, [this](int v) {
    leftCol_ = fixedCols_ + v;
    update();
  });
}

void CellGrid::SetCells(const std::vector<std::vector<std::string>>& cells) {
  cells_ = cells;
  topRow_ = 1;
  Relayout();
}

void CellGrid::SetColWidths(const std::vector<int>& widths) {
  colWidths_ = widths;
  leftCol_ = fixedCols_;
  Relayout();
}

void CellGrid::SetFixedCols(int count) {
  // Only 0 or 1 fixed columns exist: a larger count becomes 1 and a negative count becomes 0.
  fixedCols_ = std::clamp(count, 0, 1);
  leftCol_ = fixedCols_;
  Relayout();
}

const std::string& CellGrid::Cell(int row, int col) const {
  // A row or column out of range, including one past the end of a short row, reads as an empty
  // string.
  static const std::string empty;
  if (row < 0 || row >= RowCount()) return empty;
  const auto& r = cells_[row];
  if (col < 0 || col >= static_cast<int>(r.size())) return empty;
  return r[col];
}

// Goes through the bar, which clamps the value to its range, so its valueChanged slot updates
// topRow_ and repaints.
void CellGrid::SetTopRow(int row) { vbar_->setValue(row - 1); }

int CellGrid::FixedWidth() const {
  // Only column 0 can be fixed. Without widths there is no fixed width.
  return fixedCols_ > 0 && !colWidths_.empty() ? colWidths_[0] + LineWidth : 0;
}

int CellGrid::FixedHeight() const { return kPitch; }

int CellGrid::Px(int pixels) const { return Zoomed(pixels, zoom_); }

QRect CellGrid::PxRect(const QRect& rect) const {
  // Each edge is scaled on its own, so a cell at x 10 with width 20 spans Px(10) to Px(30) - 1 and
  // its right neighbour starts at Px(30).
  if (zoom_ == 1.0 || rect.isEmpty()) return rect;
  return QRect(QPoint(Px(rect.left()), Px(rect.top())),
               QPoint(Px(rect.left() + rect.width()) - 1, Px(rect.top() + rect.height()) - 1));
}

// The grid was given the zoomed size of its size at 100 %: rounding back gives that size.
int CellGrid::Width100() const {
  return zoom_ == 1.0 ? width() : static_cast<int>(std::lround(width() / zoom_));
}

int CellGrid::Height100() const {
  return zoom_ == 1.0 ? height() : static_cast<int>(std::lround(height() / zoom_));
}

int CellGrid::ClientWidth() const {
  // isVisibleTo counts the bar as shown whenever Relayout turned it on, even before the grid
  // itself is on screen.
  return Width100() - 2 * BorderWidth - (vbar_->isVisibleTo(this) ? ScrollBarExtent : 0);
}

int CellGrid::ClientHeight() const {
  return Height100() - 2 * BorderWidth - (hbar_->isVisibleTo(this) ? ScrollBarExtent : 0);
}

int CellGrid::VisibleRows() const {
  int count = 0;
  // Counts the rows that fit whole below the header. With ClientHeight 100, rows start at 25, 50
  // and 75 and end at 49, 74 and 99, so the count is 3. It returns at least 1, even when no row
  // fits.
  for (int y = FixedHeight(); y + RowHeight <= ClientHeight(); y += kPitch) ++count;
  return std::max(count, 1);
}

// The top row is never below 1, the first scrollable row.
int CellGrid::MaxTopRow() const { return std::max(1, RowCount() - VisibleRows()); }

// Adds widths from the right to find the lowest left column from which all later columns fit
// beside the fixed one. For widths {w0, 50, 60, 70} with one fixed column and room 140: 70 fits,
// 70+1+60=131 fits, and 131+1+50=182 does not, so the answer is column 2.
int CellGrid::MaxLeftCol() const {
  const int room = ClientWidth() - FixedWidth();
  int left = ColCount() - 1;
  int used = left >= fixedCols_ ? colWidths_[left] : 0;
  while (left - 1 >= fixedCols_ && used + LineWidth + colWidths_[left - 1] <= room) {
    --left;
    used += LineWidth + colWidths_[left];
  }
  return std::max(left, fixedCols_);
}

void CellGrid::Relayout() {
  // The last row and column need no line after them to fit.
  int totalW = -LineWidth, totalH = RowCount() * kPitch - LineWidth;
  for (int w : colWidths_) totalW += w + LineWidth;
  const int innerW = Width100() - 2 * BorderWidth, innerH = Height100() - 2 * BorderWidth;
  // Each bar takes 16 pixels from the other direction, so one bar can force the other. If only the
  // vertical bar is needed, the columns must still fit in the width less 16, and the same holds
  // the other way round.
  bool needV = totalH > innerH, needH = totalW > innerW;
  if (needV && !needH) needH = totalW > innerW - ScrollBarExtent;
  if (needH && !needV) needV = totalH > innerH - ScrollBarExtent;
  vbar_->setVisible(needV);
  hbar_->setVisible(needH);
  // The bars at the zoom, along the grid's own edges.
  const int border = Px(BorderWidth), extent = Px(ScrollBarExtent);
  vbar_->setGeometry(width() - border - extent, border, extent,
                     height() - 2 * border - (needH ? extent : 0));
  hbar_->setGeometry(border, height() - border - extent,
                     width() - 2 * border - (needV ? extent : 0), extent);
  // A hidden bar gets range 0, which sets its value to 0 and sends the view back to the start.
  vbar_->setRange(0, needV ? MaxTopRow() - 1 : 0);
  vbar_->setPageStep(VisibleRows());
  vbar_->setSingleStep(1);
  hbar_->setRange(0, needH ? MaxLeftCol() - fixedCols_ : 0);
  hbar_->setPageStep(1);
  hbar_->setSingleStep(1);
  // Read back from the bars, because setting a range can clamp a value, and a value that does not
  // change sends no signal.
  topRow_ = 1 + vbar_->value();
  leftCol_ = fixedCols_ + hbar_->value();
  update();
}

void CellGrid::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  Relayout();
}

// Gives 0 for the fixed column and -1 for a column scrolled off to the left. Any other column is
// placed after the fixed width plus the widths and lines from leftCol_ on.
int CellGrid::ColLeft(int col) const {
  if (col < fixedCols_) return 0;
  if (col < leftCol_) return -1;
  int x = FixedWidth();
  for (int c = leftCol_; c < col; ++c) x += colWidths_[c] + LineWidth;
  return x;
}

// Row 0 is the header and always sits at the top. Rows above topRow_ give -1.
int CellGrid::RowTop(int row) const {
  if (row == 0) return 0;
  if (row < topRow_) return -1;
  return FixedHeight() + (row - topRow_) * kPitch;
}

QRect CellGrid::CellRect100(int row, int col) const {
  if (row < 0 || row >= RowCount() || col < 0 || col >= ColCount()) return QRect();
  const int x = ColLeft(col), y = RowTop(row);
  // A cell that starts at or past the client edge is not shown. A partly visible cell keeps its
  // full width and is cut by the clip when painting.
  if (x < 0 || y < 0 || x >= ClientWidth() || y >= ClientHeight()) return QRect();
  return QRect(BorderWidth + x, BorderWidth + y, colWidths_[col], RowHeight);
}

QRect CellGrid::CellRect(int row, int col) const { return PxRect(CellRect100(row, col)); }

QFont CellGrid::CellFont(int row, int col) const {
  // The test is col == 0, not the count of fixed columns, so column 0 is bold even in a grid
  // without a fixed column.
  return row == 0 || col == 0 ? bold_ : regular_;
}

QPoint CellGrid::TextOrigin(int row, int col) const {
  const QRect r = CellRect(row, col);
  if (r.isEmpty()) return QPoint();
  const QFontMetrics fm(CellFont(row, col));
  const int tw = fm.horizontalAdvance(Q(Cell(row, col)));
  const int th = fm.height();
  // div truncates towards zero, also for a text wider than its cell
  return QPoint(r.left() + (r.width() - tw) / 2, r.top() + (r.height() - th) / 2);
}

void CellGrid::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  const int border = Px(BorderWidth), extent = Px(ScrollBarExtent);
  // Computed at the zoom, unlike ClientWidth, so that it matches the drawn geometry of the bars.
  const QRect client(border, border,
                     width() - 2 * border - (vbar_->isVisibleTo(this) ? extent : 0),
                     height() - 2 * border - (hbar_->isVisibleTo(this) ? extent : 0));
  p.fillRect(client, kWindowColor);
  p.save();
  p.setClipRect(client);
  for (int row = 0; row < RowCount(); ++row) {
    for (int col = 0; col < ColCount(); ++col) {
      const QRect at100 = CellRect100(row, col);
      if (at100.isEmpty()) continue;
      const QRect cell = PxRect(at100);
      // the line to the right of and below the cell
      p.fillRect(PxRect(QRect(at100.right() + 1, at100.top(), LineWidth,
                              at100.height() + LineWidth)),
                 kLineColor);
      p.fillRect(PxRect(QRect(at100.left(), at100.bottom() + 1, at100.width(), LineWidth)),
                 kLineColor);
      // The header row and the fixed column get the grey fill. Their neighbours draw the lines to
      // the left of and above each cell, so every inner line is drawn once.
      const bool fixed = row == 0 || col < fixedCols_;
      p.save();
      // Clipped to the cell within the client area, so a wide text cannot run into its neighbours
      // or over the bars.
      p.setClipRect(cell.intersected(client));
      p.fillRect(cell, fixed ? kFixedColor : kWindowColor);
      const QFont font = CellFont(row, col);
      p.setFont(font);
      p.setPen(row == 0 ? QColor(Qt::black) : textColor_);
      const QPoint origin = TextOrigin(row, col);
      // TextOrigin gives the top of the text, so the ascent is added to reach the baseline that
      // drawText expects.
      p.drawText(origin.x(), origin.y() + QFontMetrics(font).ascent(), Q(Cell(row, col)));
      p.restore();
    }
  }
  p.restore();
  // The square where the two bars meet would otherwise keep the cell background, so it takes the
  // window colour.
  if (vbar_->isVisible() && hbar_->isVisible())
    p.fillRect(QRect(width() - border - extent, height() - border - extent, extent, extent),
               palette().color(QPalette::Window));
  p.end();
  QFrame::paintEvent(event);  // the border
}

void CellGrid::wheelEvent(QWheelEvent* event) {
  // Each 120 units of wheel delta scroll one row. A smaller delta truncates to 0 and goes to the
  // base class, as does any wheel event when there is no vertical bar.
  const int steps = event->angleDelta().y() / 120;
  if (steps != 0 && vbar_->isVisible()) {
    vbar_->setValue(vbar_->value() - steps);
    event->accept();
    return;
  }
  QFrame::wheelEvent(event);
}

void CellGrid::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    // Keys only move the bars, which stop at their ends. Page keys move by the count of whole
    // visible rows. Other keys go to the base class without being accepted.
    case Qt::Key_Down: vbar_->setValue(vbar_->value() + 1); break;
    case Qt::Key_Up: vbar_->setValue(vbar_->value() - 1); break;
    case Qt::Key_PageDown: vbar_->setValue(vbar_->value() + VisibleRows()); break;
    case Qt::Key_PageUp: vbar_->setValue(vbar_->value() - VisibleRows()); break;
    case Qt::Key_Right: hbar_->setValue(hbar_->value() + 1); break;
    case Qt::Key_Left: hbar_->setValue(hbar_->value() - 1); break;
    default: QFrame::keyPressEvent(event); return;
  }
  event->accept();
}
