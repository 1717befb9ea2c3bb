// The flat face of a letter under the non-zero rule: contours of one
// direction merge where they overlap, a contour of the other direction
// inside one cuts a hole; every triangle comes out counter-clockwise.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/text/cap_tessellation.h"

namespace text {
namespace {

// With x0 < x1 and y0 < y1 the corners run counter-clockwise, y pointing up. Reversing the list
// turns the direction without moving a corner.
Contour Square(double x0, double y0, double x1, double y1, bool counterClockwise) {
  Contour c{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  if (!counterClockwise) std::reverse(c.begin(), c.end());
  return c;
}

// The cross product of two edges from the first corner, where i is the position of that corner in
// indices. It is positive for a counter-clockwise triangle: (0,0), (2,0), (2,2) gives 2 * 2 - 0 *
// 2 = 4, an area of 2.
double TwiceArea(const CapTriangles& cap, size_t i) {
  const Point2 &a = cap.points[cap.indices[i]], &b = cap.points[cap.indices[i + 1]], &c = cap.points[cap.indices[i + 2]];
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// A point counts only when strictly left of all three edges, so one lying on an edge shared by two
// triangles is reported as uncovered. Probes therefore need to keep off edges the tessellation may
// choose.
bool Covers(const CapTriangles& cap, double x, double y) {
  for (size_t i = 0; i < cap.indices.size(); i += 3) {
    const Point2 &a = cap.points[cap.indices[i]], &b = cap.points[cap.indices[i + 1]],
                 &c = cap.points[cap.indices[i + 2]];
    auto side = [&](const Point2& p, const Point2& q) { return (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x); };
    if (side(a, b) > 0 && side(b, c) > 0 && side(c, a) > 0) return true;
  }
  return false;
}

TEST(CapTessellation, NonZeroFillMergesOverlapsAndKeepsHoles) {
  const struct {
    const char* name;
    std::vector<Contour> contours;
    std::vector<std::pair<Point2, bool>> probes;  // point, covered
    // Two squares of area 4 sharing a unit square cover 4 + 4 - 1 = 7; the ring covers 9 - 1 = 8.
    double area;
  } cases[] = {
      {"two overlapping squares of one direction",
       {Square(0, 0, 2, 2, true), Square(1, 1, 3, 3, true)},
       {{{0.3, 0.6}, true}, {{1.4, 1.7}, true}, {{2.6, 2.3}, true}, {{2.5, 0.5}, false}},
       7},
      {"the same, both clockwise",
       {Square(0, 0, 2, 2, false), Square(1, 1, 3, 3, false)},
       {{{1.4, 1.7}, true}, {{2.5, 0.5}, false}},
       7},
      {"a ring: inner square the other way",
       {Square(0, 0, 3, 3, true), Square(1, 1, 2, 2, false)},
       {{{0.4, 1.7}, true}, {{1.4, 1.7}, false}},
       8},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    const std::optional<CapTriangles> cap = TessellateCap(tc.contours);
    ASSERT_TRUE(cap.has_value());
    ASSERT_EQ(cap->indices.size() % 3, 0u);
    double area = 0;
    for (size_t i = 0; i < cap->indices.size(); i += 3) {
      EXPECT_GT(TwiceArea(*cap, i), 0);
      area += TwiceArea(*cap, i) / 2;
    }
    // The sum catches what the probes cannot: triangles lying over each other would count the
    // overlap twice and give 8 instead of 7.
    EXPECT_NEAR(area, tc.area, 1e-9);
    for (const auto& [p, covered] : tc.probes) EXPECT_EQ(Covers(*cap, p.x, p.y), covered) << p.x << ", " << p.y;
  }
}

}  // namespace
}  // namespace text
