// The grid of the memory views and of the parameter table: rows 24 pixels high with 1-pixel
// lines, one fixed header row and optionally a fixed first column, a sunken 2-pixel border, and
// scroll bars (16 pixels) that appear when the cells do not fit. The grid scrolls by whole rows
// and columns; the fixed row and column stay in place.
//
// Every cell is drawn by the grid itself: the text in "Times New Roman" 10, bold in the header
// row and in column 0, regular elsewhere, in the grid's text colour (black in the header row),
// centred in the cell - x = left + (cell width - text width) div 2, y = top + (cell height -
// text height) div 2 - and clipped to the cell, whose background it fills.
//
// At a zoom the grid is laid out in the pixels of 100 % (which rows and columns are shown,
// whether a scroll bar is needed) and drawn at the zoom: cells, lines, border and scroll bars as
// large as the zoom makes them, each text in a font of the zoomed size centred in its cell by
// the same rule. The grid's size is the zoomed size of its size at 100 %.
#pragma once

#include <QFont>
#include <QFrame>
#include <QScrollBar>
#include <string>
#include <vector>

class CellGrid : public QFrame {
  Q_OBJECT
public:
  static constexpr int RowHeight = 24;
  static constexpr int LineWidth = 1;
  static constexpr int BorderWidth = 2;
  static constexpr int ScrollBarExtent = 16;

  explicit CellGrid(QWidget* parent, double zoom = 1.0);
  double Zoom() const { return zoom_; }

  // Cells[row][col] in Windows-1251; row 0 is the header row.
  void SetCells(const std::vector<std::vector<std::string>>& cells);
  void SetColWidths(const std::vector<int>& widths);
  void SetFixedCols(int count);  // 0 or 1
  int RowCount() const { return static_cast<int>(cells_.size()); }
  int ColCount() const { return static_cast<int>(colWidths_.size()); }
  const std::string& Cell(int row, int col) const;

  // The first scrollable row and column shown.
  int TopRow() const { return topRow_; }
  int LeftCol() const { return leftCol_; }
  void SetTopRow(int row);
  QScrollBar* VertBar() const { return vbar_; }
  QScrollBar* HorzBar() const { return hbar_; }
  // Rows shown whole below the header row.
  int VisibleRows() const;

  // Where a cell is drawn now, in the grid's coordinates (at the zoom); empty when it is
  // scrolled away.
  QRect CellRect(int row, int col) const;
  // Where its text goes (top-left corner of the text), by the centring rule.
  QPoint TextOrigin(int row, int col) const;
  QFont CellFont(int row, int col) const;

  void SetTextColor(const QColor& c) { textColor_ = c; update(); }

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  void Relayout();
  // In the pixels of 100 %:
  int Width100() const;      // the grid's width and height
  int Height100() const;
  int FixedWidth() const;    // the fixed column with its line
  int FixedHeight() const;   // the header row with its line
  int ClientWidth() const;   // inside the border, without the scroll bar
  int ClientHeight() const;
  QRect CellRect100(int row, int col) const;
  // At the zoom: a length, and a rectangle by its edges (so that neighbours stay neighbours).
  int Px(int pixels) const;
  QRect PxRect(const QRect& rect) const;
  int MaxTopRow() const;
  int MaxLeftCol() const;
  int ColLeft(int col) const;
  int RowTop(int row) const;

  std::vector<std::vector<std::string>> cells_;
  std::vector<int> colWidths_;
  int fixedCols_ = 1;
  int topRow_ = 1;
  int leftCol_ = 1;
  QScrollBar* vbar_;
  QScrollBar* hbar_;
  QColor textColor_ = Qt::black;
  double zoom_;
  QFont regular_, bold_;
};
