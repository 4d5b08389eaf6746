#pragma once

#include "engine/math/vector3.h"

namespace engine {

// An axis-aligned box, kept as centre and half-size (extents) because that is
// what overlap tests and collider volumes work with. Boundaries count as inside.
struct Bounds {
  Vector3 center;
  Vector3 extents;  // half the size on each axis; never negative for a valid box

  constexpr Bounds() = default;
  // center: the box's middle; size: its full width, height and depth.
  constexpr Bounds(Vector3 center_, Vector3 size_) : center(center_), extents(size_ * 0.5f) {}
  static Bounds FromMinMax(Vector3 min, Vector3 max);

  constexpr Vector3 size() const { return extents * 2.0f; }
  constexpr void size(Vector3 v) { extents = v * 0.5f; }
  constexpr Vector3 min() const { return center - extents; }
  void min(Vector3 v) { SetMinMax(v, max()); }
  constexpr Vector3 max() const { return center + extents; }
  void max(Vector3 v) { SetMinMax(min(), v); }
  void SetMinMax(Vector3 min, Vector3 max);

  bool Contains(Vector3 point) const;
  // Grows the box just enough to hold `point` (or the other box).
  void Encapsulate(Vector3 point);
  void Encapsulate(const Bounds& other);
  // Grows the size by `amount` on every axis (half of it on each side).
  void Expand(float amount);
  void Expand(Vector3 amount);
  // Overlap test; boxes that only touch intersect.
  bool Intersects(const Bounds& other) const;
  // The point of the box nearest to `point` (the point itself when inside).
  Vector3 ClosestPoint(Vector3 point) const;
  // Squared distance from `point` to the box, 0 inside.
  float SqrDistance(Vector3 point) const;

  constexpr bool operator==(const Bounds&) const = default;
};

}  // namespace engine
