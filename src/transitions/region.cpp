// SPDX-License-Identifier: GPL-3.0-or-later
#include "transitions/region.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace lumagrove {
namespace {

// The pixels whose centres lie in [from, to): x with from <= x + 0.5 < to.
Span centresIn(double from, double to) {
  // A pixel x counts when x + 0.5 >= from, so both ends are shifted by half a pixel and rounded
  // up. From 2.5 to 5.5 gives [2, 5): centre 2.5 is in, centre 5.5 is not, so shapes sharing an
  // edge neither overlap nor leave a gap.
  return {static_cast<int>(std::ceil(from - 0.5)), static_cast<int>(std::ceil(to - 0.5))};
}

Rect normalised(Rect r) {
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  return r;
}

}  // namespace

// Relies on ascending rows: the first span gives the top and the last gives the row count. Spans
// on rows 5, 5 and 7 count up as 0, 2, 0, 1 and sum to row starts 0, 2, 2, 3, which leaves row 6
// empty.
Region Region::fromSortedRowSpans(const std::vector<RowSpan>& spans) {
  Region region;
  if (spans.empty()) return region;
  region.top_ = spans.front().y;
  const int rows = spans.back().y - region.top_ + 1;
  region.rowStart_.assign(static_cast<std::size_t>(rows) + 1, 0);
  region.spans_.reserve(spans.size());
  for (const RowSpan& s : spans) {
    region.spans_.push_back({s.x0, s.x1});
    ++region.rowStart_[s.y - region.top_ + 1];
  }
  for (int y = 0; y < rows; ++y) region.rowStart_[y + 1] += region.rowStart_[y];
  return region;
}

Region Region::fromRowSpans(std::vector<RowSpan>& spans) {
  // Empty spans go first, so the top and bottom rows found below really hold pixels. This shrinks
  // the caller's vector.
  std::erase_if(spans, [](const RowSpan& s) { return s.x0 >= s.x1; });
  if (spans.empty()) return {};
  // Into row order by counting, then each row's few spans by their start.
  auto [low, high] = std::minmax_element(spans.begin(), spans.end(), [](const RowSpan& a, const RowSpan& b) {
    return a.y < b.y;
  });
  const int top = low->y, rows = high->y - top + 1;
  std::vector<int> start(static_cast<std::size_t>(rows) + 1, 0);
  for (const RowSpan& s : spans) ++start[s.y - top + 1];
  for (int y = 0; y < rows; ++y) start[y + 1] += start[y];
  std::vector<RowSpan> ordered(spans.size());
  // A separate cursor per row, because `start` is still needed as the bounds of each row's sort.
  std::vector<int> next(start.begin(), start.end() - 1);
  for (const RowSpan& s : spans) ordered[next[s.y - top]++] = s;
  for (int y = 0; y < rows; ++y) {
    std::sort(ordered.begin() + start[y], ordered.begin() + start[y + 1],
              [](const RowSpan& a, const RowSpan& b) { return a.x0 < b.x0; });
  }
  // Spans of a row that touch or overlap become one.
  std::size_t kept = 0;
  // Merging works in place, since `kept` never passes the span being read. [0, 4), [4, 6), [8, 9)
  // becomes [0, 6), [8, 9).
  for (const RowSpan& s : ordered) {
    RowSpan* last = kept > 0 ? &ordered[kept - 1] : nullptr;
    if (last && last->y == s.y && s.x0 <= last->x1) {
      // The later span may end inside the earlier one, so the larger end wins.
      last->x1 = std::max(last->x1, s.x1);
    } else {
      ordered[kept++] = s;
    }
  }
  ordered.resize(kept);
  return fromSortedRowSpans(ordered);
}

Region Region::rectangle(const Rect& r) {
  if (r.empty()) return {};
  std::vector<RowSpan> spans;
  spans.reserve(static_cast<std::size_t>(r.height()));
  for (int y = r.top; y < r.bottom; ++y) spans.push_back({y, r.left, r.right});
  return fromSortedRowSpans(spans);
}

Region Region::ellipse(const Rect& r) { return roundRect(r, r.width(), r.height()); }

