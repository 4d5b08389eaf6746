#include <cmath>
#include <string>

#include "engine/nav/mesh_build_data.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/solid_field.h"

namespace engine {
namespace {

// Beyond this many columns a level would take gigabytes to grid; the cell size must grow.
constexpr double kMaxColumns = 64.0 * 1024 * 1024;

bool Finite(const NavBox& b) {
  return b.center.IsFinite() && b.halfExtents.IsFinite() && b.rotation.IsFinite();
}

NavBox Normalised(NavBox b) {
  b.halfExtents = {std::fabs(b.halfExtents.x), std::fabs(b.halfExtents.y),
                   std::fabs(b.halfExtents.z)};
  b.rotation = b.rotation.normalized();
  return b;
}

std::string CheckSettings(const NavMeshSettings& s) {
  auto bad = [](float v, float lo, float hi) { return !(v >= lo && v <= hi); };
  if (bad(s.cellSize, 0.01f, 10.0f)) return "cellSize must lie between 0.01 and 10 metres";
  if (bad(s.agentRadius, 0.0f, 100.0f)) return "agentRadius must lie between 0 and 100 metres";
  if (bad(s.agentHeight, 0.01f, 100.0f)) return "agentHeight must lie between 0.01 and 100 metres";
  if (bad(s.maxClimb, 0.0f, 100.0f)) return "maxClimb must lie between 0 and 100 metres";
  if (bad(s.maxSlope, 0.0f, 89.9f)) return "maxSlope must lie between 0 and 89.9 degrees";
  if (s.tileSize < 8 || s.tileSize > 4096) return "tileSize must lie between 8 and 4096 cells";
  if (bad(s.snapDistance, 0.0f, 1000.0f)) return "snapDistance must lie between 0 and 1000 metres";
  return {};
}

std::string CheckInput(const NavBuildInput& in) {
  for (size_t i = 0; i < in.walkableBoxes.size(); ++i) {
    if (!Finite(in.walkableBoxes[i].box))
      return "walkable box " + std::to_string(i) + " is not finite";
    if (in.walkableBoxes[i].area >= kMaxAreas) {
      return "walkable box " + std::to_string(i) + " has area " +
             std::to_string(in.walkableBoxes[i].area) + "; areas run from 0 to 31";
    }
  }
  for (size_t i = 0; i < in.obstacleBoxes.size(); ++i) {
    if (!Finite(in.obstacleBoxes[i])) return "obstacle box " + std::to_string(i) + " is not finite";
  }
  if (in.walkableTriangles.size() % 3 || in.obstacleTriangles.size() % 3) {
    return "triangle lists must hold three corners per triangle";
  }
  if (!in.walkableTriangleAreas.empty() &&
      in.walkableTriangleAreas.size() * 3 != in.walkableTriangles.size()) {
    return "walkableTriangleAreas must be empty or hold one area per walkable triangle";
  }
  for (uint8_t a : in.walkableTriangleAreas) {
    if (a >= kMaxAreas)
      return "a walkable triangle has area " + std::to_string(a) + "; areas run from 0 to 31";
  }
  for (const auto* list : {&in.walkableTriangles, &in.obstacleTriangles}) {
    for (size_t i = 0; i < list->size(); ++i) {
      if (!(*list)[i].IsFinite()) return "triangle " + std::to_string(i / 3) + " is not finite";
    }
  }
  return {};
}

}  // namespace

std::unique_ptr<NavMesh> NavMesh::Build(const NavBuildInput& input, const NavMeshSettings& settings,
                                        std::string* error) {
  std::string problem = CheckSettings(settings);
  if (problem.empty()) problem = CheckInput(input);
  if (!problem.empty()) {
    if (error) *error = "navigation mesh build: " + problem;
    return nullptr;
  }
  std::unique_ptr<NavMesh> mesh(new NavMesh());
  mesh->settings_ = settings;
  navdetail::MeshBuildData& d = *mesh->data_;
  d.tileSize = settings.tileSize;
  // Plane fits tolerate small unevenness, never as much as a step.
  d.planeTolerance = std::min(0.05f, settings.maxClimb * 0.5f + 1e-3f);

  // The grid covers the walkable geometry (obstacles elsewhere cannot matter) plus one cell of
  // margin, so the outermost floors have a border to erode from.
  Vector3 lo{INFINITY, INFINITY, INFINITY}, hi{-INFINITY, -INFINITY, -INFINITY};
  for (const NavWalkableBox& w : input.walkableBoxes) {
    Vector3 a, b;
    Normalised(w.box).Bounds(a, b);
    lo = Vector3::Min(lo, a);
    hi = Vector3::Max(hi, b);
  }
  for (const Vector3& v : input.walkableTriangles) {
    lo = Vector3::Min(lo, v);
    hi = Vector3::Max(hi, v);
  }
  const float cs = settings.cellSize;
  navdetail::OpenField& field = d.field;
  if (lo.x <= hi.x && lo.z <= hi.z) {
    double w = std::ceil((static_cast<double>(hi.x) - lo.x) / cs) + 2;
    double dep = std::ceil((static_cast<double>(hi.z) - lo.z) / cs) + 2;
    if (w * dep > kMaxColumns) {
      if (error) {
        *error = "navigation mesh build: the walkable area needs " +
                 std::to_string(static_cast<long long>(w)) + " x " +
                 std::to_string(static_cast<long long>(dep)) +
                 " cells, more than the grid allows; raise cellSize";
      }
      return nullptr;
    }
    navdetail::SolidField solid(static_cast<int>(w), static_cast<int>(dep), lo.x - cs, lo.z - cs,
                                cs, settings.maxClimb);
    const float cosMaxSlope = std::cos(settings.maxSlope * 0.017453292519943295f);
    for (const NavWalkableBox& wb : input.walkableBoxes) {
      navdetail::RasterizeWalkableBox(Normalised(wb.box), wb.area, cosMaxSlope, solid);
    }
    for (const NavBox& b : input.obstacleBoxes)
      navdetail::RasterizeObstacleBox(Normalised(b), solid);
    for (size_t i = 0; i + 2 < input.walkableTriangles.size(); i += 3) {
      uint8_t area = input.walkableTriangleAreas.empty() ? 0 : input.walkableTriangleAreas[i / 3];
      navdetail::RasterizeTriangle(input.walkableTriangles[i], input.walkableTriangles[i + 1],
                                   input.walkableTriangles[i + 2], true, area, cosMaxSlope, solid);
    }
    for (size_t i = 0; i + 2 < input.obstacleTriangles.size(); i += 3) {
      navdetail::RasterizeTriangle(input.obstacleTriangles[i], input.obstacleTriangles[i + 1],
                                   input.obstacleTriangles[i + 2], false, 0, cosMaxSlope, solid);
    }
    navdetail::BuildOpenField(solid, settings.agentHeight, settings.maxClimb, field);
    navdetail::ErodeOpenField(field, settings.agentRadius);
  }

  d.tilesX = (field.width + d.tileSize - 1) / d.tileSize;
  d.tilesZ = (field.depth + d.tileSize - 1) / d.tileSize;
  const size_t tiles = static_cast<size_t>(d.tilesX) * d.tilesZ;
  d.tileRects.assign(tiles, {});
  d.tileDirty.assign(tiles, 0);
  d.tileChanged.assign(tiles, {});
  d.blocked.assign(field.spans.size(), 0);
  d.spanRect.assign(field.spans.size(), -1);
  d.tileLinks.assign(tiles, {});
  d.tileLinkStart.assign(tiles, {});
  for (size_t t = 0; t < tiles; ++t) {
    navdetail::DecomposeTile(field, d.blocked, d.Cells(static_cast<int>(t)), d.planeTolerance,
                             d.tileRects[t], d.spanRect);
  }
  for (size_t t = 0; t < tiles; ++t) d.LinkTile(static_cast<int>(t));
  mesh->Assemble();
  return mesh;
}

}  // namespace engine
