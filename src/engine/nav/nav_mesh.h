#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/result.h"
#include "engine/math/vector3.h"
#include "engine/nav/nav_box.h"
#include "engine/nav/nav_build_input.h"
#include "engine/nav/nav_path.h"
#include "engine/nav/nav_settings.h"

namespace engine {

namespace detail {
struct MeshBuildData;
}

// One convex polygon of the mesh, lying on a plane. Its corners run counter-clockwise in (x, z)
// (x to the right, z upwards).
struct NavPoly {
  float minX, minZ, maxX, maxZ;   // bounds on the ground plane
  float minY, maxY;               // lowest and highest corner
  float height0, slopeX, slopeZ;  // floor plane: y = height0 + slopeX * x + slopeZ * z
  int32_t firstVertex;            // into NavMesh::vertices()
  int32_t firstLink;              // into NavMesh::links()
  uint16_t linkCount;
  uint8_t vertexCount;
  uint8_t area;   // area type 0..31
  uint8_t flags;  // kAxisAligned when the polygon is exactly its bounds rectangle

  static constexpr uint8_t kAxisAligned = 1;

  float HeightAt(float x, float z) const { return height0 + slopeX * x + slopeZ * z; }
};

// A way from one polygon into a neighbour: the part of an edge the two share (a portal). `a` to
// `b` runs along the owning polygon's edge in its counter-clockwise order, so seen from inside
// the owner looking out, `b` is on the left and `a` on the right.
struct NavLink {
  int32_t to;  // the neighbour polygon
  Vector3 a, b;
  uint8_t toArea;  // the neighbour's area type, kept here so a search need not look it up
};

// Handle of a carving obstacle; stale handles (removed obstacles) are ignored.
struct NavObstacleTag;
using NavObstacleId = Handle<NavObstacleTag>;

// The navigation mesh: convex polygons over every floor an agent of the build settings can stand
// on, linked across the edges they share, split into square tiles. Built once from static
// geometry (Build); carving obstacles then block and reopen parts of it, rebuilding only the
// tiles they touch. Polygon indices change whenever carving applies (see version()); a
// NavPolyRef carries the version it was made for, so a stale one is caught.
// Queries live in NavMeshQuery; the mesh itself answers nothing about paths.
//
// Memory: the build voxelises one tile (and a border) at a time, and the mesh keeps no voxels:
// a tile that carving touches gets its floor back from its rectangles as built (they cover every
// standable cell, on their planes) and their portals, so what stays after the build is the
// polygons, their links and those rectangles.
class NavMesh {
 public:
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // Builds the mesh, or says why the settings or the input are unusable (not finite, a level
  // too large to grid).
  static Result<std::unique_ptr<NavMesh>> Build(const NavBuildInput& input,
                                                const NavMeshSettings& settings);

  const NavMeshSettings& settings() const { return settings_; }
  int polyCount() const { return static_cast<int>(polys_.size()); }
  const NavPoly& poly(int i) const { return polys_[static_cast<size_t>(i)]; }
  std::span<const NavPoly> polys() const { return polys_; }
  std::span<const Vector3> vertices() const { return vertices_; }
  std::span<const NavLink> links() const { return links_; }
  std::span<const NavLink> links(int poly) const {
    const NavPoly& p = polys_[static_cast<size_t>(poly)];
    return {links_.data() + p.firstLink, p.linkCount};
  }
  std::span<const Vector3> vertices(int poly) const {
    const NavPoly& p = polys_[static_cast<size_t>(poly)];
    return {vertices_.data() + p.firstVertex, p.vertexCount};
  }
  // The links again, only their neighbour and its area, for searches that look at many links
  // and few portals.
  struct LinkTarget {
    int32_t to;
    uint32_t areaBit;  // 1 << the neighbour's area
  };
  std::span<const LinkTarget> linkTargets() const { return linkTargets_; }

  // Polygons with the same island number are joined by links (over any areas).
  int island(int poly) const { return islands_[static_cast<size_t>(poly)]; }
  // Bit `1 << area` set for each area type some polygon has.
  uint32_t areasPresent() const { return areasPresent_; }
  // Changes whenever the polygons change (carving applied), and differs between meshes;
  // anything holding a polygon index from an older version must look it up again.
  uint32_t version() const { return version_; }
  // A reference to polygon `poly` of this version of the mesh.
  NavPolyRef Ref(int poly) const { return {static_cast<uint32_t>(poly), version_}; }
  // The polygon a reference names, or -1 when it is none or was made for another version (or
  // another mesh).
  int Resolve(NavPolyRef ref) const {
    return ref.generation == version_ && ref.index < polys_.size() ? static_cast<int>(ref.index)
                                                                   : -1;
  }

