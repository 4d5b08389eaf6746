/*
 * Replaces the global operator new and delete with versions over malloc and free that count
 * allocations, then checks that physics queries leave the count unchanged. The test runs one batch
 * of queries first to let their buffers grow, and compares the counter around fifty more.
 */
#include <atomic>
#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

#include "physics_fixture.h"

// Counts every allocation made through operator new in this test program, so a test can check
// that answering queries allocates nothing.
namespace {
std::atomic<long> g_allocations{0};
}

// malloc may return null for zero bytes, while operator new must not, so a zero size asks for one
// byte.
void* operator new(std::size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// Forwards to the single-object form, so an array is counted once.
void* operator new[](std::size_t size) {
  return operator new(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
// The sized forms are replaced too, so that memory from malloc reaches free whichever form is
// called.
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}

namespace engine {
namespace {

using PhysicsAllocation = physics_test::PhysicsTest;

TEST_F(PhysicsAllocation, QueriesAllocateNothingOnceWarm) {
  Floor(20);
  Box("Wall", {0, 1, 4}, {4, 2, 0.5f});
  Box("Crate", {2, 0.5f, 1}, {1, 1, 1})->isTrigger = true;
  Ball("Loose", {-2, 1, 1}, 0.3f);
  Step(2);
  RaycastHit hits[8];
  Collider* near[8] = {};
  int found = 0;
  auto run = [&] {
    found += Physics::Raycast({0, 1, 0}, {0, 0, 1}, 10).has_value();
    found += Physics::Raycast({0, 1, 0}, {0, 0, 1}, 10, Physics::kAllLayers,
                              QueryTriggerInteraction::Ignore)
                 .has_value();
    found += Physics::RaycastAll({0, 1, 0}, {0.3f, -0.2f, 1}, 20, hits).count;
    found +=
        Physics::RaycastAll({-5, 0.2f, 1}, {1, 0, 0}, 20, std::span<RaycastHit>(hits, 1)).count;
    found += Physics::SphereCast({0, 1, 0}, 0.3f, {0, 0, 1}, 10).has_value();
    found += Physics::SphereCastAll({0, 1, 0}, 0.3f, {0, -1, 1}, 10, hits).count;
    found += Physics::OverlapSphere({0, 0.5f, 2}, 3, near).count;
  };
  run();  // warm: the queries' scratch grows to the largest span asked for
  const long before = g_allocations.load();
  for (int i = 0; i < 50; ++i) run();
  EXPECT_EQ(g_allocations.load() - before, 0);
  // Seven queries over 51 runs, the warm one included, give 357 at one find each, just above 350.
  EXPECT_GT(found, 50 * 7) << "the queries find things";
}

}  // namespace
}  // namespace engine
