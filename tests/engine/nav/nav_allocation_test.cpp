#include <atomic>
#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

#include "nav_test_levels.h"

// Counts every allocation made through operator new in this test program, so a test can check
// that answering queries allocates nothing.
namespace {
std::atomic<long> g_allocations{0};
}

void* operator new(std::size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  return operator new(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}

using engine::kAllAreas;
using engine::NavMeshPath;
using engine::NavMeshQuery;
using engine::Vector3;

TEST(NavAllocation, QueriesAllocateNothingOnceWarm) {
  auto mesh = navtest::Build(navtest::TwoFloors());
  auto rooms = navtest::Build(navtest::TwoRooms());
  NavMeshQuery q(*mesh), r(*rooms);
  rooms->AddObstacle({{10, 1.25f, 5}, {0.1f, 1.25f, 0.8f}, {}});  // door shut: partial plans
  NavMeshPath path;
  Vector3 buffer[16];
  auto run = [&] {
    q.CalculatePath({1.5f, 0, 8}, {15, 3, 5}, kAllAreas, path);
    q.CalculatePath({1.5f, 0, 8}, {15, 0, 5}, kAllAreas, path);
    q.CalculatePath({1.5f, 0, 8}, {15, 3, 5}, kAllAreas, buffer);
    r.CalculatePath({5, 0, 5}, {15, 0, 5}, kAllAreas, path);
    q.SamplePosition({15, 2.5f, 5}, 0.5f, kAllAreas);
    q.SamplePosition({-5, 0, 5}, 0.5f, kAllAreas);
  };
  run();  // warm: the path's corner list grows to its longest, the carving applies
  const long before = g_allocations.load();
  for (int i = 0; i < 50; ++i) run();
  EXPECT_EQ(g_allocations.load() - before, 0);
}