Region Region::roundRect(Rect r, int ew, int eh) {
  r = normalised(r);
  if (r.empty()) return {};
  // Corners are limited to the rectangle's size, so opposite curves meet at most in the middle and
  // `upper` never exceeds `lower`.
  ew = std::min(std::abs(ew), r.width());
  eh = std::min(std::abs(eh), r.height());
  if (ew == 0 || eh == 0) return rectangle(r);
  const double rx = ew / 2.0, ry = eh / 2.0;
  const double upper = r.top + ry, lower = r.bottom - ry;  // centres of the corner ellipses
  std::vector<RowSpan> spans;
  spans.reserve(static_cast<std::size_t>(r.height()));
  for (int y = r.top; y < r.bottom; ++y) {
    const double centre = y + 0.5;
    double inset = 0;  // how far the curve stands in from the sides on this row
    if (centre < upper || centre > lower) {
      const double dy = (centre < upper ? upper - centre : centre - lower) / ry;
      if (dy >= 1) continue;
      // For a 10 x 10 ellipse at 0, row 0 has dy = 4.5 / 5 = 0.9 and an inset of about 2.82, so
      // the row covers [3, 7).
      inset = rx - rx * std::sqrt(1 - dy * dy);
    }
    const Span span = centresIn(r.left + inset, r.right - inset);
    if (span.x0 < span.x1) spans.push_back({y, span.x0, span.x1});
  }
  return fromSortedRowSpans(spans);
}

// Each row's centre line is cut with every edge, and the stretches with a non-zero winding sum are
// filled. Corners may run either way round.
Region Region::polygon(std::span<const Point> points) {
  if (points.size() < 3) return {};
  auto [low, high] = std::minmax_element(points.begin(), points.end(), [](Point a, Point b) { return a.y < b.y; });
  std::vector<RowSpan> spans;
  std::vector<std::pair<double, int>> crossings;  // x and winding direction
  for (int y = low->y; y < high->y; ++y) {
    const double centre = y + 0.5;
    crossings.clear();
    for (std::size_t i = 0; i < points.size(); ++i) {
      const Point p = points[i], q = points[(i + 1) % points.size()];
      // A horizontal edge never crosses a centre line and would divide by zero below.
      if (p.y == q.y) continue;
      const bool down = q.y > p.y;
      if (centre < std::min(p.y, q.y) || centre >= std::max(p.y, q.y)) continue;
      // For (0,0), (4,4), (0,4), row 1 has its centre at 1.5 and crosses at x = 1.5 downwards and
      // x = 0 upwards, which fills [0, 1).
      crossings.push_back({p.x + (centre - p.y) * (q.x - p.x) / double(q.y - p.y), down ? 1 : -1});
    }
    std::sort(crossings.begin(), crossings.end());
    int winding = 0;
    // The polygon is closed, so the sum is back at 0 after the last crossing and nothing needs
    // filling beyond it. Neighbouring stretches may touch or hold no pixel; fromRowSpans tidies
    // both.
    for (std::size_t k = 0; k + 1 < crossings.size(); ++k) {
      winding += crossings[k].second;
      if (winding == 0) continue;
      const Span span = centresIn(crossings[k].first, crossings[k + 1].first);
      spans.push_back({y, span.x0, span.x1});
    }
  }
  return fromRowSpans(spans);
}

Region Region::triangle(Point a, Point b, Point c) {
  const Point points[] = {a, b, c};
  return polygon(points);
}

// Gathers the spans of all parts and merges them once, so parts may overlap and come in any order.
Region Region::unionOf(std::span<const Region> parts) {
  std::vector<RowSpan> spans;
  for (const Region& part : parts) {
    for (int y = part.top_; y < part.top_ + part.rowCount(); ++y) {
      for (Span s : part.row(y)) spans.push_back({y, s.x0, s.x1});
    }
  }
  return fromRowSpans(spans);
}

