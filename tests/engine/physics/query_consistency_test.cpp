// The casts are closed forms; the overlap tests are separate code (distances
// to the shapes). Marching along a cast with the overlap test must find the
// same first contact, for shapes turned every which way.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "world_builders.h"

namespace engine {
namespace {

using namespace physics_test;

constexpr float kReach = 12;

// A box, a ball and a capsule, each turned, well apart around the origin;
// the capsule sweeps also meet an upright box and an upright capsule, which
// have their own closed forms.
struct Shapes {
  Shapes() : world(layers) {
    ActorShape capsule;
    capsule.geometry.type = ShapeType::Capsule;
    capsule.geometry.radius = 0.4f;
    capsule.geometry.height = 2.2f;
    capsule.geometry.axis = CapsuleAxis::Z;
    capsule.user = Tag(3);
    const ActorOptions turned = ActorOptions::Layer(0).Rotated(Quaternion::Euler(20, 35, 10));
    AddActor(world, {0, 0, 0}, BoxShape({1.5f, 0.6f, 1.0f}, Tag(1)), turned);
    AddActor(world, {4, 0, 0}, SphereShape(0.7f, Tag(2)), turned);
    AddActor(world, {0, 0, 4}, capsule, turned);
    AddActor(world, {-4, 0, 0}, BoxShape({1, 2, 1}, Tag(4)),
             ActorOptions::Layer(0).Rotated(Quaternion::Euler(0, 30, 0)));
    capsule.geometry.axis = CapsuleAxis::Y;
    capsule.user = Tag(5);
    AddActor(world, {0, 0, -4}, capsule, ActorOptions::Layer(0));
  }
  CollisionMatrix layers;
  PhysicsWorld world;
};

struct Probe {
  Vector3 origin, direction;
};

std::vector<Probe> Probes(int count, uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> unit(-1, 1);
  const Vector3 targets[] = {{0, 0, 0}, {4, 0, 0}, {0, 0, 4}, {-4, 0, 0}, {0, 0, -4}};
  std::vector<Probe> probes;
  for (int i = 0; i < count; ++i) {
    const Vector3 target = targets[i % 5] + Vector3{unit(rng), unit(rng), unit(rng)} * 1.3f;
    Vector3 from{unit(rng), unit(rng), unit(rng)};
    from = target + from.normalized() * 5;
    probes.push_back({from, (target - from).normalized()});
  }
  return probes;
}

// The first distance along the probe at which `touches` holds, to within a
// tenth of a millimetre, or -1.
template <class Touches>
float March(const Probe& p, Touches&& touches) {
  constexpr float step = 0.01f;
  for (float t = step; t <= kReach; t += step) {
    if (!touches(p.origin + p.direction * t)) continue;
    float lo = t - step, hi = t;
    while (hi - lo > 1e-4f) {
      const float mid = (lo + hi) * 0.5f;
      (touches(p.origin + p.direction * mid) ? hi : lo) = mid;
    }
    return hi;
  }
  return -1;
}

const QueryFilter kAll{LayerMask::kAllLayers, true, {}, nullptr, nullptr};

TEST(PhysicsQueryConsistency, RaysAndSphereCastsMeetWhatOverlapsFind) {
  Shapes s;
  for (float radius : {0.0f, 0.3f}) {
    SCOPED_TRACE(radius);
    int hits = 0;
    for (const Probe& p : Probes(250, 5)) {
      const float probeRadius = std::max(radius, 1e-4f);
      QueryHit scratch[4];
      auto touches = [&](Vector3 at) {
        return s.world.OverlapSphere(at, probeRadius, kAll, scratch).count > 0;
      };
      if (touches(p.origin)) continue;
      const std::optional<QueryHit> hit =
          radius > 0 ? s.world.SphereCast(p.origin, radius, p.direction, kReach, kAll)
                     : s.world.Raycast(p.origin, p.direction, kReach, kAll);
      const bool found = hit.has_value();
      const float marched = March(p, touches);
      ASSERT_EQ(found, marched >= 0) << "from " << p.origin.x << " " << p.origin.y << " "
                                     << p.origin.z << " marched " << marched;
      if (!found) continue;
      ++hits;
      EXPECT_NEAR(hit->distance, marched, 2e-3f);
      // The hit point lies on the shape's surface.
      EXPECT_EQ(s.world.OverlapSphere(hit->point, 2e-3f, kAll, scratch).count, 1);
    }
    EXPECT_GT(hits, 80) << "many probes meet a shape";
  }
}

TEST(PhysicsQueryConsistency, CapsuleSweepsMeetWhatPenetrationFinds) {
  Shapes s;
  constexpr float radius = 0.35f, height = 1.6f;
  int hits = 0;
  for (const Probe& p : Probes(250, 9)) {
    auto touches = [&](Vector3 at) {
      Vector3 push;
      return s.world.CapsulePenetration(at, radius, height, 2e-4f, kAll, &push) > 0;
    };
    if (touches(p.origin)) continue;
    const std::optional<QueryHit> hit =
        s.world.CapsuleSweep(p.origin, radius, height, p.direction, kReach, kAll);
    const bool found = hit.has_value();
    const float marched = March(p, touches);
    // Against tilted boxes and capsules the sweep is Bullet's, which is only
    // as exact as its collision margin; the rest are closed forms.
    const int tag = found ? TagOf(hit->user) : 0;
    const float tolerance = tag == 1 || tag == 3 ? 0.04f : 3e-3f;
    if (found != (marched >= 0)) {
      // Only a graze within the tolerance may disagree.
      EXPECT_TRUE(marched < 0 || marched > kReach - tolerance) << marched;
      continue;
    }
    if (!found) continue;
    ++hits;
    EXPECT_NEAR(hit->distance, marched, tolerance) << "shape " << TagOf(hit->user);
  }
  EXPECT_GT(hits, 80);
}

}  // namespace
}  // namespace engine
