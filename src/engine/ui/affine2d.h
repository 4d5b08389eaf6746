#pragma once

#include <cmath>

#include "engine/math/vector2.h"

namespace engine {

// A 2D affine map p' = M p + t, used to carry an interface element's own space
// (origin at its pivot) to the screen. Rotation and non-uniform scale compose
// exactly, which a rectangle alone could not express.
struct Affine2D {
  // Columns of M: where the x and y unit vectors go.
  float a = 1, b = 0;  // x axis
  float c = 0, d = 1;  // y axis
  float tx = 0, ty = 0;

  static constexpr Affine2D Identity() { return {}; }
  static constexpr Affine2D Translation(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  static constexpr Affine2D Scale(Vector2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
  // Counter-clockwise rotation by `degrees` (y up).
  static Affine2D Rotation(float degrees) {
    float r = degrees * 3.14159265358979f / 180.0f;
    float cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, 0, 0};
  }

  constexpr Vector2 Apply(Vector2 p) const {
    return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
  }
  constexpr Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  constexpr float Determinant() const { return a * d - b * c; }
  // A collapsed map (a zero scale) has no inverse; it yields the zero map,
  // which sends every point to the origin.
  constexpr Affine2D Inverse() const {
    float det = Determinant();
    if (det == 0) return {0, 0, 0, 0, 0, 0};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
  // (this * o)(p) = this(o(p)).
  constexpr Affine2D operator*(const Affine2D& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
};

}  // namespace engine
