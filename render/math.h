#pragma once

// Plain 2D, 3D and homogeneous value types in the conventions the shaders
// expect: row vectors, a point transformed as v x M, translation in row 3,
// right-handed view and projection. Every result is a 32-bit float.
// Default construction leaves the components unset, as with any float.
// Colours are plain uint32_t 0xAARRGGBB values and need no type of their own.

#include "platform/base/vectors.h"

// --- Vector2 ---
Vector2 Add(const Vector2& a, const Vector2& b);
// Counter-clockwise: a positive angle turns +X toward +Y.
Vector2 Rotate(const Vector2& v, float angle);

// --- Vector3 ---
Vector3 Negate(const Vector3& v);
Vector3 Add(const Vector3& a, const Vector3& b);
Vector3& AddInPlace(Vector3& a, const Vector3& b);
Vector3 Subtract(const Vector3& a, const Vector3& b);
Vector3 Scale(const Vector3& v, float s);
Vector3& ScaleInPlace(Vector3& v, float s);
float LengthSquared(const Vector3& v);
float Length(const Vector3& v);
// In place. A length not above FLT_MIN leaves v as it is and returns 0, so a
// zero vector stays zero instead of turning into NaNs.
float Normalize(Vector3& v);
Vector3 Normalized(const Vector3& v);
Vector3 Cross(const Vector3& a, const Vector3& b);
Vector3 CrossNormalized(const Vector3& a, const Vector3& b);
// t is not clamped.
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
// Clockwise seen from the positive end of the axis: RotateX turns +Y toward
// -Z, RotateY turns +X toward +Z, RotateZ turns +X toward -Y.
Vector3 RotateX(const Vector3& v, float angle);
Vector3 RotateY(const Vector3& v, float angle);
Vector3 RotateZ(const Vector3& v, float angle);

// Row-major 4x4: m[row][column], the 16 floats row after row, uploaded to
// shader parameters unchanged. A x B applies A first, then B.
struct Matrix4 {
  float m[4][4];

  Matrix4() = default;
  constexpr Matrix4(float m00, float m01, float m02, float m03,
                    float m10, float m11, float m12, float m13,
                    float m20, float m21, float m22, float m23,
                    float m30, float m31, float m32, float m33)
      : m{{m00, m01, m02, m03}, {m10, m11, m12, m13}, {m20, m21, m22, m23}, {m30, m31, m32, m33}} {}

  static const Matrix4 Identity;

  const float* Data() const { return &m[0][0]; }

  // In place; each returns *this.
  Matrix4& SetIdentity();
  // Row 3 becomes (v, 1); rows 0-2 stay.
  Matrix4& SetTranslation(const Vector3& v);
  // i is 0, 1 or 2; the row becomes (v, 0).
  Matrix4& SetRow(int i, const Vector3& v);
  // this = this x other; other may be this matrix itself.
  Matrix4& Multiply(const Matrix4& other);

  // Writes the inverse of the upper-left 3x3 block into destination with
  // (0, 0, 0, 1) as row and column 3, and returns destination. A block whose
  // determinant is not above 1e-5 in size is left as the unscaled adjugate.
  // The determinant goes to *determinant when that is given.
  Matrix4& Inverse3x3(Matrix4& destination, float* determinant) const;
  // Multiplies by the 3x3 block taken as rows (the transpose of v x M): for
  // a pure rotation, the inverse rotation. Row and column 3 are ignored.
  Vector3 TransformByRows(const Vector3& v) const;

  static Matrix4 MakeTranslation(const Vector3& v);
  static Matrix4 MakeScaling(float sx, float sy, float sz);
  static Matrix4 MakeUniformScaling(float s);
  // v x MakeRotationX(a) == RotateX(v, a), and likewise for Y and Z.
  static Matrix4 MakeRotationX(float angle);
  static Matrix4 MakeRotationY(float angle);
  static Matrix4 MakeRotationZ(float angle);
  // Right-handed, looking down -Z: view depth -near maps to z/w = -1 and -far
  // to +1. Under a 0..1 clip depth, geometry nearer than 2*near*far/(near+far)
  // is clipped; every distance in the scenes is tuned for exactly this matrix.
  static Matrix4 MakePerspective(float fovDegrees, float aspect, float near, float far);
  // Right-handed view from eye toward target. eye == target, or up parallel
  // to the view direction, gives a zero 3x3 block rather than NaNs.
  static Matrix4 MakeLookAt(const Vector3& eye, const Vector3& target, const Vector3& up);
};

inline constexpr Matrix4 Matrix4::Identity{1.0f, 0.0f, 0.0f, 0.0f,
                                           0.0f, 1.0f, 0.0f, 0.0f,
                                           0.0f, 0.0f, 1.0f, 0.0f,
                                           0.0f, 0.0f, 0.0f, 1.0f};
