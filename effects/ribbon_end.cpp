/*
 * Reduces two vertex pairs to midpoints; across needs only the first pair, forward both midpoints.
 */
#include "effects/ribbon_end.h"

RibbonEnd RibbonEndOf(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d) {
  const Vector3 base = Scale(Add(a, b), 0.5f);
  const Vector3 end = Scale(Add(c, d), 0.5f);
  return {base, Normalized(Subtract(a, b)), Normalized(Subtract(end, base))};
}
