/*
 * Implements componentwise, length, cross product and rotation arithmetic on small vectors.
 * AddInPlace, ScaleInPlace and Normalize write to their first argument; the others return new
 * values. Angles are in radians.
 */
#include <cfloat>
#include <cmath>

#include "render/math.h"

Vector2 Add(const Vector2& a, const Vector2& b) { return {a.x + b.x, a.y + b.y}; }

// A quarter turn takes (1, 0) to (0, 1).
Vector2 Rotate(const Vector2& v, float angle) {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}

Vector3 Negate(const Vector3& v) { return {-v.x, -v.y, -v.z}; }

Vector3 Add(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

Vector3& AddInPlace(Vector3& a, const Vector3& b) {
  a.x += b.x;
  a.y += b.y;
  a.z += b.z;
  return a;
}

Vector3 Subtract(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

Vector3 Scale(const Vector3& v, float s) { return {s * v.x, s * v.y, s * v.z}; }

Vector3& ScaleInPlace(Vector3& v, float s) {
  v.x *= s;
  v.y *= s;
  v.z *= s;
  return v;
}

float LengthSquared(const Vector3& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }

float Length(const Vector3& v) { return std::sqrt(LengthSquared(v)); }

float Normalize(Vector3& v) {
  const float length = Length(v);
  // Written as a negated test so that NaN fails it too. A zero or tiny vector stays unchanged and
  // 0 is returned, avoiding a division by zero.
  if (!(length > FLT_MIN)) return 0.0f;
  ScaleInPlace(v, 1.0f / length);
  return length;
}

Vector3 Normalized(const Vector3& v) {
  Vector3 copy = v;
  Normalize(copy);
  return copy;
}

Vector3 Cross(const Vector3& a, const Vector3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Parallel or zero inputs have a zero cross product, which comes back as the zero vector, not unit
// length.
Vector3 CrossNormalized(const Vector3& a, const Vector3& b) { return Normalized(Cross(a, b)); }

// t is not clamped: from 2 to 6, 0.25 gives 3 and 1.5 gives 8.
Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

Vector3 RotateX(const Vector3& v, float angle) {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  return {v.x, c * v.y + s * v.z, c * v.z - s * v.y};
}

Vector3 RotateY(const Vector3& v, float angle) {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  return {c * v.x - s * v.z, v.y, s * v.x + c * v.z};
}

// Turns the opposite way to the two-component Rotate: a quarter turn takes (1, 0, 0) to (0, -1,
// 0).
Vector3 RotateZ(const Vector3& v, float angle) {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  return {c * v.x + s * v.y, c * v.y - s * v.x, v.z};
}
