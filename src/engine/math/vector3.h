/*
 * Supplies the three-component arithmetic that the rotation and navigation code builds on, all of
 * it inline and without shared state. Operations return new values, apart from the compound
 * assignments and Normalize, which change the object in place. Several helpers test for near-zero
 * lengths before dividing, so degenerate input gives a defined result instead of NaN; the plain
 * division operator makes no such test.
 */
#pragma once

#include <cmath>

namespace engine {

// A point or direction in world units (metres). Plain value type; y is up.
struct Vector3 {
  float x = 0, y = 0, z = 0;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
  static constexpr Vector3 up() { return {0, 1, 0}; }
  static constexpr Vector3 down() { return {0, -1, 0}; }
  static constexpr Vector3 forward() { return {0, 0, 1}; }
  static constexpr Vector3 back() { return {0, 0, -1}; }
  static constexpr Vector3 right() { return {1, 0, 0}; }
  static constexpr Vector3 left() { return {-1, 0, 0}; }

  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vector3& operator+=(Vector3 o) { return *this = *this + o; }
  constexpr Vector3& operator-=(Vector3 o) { return *this = *this - o; }
  constexpr Vector3& operator*=(float s) { return *this = *this * s; }
  constexpr Vector3& operator/=(float s) { return *this = *this / s; }
  // Exact comparison; use Approximately or Distance for tolerance.
  constexpr bool operator==(const Vector3&) const = default;

  float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  // Avoids the square root, so compare it with a squared limit.
  constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
  // Unit vector in the same direction, or zero for a (near) zero vector.
  Vector3 normalized() const {
    float m = magnitude();
    // Callers can detect a direction that was too short by testing the result for zero, as
    // Quaternion::AngleAxis does.
    return m > 1e-5f ? *this / m : zero();
  }
  void Normalize() { *this = normalized(); }

  static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Order matters: Cross(up, forward) is right, and swapping the arguments negates the result.
  static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
  static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return a + (b - a) * t;
  }
  static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
    Vector3 d = target - current;
    float m = d.magnitude();
    // Returning the target itself prevents overshoot and makes arrival exact. The second test
    // keeps the division below from meeting a zero length when maxDelta is negative.
    if (m <= maxDelta || m < 1e-7f) return target;
    return current + d / m * maxDelta;
  }
  static Vector3 ClampMagnitude(Vector3 v, float maxLength) {
    float m = v.magnitude();
    // Scaling keeps the direction: (3, 4, 0) with a limit of 2.5 is halved to (1.5, 2, 0).
    return m > maxLength && m > 0 ? v * (maxLength / m) : v;
  }
  static Vector3 Project(Vector3 v, Vector3 onNormal) {
    float d = Dot(onNormal, onNormal);
    // Dividing by the squared length means onNormal need not be a unit vector: projecting (3, 4,
    // 0) on (2, 0, 0) gives 6 / 4 = 1.5 times it, or (3, 0, 0). A near-zero onNormal gives zero,
    // so ProjectOnPlane then returns v unchanged.
    return d < 1e-12f ? zero() : onNormal * (Dot(v, onNormal) / d);
  }
  static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
    return v - Project(v, planeNormal);
  }
  // Unsigned angle in degrees between two directions.
  static float Angle(Vector3 from, Vector3 to) {
    float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denom < 1e-15f) return 0;
    float c = Dot(from, to) / denom;
    // Rounding can carry c slightly past ±1, where acos would return NaN.
    c = c < -1 ? -1 : (c > 1 ? 1 : c);
    return std::acos(c) * 57.29577951308232f;
  }
  // Angle from `from` to `to` in degrees, signed by the rotation sense around `axis`.
  static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    float a = Angle(from, to);
    // From forward to right around up is +90, since their cross product points along up. When the
    // cross product is zero or perpendicular to axis, the angle stays positive.
    return Dot(axis, Cross(from, to)) < 0 ? -a : a;
  }
  static Vector3 Min(Vector3 a, Vector3 b) {
    // Works per component, so the result may equal neither input; fmin passes over a NaN when the
    // other value is a number.
    return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)};
  }
  static Vector3 Max(Vector3 a, Vector3 b) {
    return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)};
  }
  bool IsFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }
};

constexpr Vector3 operator*(float s, Vector3 v) {
  return v * s;
}

}  // namespace engine
