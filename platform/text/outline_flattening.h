#pragma once
#include <vector>

// Curves of a glyph outline turned into chains of straight edges.
namespace text {

struct Point2 {
  double x, y;
};

// A closed polygon: the last point joins the first, which is not repeated.
using Contour = std::vector<Point2>;

// Append the points after `from` up to and including `to`, evenly spaced in
// the curve's parameter, as few as keep every chord within `deviation` of
// the curve.
void FlattenQuadratic(Point2 from, Point2 control, Point2 to, double deviation, Contour& out);
void FlattenCubic(Point2 from, Point2 control1, Point2 control2, Point2 to, double deviation, Contour& out);

}  // namespace text
