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

using engine::kAllAreas;
using engine::NavBuildInput;
using engine::NavMesh;
using engine::NavMeshPath;
using engine::NavMeshQuery;
using engine::Quaternion;
using engine::Vector3;

namespace {

// The benchmark town: 200 m x 120 m of street with 12 buildings of 30 m x 20 m in a 4 x 3 grid
// (16 m streets east-west, 15 m north-south), each with 0.3 m walls, two doors, a partition with
// a doorway and some furniture; the middle building of the middle row has an upper floor reached
// by a stair. Parked cars (some at an angle) stand in the streets.
struct Town {
  NavBuildInput input;
  float upperFloor = 3.2f;
  float upperX0 = 0, upperZ0 = 0;  // the two-floor building's corner
};

void Floor(NavBuildInput& in, float x0, float z0, float x1, float z1, float top) {
  in.AddWalkableBox({(x0 + x1) / 2, top - 0.1f, (z0 + z1) / 2}, {x1 - x0, 0.2f, z1 - z0});
}

void Wall(NavBuildInput& in, float x0, float z0, float x1, float z1, float bottom, float top) {
  in.AddObstacleBox({(x0 + x1) / 2, (bottom + top) / 2, (z0 + z1) / 2},
                    {x1 - x0, top - bottom, z1 - z0});
}

// Walls of one storey of a building from `bottom` to `top`: doors of 2 m in the south and north
// walls (at fractions `southDoor` and `northDoor` along them) and an inner partition at mid
// length with a 2 m doorway.
void Storey(NavBuildInput& in, float x0, float z0, float bottom, float top, float southDoor,
            float northDoor, bool doors) {
  const float w = 30, d = 20, t = 0.3f;
  auto wallWithGap = [&](float z, float gapAt, bool gap) {
    float g0 = x0 + w * gapAt - 1, g1 = g0 + 2;
    if (!gap) {
      Wall(in, x0, z, x0 + w, z + t, bottom, top);
      return;
    }
    Wall(in, x0, z, g0, z + t, bottom, top);
    Wall(in, g1, z, x0 + w, z + t, bottom, top);
  };
  wallWithGap(z0, southDoor, doors);
  wallWithGap(z0 + d - t, northDoor, doors);
  Wall(in, x0, z0, x0 + t, z0 + d, bottom, top);
  Wall(in, x0 + w - t, z0, x0 + w, z0 + d, bottom, top);
  // Partition across the middle with a doorway near its south end.
  float px = x0 + w / 2 - t / 2;
  Wall(in, px, z0 + t, px + t, z0 + 4, bottom, top);
  Wall(in, px, z0 + 6, px + t, z0 + d - t, bottom, top);
}

Town MakeTown() {
  Town town;
  NavBuildInput& in = town.input;
  Floor(in, 0, 0, 200, 120, 0);
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> unit(0, 1);
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 4; ++col) {
      const float x0 = 16 + static_cast<float>(col) * 46, z0 = 15 + static_cast<float>(row) * 35;
      const bool twoFloors = row == 1 && col == 1;
      const float top = twoFloors ? 6.4f : 3.2f;
      Storey(in, x0, z0, 0, twoFloors ? 3.0f : top, 0.3f + 0.4f * unit(rng),
             0.3f + 0.4f * unit(rng), true);
      // Furniture: tables and shelves, three per room, clear of the doors and the doorway.
      for (int k = 0; k < 6; ++k) {
        float fx = x0 + (k < 3 ? 2 : 17.5f) + unit(rng) * 9, fz = z0 + 7 + unit(rng) * 8;
        Wall(in, fx, fz, fx + 1.2f + unit(rng), fz + 0.6f + unit(rng), 0, 0.9f);
      }
      if (!twoFloors) continue;
      town.upperX0 = x0;
      town.upperZ0 = z0;
      // Upper floor: a slab with its top at 3.2 m over all but the stairwell (west end, north
      // side), walls without street doors, and the stair: 16 steps of 0.2 m along +x.
      const float sw1 = x0 + 7.8f, sz0 = z0 + 15.5f, sz1 = z0 + 19.7f;
      Floor(in, x0 + 0.3f, z0 + 0.3f, x0 + 29.7f, sz0, town.upperFloor);
      Floor(in, sw1, sz0, x0 + 29.7f, sz1, town.upperFloor);
      Storey(in, x0, z0, town.upperFloor, top, 0.5f, 0.5f, false);
      for (int i = 1; i <= 16; ++i) {
        float sx = x0 + 3 + 0.3f * static_cast<float>(i - 1),
              stepTop = 0.2f * static_cast<float>(i);
        in.AddWalkableBox({sx + 0.15f, stepTop / 2, (sz0 + sz1) / 2 + 0.5f}, {0.3f, stepTop, 2.2f});
      }
      for (int k = 0; k < 4; ++k) {
        float fx = x0 + (k < 2 ? 9 : 18) + unit(rng) * 8, fz = z0 + 7 + unit(rng) * 6;
        Wall(in, fx, fz, fx + 1.5f, fz + 0.8f, town.upperFloor, town.upperFloor + 1);
      }
    }
  }
  // Parked cars along the streets, every fourth one at an angle.
  for (int k = 0; k < 48; ++k) {
    float cx = 4 + unit(rng) * 192, cz = 4 + unit(rng) * 112;
    bool inBuilding = false;
    for (int row = 0; row < 3; ++row) {
      for (int col = 0; col < 4; ++col) {
        float x0 = 16 + static_cast<float>(col) * 46 - 3,
              z0 = 15 + static_cast<float>(row) * 35 - 3;
        inBuilding |= cx > x0 && cx < x0 + 36 && cz > z0 && cz < z0 + 26;
      }
    }
    if (inBuilding) continue;
    Quaternion rot = Quaternion::Euler(0, k % 4 == 0 ? 30.0f : (k % 2 ? 0.0f : 90.0f), 0);
    in.AddObstacleBox({cx, 0.75f, cz}, {4.5f, 1.5f, 2}, rot);
  }
  return town;
}

// Shared across benchmarks: the town, its mesh and mesh points to plan between.
struct Fixture {
  Town town = MakeTown();
  std::unique_ptr<NavMesh> mesh = NavMesh::Build(town.input, {});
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

static void BM_Nav_BuildTown(benchmark::State& state) {
  Town town = MakeTown();
  int polys = 0;
  for (auto _ : state) {
    auto mesh = NavMesh::Build(town.input, {});
    polys = mesh->polyCount();
    benchmark::DoNotOptimize(mesh.get());
  }
  state.counters["polygons"] = polys;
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
  auto mesh = NavMesh::Build(town.input, {});
  auto door = mesh->AddObstacle(
      {{town.upperX0 + 15, 1.5f, town.upperZ0 + 0.15f}, {1, 1.5f, 0.15f}, {}}, false);
  bool on = false;
  for (auto _ : state) {
    on = !on;
    mesh->SetObstacleEnabled(door, on);
    mesh->ApplyCarving();
  }
  state.counters["polygons"] = mesh->polyCount();
}
BENCHMARK(BM_Nav_CarveDoorToggle)->Unit(benchmark::kMicrosecond);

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
