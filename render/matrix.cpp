/*
 * Builds and combines row-major matrices for row vectors. The in-place methods return the matrix
 * so that calls can be chained, and the static builders start from Identity and fill in what
 * differs. MakeLookAt draws on most of the rest: it sets axes as rows, inverts them and multiplies
 * the result onto a translation.
 */
#include <cmath>

#include "render/math.h"

namespace {

// Below this the 3x3 block counts as singular and keeps its adjugate unscaled.
constexpr float kSingularDeterminant = 0.00001f;
// pi / 180, rounded to float once so the projection is the same everywhere.
constexpr float kDegreesToRadians = 0.017453292f;

void SetRowWithW(Matrix4& matrix, int i, const Vector3& v, float w) {
  matrix.m[i][0] = v.x;
  matrix.m[i][1] = v.y;
  matrix.m[i][2] = v.z;
  matrix.m[i][3] = w;
}

// With row vectors, row i of a matrix is where unit axis i ends up, so turning the three axes
// gives the matrix that matches the rotate function.
Matrix4 FromRotatedAxes(Vector3 (*rotate)(const Vector3&, float), float angle) {
  Matrix4 result = Matrix4::Identity;
  result.SetRow(0, rotate(Vector3::UnitX, angle));
  result.SetRow(1, rotate(Vector3::UnitY, angle));
  result.SetRow(2, rotate(Vector3::UnitZ, angle));
  return result;
}

}  // namespace

Matrix4& Matrix4::SetIdentity() {
  *this = Identity;
  return *this;
}

Matrix4& Matrix4::SetTranslation(const Vector3& v) {
  SetRowWithW(*this, 3, v, 1.0f);
  return *this;
}

Matrix4& Matrix4::SetRow(int i, const Vector3& v) {
  SetRowWithW(*this, i, v, 0.0f);
  return *this;
}

Matrix4& Matrix4::Multiply(const Matrix4& other) {
  // Through a temporary, so squaring a matrix in place reads unchanged inputs.
  Matrix4 product;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += m[i][k] * other.m[k][j];
      product.m[i][j] = sum;
    }
  }
  *this = product;
  return *this;
}

Matrix4& Matrix4::Inverse3x3(Matrix4& destination, float* determinant) const {
  // Built aside first: the destination may be this matrix itself.
  Matrix4 out = Identity;
  // These nine cofactors form the adjugate, which is the inverse once divided by the determinant.
  // A diagonal block 2, 4, 5 gives 20, 10, 8 and determinant 40, hence 0.5, 0.25, 0.2.
  out.m[0][0] = m[1][1] * m[2][2] - m[1][2] * m[2][1];
  out.m[0][1] = m[0][2] * m[2][1] - m[0][1] * m[2][2];
  out.m[0][2] = m[0][1] * m[1][2] - m[0][2] * m[1][1];
  out.m[1][0] = m[1][2] * m[2][0] - m[1][0] * m[2][2];
  out.m[1][1] = m[0][0] * m[2][2] - m[0][2] * m[2][0];
  out.m[1][2] = m[0][2] * m[1][0] - m[0][0] * m[1][2];
  out.m[2][0] = m[1][0] * m[2][1] - m[1][1] * m[2][0];
  out.m[2][1] = m[0][1] * m[2][0] - m[0][0] * m[2][1];
  out.m[2][2] = m[0][0] * m[1][1] - m[0][1] * m[1][0];

  // Row 0 times the adjugate's column 0 gives the determinant from cofactors already at hand.
  const float det = m[0][0] * out.m[0][0] + m[0][1] * out.m[1][0] + m[0][2] * out.m[2][0];
  if (std::fabs(det) > kSingularDeterminant) {
    const float scale = 1.0f / det;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) out.m[i][j] *= scale;
  }
  if (determinant != nullptr) *determinant = det;
  destination = out;
  return destination;
}

Vector3 Matrix4::TransformByRows(const Vector3& v) const {
  return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
          m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
          m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

Matrix4 Matrix4::MakeTranslation(const Vector3& v) {
  Matrix4 result = Identity;
  return result.SetTranslation(v);
}

Matrix4 Matrix4::MakeScaling(float sx, float sy, float sz) {
  Matrix4 result = Identity;
  result.m[0][0] = sx;
  result.m[1][1] = sy;
  result.m[2][2] = sz;
  return result;
}

Matrix4 Matrix4::MakeUniformScaling(float s) { return MakeScaling(s, s, s); }

Matrix4 Matrix4::MakeRotationX(float angle) { return FromRotatedAxes(RotateX, angle); }

Matrix4 Matrix4::MakeRotationY(float angle) { return FromRotatedAxes(RotateY, angle); }

Matrix4 Matrix4::MakeRotationZ(float angle) { return FromRotatedAxes(RotateZ, angle); }

Matrix4 Matrix4::MakePerspective(float fovDegrees, float aspect, float near, float far) {
  Matrix4 result = Identity;
  const float halfAngle = fovDegrees * 0.5f * kDegreesToRadians;
  // The cotangent of half the vertical angle: 60 degrees gives about 1.732, and at 16:9 the
  // horizontal term is about 0.974.
  const float f = std::cos(halfAngle) / std::sin(halfAngle);
  result.m[0][0] = f / aspect;
  result.m[1][1] = f;
  // near and far must differ, or this divides by zero. With near 1 and far 3 the terms are -2 and
  // -3: depth -1 gives z -1 over w 1, and depth -3 gives z 3 over w 3.
  result.m[2][2] = (near + far) / (near - far);
  result.m[3][2] = 2.0f * near * far / (near - far);
  // Makes w the distance in front of the eye, for the perspective divide.
  result.m[2][3] = -1.0f;
  result.m[3][3] = 0.0f;
  return result;
}

Matrix4 Matrix4::MakeLookAt(const Vector3& eye, const Vector3& target, const Vector3& up) {
  // Points from the target back to the eye, because the view looks down -Z.
  const Vector3 z = Normalized(Subtract(eye, target));
  const Vector3 x = CrossNormalized(up, z);
  const Vector3 y = CrossNormalized(z, x);

  Matrix4 rotation = Identity;
  rotation.SetRow(0, x).SetRow(1, y).SetRow(2, z);
  Matrix4 inverseRotation;
  // Inverting turns the axis rows into columns, so that a row vector times the matrix yields its
  // dot product with each axis.
  rotation.Inverse3x3(inverseRotation, nullptr);

  Matrix4 result = Identity;
  // The move to the eye must come before the turn. From eye (0, 0, 5) toward the origin with up
  // +Y, the origin lands at (0, 0, -5), five units ahead.
  result.SetTranslation(Negate(eye));
  return result.Multiply(inverseRotation);
}
