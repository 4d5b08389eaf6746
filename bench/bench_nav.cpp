#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/nav/nav_build_input.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_query.h"
#include "engine/nav/nav_service.h"
#include "support/nav_shortest_route.h"
#include "support/nav_town.h"

using engine::kAllAreas;
using engine::NavMesh;
using engine::NavMeshPath;
using engine::NavMeshQuery;
using engine::Vector3;

namespace {

// The benchmark town (see MakeNavTown): 200 m x 120 m of street round 12 buildings.
using Town = testing_support::NavTown;
Town MakeTown() {
  return testing_support::MakeNavTown(4, 3);
}

// Shared across benchmarks: the town, its mesh and mesh points to plan between.
struct Fixture {
  Town town = MakeTown();
  std::unique_ptr<NavMesh> mesh = NavMesh::Build(town.input, {}).value();
  NavMeshQuery query{*mesh};
  std::vector<Vector3> points;  // random points on the mesh, ground and upper floor

  Fixture() {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> x(0, 200), z(0, 120), unit(0, 1);
    while (points.size() < 4000) {
      float y = unit(rng) < 0.1f ? town.upperFloor : 0;
      Vector3 p{x(rng), y, z(rng)};
      if (y > 0) p = {town.upperX0 + unit(rng) * 30, y, town.upperZ0 + unit(rng) * 20};
      if (auto hit = query.SamplePosition(p, 1, kAllAreas)) points.push_back(hit->position);
    }
  }
  static Fixture& Get() {
    static Fixture f;
    return f;
  }
  // Pairs whose straight distance (or, `byRoute`, whose walking route) lies in [lo, hi].
  std::vector<std::pair<Vector3, Vector3>> Pairs(float lo, float hi, size_t count,
                                                 bool byRoute = false) {
    std::vector<std::pair<Vector3, Vector3>> out;
    NavMeshPath path;
    for (size_t i = 0; i < points.size() && out.size() < count; ++i) {
      for (size_t j = i + 1; j < points.size() && out.size() < count; j += 7) {
        float d = Vector3::Distance(points[i], points[j]);
        if (byRoute && d <= hi) {
          query.CalculatePath(points[i], points[j], kAllAreas, path);
          d = engine::PathLength(path.corners);
        }
        if (d >= lo && d <= hi) {
          out.push_back({points[i], points[j]});
          break;
        }
      }
    }
    return out;
  }
};

// Times each plan once more on its own and reports the median and the 90th percentile, the
// figures the goals are stated in.
void ReportPercentiles(benchmark::State& state, NavMeshQuery& q,
                       const std::vector<std::pair<Vector3, Vector3>>& pairs) {
  NavMeshPath path;
  std::vector<double> us;
  us.reserve(pairs.size());
  for (const auto& [a, b] : pairs) {
    auto t0 = std::chrono::steady_clock::now();
    q.CalculatePath(a, b, kAllAreas, path);
    auto t1 = std::chrono::steady_clock::now();
    us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
  }
  std::sort(us.begin(), us.end());
  state.counters["median_us"] = us[us.size() / 2];
  state.counters["p90_us"] = us[us.size() * 9 / 10];
}

void PathBenchmark(benchmark::State& state, float lo, float hi, bool byRoute) {
  Fixture& f = Fixture::Get();
  auto pairs = f.Pairs(lo, hi, 500, byRoute);
  NavMeshPath path;
  size_t i = 0, complete = 0, corners = 0;
  for (auto _ : state) {
    const auto& [a, b] = pairs[i++ % pairs.size()];
    complete +=
        f.query.CalculatePath(a, b, kAllAreas, path) == engine::NavMeshPathStatus::PathComplete;
    corners += path.corners.size();
    benchmark::DoNotOptimize(path.corners.data());
  }
  state.counters["complete"] =
      static_cast<double>(complete) / static_cast<double>(state.iterations());
  state.counters["corners"] =
      static_cast<double>(corners) / static_cast<double>(state.iterations());
  size_t touched = 0, expanded = 0;
  double length = 0;
  for (const auto& [a, b] : pairs) {
    f.query.CalculatePath(a, b, kAllAreas, path);
    length += engine::PathLength(path.corners);
    touched += static_cast<size_t>(f.query.lastSearchNodeCount());
    expanded += static_cast<size_t>(f.query.lastSearchExpansions());
  }
  state.counters["nodes"] = static_cast<double>(touched) / static_cast<double>(pairs.size());
  state.counters["expanded"] = static_cast<double>(expanded) / static_cast<double>(pairs.size());
  state.counters["length_m"] = length / static_cast<double>(pairs.size());
  ReportPercentiles(state, f.query, pairs);
}

}  // namespace

