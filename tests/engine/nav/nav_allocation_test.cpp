#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

#include "nav_test_levels.h"
#include "support/nav_town.h"

// Counts every allocation made through operator new in this test program, and the bytes they
// hold (as asked for: the allocator's own rounding is not the mesh's), so a test can check that
// answering queries allocates nothing and that the mesh's own counts of its memory are honest.
namespace {
std::atomic<long> g_allocations{0};
std::atomic<long> g_liveBytes{0};
std::atomic<long> g_peakBytes{0};

void Counted(void* p, std::size_t size) {
  (void)p;
  ++g_allocations;
  const long live = g_liveBytes += static_cast<long>(size);
  long peak = g_peakBytes.load();
  while (live > peak && !g_peakBytes.compare_exchange_weak(peak, live)) {
  }
}
// Every block carries its size in front, so a delete without one knows what it frees.
constexpr std::size_t kHeader = alignof(std::max_align_t);

void* Allocate(std::size_t size) {
  void* raw = std::malloc(size + kHeader);
  if (!raw) throw std::bad_alloc();
  *static_cast<std::size_t*>(raw) = size;
  Counted(raw, size);
  return static_cast<char*>(raw) + kHeader;
}
void Free(void* p) noexcept {
  if (!p) return;
  void* raw = static_cast<char*>(p) - kHeader;
  g_liveBytes -= static_cast<long>(*static_cast<std::size_t*>(raw));
  std::free(raw);
}
}  // namespace

void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
void operator delete(void* p) noexcept {
  Free(p);
}
void operator delete[](void* p) noexcept {
  Free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  Free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  Free(p);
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

// The mesh counts what it keeps and the build tracks the most it held; both must agree with what
// the allocator saw, or the figures reported for them mean nothing. A town of four blocks in
// 32-cell tiles, so the build goes tile by tile and carving keeps its scratch.
TEST(NavAllocation, KeptAndPeakBytesMatchWhatTheAllocatorSaw) {
  const testing_support::NavTown town = testing_support::MakeNavTown(2, 2);
  engine::NavMeshSettings settings;
  settings.tileSize = 32;
  const long before = g_liveBytes.load();
  g_peakBytes = before;
  auto mesh = navtest::Build(town.input, settings);
  ASSERT_TRUE(mesh);
  const long kept = g_liveBytes.load() - before;
  const long peak = g_peakBytes.load() - before;
  const auto reportedKept = static_cast<long>(mesh->keptBytes());
  const auto reportedPeak = static_cast<long>(mesh->buildPeakBytes());
  EXPECT_NEAR(reportedKept, kept, kept / 20 + 1024) << "kept " << kept;
  // The peak is tracked at the build's high points, so it may miss a little between them.
  EXPECT_GE(reportedPeak, peak - peak / 20 - 4096) << "peak " << peak;
  EXPECT_LE(reportedPeak, peak + peak / 20 + 4096) << "peak " << peak;
  EXPECT_GE(reportedPeak, reportedKept);

  // Carving grows what the mesh keeps by its scratch, and the count follows.
  mesh->AddObstacle({{31, 1, 15.2f}, {1, 1, 0.5f}, {}});
  mesh->ApplyCarving();
  EXPECT_NEAR(static_cast<long>(mesh->keptBytes()), g_liveBytes.load() - before,
              (g_liveBytes.load() - before) / 20 + 1024);
}