// `inside` must be false for (false, false): a run is only written out when the sweep leaves it,
// and after the last edge both flags are false.
template <typename Inside>
Region Region::combine(const Region& a, const Region& b, Inside inside) {
  if (a.empty() && b.empty()) return {};
  // An empty region has top_ 0, which must not stretch the range towards row 0.
  const int top = a.empty() ? b.top_ : b.empty() ? a.top_ : std::min(a.top_, b.top_);
  const int bottom = std::max(a.top_ + a.rowCount(), b.top_ + b.rowCount());
  std::vector<RowSpan> out;
  for (int y = top; y < bottom; ++y) {
    // One sweep over both rows' edges; each row's spans are sorted and apart.
    const auto sa = a.row(y), sb = b.row(y);
    const std::size_t na = sa.size() * 2, nb = sb.size() * 2;
    auto edge = [](std::span<const Span> spans, std::size_t e) { return e % 2 ? spans[e / 2].x1 : spans[e / 2].x0; };
    std::size_t ea = 0, eb = 0;
    bool inA = false, inB = false, was = false;
    int start = 0;
    while (ea < na || eb < nb) {
      // A row with no edges left yields INT_MAX, so the other row's edge is taken.
      const int x = std::min(ea < na ? edge(sa, ea) : INT_MAX, eb < nb ? edge(sb, eb) : INT_MAX);
      // Edges at the same x are both applied before `inside` is asked, so [0, 5) | [5, 9) runs on
      // as [0, 9). For [0, 10) - [3, 6) the sweep writes [0, 3) at 3 and [6, 10) at 10.
      if (ea < na && edge(sa, ea) == x) inA = !inA, ++ea;
      if (eb < nb && edge(sb, eb) == x) inB = !inB, ++eb;
      const bool now = inside(inA, inB);
      if (now && !was) start = x;
      if (!now && was && x > start) out.push_back({y, start, x});
      was = now;
    }
  }
  return fromSortedRowSpans(out);
}

Region Region::operator&(const Region& other) const {
  return combine(*this, other, [](bool a, bool b) { return a && b; });
}
Region Region::operator|(const Region& other) const {
  return combine(*this, other, [](bool a, bool b) { return a || b; });
}
Region Region::operator^(const Region& other) const {
  return combine(*this, other, [](bool a, bool b) { return a != b; });
}
Region Region::operator-(const Region& other) const {
  return combine(*this, other, [](bool a, bool b) { return a && !b; });
}

// Rows outside the region give an empty span, which lets combine ask both regions for any row. The
// result points into spans_, so it must not outlive the region.
std::span<const Span> Region::row(int y) const {
  const int index = y - top_;
  if (index < 0 || index >= rowCount()) return {};
  return std::span<const Span>(spans_).subspan(rowStart_[index], rowStart_[index + 1] - rowStart_[index]);
}

Rect Region::bounds() const {
  if (empty()) return {};
  int left = spans_.front().x0, right = spans_.front().x1;
  for (Span s : spans_) left = std::min(left, s.x0), right = std::max(right, s.x1);
  // A non-empty region has a span in some row, so both searches below stop.
  int first = 0, last = rowCount() - 1;
  while (row(top_ + first).empty()) ++first;
  while (row(top_ + last).empty()) --last;
  return {left, top_ + first, right, top_ + last + 1};
}

bool Region::contains(int x, int y) const {
  for (Span s : row(y)) {
    if (s.x0 <= x && x < s.x1) return true;
  }
  return false;
}

void Region::copyInside(const QImage& source, QImage& target) const {
  const int width = std::min(source.width(), target.width()), height = std::min(source.height(), target.height());
  for (int y = std::max(0, top_); y < std::min(height, top_ + rowCount()); ++y) {
    const auto* from = reinterpret_cast<const uint32_t*>(source.constScanLine(y));
    auto* to = reinterpret_cast<uint32_t*>(target.scanLine(y));
    for (Span s : row(y)) {
      // Spans may reach past the picture: [-3, 5) on a width of 4 copies pixels 0 to 3, 16 bytes.
      const int x0 = std::max(0, s.x0), x1 = std::min(width, s.x1);
      // A span wholly outside ends with x0 >= x1; without this test a negative length would become
      // a huge unsigned size.
      if (x0 < x1) std::memcpy(to + x0, from + x0, static_cast<std::size_t>(x1 - x0) * 4);
    }
  }
}

}  // namespace lumagrove
