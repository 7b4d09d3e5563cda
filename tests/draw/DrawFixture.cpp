/*
 * Helpers for pixel tests that read a Canvas one pixel at a time. They compare, count and check
 * colours over inclusive rectangles, and build point lists as columns, rows and their
 * concatenation. Dump renders a region as characters, so a failed ExpectColour shows the pixels
 * around the first wrong point.
 */
#include "DrawFixture.h"

#include <algorithm>

// Both bounds are inclusive. Black, background, white, lime and maroon map to '#', '.', 'w', 'L'
// and 'm', and any other colour shows as '?'. Each row ends with its y value.
std::string Dump(Canvas& c, int left, int top, int right, int bottom) {
  std::string s = "\n";
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      uint32_t p = c.Pixel(x, y);
      char ch = '?';
      if (p == clBlack)
        ch = '#';
      else if (p == kBack)
        ch = '.';
      else if (p == clWhite)
        ch = 'w';
      else if (p == clLime)
        ch = 'L';
      else if (p == clMaroon)
        ch = 'm';
      s += ch;
    }
    s += "  y=" + std::to_string(y) + "\n";
  }
  return s;
}

// QRect's right() and bottom() are inclusive, so the loops use <=. The first differing pixel,
// scanning row by row, is reported through where when it is not null.
bool SameRegion(Canvas& a, Canvas& b, const QRect& r, std::string* where) {
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (a.Pixel(x, y) != b.Pixel(x, y)) {
        if (where) *where = "first difference at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
        return false;
      }
  return true;
}

int CountColour(Canvas& c, const QRect& r, uint32_t colour) {
  int n = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (c.Pixel(x, y) == colour) ++n;
  return n;
}

// Counts every pixel that is neither the background colour nor the other colour.
int CountInk(Canvas& c, const QRect& r, uint32_t background, uint32_t other) {
  int n = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) {
      uint32_t p = c.Pixel(x, y);
      if (p != background && p != other) ++n;
    }
  return n;
}

// Brute-force search over strings of the prefix followed by up to 45 '7's and up to four each of
// 'r', 'f' and 'i', in that order. It returns the first string the canvas measures at exactly
// width, or "" when none matches.
std::string TextOfWidth(Canvas& c, const std::string& prefix, int width) {
  for (int digits = 0; digits <= 45; ++digits)
    for (int rs = 0; rs <= 4; ++rs)
      for (int fs = 0; fs <= 4; ++fs)
        for (int is = 0; is <= 4; ++is) {
          std::string t = prefix + std::string(digits, '7') + std::string(rs, 'r') +
                          std::string(fs, 'f') + std::string(is, 'i');
          if (c.TextWidth(t) == width) return t;
        }
  return std::string();
}

std::vector<QPoint> Col(int x, int y1, int y2) {
  std::vector<QPoint> v;
  for (int y = y1; y <= y2; ++y) v.emplace_back(x, y);
  return v;
}

std::vector<QPoint> Row(int y, int x1, int x2) {
  std::vector<QPoint> v;
  for (int x = x1; x <= x2; ++x) v.emplace_back(x, y);
  return v;
}

std::vector<QPoint> operator+(std::vector<QPoint> a, const std::vector<QPoint>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Only the first mismatch is reported. Its dump is clipped to the canvas, 8 pixels either side and
// 4 above and below.
void ExpectColour(Canvas& c, const std::vector<QPoint>& points, uint32_t colour,
                  const std::string& what) {
  for (const QPoint& p : points) {
    uint32_t got = c.Pixel(p.x(), p.y());
    if (got != colour) {
      ADD_FAILURE() << what << ": pixel (" << p.x() << ", " << p.y() << ") is " << std::hex
                    << got << ", expected " << colour << std::dec
                    << Dump(c, std::max(0, p.x() - 8), std::max(0, p.y() - 4),
                            std::min(c.Width() - 1, p.x() + 8),
                            std::min(c.Height() - 1, p.y() + 4));
      return;
    }
  }
}

// Returns the greatest number of differing pixels found in any single row of the w by h box; the
// right and bottom edges are exclusive here.
int LongestDifferingRow(Canvas& a, Canvas& b, int x, int y, int w, int h) {
  int best = 0;
  for (int row = y; row < y + h; ++row) {
    int n = 0;
    for (int col = x; col < x + w; ++col)
      if (a.Pixel(col, row) != b.Pixel(col, row)) ++n;
    best = std::max(best, n);
  }
  return best;
}