// Also reports what the mesh keeps after the build (the capacity of every container it owns)
// and the most the build held at once.
static void BM_Nav_BuildTown(benchmark::State& state) {
  Town town = MakeTown();
  int polys = 0;
  size_t kept = 0, peak = 0;
  for (auto _ : state) {
    auto mesh = NavMesh::Build(town.input, {}).value();
    polys = mesh->polyCount();
    kept = mesh->keptBytes();
    peak = mesh->buildPeakBytes();
    benchmark::DoNotOptimize(mesh.get());
  }
  state.counters["polygons"] = polys;
  state.counters["kept_bytes"] = static_cast<double>(kept);
  state.counters["peak_bytes"] = static_cast<double>(peak);
}
BENCHMARK(BM_Nav_BuildTown)->Unit(benchmark::kMillisecond)->Iterations(5);

// Routes of 28 to 32 m walked.
static void BM_Nav_Path30m(benchmark::State& state) {
  PathBenchmark(state, 28, 32, true);
}
BENCHMARK(BM_Nav_Path30m);

// Ends 28 to 32 m apart as the crow flies; walls and doors make the routes longer.
static void BM_Nav_Path30mApart(benchmark::State& state) {
  PathBenchmark(state, 28, 32, false);
}
BENCHMARK(BM_Nav_Path30mApart);

// Ends 170 m or more apart: across the whole map.
static void BM_Nav_PathAcrossMap(benchmark::State& state) {
  PathBenchmark(state, 170, 240, false);
}
BENCHMARK(BM_Nav_PathAcrossMap);

static void BM_Nav_SamplePosition(benchmark::State& state) {
  Fixture& f = Fixture::Get();
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> jitter(-0.4f, 0.4f);
  std::vector<Vector3> probes;
  for (const Vector3& p : f.points)
    probes.push_back({p.x + jitter(rng), p.y + 0.3f, p.z + jitter(rng)});
  size_t i = 0, found = 0;
  for (auto _ : state) {
    auto hit = f.query.SamplePosition(probes[i++ % probes.size()], 0.5f, kAllAreas);
    found += hit.has_value();
    benchmark::DoNotOptimize(hit);
  }
  state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Nav_SamplePosition);

// Closing and opening one door: the tile rebuild and relinking a carving switch costs.
static void BM_Nav_CarveDoorToggle(benchmark::State& state) {
  Town town = MakeTown();
  auto mesh = NavMesh::Build(town.input, {}).value();
  auto door = mesh->AddObstacle(
      {{town.upperX0 + 15, 1.5f, town.upperZ0 + 0.15f}, {1, 1.5f, 0.15f}, {}}, false);
  bool on = false;
  for (auto _ : state) {
    on = !on;
    mesh->SetObstacleEnabled(door, on);
    mesh->ApplyCarving();
  }
  state.counters["polygons"] = mesh->polyCount();
  // Carving keeps the scratch of its last tile for the next one.
  state.counters["kept_bytes"] = static_cast<double>(mesh->keptBytes());
}
BENCHMARK(BM_Nav_CarveDoorToggle)->Unit(benchmark::kMicrosecond);

