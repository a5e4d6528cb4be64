// SPDX-License-Identifier: GPL-3.0-or-later
// Regions against pixel tests written independently: a pixel belongs to a
// shape when its centre lies inside it.
#include "transitions/region.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace lumagrove {
namespace {

enum class Side { Inside, Outside, OnEdge };
using PixelTest = std::function<Side(double x, double y)>;  // at a pixel's centre

// Every pixel of `area` is in `region` exactly when `test` says inside;
// pixels whose centre lies on the shape's edge may go either way.
void expectRegion(const Region& region, const PixelTest& test, const Rect& area) {
  int wrong = 0;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      Side side = test(x + 0.5, y + 0.5);
      if (side == Side::OnEdge) continue;
      if (region.contains(x, y) != (side == Side::Inside)) {
        if (++wrong <= 5) ADD_FAILURE() << "pixel " << x << "," << y << " should be " << (side == Side::Inside ? "in" : "out");
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

// The ellipse inscribed in r: ((x - cx)/rx)² + ((y - cy)/ry)² < 1.
PixelTest inEllipse(double l, double t, double r, double b) {
  return [=](double x, double y) {
    const double dx = (x - (l + r) / 2) / ((r - l) / 2), dy = (y - (t + b) / 2) / ((b - t) / 2);
    const double v = dx * dx + dy * dy;
    return std::abs(v - 1) < 1e-9 ? Side::OnEdge : v < 1 ? Side::Inside : Side::Outside;
  };
}

PixelTest inRect(const Rect& r) {
  return [=](double x, double y) { return x > r.left && x < r.right && y > r.top && y < r.bottom ? Side::Inside : Side::Outside; };
}

// The winding number of a closed polygon around (x, y), by the angles its
// edges turn through; on an edge when the point lies on one.
PixelTest inPolygon(std::vector<Point> points) {
  return [points](double x, double y) {
    double turned = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
      const Point p = points[i], q = points[(i + 1) % points.size()];
      const double ax = p.x - x, ay = p.y - y, bx = q.x - x, by = q.y - y;
      const double cross = ax * by - ay * bx, dot = ax * bx + ay * by;
      if (std::abs(cross) < 1e-12 && dot <= 0) return Side::OnEdge;
      turned += std::atan2(cross, dot);
    }
    return std::abs(std::lround(turned / (2 * M_PI))) != 0 ? Side::Inside : Side::Outside;
  };
}

TEST(RegionTest, RectanglesAreExactlyTheirRectangle) {
  Region r = Region::rectangle({3, 4, 10, 9});
  EXPECT_EQ(r.bounds(), (Rect{3, 4, 10, 9}));
  expectRegion(r, inRect({3, 4, 10, 9}), {0, 0, 14, 14});
  EXPECT_TRUE(Region::rectangle({5, 5, 5, 9}).empty());
}

TEST(RegionTest, EllipsesAreInscribedInTheirRectangle) {
  for (Rect r : {Rect{0, 0, 40, 20}, Rect{-7, 3, 30, 60}, Rect{10, 10, 13, 12}, Rect{0, 0, 1, 1}, Rect{375, 225, 625, 375}}) {
    SCOPED_TRACE(::testing::Message() << r.left << "," << r.top << " " << r.width() << "x" << r.height());
    Region e = Region::ellipse(r);
    expectRegion(e, inEllipse(r.left, r.top, r.right, r.bottom), {r.left - 2, r.top - 2, r.right + 2, r.bottom + 2});
    Rect b = e.bounds();
    EXPECT_TRUE(b.left >= r.left && b.top >= r.top && b.right <= r.right && b.bottom <= r.bottom);
  }
}

TEST(RegionTest, RoundedRectanglesHaveQuarterEllipseCorners) {
  const Rect r{10, 20, 110, 80};  // 100 x 60, corners 40 x 30
  Region rr = Region::roundRect(r, 40, 30);
  PixelTest test = [&](double x, double y) {
    // The corner ellipses' centres stand 20 and 15 in from the sides.
    double cx = std::clamp(x, r.left + 20.0, r.right - 20.0), cy = std::clamp(y, r.top + 15.0, r.bottom - 15.0);
    if (cx == x || cy == y) return inRect(r)(x, y);
    return inEllipse(cx - 20, cy - 15, cx + 20, cy + 15)(x, y);
  };
  expectRegion(rr, test, {0, 0, 130, 100});
  // No corner size: the rectangle; corners as large as the rectangle: the ellipse.
  for (auto [ew, eh] : {std::pair{0, 30}, {40, 0}}) expectRegion(Region::roundRect(r, ew, eh), inRect(r), {0, 0, 130, 100});
  expectRegion(Region::roundRect(r, 500, 400), inEllipse(10, 20, 110, 80), {0, 0, 130, 100});
  // Given right to left and bottom to top, it is the same region.
  expectRegion(Region::roundRect({110, 80, 10, 20}, 40, 30), test, {0, 0, 130, 100});
}

TEST(RegionTest, PolygonsFillByTheWindingRule) {
  const std::vector<std::vector<Point>> polygons = {
      {{0, 0}, {0, 150}, {250, 0}},               // a right triangle
      {{50, 30}, {10, 90}, {97, 61}},             // a slanting one
      {{20, 0}, {32, 38}, {0, 14}, {40, 14}, {8, 38}},  // a pentagram: its centre has winding 2
      {{0, 0}, {40, 0}, {40, 40}, {0, 40}, {0, 0}},     // a closed square
  };
  for (const auto& points : polygons) {
    Region p = Region::polygon(points);
    expectRegion(p, inPolygon(points), {-5, -5, 260, 160});
  }
  // The pentagram's centre is filled, as the winding rule wants.
  EXPECT_TRUE(Region::polygon(polygons[2]).contains(20, 20));
  EXPECT_TRUE(Region::triangle({5, 5}, {5, 5}, {9, 9}).empty());  // no area
}

TEST(RegionTest, IntersectionUnionAndExclusiveOrArePixelwise) {
  const Region a = Region::ellipse({0, 0, 60, 40}), b = Region::rectangle({30, 10, 90, 70});
  struct Case {
    Region result;
    std::function<bool(bool, bool)> rule;
  };
  const Case cases[] = {{a & b, [](bool x, bool y) { return x && y; }},
                        {a | b, [](bool x, bool y) { return x || y; }},
                        {a ^ b, [](bool x, bool y) { return x != y; }},
                        {Region::unionOf(std::vector<Region>{a, b, Region::rectangle({100, 0, 105, 5})}),
                         [](bool x, bool y) { return x || y; }}};
  for (const auto& c : cases) {
    for (int y = -2; y < 72; ++y) {
      for (int x = -2; x < 95; ++x) {
        ASSERT_EQ(c.result.contains(x, y), c.rule(a.contains(x, y), b.contains(x, y))) << x << "," << y;
      }
    }
  }
  EXPECT_TRUE((Region::rectangle({0, 0, 5, 5}) & Region::rectangle({5, 0, 9, 5})).empty());
  EXPECT_EQ((Region::rectangle({0, 0, 5, 5}) ^ Region::rectangle({0, 0, 5, 5})).bounds(), Rect{});
}

TEST(RegionTest, CopyInsideTouchesOnlyTheRegionAndThePicture) {
  QImage source(20, 10, QImage::Format_ARGB32), target(20, 10, QImage::Format_ARGB32);
  source.fill(Qt::red);
  target.fill(Qt::blue);
  Region::ellipse({-10, -5, 30, 15}).copyInside(source, target);  // reaches past every side
  const Region clipped = Region::ellipse({-10, -5, 30, 15});
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 20; ++x) {
      EXPECT_EQ(target.pixel(x, y), clipped.contains(x, y) ? qRgb(255, 0, 0) : qRgb(0, 0, 255)) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace lumagrove
