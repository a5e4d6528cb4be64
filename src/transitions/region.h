// SPDX-License-Identifier: GPL-3.0-or-later
// Regions of pixels for clipped copies: rectangles, ellipses, rounded
// rectangles and polygons (winding rule), and their intersection, union and
// exclusive or. A region is a set of horizontal spans per row. A pixel
// belongs to a shape when its centre lies inside it, so right and bottom
// edges are exclusive and a rectangle region is exactly its rectangle.
#pragma once

#include <QImage>
#include <span>
#include <vector>

#include "base/geometry.h"

namespace lumagrove {

struct Span {
  int x0, x1;  // [x0, x1)
};

struct Point {
  int x, y;
  friend bool operator==(const Point&, const Point&) = default;
};

class Region {
 public:
  Region() = default;

  static Region rectangle(const Rect& r);
  // The ellipse inscribed in `r`.
  static Region ellipse(const Rect& r);
  // `r` with corners rounded by quarter ellipses of width ew and height eh;
  // a rectangle when either is 0, the inscribed ellipse when `r` is no larger
  // than ew x eh. A rectangle given right to left or bottom to top is
  // normalised.
  static Region roundRect(Rect r, int ew, int eh);
  // The polygon through `points`, closed, filled by the winding rule.
  static Region polygon(std::span<const Point> points);
  static Region triangle(Point a, Point b, Point c);
  // Every region of `parts` joined.
  static Region unionOf(std::span<const Region> parts);

  Region operator&(const Region& other) const;
  Region operator|(const Region& other) const;
  Region operator^(const Region& other) const;
  Region operator-(const Region& other) const;  // what lies in this and not in `other`

  bool empty() const { return spans_.empty(); }
  Rect bounds() const;
  bool contains(int x, int y) const;
  int top() const { return top_; }
  int rowCount() const { return static_cast<int>(rowStart_.empty() ? 0 : rowStart_.size() - 1); }
  std::span<const Span> row(int y) const;

  // Copies the pixels of `source` inside the region into the same place of
  // `target` (both 32 bits a pixel, of one size); what lies outside the
  // pictures is left out.
  void copyInside(const QImage& source, QImage& target) const;

 private:
  struct RowSpan {
    int y, x0, x1;
  };
  template <typename Inside>
  static Region combine(const Region& a, const Region& b, Inside inside);
  // Spans in any order, overlapping or not.
  static Region fromRowSpans(std::vector<RowSpan>& spans);
  // Spans row by row, each row's sorted and apart.
  static Region fromSortedRowSpans(const std::vector<RowSpan>& spans);

  int top_ = 0;
  std::vector<int> rowStart_;  // row y's spans are spans_[rowStart_[y - top_] .. rowStart_[y - top_ + 1])
  std::vector<Span> spans_;
};

}  // namespace lumagrove
