/*
 * Pins down the conventions of the vector and matrix code with small cases whose results can be
 * worked out by hand. Points are row vectors multiplied from the left, so translations sit in row
 * 3 and the receiver of Multiply acts first. The helpers at the top carry out that product
 * independently of the tested code, and the matrix tests use them to see where a matrix sends a
 * point or a direction. Degenerate input, aliasing and thresholds get cases of their own, since
 * callers get no error back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "render/math.h"

namespace {

constexpr float kHalfPi = std::numbers::pi_v<float> / 2.0f;

// The row vector (v, w) times m.
Vector4 Transform(const Vector3& v, float w, const Matrix4& m) {
  // Entry j of the result is the sum over column j of m, with w weighting row 3.
  float r[4];
  for (int j = 0; j < 4; ++j) r[j] = v.x * m.m[0][j] + v.y * m.m[1][j] + v.z * m.m[2][j] + w * m.m[3][j];
  return {r[0], r[1], r[2], r[3]};
}

// With w = 1, row 3 is added and the translation counts. The resulting w is dropped without a
// division, so this suits affine matrices; the perspective tests call Transform and divide
// themselves.
Vector3 Point(const Vector3& v, const Matrix4& m) {
  const Vector4 r = Transform(v, 1.0f, m);
  return {r.x, r.y, r.z};
}

// With w = 0, row 3 drops out, so a translation leaves the result as it is.
Vector3 Direction(const Vector3& v, const Matrix4& m) {
  const Vector4 r = Transform(v, 0.0f, m);
  return {r.x, r.y, r.z};
}

// A tolerance of 0 asks for equal values; tests pass it where the arithmetic is exact in floats.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-6f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

void ExpectNear(const Matrix4& actual, const Matrix4& expected, float tolerance = 1e-6f) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      EXPECT_NEAR(actual.m[i][j], expected.m[i][j], tolerance) << "entry " << i << j;
}

// --- Vectors ---

struct NormalizeCase {
  // The length field is what Normalize returns, which is 0 for a vector it leaves unscaled, even
  // if the vector itself is not zero.
  Vector3 input;
  Vector3 expected;
  float length;
};

// The test is on the squared length. 1e-18 squared is 1e-36, above the smallest normal float of
// about 1.18e-38, so that vector is scaled; 1e-30 squared would be 1e-60, which a float cannot
// hold and rounds to 0.
TEST(Normalize, ScalesToUnitLengthOnlyAboveTheSmallestNormalFloat) {
  const NormalizeCase cases[] = {
      {{3, 0, 4}, {0.6f, 0, 0.8f}, 5.0f},
      {{0, -2, 0}, {0, -1, 0}, 2.0f},
      // Tiny, yet far above FLT_MIN: a coarser threshold would leave it alone.
      {{0, 0, 1e-18f}, {0, 0, 1}, 1e-18f},
      {{0, 0, 0}, {0, 0, 0}, 0.0f},
      // The squared length underflows to 0: left alone rather than blown up.
      {{1e-30f, 0, -1e-30f}, {1e-30f, 0, -1e-30f}, 0.0f},
  };
  for (const NormalizeCase& c : cases) {
    // Normalize works in place, so it gets a copy and the case stays intact for the Normalized
    // check below.
    Vector3 v = c.input;
    EXPECT_FLOAT_EQ(Normalize(v), c.length) << c.input.x << " " << c.input.y << " " << c.input.z;
    EXPECT_FLOAT_EQ(v.x, c.expected.x);
    EXPECT_FLOAT_EQ(v.y, c.expected.y);
    EXPECT_FLOAT_EQ(v.z, c.expected.z);

    const Vector3 copy = Normalized(c.input);
    EXPECT_FLOAT_EQ(copy.x, c.expected.x);
    EXPECT_FLOAT_EQ(copy.y, c.expected.y);
    EXPECT_FLOAT_EQ(copy.z, c.expected.z);
  }
}

TEST(Normalize, NormalizedLeavesItsArgumentAlone) {
  const Vector3 v{3, 0, 4};
  Normalized(v);
  EXPECT_EQ(v.x, 3.0f);
  EXPECT_EQ(v.z, 4.0f);
}

// The cyclic order X, Y, Z fixes the handedness: swapping the operands would flip all three signs.
// By hand, {1, 2, 3} x {4, 5, 6} is (2*6 - 3*5, 3*4 - 1*6, 1*5 - 2*4) = (-3, 6, -3).
TEST(Cross, IsRightHandedAndItsNormalisedFormSurvivesParallelInputs) {
  ExpectNear(Cross(Vector3::UnitX, Vector3::UnitY), Vector3::UnitZ);
  ExpectNear(Cross(Vector3::UnitY, Vector3::UnitZ), Vector3::UnitX);
  ExpectNear(Cross(Vector3::UnitZ, Vector3::UnitX), Vector3::UnitY);
  ExpectNear(Cross({1, 2, 3}, {4, 5, 6}), {-3, 6, -3});

  // Parallel vectors have a zero cross product; dividing by its length would give NaN, but the
  // result has to stay exactly zero. MakeLookAt meets the same situation when up lies along the
  // view direction.
  ExpectNear(CrossNormalized({0, 0, 5}, {0, 0, 0.5f}), Vector3::Zero, 0.0f);
  ExpectNear(CrossNormalized({2, 0, 0}, {0, 3, 0}), Vector3::UnitZ);
}

TEST(VectorArithmetic, ComponentWiseResults) {
  ExpectNear(Negate({1, -2, 3}), {-1, 2, -3}, 0.0f);
  ExpectNear(Add(Vector3{1, 2, 3}, Vector3{10, 20, 30}), {11, 22, 33}, 0.0f);
  ExpectNear(Subtract({1, 2, 3}, {10, 20, 30}), {-9, -18, -27}, 0.0f);
  ExpectNear(Scale({1, -2, 3}, 2.5f), {2.5f, -5, 7.5f}, 0.0f);
  EXPECT_EQ(LengthSquared({1, 2, 3}), 14.0f);
  // 4 + 9 + 36 = 49, whose root is 7.
  EXPECT_FLOAT_EQ(Length({2, 3, 6}), 7.0f);

  const Vector2 sum = Add(Vector2{1, 2}, Vector2{0.5f, -4});
  EXPECT_EQ(sum.x, 1.5f);
  EXPECT_EQ(sum.y, -2.0f);
}

TEST(VectorArithmetic, InPlaceFormsChangeAndReturnTheReceiver) {
  Vector3 v{1, 2, 3};
  Vector3& added = AddInPlace(v, {1, 1, 1});
  // Comparing addresses shows that a reference to v itself comes back and not one to a copy, so
  // calls can be chained.
  EXPECT_EQ(&added, &v);
  ExpectNear(v, {2, 3, 4}, 0.0f);

  Vector3& scaled = ScaleInPlace(v, -2);
  EXPECT_EQ(&scaled, &v);
  ExpectNear(v, {-4, -6, -8}, 0.0f);
}

// A t outside 0 to 1 carries on along the line: t = 2 gives x = 0 + 2 * 4 = 8 and y = 10 + 2 * 10
// = 30.
TEST(Lerp, DoesNotClampT) {
  const Vector3 a{0, 10, -2}, b{4, 20, 2};
  struct Case {
    float t;
    Vector3 expected;
  };
  const Case cases[] = {{0, {0, 10, -2}}, {0.25f, {1, 12.5f, -1}}, {1, {4, 20, 2}},
                        {2, {8, 30, 6}},  {-1, {-4, 0, -6}}};
  for (const Case& c : cases) ExpectNear(Lerp(a, b, c.t), c.expected);
}

// Pairs a vector rotation with the matrix builder for the same axis, so that one table can check
// both and hold them to the same direction.
struct RotationCase {
  const char* name;
  Vector3 (*rotate)(const Vector3&, float);
  Matrix4 (*make)(float);
  Vector3 input;
  Vector3 expected;  // after a quarter turn
};

// For each axis, two rows fix the sense of the turn and the third checks that the axis itself
// stays put. Changing a sign here means changing it in the vector functions and the matrices
// together.
const RotationCase kRotations[] = {
    {"X turns +Y toward -Z", RotateX, Matrix4::MakeRotationX, {0, 1, 0}, {0, 0, -1}},
    {"X turns +Z toward +Y", RotateX, Matrix4::MakeRotationX, {0, 0, 1}, {0, 1, 0}},
    {"X keeps +X", RotateX, Matrix4::MakeRotationX, {1, 0, 0}, {1, 0, 0}},
    {"Y turns +X toward +Z", RotateY, Matrix4::MakeRotationY, {1, 0, 0}, {0, 0, 1}},
    {"Y turns +Z toward -X", RotateY, Matrix4::MakeRotationY, {0, 0, 1}, {-1, 0, 0}},
    {"Y keeps +Y", RotateY, Matrix4::MakeRotationY, {0, 1, 0}, {0, 1, 0}},
    {"Z turns +X toward -Y", RotateZ, Matrix4::MakeRotationZ, {1, 0, 0}, {0, -1, 0}},
    {"Z turns +Y toward +X", RotateZ, Matrix4::MakeRotationZ, {0, 1, 0}, {1, 0, 0}},
    {"Z keeps +Z", RotateZ, Matrix4::MakeRotationZ, {0, 0, 1}, {0, 0, 1}},
};

// Clockwise as seen from the positive end of the axis looking back at the origin: about Z, +X goes
// to -Y.
TEST(Rotation, QuarterTurnsOfVectorsTurnClockwiseAboutTheirAxis) {
  for (const RotationCase& c : kRotations) {
    SCOPED_TRACE(c.name);
    ExpectNear(c.rotate(c.input, kHalfPi), c.expected);
    // The opposite angle undoes it.
    ExpectNear(c.rotate(c.expected, -kHalfPi), c.input);
  }
}

// The 2D turn runs against RotateZ: a quarter turn takes (1, 0) to (0, 1) here, but to -Y there.
// The last case is 30 degrees on length 2, giving (2 cos 30, 2 sin 30) = (1.732, 1).
TEST(Rotation, Vector2TurnsCounterClockwise) {
  struct Case {
    Vector2 input;
    float angle;
    Vector2 expected;
  };
  const Case cases[] = {{{1, 0}, kHalfPi, {0, 1}},
                        {{0, 1}, kHalfPi, {-1, 0}},
                        {{1, 0}, -kHalfPi, {0, -1}},
                        {{2, 0}, std::numbers::pi_v<float> / 6, {1.7320508f, 1}}};
  for (const Case& c : cases) {
    const Vector2 r = Rotate(c.input, c.angle);
    EXPECT_NEAR(r.x, c.expected.x, 1e-6f);
    EXPECT_NEAR(r.y, c.expected.y, 1e-6f);
  }
}

TEST(Rotation, MatricesApplyTheVectorRotationAsRowVectorTimesMatrix) {
  // No component is zero, so a wrong entry anywhere in the 3x3 block changes the result.
  const Vector3 v{0.3f, -1.2f, 2.5f};
  for (const RotationCase& c : kRotations) {
    SCOPED_TRACE(c.name);
    // A quarter turn alone has a cosine of nearly 0 and would hide a wrong cosine entry; 0.7 and
    // -2.1 bring both terms in, with either sign of angle.
    for (float angle : {kHalfPi, 0.7f, -2.1f}) {
      // TransformByRows multiplies by the transpose, and the transpose of a rotation is its
      // inverse, which is why it returns v at the end of this loop.
      const Matrix4 m = c.make(angle);
      ExpectNear(Direction(v, m), c.rotate(v, angle), 1e-5f);
      ExpectNear(Direction(c.input, m), c.rotate(c.input, angle), 1e-6f);
      // A pure rotation: no translation, column 3 of an affine matrix.
      ExpectNear(Point(Vector3::Zero, m), Vector3::Zero, 0.0f);
      EXPECT_EQ(m.m[0][3], 0.0f);
      EXPECT_EQ(m.m[1][3], 0.0f);
      EXPECT_EQ(m.m[2][3], 0.0f);
      EXPECT_EQ(m.m[3][3], 1.0f);
      // Multiplying by the block as rows turns it back.
      ExpectNear(m.TransformByRows(c.rotate(v, angle)), v, 1e-5f);
    }
  }
}

// Entry m[i][j] is what input axis i adds to output axis j. About X, +Y turns toward -Z, so
// m[1][2] is -s. About Y, +X turns toward +Z, so the minus sits below the diagonal at m[2][0].
TEST(Rotation, MatrixLayoutPutsMinusSineAboveTheDiagonalForXAndZ) {
  const float a = 0.5f, c = std::cos(a), s = std::sin(a);
  const Matrix4 x = Matrix4::MakeRotationX(a);
  EXPECT_FLOAT_EQ(x.m[1][1], c);
  EXPECT_FLOAT_EQ(x.m[1][2], -s);
  EXPECT_FLOAT_EQ(x.m[2][1], s);
  const Matrix4 y = Matrix4::MakeRotationY(a);
  EXPECT_FLOAT_EQ(y.m[0][2], s);
  EXPECT_FLOAT_EQ(y.m[2][0], -s);
  const Matrix4 z = Matrix4::MakeRotationZ(a);
  EXPECT_FLOAT_EQ(z.m[0][1], -s);
  EXPECT_FLOAT_EQ(z.m[1][0], s);
}

// --- Matrix building blocks ---

TEST(MatrixBuilders, TranslationLivesInRowThreeOfTheRowMajorFloats) {
  const Matrix4 t = Matrix4::MakeTranslation({7, -8, 9});
  // The flat view matters to code that passes the 16 floats on as they are: the translation must
  // be floats 12 to 14.
  const float* data = t.Data();
  const float expected[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 7, -8, 9, 1};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(data[i], expected[i]) << "float " << i;
  // The point moves to (1 + 7, 2 - 8, 3 + 9) = (8, -6, 12), while the direction below stays as it
  // was.
  ExpectNear(Point({1, 2, 3}, t), {8, -6, 12}, 0.0f);
  ExpectNear(Direction({1, 2, 3}, t), {1, 2, 3}, 0.0f);
}

// The corner entry stays 1 in both forms, so scaling a point leaves its w alone.
TEST(MatrixBuilders, ScalingIsDiagonal) {
  ExpectNear(Matrix4::MakeScaling(2, 3, -4), {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, -4, 0, 0, 0, 0, 1}, 0.0f);
  ExpectNear(Matrix4::MakeUniformScaling(0.5f),
             {0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1}, 0.0f);
}

TEST(MatrixBuilders, RowSettersTouchOnlyTheirRow) {
  // Sixteen different values, so that any entry written by mistake stands out.
  const Matrix4 start{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

  Matrix4 m = start;
  Matrix4& same = m.SetTranslation({-1, -2, -3});
  EXPECT_EQ(&same, &m);
  // SetTranslation also resets the last entry of its row, here from 16 to 1, which keeps row 3
  // that of an affine matrix.
  ExpectNear(m, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, -1, -2, -3, 1}, 0.0f);

  for (int row = 0; row < 3; ++row) {
    Matrix4 r = start;
    r.SetRow(row, {-1, -2, -3});
    Matrix4 expected = start;
    expected.m[row][0] = -1;
    expected.m[row][1] = -2;
    expected.m[row][2] = -3;
    // The axis rows get 0 in column 3, where SetTranslation writes 1.
    expected.m[row][3] = 0;
    ExpectNear(r, expected, 0.0f);
  }

  Matrix4& identity = m.SetIdentity();
  EXPECT_EQ(&identity, &m);
  ExpectNear(m, Matrix4::Identity, 0.0f);
}

TEST(Multiply, AppliesTheReceiverFirst) {
  // Translate, then turn a quarter about Z: the origin lands on (2, -1, 3).
  Matrix4 m = Matrix4::MakeTranslation({1, 2, 3});
  Matrix4& result = m.Multiply(Matrix4::MakeRotationZ(kHalfPi));
  EXPECT_EQ(&result, &m);
  // Translation takes the origin to (1, 2, 3); the quarter turn then sends +X to -Y and +Y to +X,
  // giving (2, -1, 3).
  ExpectNear(Point(Vector3::Zero, m), {2, -1, 3});

  // The other order turns first and translates afterwards.
  Matrix4 other = Matrix4::MakeRotationZ(kHalfPi);
  // Here (1, 0, 0) turns to (0, -1, 0) first and the translation brings it to (1, 1, 3).
  other.Multiply(Matrix4::MakeTranslation({1, 2, 3}));
  ExpectNear(Point({1, 0, 0}, other), {1, 1, 3});
}

// Receiver and argument are the same object, so the product must be finished before any entry is
// overwritten. The first entry is 1*1 + 2*5 + 3*9 + 4*13 = 90; stored too early, that 90 would
// enter the sums that follow.
TEST(Multiply, SquaresCorrectlyWhenGivenItself) {
  Matrix4 m{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  m.Multiply(m);
  ExpectNear(m, {90, 100, 110, 120, 202, 228, 254, 280, 314, 356, 398, 440, 426, 484, 542, 600}, 0.0f);
}

// --- Inverse of the 3x3 block ---

struct InverseCase {
  // The expected matrix covers all 16 entries, so column 3 and row 3 are checked along with the
  // inverted block.
  const char* name;
  Matrix4 input;
  Matrix4 expected;
  float determinant;
};

TEST(Inverse3x3, InvertsTheBlockAndDropsTheTranslation) {
  const float c = std::cos(0.6f), s = std::sin(0.6f);
  // For the general block the determinant is 2 * (3*2 - 2*1) + 1 * (1*1 - 3*1) = 8 - 2 = 6, and
  // its first cofactor 4 gives the entry 4 / 6. In the nearly singular case each diagonal cofactor
  // is 0.01 * 0.01 = 0.0001, which is returned undivided.
  const InverseCase cases[] = {
      {"zero block with a translation",
       {0, 0, 0, 5, 0, 0, 0, 6, 0, 0, 0, 7, 8, 9, 10, 11},
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
       0.0f},
      {"rotation with a translation: the transpose",
       {c, -s, 0, 0, s, c, 0, 0, 0, 0, 1, 0, 4, 5, 6, 1},
       {c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
       1.0f},
      {"scaling",
       Matrix4::MakeScaling(2, 4, -0.5f),
       Matrix4::MakeScaling(0.5f, 0.25f, -2),
       -4.0f},
      {"general block",
       {2, 0, 1, 0, 1, 3, 2, 0, 1, 1, 2, 0, 0, 0, 0, 1},
       {4.0f / 6, 1.0f / 6, -0.5f, 0, 0, 0.5f, -0.5f, 0, -1.0f / 3, -1.0f / 3, 1, 0, 0, 0, 0, 1},
       6.0f},
      // det 1e-6 is below the threshold: the adjugate stays unscaled.
      {"nearly singular block",
       Matrix4::MakeUniformScaling(0.01f),
       Matrix4::MakeUniformScaling(0.0001f),
       0.000001f},
  };
  for (const InverseCase& k : cases) {
    SCOPED_TRACE(k.name);
    const Matrix4 before = k.input;
    // Starts with a translation, and det with an unlikely value, so that anything the call fails
    // to write shows up in the comparison.
    Matrix4 out = Matrix4::MakeTranslation({1, 2, 3});
    float det = -123.0f;
    Matrix4& written = k.input.Inverse3x3(out, &det);
    EXPECT_EQ(&written, &out);
    ExpectNear(out, k.expected, 1e-6f);
    EXPECT_NEAR(det, k.determinant, 1e-6f);
    // The input is a separate matrix here and must come through unchanged.
    ExpectNear(k.input, before, 0.0f);
  }
}

TEST(Inverse3x3, GeneralBlockTimesItsInverseIsTheIdentity) {
  const Matrix4 a{2, 0, 1, 0, 1, 3, 2, 0, 1, 1, 2, 0, 0, 0, 0, 1};
  Matrix4 inverse;
  // The determinant is optional: null means the caller does not want it.
  a.Inverse3x3(inverse, nullptr);
  Matrix4 product = a;
  product.Multiply(inverse);
  ExpectNear(product, Matrix4::Identity, 1e-6f);
}

// The limit applies to the determinant, not to the scale: 0.0225 cubed is about 1.14e-5 and gets
// divided, 0.02 cubed is 8e-6 and does not. The negative cases behave alike, so the size of the
// determinant counts and not its sign.
TEST(Inverse3x3, ThresholdSitsAtOneHundredThousandth) {
  struct Case {
    float scale;  // uniform; det = scale^3
    bool scaled;
  };
  const Case cases[] = {{0.0225f, true}, {0.02f, false}, {-0.0225f, true}, {-0.02f, false}};
  for (const Case& c : cases) {
    Matrix4 out;
    float det = 0;
    Matrix4::MakeUniformScaling(c.scale).Inverse3x3(out, &det);
    // Without the division a scale of 0.02 yields 0.0004 where the true inverse would be 50. A
    // caller that cares has to look at det.
    const float adjugate = c.scale * c.scale;
    EXPECT_FLOAT_EQ(out.m[0][0], c.scaled ? 1.0f / c.scale : adjugate) << c.scale;
    EXPECT_FLOAT_EQ(det, c.scale * c.scale * c.scale);
  }
}

// Output and input are one matrix, so the cofactors must be computed before the first entry is
// stored. The block is the general one from above, with a translation added that has to vanish.
TEST(Inverse3x3, MayWriteOverItsOwnMatrix) {
  Matrix4 m{2, 0, 1, 0, 1, 3, 2, 0, 1, 1, 2, 0, 7, 8, 9, 1};
  m.Inverse3x3(m, nullptr);
  ExpectNear(m, {4.0f / 6, 1.0f / 6, -0.5f, 0, 0, 0.5f, -0.5f, 0, -1.0f / 3, -1.0f / 3, 1, 0, 0, 0, 0, 1},
             1e-6f);
}

// --- Perspective ---

TEST(MakePerspective, GivesTheTunedProjection) {
  // 1 / tan(30 degrees) is 1.7320508, and dividing by 16/9 gives 0.97427857. With near n and far
  // f, m[2][2] is -(f + n) / (f - n) = -2000.1 / 1999.9 and m[3][2] is -2fn / (f - n) = -400 /
  // 1999.9.
  const Matrix4 p = Matrix4::MakePerspective(60, 1280.0f / 720.0f, 0.1f, 2000);
  EXPECT_FLOAT_EQ(p.m[0][0], 0.97427857f);
  EXPECT_FLOAT_EQ(p.m[1][1], 1.7320508f);
  EXPECT_FLOAT_EQ(p.m[2][2], -1.0001f);
  EXPECT_FLOAT_EQ(p.m[3][2], -0.20001f);
  EXPECT_EQ(p.m[2][3], -1.0f);
  EXPECT_EQ(p.m[3][3], 0.0f);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (i != j && !(i == 2 && j == 3) && !(i == 3 && j == 2)) {
        EXPECT_EQ(p.m[i][j], 0.0f) << i << j;
      }
}

TEST(MakePerspective, MapsNearAndFarToMinusOneAndOne) {
  const Matrix4 p = Matrix4::MakePerspective(45, 4.0f / 3.0f, 1, 100);
  // The camera looks down -Z, so points in front of it have negative z and the -1 in m[2][3] turns
  // that into a positive w.
  const Vector4 nearPoint = Transform({0, 0, -1}, 1, p);
  const Vector4 farPoint = Transform({0, 0, -100}, 1, p);
  EXPECT_FLOAT_EQ(nearPoint.z / nearPoint.w, -1.0f);
  EXPECT_FLOAT_EQ(farPoint.z / farPoint.w, 1.0f);
  EXPECT_GT(nearPoint.w, 0.0f);  // in front of the eye, w is the distance

  // The vertical field of view: a point on the upper edge lands on y/w = 1.
  const float edge = std::tan(22.5f * std::numbers::pi_v<float> / 180) * 10;
  const Vector4 top = Transform({0, edge, -10}, 1, p);
  EXPECT_NEAR(top.y / top.w, 1.0f, 1e-6f);
  const Vector4 right = Transform({edge * 4 / 3, 0, -10}, 1, p);
  EXPECT_NEAR(right.x / right.w, 1.0f, 1e-6f);
}

// The matrix maps depth to -w .. w, but this test asks for 0 <= z <= w. z reaches 0 at depth 2nf /
// (n + f) = 400 / 2000.1, about 0.2, so 0.15 is cut although it lies beyond the near plane of 0.1,
// and 0.25 is kept.
TEST(MakePerspective, ClipsNearerThanTwiceNearFarOverTheirSumUnderZeroToW) {
  const Matrix4 p = Matrix4::MakePerspective(60, 16.0f / 9.0f, 0.1f, 2000);
  struct Case {
    float depth;
    bool inside;
  };
  const Case cases[] = {{-0.1f, false}, {-0.15f, false}, {-0.25f, true}, {-1999, true}, {-2001, false}};
  for (const Case& c : cases) {
    const Vector4 clip = Transform({0, 0, c.depth}, 1, p);
    EXPECT_EQ(clip.z >= 0 && clip.z <= clip.w, c.inside) << "depth " << c.depth;
  }
}

// --- Look-at ---

TEST(MakeLookAt, FromTheStartPositionIsATranslationOnly) {
  // The view axes match the world axes from here, so exact equality is fair: nothing but the -180
  // along z remains.
  const Matrix4 v = Matrix4::MakeLookAt({0, 0, 180}, Vector3::Zero, Vector3::UnitY);
  ExpectNear(v, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -180, 1}, 0.0f);
}

TEST(MakeLookAt, DegenerateInputsGiveAZeroBlockAndNoNaNs) {
  struct Case {
    const char* name;
    Vector3 eye, target, up;
    Vector3 translation;
  };
  // Each case leaves one of the view axes without a direction: the first has no view direction,
  // and the other two give a zero cross product of up and view.
  const Case cases[] = {
      {"eye on the target", {3, 4, 5}, {3, 4, 5}, Vector3::UnitY, {0, 0, 0}},
      {"zero up", {0, 0, 180}, Vector3::Zero, Vector3::Zero, {0, 0, 0}},
      {"up along the view direction", {0, 50, 0}, Vector3::Zero, Vector3::UnitY, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Matrix4 v = Matrix4::MakeLookAt(c.eye, c.target, c.up);
    // NaN is not equal to anything, so EXPECT_EQ catches it along with wrong numbers. The
    // translation must be zero too, even for the eye at z = 180.
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) EXPECT_EQ(v.m[i][j], i == 3 && j == 3 ? 1.0f : 0.0f) << i << j;
  }
}

TEST(MakeLookAt, LooksDownMinusZWithUpOnPlusY) {
  struct Case {
    Vector3 eye, target, up;
  };
  // The second eye is almost straight above its target, where +Y would nearly coincide with the
  // view direction, so -Z serves as up.
  const Case cases[] = {
      {{10, 5, -3}, {1, 2, 3}, Vector3::UnitY},
      {{0, 400, 1}, {0, 0, 0}, {0, 0, -1}},
      {{-7, 2, 9}, {0, 0, 0}, {0.2f, 3, 0.1f}},  // up neither unit nor orthogonal
  };
  for (const Case& c : cases) {
    const Matrix4 v = Matrix4::MakeLookAt(c.eye, c.target, c.up);
    // The view must not scale: the target has to appear straight ahead at its real distance, for
    // the first case the root of 81 + 9 + 36, about 11.2.
    const float distance = Length(Subtract(c.target, c.eye));
    ExpectNear(Point(c.eye, v), Vector3::Zero, 1e-4f);
    ExpectNear(Point(c.target, v), {0, 0, -distance}, 1e-3f);
    // Up need not be at right angles to the view direction, so it may keep a z part; what is
    // required is no sideways part and a positive y.
    const Vector3 up = Direction(c.up, v);
    EXPECT_NEAR(up.x, 0.0f, 1e-5f);
    EXPECT_GT(up.y, 0.0f);
    // The x axis of the view points to the right: up x back.
    const Vector3 right = Direction(CrossNormalized(c.up, Subtract(c.eye, c.target)), v);
    ExpectNear(right, Vector3::UnitX, 1e-5f);
    EXPECT_EQ(v.m[0][3], 0.0f);
    EXPECT_EQ(v.m[1][3], 0.0f);
    EXPECT_EQ(v.m[2][3], 0.0f);
    EXPECT_EQ(v.m[3][3], 1.0f);
  }
}

}  // namespace
