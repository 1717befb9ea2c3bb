#include "platform/text/outline_flattening.h"

#include <algorithm>
#include <cmath>

namespace text {
namespace {

double Length(double x, double y) { return std::hypot(x, y); }

// A chord over a parameter span h strays from the curve by at most
// h^2 / 8 times the largest second derivative; split so that stays within
// the deviation.
int SegmentsFor(double largestSecondDerivative, double deviation) {
  if (largestSecondDerivative <= 0 || deviation <= 0) return 1;
  const double segments = std::ceil(std::sqrt(largestSecondDerivative / (8 * deviation)));
  // A curve a whole em long at a thousandth's deviation needs about 30;
  // the cap only guards against absurd control points.
  constexpr double kMostSegments = 1024;
  return static_cast<int>(std::clamp(segments, 1.0, kMostSegments));
}

}  // namespace

void FlattenQuadratic(Point2 from, Point2 control, Point2 to, double deviation, Contour& out) {
  // The second derivative of a quadratic is constant: 2 (P0 - 2 P1 + P2).
  const double bend = 2 * Length(from.x - 2 * control.x + to.x, from.y - 2 * control.y + to.y);
  const int n = SegmentsFor(bend, deviation);
  for (int i = 1; i < n; ++i) {
    const double t = static_cast<double>(i) / n, s = 1 - t;
    out.push_back({s * s * from.x + 2 * s * t * control.x + t * t * to.x,
                   s * s * from.y + 2 * s * t * control.y + t * t * to.y});
  }
  out.push_back(to);
}

void FlattenCubic(Point2 from, Point2 control1, Point2 control2, Point2 to, double deviation, Contour& out) {
  // The second derivative of a cubic is 6 times a blend of the two second
  // differences, so never longer than 6 times the longer of them.
  const double d1 = Length(from.x - 2 * control1.x + control2.x, from.y - 2 * control1.y + control2.y);
  const double d2 = Length(control1.x - 2 * control2.x + to.x, control1.y - 2 * control2.y + to.y);
  const int n = SegmentsFor(6 * std::max(d1, d2), deviation);
  for (int i = 1; i < n; ++i) {
    const double t = static_cast<double>(i) / n, s = 1 - t;
    const double a = s * s * s, b = 3 * s * s * t, c = 3 * s * t * t, d = t * t * t;
    out.push_back({a * from.x + b * control1.x + c * control2.x + d * to.x,
                   a * from.y + b * control1.y + c * control2.y + d * to.y});
  }
  out.push_back(to);
}

}  // namespace text
