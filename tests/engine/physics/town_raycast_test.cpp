// The benchmark town's rays against a reference that tests every box in double precision: the
// query trees must never drop the nearest hit, however they are built and walked.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>
#include <vector>

#include "world_builders.h"

namespace engine {
namespace {

using namespace physics_test;

struct TownBox {
  Vector3 position, half;
  Quaternion rotation;
};

// The same town as bench/bench_physics.cpp: a ground slab and 1,999 boxes turned about y.
std::vector<TownBox> Town() {
  constexpr float kSize = 200;
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> along(-kSize / 2, kSize / 2);
  std::uniform_real_distribution<float> width(0.5f, 6), height(0.5f, 12), yaw(0, 360);
  std::vector<TownBox> boxes{{{0, -0.5f, 0}, {(kSize + 20) / 2, 0.5f, (kSize + 20) / 2}, {}}};
  for (int i = 1; i < 2000; ++i) {
    const float h = height(rng);
    TownBox b;
    b.position = {along(rng), h / 2, along(rng)};
    b.rotation = Quaternion::Euler(0, yaw(rng), 0);
    b.half = Vector3{width(rng), h, width(rng)} * 0.5f;
    boxes.push_back(b);
  }
  return boxes;
}

// Where the ray meets the box, in double precision; none when it misses or starts inside.
std::optional<double> RayBox(const TownBox& b, Vector3 origin, Vector3 direction, double maxT) {
  const Quaternion inverse = Quaternion::Inverse(b.rotation);
  const Vector3 o = inverse * (origin - b.position);
  const Vector3 d = inverse * direction;
  const double oo[3] = {o.x, o.y, o.z}, dd[3] = {d.x, d.y, d.z},
               hh[3] = {b.half.x, b.half.y, b.half.z};
  if (std::fabs(oo[0]) < hh[0] && std::fabs(oo[1]) < hh[1] && std::fabs(oo[2]) < hh[2])
    return std::nullopt;
  double enter = 0, exit = maxT;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(dd[i]) < 1e-12) {
      if (oo[i] < -hh[i] || oo[i] > hh[i]) return std::nullopt;
      continue;
    }
    double t1 = (-hh[i] - oo[i]) / dd[i], t2 = (hh[i] - oo[i]) / dd[i];
    if (t1 > t2) std::swap(t1, t2);
    enter = std::max(enter, t1);
    exit = std::min(exit, t2);
    if (enter > exit) return std::nullopt;
  }
  return enter;
}

TEST(TownRaycast, EveryRayFindsTheNearestBoxTheReferenceFinds) {
  const std::vector<TownBox> town = Town();
  CollisionMatrix layers;
  PhysicsWorld world(layers);
  for (size_t i = 0; i < town.size(); ++i)
    AddActor(world, town[i].position, BoxShape(town[i].half * 2, Tag(static_cast<int>(i) + 1)),
             ActorOptions::Layer(0).Rotated(town[i].rotation));
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> along(-100, 100), angle(0, 6.2831853f), pitch(-0.2f, 0.1f);
  const QueryFilter all{LayerMask::kAllLayers, true, {}, nullptr, nullptr};
  constexpr float kReach = 50;
  int hits = 0, close = 0;
  for (int probe = 0; probe < 2048; ++probe) {
    const float a = angle(rng);
    const Vector3 origin{along(rng), 1.6f, along(rng)};
    const Vector3 direction = Vector3{std::cos(a), pitch(rng), std::sin(a)}.normalized();
    std::optional<double> nearest;
    int nearestBox = -1;
    double second = 1e30;
    for (size_t i = 0; i < town.size(); ++i) {
      const std::optional<double> t = RayBox(town[i], origin, direction, kReach);
      if (!t) continue;
      if (!nearest || *t < *nearest) {
        if (nearest) second = *nearest;
        nearest = t;
        nearestBox = static_cast<int>(i);
      } else {
        second = std::min(second, *t);
      }
    }
    const std::optional<QueryHit> hit = world.Raycast(origin, direction, kReach, all);
    ASSERT_EQ(hit.has_value(), nearest.has_value()) << "probe " << probe;
    if (!hit) continue;
    ++hits;
    EXPECT_NEAR(hit->distance, *nearest, 1e-3) << "probe " << probe;
    // Two boxes met within a millimetre of each other may come back either way.
    if (second - *nearest < 1e-3) {
      ++close;
      continue;
    }
    EXPECT_EQ(TagOf(hit->user), nearestBox + 1) << "probe " << probe;
  }
  EXPECT_GT(hits, 1900);
  EXPECT_LT(close, 20);
}

}  // namespace
}  // namespace engine
