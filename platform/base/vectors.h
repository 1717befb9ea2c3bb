#pragma once

// The plain value types of 2D, 3D and homogeneous coordinates, shared by the
// vertex types and the math built on them (render/math.h). Aggregates, so a
// vertex of them is written as one flat list of numbers; default
// construction leaves the components unset, as with any float.

struct Vector2 {
  float x, y;
};

struct Vector3 {
  float x, y, z;

  static const Vector3 Zero;
  static const Vector3 UnitX;
  static const Vector3 UnitY;
  static const Vector3 UnitZ;
};

inline constexpr Vector3 Vector3::Zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::UnitX{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::UnitY{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Vector3::UnitZ{0.0f, 0.0f, 1.0f};

// Homogeneous position of a pre-transformed vertex; no arithmetic.
struct Vector4 {
  float x, y, z, w;
};
