// The closed-form casts checked against a slow reference worked out in double precision: the
// signed distance to the shape (grown by the cast's radius), marched along the cast. Probes start
// both inside and outside the shapes, since a cast that starts inside a shape must not hit it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>

#include "world_builders.h"

namespace engine {
namespace {

using namespace physics_test;

struct D3 {
  double x = 0, y = 0, z = 0;
  D3() = default;
  D3(double ax, double ay, double az) : x(ax), y(ay), z(az) {}
  explicit D3(Vector3 v) : x(v.x), y(v.y), z(v.z) {}
  D3 operator+(D3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  D3 operator-(D3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  D3 operator*(double s) const { return {x * s, y * s, z * s}; }
  double Dot(D3 o) const { return x * o.x + y * o.y + z * o.z; }
  double Length() const { return std::sqrt(Dot(*this)); }
};

// One shape placed in the world, and its signed distance (negative inside).
struct PlacedShape {
  ShapeGeometry geometry;
  Vector3 position;
  Quaternion rotation;

  double Distance(D3 p) const {
    const Vector3 local =
        Quaternion::Inverse(rotation) * Vector3{static_cast<float>(p.x - position.x),
                                                static_cast<float>(p.y - position.y),
                                                static_cast<float>(p.z - position.z)};
    // The rotation in floats is exact enough for a reference at a millimetre.
    const D3 q(local);
    switch (geometry.type) {
      case ShapeType::Box: {
        const D3 h(geometry.halfExtents);
        const D3 d{std::fabs(q.x) - h.x, std::fabs(q.y) - h.y, std::fabs(q.z) - h.z};
        const D3 outside{std::max(d.x, 0.0), std::max(d.y, 0.0), std::max(d.z, 0.0)};
        return outside.Length() + std::min(std::max({d.x, d.y, d.z}), 0.0);
      }
      case ShapeType::Sphere:
        return q.Length() - geometry.radius;
      case ShapeType::Capsule: {
        const double half = std::max(0.0, geometry.height * 0.5 - geometry.radius);
        D3 onAxis;
        const int axis = static_cast<int>(geometry.axis);
        const double along = axis == 0 ? q.x : axis == 1 ? q.y : q.z;
        const double clamped = std::clamp(along, -half, half);
        (axis == 0 ? onAxis.x : axis == 1 ? onAxis.y : onAxis.z) = clamped;
        return (q - onAxis).Length() - geometry.radius;
      }
    }
    return 0;
  }
};

// The distance from an upright capsule (center c, radius r, half segment hs) or, with hs 0, a
// sphere, to the shape: the nearest point of its segment, found by ternary search (the distance
// to a convex shape is convex along a line).
double CastDistance(const PlacedShape& s, D3 c, double r, double hs) {
  double lo = -hs, hi = hs;
  auto at = [&](double y) { return s.Distance(c + D3{0, y, 0}); };
  for (int i = 0; i < 100 && hi - lo > 1e-9; ++i) {
    const double a = lo + (hi - lo) / 3, b = hi - (hi - lo) / 3;
    if (at(a) < at(b))
      hi = b;
    else
      lo = a;
  }
  return at((lo + hi) * 0.5) - r;
}

// Where the reference meets the shape: none when it misses or starts inside, and unset when the
// probe grazes or starts on the surface, where rounding may decide either way.
struct Reference {
  bool clear = true;  // not a graze
  std::optional<double> distance;
};

Reference March(const PlacedShape& s, D3 o, D3 d, double maxT, double r, double hs) {
  Reference ref;
  const double start = CastDistance(s, o, r, hs);
  if (std::fabs(start) < 1e-3) {
    ref.clear = false;
    return ref;
  }
  if (start < 0) return ref;  // starts inside: no hit
  double t = 0, nearest = start;
  for (int i = 0; i < 100000 && t <= maxT; ++i) {
    const double dist = CastDistance(s, o + d * t, r, hs);
    if (dist < 1e-7) {
      ref.distance = t;
      return ref;
    }
    nearest = std::min(nearest, dist);
    t += dist;
  }
  // Passing within a millimetre, or ending within one of the shape, is too close to call.
  ref.clear = nearest > 1e-3 && std::fabs(CastDistance(s, o + d * maxT, r, hs)) > 1e-3;
  return ref;
}

enum class Cast { Ray, Sphere, Capsule };

struct Case {
  const char* name;
  Cast cast;
  ShapeType shape;
  bool upright;  // the capsule sweep's closed forms need a shape standing upright
};

class CastReference : public ::testing::TestWithParam<Case> {};

TEST_P(CastReference, MatchesTheExactReferenceFromInsideAndOutside) {
  const Case& c = GetParam();
  std::mt19937 rng(1234);
  std::uniform_real_distribution<float> unit(-1, 1), size(0.2f, 2.0f), angle(0, 360);
  const QueryFilter all{LayerMask::kAllLayers, true, {}, nullptr, nullptr};
  constexpr float kReach = 8;
  const float radius = c.cast == Cast::Ray ? 0.0f : 0.35f;
  const float height = c.cast == Cast::Capsule ? 1.6f : 0.0f;
  const double hs = c.cast == Cast::Capsule ? height * 0.5 - radius : 0.0;
  int hits = 0, startsInside = 0, compared = 0;
  for (int trial = 0; trial < 60; ++trial) {
    PlacedShape s;
    s.geometry.type = c.shape;
    s.geometry.halfExtents = {size(rng), size(rng), size(rng)};
    s.geometry.radius = size(rng) * 0.6f;
    s.geometry.height = s.geometry.radius * 2 + size(rng) * 2;
    s.geometry.axis = c.upright ? CapsuleAxis::Y : static_cast<CapsuleAxis>(trial % 3);
    s.position = Vector3{unit(rng), unit(rng), unit(rng)};
    s.rotation = c.upright ? Quaternion::Euler(0, angle(rng), 0)
                           : Quaternion::Euler(angle(rng), angle(rng), angle(rng));
    CollisionMatrix layers;
    PhysicsWorld world(layers);
    ActorShape shape;
    shape.geometry = s.geometry;
    AddActor(world, s.position, shape, ActorOptions::Layer(0).Rotated(s.rotation));
    for (int probe = 0; probe < 40; ++probe) {
      // Half the probes start near the shape (often inside), half farther out.
      const float spread = probe % 2 ? 1.5f : 5.0f;
      const Vector3 origin = s.position + Vector3{unit(rng), unit(rng), unit(rng)} * spread;
      Vector3 direction{unit(rng), unit(rng), unit(rng)};
      if (direction.magnitude() < 0.1f) continue;
      direction = direction.normalized();
      const Reference ref = March(s, D3(origin), D3(direction), kReach, radius, hs);
      if (!ref.clear) continue;
      ++compared;
      if (CastDistance(s, D3(origin), radius, hs) < 0) ++startsInside;
      std::optional<QueryHit> hit;
      switch (c.cast) {
        case Cast::Ray:
          hit = world.Raycast(origin, direction, kReach, all);
          break;
        case Cast::Sphere:
          hit = world.SphereCast(origin, radius, direction, kReach, all);
          break;
        case Cast::Capsule:
          hit = world.CapsuleSweep(origin, radius, height, direction, kReach, all);
          break;
      }
      const bool found = hit.has_value();
      ASSERT_EQ(found, ref.distance.has_value())
          << "trial " << trial << " probe " << probe << " from (" << origin.x << ", " << origin.y
          << ", " << origin.z << ") distance " << (found ? hit->distance : -1.0f);
      if (!found) continue;
      ++hits;
      EXPECT_NEAR(hit->distance, *ref.distance, 1e-3) << "trial " << trial << " probe " << probe;
      // The contact lies on the shape's surface, and the normal points out of the grown shape.
      EXPECT_NEAR(s.Distance(D3(hit->point)), 0, 2e-3) << "trial " << trial << " probe " << probe;
      const D3 center = D3(origin) + D3(direction) * hit->distance;
      const D3 n(hit->normal);
      EXPECT_NEAR(CastDistance(s, center + n * 0.01, radius, hs), 0.01, 2e-3)
          << "trial " << trial << " probe " << probe;
    }
  }
  EXPECT_GT(hits, 60) << "many probes meet the shape";
  EXPECT_GT(startsInside, 40) << "many probes start inside it";
  EXPECT_GT(compared, 1500);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, CastReference,
    ::testing::Values(Case{"RayBox", Cast::Ray, ShapeType::Box, false},
                      Case{"RaySphere", Cast::Ray, ShapeType::Sphere, false},
                      Case{"RayCapsule", Cast::Ray, ShapeType::Capsule, false},
                      Case{"SphereBox", Cast::Sphere, ShapeType::Box, false},
                      Case{"SphereSphere", Cast::Sphere, ShapeType::Sphere, false},
                      Case{"SphereCapsule", Cast::Sphere, ShapeType::Capsule, false},
                      Case{"CapsuleBox", Cast::Capsule, ShapeType::Box, true},
                      Case{"CapsuleSphere", Cast::Capsule, ShapeType::Sphere, false},
                      Case{"CapsuleCapsule", Cast::Capsule, ShapeType::Capsule, true}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
