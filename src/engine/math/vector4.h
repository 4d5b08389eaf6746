/*
 * Extends the three-component vector with a w that takes part in every arithmetic operation,
 * comparison and length here just like x, y and z. Nothing treats w as a divisor, so any
 * perspective division is left to the caller.
 */
#pragma once

#include <cmath>

#include "engine/math/vector3.h"

namespace engine {

// Homogeneous coordinates and packed four-float values (matrix columns, shader
// parameters). A point is (x, y, z, 1), a direction (x, y, z, 0).
struct Vector4 {
  // w starts at 0, so a default value is a direction, not a point.
  float x = 0, y = 0, z = 0, w = 0;

  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr Vector4(Vector3 v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}

  static constexpr Vector4 zero() { return {0, 0, 0, 0}; }
  static constexpr Vector4 one() { return {1, 1, 1, 1}; }

  // Drops w without dividing by it.
  constexpr Vector3 xyz() const { return {x, y, z}; }

  constexpr Vector4 operator+(Vector4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
  // Subtracting two points leaves w = 1 - 1 = 0, a direction.
  constexpr Vector4 operator-(Vector4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
  constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
  constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
  constexpr Vector4 operator/(float s) const { return {x / s, y / s, z / s, w / s}; }
  constexpr bool operator==(const Vector4&) const = default;

  float magnitude() const { return std::sqrt(x * x + y * y + z * z + w * w); }
  // w counts too: the point (2, 2, 0, 1) gives 9, not 8.
  constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
  static constexpr float Dot(Vector4 a, Vector4 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  static constexpr Vector4 Lerp(Vector4 a, Vector4 b, float t) {
    // Holding t in [0, 1] prevents extrapolation.
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return a + (b - a) * t;
  }
};

constexpr Vector4 operator*(float s, Vector4 v) {
  return v * s;
}

}  // namespace engine
