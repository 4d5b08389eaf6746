#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/vector3.h"
#include "engine/nav/nav_box.h"

namespace engine::detail {

// What the top of a solid span is for a standing agent.
enum class SurfaceKind : uint8_t {
  kSteep = 0,     // a surface too steep (or facing down) to stand on
  kWalkable = 1,  // a floor
  kObstacle = 2,  // the top of an obstacle: never walked on, wins ties against floors
};

// One run of solid matter in a column of the height field.
struct SolidSpan {
  float ymin, ymax;
  int32_t next;  // next span up the column, or -1
  SurfaceKind kind;
  uint8_t area;
};

// The voxel stage of building: a grid of columns over the xz-plane, each holding the solid runs
// (floors, walls, obstacles) in it, sorted upwards. Overlapping runs merge as they are added.
// A field holds one window of the level's grid, [x0, x0 + width) x [z0, z0 + depth), in the
// grid's cell coordinates, so a level is voxelised a tile at a time; `originX`, `originZ` are
// the grid's, so cell centres come out the same in every window.
class SolidField {
 public:
  // `mergeTolerance` is how close two tops must be for a floor to win over a steep face (the
  // maximum climb: a floor meeting a slightly higher steep edge stays a floor).
  SolidField(int x0, int z0, int width, int depth, float originX, float originZ, float cellSize,
             float mergeTolerance);

  int x0() const { return x0_; }
  int z0() const { return z0_; }
  int width() const { return width_; }
  int depth() const { return depth_; }
  float originX() const { return originX_; }
  float originZ() const { return originZ_; }
  float cellSize() const { return cellSize_; }
  int32_t head(int x, int z) const {
    return heads_[static_cast<size_t>(z - z0_) * width_ + (x - x0_)];
  }
  const SolidSpan& span(int32_t i) const { return pool_[static_cast<size_t>(i)]; }
  size_t spanCount() const { return pool_.size() - free_.size(); }
  // Bytes the field holds (its buffers' capacity).
  size_t bytes() const;

  // Adds solid matter from `ymin` to `ymax` in column (x, z), merging with what touches it.
  void Add(int x, int z, float ymin, float ymax, SurfaceKind kind, uint8_t area);

 private:
  int32_t NewSpan();

  int x0_, z0_, width_, depth_;
  float originX_, originZ_, cellSize_, mergeTolerance_;
  std::vector<int32_t> heads_;
  std::vector<SolidSpan> pool_;
  std::vector<int32_t> free_;
};

// Walkable box: sampled at each cell centre, so floor heights are exact even on ramps.
void RasterizeWalkableBox(const NavBox& box, uint8_t area, float cosMaxSlope, SolidField& field);
// Obstacle box: every cell its footprint touches is solid over the box's height.
void RasterizeObstacleBox(const NavBox& box, SolidField& field);
// Triangle: every cell it touches gets the triangle's height range there; a walkable triangle's
// top is its plane at the cell centre (clamped to that range) so joined triangles agree.
void RasterizeTriangle(Vector3 a, Vector3 b, Vector3 c, bool walkable, uint8_t area,
                       float cosMaxSlope, SolidField& field);

}  // namespace engine::detail
