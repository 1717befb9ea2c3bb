// Curves flattened into chords: every chord within the deviation of the
// curve, not split far finer than needed, ending on the curve's end point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "platform/text/outline_flattening.h"

namespace text {
namespace {

struct Curve {
  const char* name;
  std::vector<Point2> controls;  // three for a quadratic, four for a cubic
};

Point2 Evaluate(const std::vector<Point2>& c, double t) {
  const double s = 1 - t;
  if (c.size() == 3)
    return {s * s * c[0].x + 2 * s * t * c[1].x + t * t * c[2].x, s * s * c[0].y + 2 * s * t * c[1].y + t * t * c[2].y};
  return {s * s * s * c[0].x + 3 * s * s * t * c[1].x + 3 * s * t * t * c[2].x + t * t * t * c[3].x,
          s * s * s * c[0].y + 3 * s * s * t * c[1].y + 3 * s * t * t * c[2].y + t * t * t * c[3].y};
}

double DistanceToSegment(Point2 p, Point2 a, Point2 b) {
  const double dx = b.x - a.x, dy = b.y - a.y, lengthSquared = dx * dx + dy * dy;
  const double t = lengthSquared > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared, 0.0, 1.0) : 0;
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// The farthest any point of the curve lies from the polyline.
double LargestDeviation(const std::vector<Point2>& controls, const Contour& polyline) {
  double largest = 0;
  constexpr int kSamples = 2000;
  for (int i = 0; i <= kSamples; ++i) {
    const Point2 p = Evaluate(controls, static_cast<double>(i) / kSamples);
    double nearest = std::numeric_limits<double>::max();
    for (size_t k = 0; k + 1 < polyline.size(); ++k)
      nearest = std::min(nearest, DistanceToSegment(p, polyline[k], polyline[k + 1]));
    largest = std::max(largest, nearest);
  }
  return largest;
}

Contour EvenSteps(const std::vector<Point2>& controls, int steps) {
  Contour out;
  for (int i = 0; i <= steps; ++i) out.push_back(Evaluate(controls, static_cast<double>(i) / steps));
  return out;
}

Contour Flatten(const Curve& curve, double deviation) {
  Contour out;
  const auto& c = curve.controls;
  if (c.size() == 3)
    FlattenQuadratic(c[0], c[1], c[2], deviation, out);
  else
    FlattenCubic(c[0], c[1], c[2], c[3], deviation, out);
  return out;
}

const Curve kCurves[] = {
    {"quadratic arch", {{0, 0}, {0.5, 1}, {1, 0}}},
    {"shallow quadratic", {{0, 0}, {0.3, 0.05}, {0.6, 0}}},
    {"bowl-like cubic", {{0, 0}, {0, 0.55}, {0.45, 1}, {1, 1}}},
    {"s-shaped cubic", {{0, 0}, {0.6, 0.4}, {-0.1, 0.6}, {0.5, 1}}},
    {"small tight cubic", {{0, 0}, {0.02, 0}, {0.03, 0.01}, {0.03, 0.03}}},
};

TEST(OutlineFlattening, ChordsStayWithinTheDeviationWithoutNeedlessSplitting) {
  for (const double deviation : {0.001, 0.01}) {
    for (const Curve& curve : kCurves) {
      SCOPED_TRACE(testing::Message() << curve.name << " at deviation " << deviation);
      Contour polyline{curve.controls.front()};
      const Contour flat = Flatten(curve, deviation);
      polyline.insert(polyline.end(), flat.begin(), flat.end());
      ASSERT_FALSE(flat.empty());
      EXPECT_EQ(flat.back().x, curve.controls.back().x);
      EXPECT_EQ(flat.back().y, curve.controls.back().y);
      EXPECT_LE(LargestDeviation(curve.controls, polyline), deviation * 1.0001);
      // Not split far finer than the fewest even steps that would do.
      int fewest = 1;
      while (LargestDeviation(curve.controls, EvenSteps(curve.controls, fewest)) > deviation) ++fewest;
      EXPECT_LE(static_cast<int>(flat.size()), 2 * fewest);
    }
  }
}

// Control points evenly along a line: the curve is its own chord.
TEST(OutlineFlattening, StraightControlsGiveOneSegment) {
  Contour out;
  FlattenQuadratic({0, 0}, {0.5, 0.5}, {1, 1}, 0.001, out);
  FlattenCubic({1, 1}, {1 + 1.0 / 3, 1 + 1.0 / 3}, {1 + 2.0 / 3, 1 + 2.0 / 3}, {2, 2}, 0.001, out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].x, 1);
  EXPECT_EQ(out[1].x, 2);
}

}  // namespace
}  // namespace text