// Route quality over the whole town: 2,000 random pairs planned and each route's length on the
// ground compared with the shortest walk over the same mesh (a brute-force search; see
// NavShortestRoute). One iteration; the figures are the worst ratio and how many routes are
// more than 2% and 5% longer than the shortest.
static void BM_Nav_RouteQuality(benchmark::State& state) {
  Fixture& f = Fixture::Get();
  testing_support::NavShortestRoute reference(*f.mesh, f.mesh->settings().cellSize);
  NavMeshPath path;
  double worst = 1;
  int over2 = 0, over5 = 0, compared = 0;
  for (auto _ : state) {
    for (size_t i = 0; i + 1 < f.points.size(); i += 2) {
      const Vector3 a = f.points[i], b = f.points[i + 1];
      if (f.query.CalculatePath(a, b, kAllAreas, path) != engine::NavMeshPathStatus::PathComplete)
        continue;
      auto ha = f.query.SamplePosition(a, 0.01f, kAllAreas);
      auto hb = f.query.SamplePosition(b, 0.01f, kAllAreas);
      const float shortest =
          reference.Length(a, f.mesh->Resolve(ha->polygon), b, f.mesh->Resolve(hb->polygon));
      if (shortest < 1) continue;
      const double ratio = testing_support::FlatLength(path.corners) / shortest;
      worst = std::max(worst, ratio);
      over2 += ratio > 1.02;
      over5 += ratio > 1.05;
      ++compared;
    }
  }
  state.counters["pairs"] = compared;
  state.counters["worst_ratio"] = worst;
  state.counters["over_2pc"] = over2;
  state.counters["over_5pc"] = over5;
}
BENCHMARK(BM_Nav_RouteQuality)->Unit(benchmark::kMillisecond)->Iterations(1);

// A pursuit: 60 agents chase a target walking round a block; every frame each checks that the
// target can be reached and sets it as its destination (two full plans per agent), then the
// agents move. One iteration is one frame.
static void BM_Nav_Pursuit60Agents(benchmark::State& state) {
  Fixture& f = Fixture::Get();
  engine::WorldOptions options;
  options.clock = std::make_unique<engine::FixedStepClock>(1.0 / 60.0);
  engine::World world(std::move(options));
  engine::NavService& nav = world.GetService<engine::NavService>();
  nav.Build(f.town.input);
  // The target walks a loop round the block at (16..46, 15..35), in the street 3 m out.
  const Vector3 loop[4] = {{13, 0, 12}, {49, 0, 12}, {49, 0, 38}, {13, 0, 38}};
  std::vector<engine::NavMeshAgent*> agents;
  std::mt19937 rng(3);
  for (const Vector3& p : f.points) {
    if (agents.size() == 60) break;
    if (Vector3::Distance(p, loop[0]) > 40 || p.y > 1) continue;
    engine::GameObject* go = engine::GameObject::Create("Pursuer");
    go->transform().position(p);
    auto* agent = go->AddComponent<engine::NavMeshAgent>();
    agent->speed = 4.6f;
    agent->stoppingDistance = 1.2f;
    agent->updateRotation = false;
    agents.push_back(agent);
  }
  NavMeshPath check;
  float walked = 0;
  size_t complete = 0;
  for (auto _ : state) {
    walked += 3.0f / 60.0f;
    const float side = std::fmod(walked, 124.0f);
    int leg = 0;
    float along = side;
    const float legs[4] = {36, 26, 36, 26};
    while (along > legs[leg]) along -= legs[leg++];
    const Vector3 target = Vector3::Lerp(loop[leg], loop[(leg + 1) % 4], along / legs[leg]);
    for (engine::NavMeshAgent* a : agents) {
      complete += a->CalculatePath(target, check) &&
                  check.status == engine::NavMeshPathStatus::PathComplete;
      a->SetDestination(target);
    }
    world.Tick();
  }
  state.counters["agents"] = static_cast<double>(agents.size());
  state.counters["complete"] =
      static_cast<double>(complete) / static_cast<double>(state.iterations() * agents.size());
}
BENCHMARK(BM_Nav_Pursuit60Agents)->Unit(benchmark::kMicrosecond);