  // Bytes the mesh holds: the capacity of every container it owns (polygons, links, broad phase,
  // the tiles' rectangles kept for carving, the scratch of the last carving).
  size_t keptBytes() const;
  // The most bytes the build held at once (the mesh so far and the tile being built).
  size_t buildPeakBytes() const { return buildPeakBytes_; }

  // Calls `fn(int poly)` once for every polygon whose bounds may meet the rectangle
  // [minX, maxX] x [minZ, maxZ] (a broad phase: callers test the polygon themselves).
  template <class Fn>
  void ForEachPolyNear(float minX, float minZ, float maxX, float maxZ, Fn&& fn) const;

  // Carving. An enabled obstacle makes the floor under its box (widened by the agent radius)
  // impassable; disabling or removing it reopens the floor. Changes are collected and applied by
  // ApplyCarving, which queries call first, so a plan made right after a switch sees it.
  NavObstacleId AddObstacle(const NavBox& box, bool enabled = true);
  void MoveObstacle(NavObstacleId id, const NavBox& box);
  void SetObstacleEnabled(NavObstacleId id, bool enabled);
  void RemoveObstacle(NavObstacleId id);
  bool carvingPending() const { return !dirtyTiles_.empty(); }
  // Rebuilds the tiles whose obstacles changed; does nothing when none did.
  void ApplyCarving();

 private:
  struct Obstacle;
  NavMesh();
  Obstacle* Find(NavObstacleId id);
  void MarkObstacleTiles(const Obstacle& o);
  void RebuildTile(int tile);
  // Turns the tiles' current rectangles into polygons, links, islands and the broad phase.
  void Assemble();
  void AssemblePolygons();
  void AssembleLinks();
  // Puts a polygon's portals in order round it.
  void SortRound(const NavPoly& p);
  void FindIslands();
  void BuildBuckets();

  NavMeshSettings settings_;
  std::vector<NavPoly> polys_;
  std::vector<Vector3> vertices_;
  std::vector<NavLink> links_;
  std::vector<LinkTarget> linkTargets_;
  std::vector<int32_t> islands_;
  uint32_t areasPresent_ = 0;
  uint32_t version_ = 0;
  size_t buildPeakBytes_ = 0;

  // Broad phase: a coarse grid of buckets listing the polygons that overlap each.
  struct BucketEntry {
    int32_t poly;
    uint16_t firstX, firstZ;  // the first bucket the polygon is in
  };
  float bucketSize_ = 2, inverseBucketSize_ = 0.5f;
  float bucketOriginX_ = 0, bucketOriginZ_ = 0;
  int bucketsX_ = 0, bucketsZ_ = 0;
  std::vector<int32_t> bucketStart_;
  std::vector<BucketEntry> bucketPolys_;

  std::unique_ptr<detail::MeshBuildData> data_;
  std::vector<Obstacle> obstacles_;
  std::vector<int> dirtyTiles_;
  std::vector<int> relink_;
  std::vector<int32_t> islandStack_;  // scratch of FindIslands
};

template <class Fn>
void NavMesh::ForEachPolyNear(float minX, float minZ, float maxX, float maxZ, Fn&& fn) const {
  if (bucketsX_ == 0 || bucketsZ_ == 0) return;
  auto cell = [this](float v, float origin, int count) {
    float c = (v - origin) * inverseBucketSize_;
    if (!(c >= 0)) return 0;
    if (c >= static_cast<float>(count - 1)) return count - 1;
    return static_cast<int>(c);
  };
  const int bx0 = cell(minX, bucketOriginX_, bucketsX_);
  const int bx1 = cell(maxX, bucketOriginX_, bucketsX_);
  const int bz0 = cell(minZ, bucketOriginZ_, bucketsZ_);
  const int bz1 = cell(maxZ, bucketOriginZ_, bucketsZ_);
  for (int bz = bz0; bz <= bz1; ++bz) {
    for (int bx = bx0; bx <= bx1; ++bx) {
      const size_t b = static_cast<size_t>(bz) * bucketsX_ + bx;
      for (int32_t i = bucketStart_[b], e = bucketStart_[b + 1]; i < e; ++i) {
        const BucketEntry& entry = bucketPolys_[static_cast<size_t>(i)];
        // A polygon in several buckets is reported only from the first of them in range.
        if (std::max<int>(bx0, entry.firstX) == bx && std::max<int>(bz0, entry.firstZ) == bz) {
          fn(static_cast<int>(entry.poly));
        }
      }
    }
  }
}

}  // namespace engine
