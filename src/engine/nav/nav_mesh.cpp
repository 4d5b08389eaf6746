/*
 * Keeps a mesh up to date as obstacles come, move and go. Obstacle calls only change the
 * obstacle's slot and mark the tiles it reaches; nothing in the polygons changes until
 * ApplyCarving. That call blocks floor cells again and cuts rectangles in the marked tiles,
 * relinks them with their neighbours, then assembles the whole mesh's flat arrays from all tiles'
 * rectangles. Assembly runs in a fixed order, since links need the polygons and islands need the
 * links, and it ends with a new version because polygon numbers may have changed.
 */
#include "engine/nav/nav_mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/nav/mesh_build_data.h"
#include "engine/nav/nav_geometry.h"

namespace engine {

using detail::CellRect;
using detail::P2;

// One slot of the obstacle list. The footprint and bounds are derived from the box, so the box is
// changed through SetBox to keep them in step.
struct NavMesh::Obstacle {
  NavBox box;
  // Eight corners make a hull of at most 8 points, but ConvexHull needs room for twice its input
  // while it works.
  P2 hull[16];
  int hullCount = 0;
  float minX = 0, minZ = 0, maxX = 0, maxZ = 0, minY = 0, maxY = 0;
  bool enabled = false;
  // A free slot stays in the list, so the indices held in other obstacles' handles stay valid.
  bool used = false;
  uint32_t generation = 1;  // never zero: a zero handle is none

  void SetBox(const NavBox& b) {
    box = b;
    hullCount = detail::BoxFootprint(b, hull);
    Vector3 lo, hi;
    b.Bounds(lo, hi);
    minX = lo.x, minY = lo.y, minZ = lo.z, maxX = hi.x, maxY = hi.y, maxZ = hi.z;
  }
};

// Constructor and destructor are defined here because the owned build data and Obstacle are
// complete types only in this file.
NavMesh::NavMesh() : data_(std::make_unique<detail::MeshBuildData>()) {}
NavMesh::~NavMesh() = default;

namespace {

bool Finite(const NavBox& b) {
  return b.center.IsFinite() && b.halfExtents.IsFinite() && b.rotation.IsFinite();
}

// Versions are drawn from one counter for every mesh, so a polygon reference kept across a
// rebuild of the whole mesh is caught as stale too.
uint32_t NextVersion() {
  // Atomic, so meshes assembled on different threads still draw different numbers. Zero is skipped
  // when the counter wraps.
  static std::atomic<uint32_t> last{0};
  uint32_t v = ++last;
  while (v == 0) v = ++last;
  return v;
}

template <class T>
size_t Capacity(const std::vector<T>& v) {
  return v.capacity() * sizeof(T);
}

}  // namespace

// Counts what the vectors have reserved rather than what they hold, as the reserve is what stays
// allocated between rebuilds.
size_t NavMesh::keptBytes() const {
  return sizeof(*this) + Capacity(polys_) + Capacity(vertices_) + Capacity(links_) +
         Capacity(linkTargets_) + Capacity(islands_) + Capacity(bucketStart_) +
         Capacity(bucketPolys_) + Capacity(obstacles_) + Capacity(dirtyTiles_) + Capacity(relink_) +
         Capacity(islandStack_) + data_->bytes();
}

// Takes the first free slot or grows the list; growing can move the obstacles, so pointers from
// Find must not be kept across this call. A box with a non-finite number yields the empty handle,
// and a disabled obstacle marks no tiles.
NavObstacleId NavMesh::AddObstacle(const NavBox& box, bool enabled) {
  if (!Finite(box)) return {};
  size_t slot = 0;
  while (slot < obstacles_.size() && obstacles_[slot].used) ++slot;
  if (slot == obstacles_.size()) obstacles_.emplace_back();
  Obstacle& o = obstacles_[slot];
  o.used = true;
  o.enabled = enabled;
  o.SetBox(box);
  if (enabled) MarkObstacleTiles(o);
  return {static_cast<uint32_t>(slot), o.generation};
}

// A handle is good only while its slot is in use and the generation matches, so one kept after
// removal finds nothing even when the slot has a new owner.
NavMesh::Obstacle* NavMesh::Find(NavObstacleId id) {
  if (!id || id.index >= obstacles_.size()) return nullptr;
  Obstacle& o = obstacles_[id.index];
  return o.used && o.generation == id.generation ? &o : nullptr;
}

// Tiles are marked both before and after the box changes: the old place must reopen and the new
// one must be blocked. A stale handle or a non-finite box leaves everything as it was.
void NavMesh::MoveObstacle(NavObstacleId id, const NavBox& box) {
  Obstacle* o = Find(id);
  if (!o || !Finite(box)) return;
  if (o->enabled) MarkObstacleTiles(*o);
  o->SetBox(box);
  if (o->enabled) MarkObstacleTiles(*o);
}

void NavMesh::SetObstacleEnabled(NavObstacleId id, bool enabled) {
  Obstacle* o = Find(id);
  if (!o || o->enabled == enabled) return;
  o->enabled = enabled;
  // Marked in either direction, since enabling blocks floor and disabling frees it; the early
  // return above spares a rebuild when nothing changes.
  MarkObstacleTiles(*o);
}

void NavMesh::RemoveObstacle(NavObstacleId id) {
  Obstacle* o = Find(id);
  if (!o) return;
  // Must come before the slot is released, while the bounds still tell which floor to give back.
  if (o->enabled) MarkObstacleTiles(*o);
  o->used = false;
  o->enabled = false;
  // Moving the generation on makes every handle to the old obstacle stale; on overflow it goes to
  // 1, as 0 is kept for no obstacle.
  if (++o->generation == 0) o->generation = 1;
}

// Marks each tile the obstacle's bounds reach, and within each tile the range of cells that may
// change. Marks pile up until ApplyCarving, so an obstacle moved many times in between costs one
// rebuild per tile.
void NavMesh::MarkObstacleTiles(const Obstacle& o) {
  const detail::NavGrid& f = data_->grid;
  if (f.width == 0 || f.depth == 0) return;
  // A cell wider than the bare agent radius, so the range also holds the cells that RebuildTile
  // blocks with its half-cell margin.
  const float reach = settings_.agentRadius + f.cellSize;
  auto cell = [&](float v, float origin, int count) {
    float c = std::floor((v - origin) / f.cellSize);
    // Written as a negated test so that NaN also lands on cell 0 and never reaches the cast to
    // int.
    if (!(c >= 0)) return 0;
    return c >= static_cast<float>(count - 1) ? count - 1 : static_cast<int>(c);
  };
  // The clamping in `cell` would pull an obstacle far off the grid onto its border cells, so such
  // a one is turned away first.
  if (o.maxX + reach < f.originX || o.maxZ + reach < f.originZ ||
      o.minX - reach > f.originX + static_cast<float>(f.width) * f.cellSize ||
      o.minZ - reach > f.originZ + static_cast<float>(f.depth) * f.cellSize) {
    return;
  }
  const int ts = f.tileSize;
  const int cx0 = cell(o.minX - reach, f.originX, f.width);
  const int cx1 = cell(o.maxX + reach, f.originX, f.width);
  const int cz0 = cell(o.minZ - reach, f.originZ, f.depth);
  const int cz1 = cell(o.maxZ + reach, f.originZ, f.depth);
  for (int tz = cz0 / ts; tz <= cz1 / ts; ++tz) {
    for (int tx = cx0 / ts; tx <= cx1 / ts; ++tx) {
      const int t = tz * f.tilesX + tx;
      const detail::TileCells tile = f.Cells(t);
      // Cell ranges leave out their end, hence the + 1 on the last cell: cells 3 to 5 are stored
      // as 3 and 6.
      const detail::TileCells part{std::max(cx0, tile.cx0), std::max(cz0, tile.cz0),
                                   std::min(cx1 + 1, tile.cx1), std::min(cz1 + 1, tile.cz1)};
      detail::TileCells& changed = data_->tileChanged[static_cast<size_t>(t)];
      // The dirty flag keeps a tile from being listed twice. Its first mark sets the range, as the
      // old one belongs to an earlier rebuild; later marks widen it to the box around both.
      if (!data_->tileDirty[static_cast<size_t>(t)]) {
        data_->tileDirty[static_cast<size_t>(t)] = 1;
        dirtyTiles_.push_back(t);
        changed = part;
      } else {
        changed = {std::min(changed.cx0, part.cx0), std::min(changed.cz0, part.cz0),
                   std::max(changed.cx1, part.cx1), std::max(changed.cz1, part.cz1)};
      }
    }
  }
}

// Does the work all marks since the last call have asked for, and returns at once when there are
// none, leaving the version as it was.
void NavMesh::ApplyCarving() {
  if (dirtyTiles_.empty()) return;
  detail::MeshBuildData& d = *data_;
  // All tiles are cut before any is linked, because linking two dirty neighbours needs the new
  // rectangles of both.
  for (int t : dirtyTiles_) RebuildTile(t);
  // Portals change in the rebuilt tiles, and in their neighbours on the sides that face them;
  // both need every rebuilt tile's new rectangles.
  for (int t : dirtyTiles_) {
    d.LoadFloor(t);
    d.AssignRing(t);
    d.LinkLoadedTile(t);
    const int tx = t % d.grid.tilesX, tz = t / d.grid.tilesX;
    const int around[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const auto& o : around) {
      const int nx = tx + o[0], nz = tz + o[1];
      if (nx < 0 || nz < 0 || nx >= d.grid.tilesX || nz >= d.grid.tilesZ) continue;
      const int n = nz * d.grid.tilesX + nx;
      // A dirty neighbour is linked in full on its own turn; a clean one only has its side facing
      // this tile redone.
      if (!d.tileDirty[static_cast<size_t>(n)]) d.PatchFacing(n, t);
    }
  }
  // Cleared only after the loop above, which reads the flags to tell dirty neighbours from clean
  // ones.
  for (int t : dirtyTiles_) d.tileDirty[static_cast<size_t>(t)] = 0;
  dirtyTiles_.clear();
  Assemble();
}

// Works out the tile's blocked floors afresh inside the changed range and recuts its rectangles.
// Nothing records which obstacle blocked a floor, so the range is opened completely and every
// enabled obstacle near it is applied again, moved or not.
void NavMesh::RebuildTile(int tile) {
  detail::MeshBuildData& d = *data_;
  d.LoadFloor(tile);
  const detail::OpenField& f = d.field;
  const detail::TileCells cells = d.grid.Cells(tile);
  // Only the cells the changed obstacles cover (before or after) can change; elsewhere a floor
  // that no current rectangle holds stays blocked.
  const detail::TileCells changed = d.tileChanged[static_cast<size_t>(tile)];
  for (int z = cells.cz0; z < cells.cz1; ++z) {
    for (int x = cells.cx0; x < cells.cx1; ++x) {
      const bool open = x >= changed.cx0 && x < changed.cx1 && z >= changed.cz0 && z < changed.cz1;
      for (uint32_t s = f.first(x, z), e = f.end(x, z); s < e; ++s)
        d.blocked[s] = !open && d.spanRect[s] < 0;
    }
  }
  // A cell is blocked when any part of it comes within the agent radius of the obstacle's
  // footprint (measured along the axes, as the build's margins are), on floors where a standing
  // agent's body would meet the box.
  const float cs = f.cellSize;
  // Half a cell is added because the test below is made from the cell's centre: radius 0.5 with
  // cells of 0.2 gives a square reaching 0.6 each way.
  const float reach = settings_.agentRadius + cs * 0.5f;
  const float minX = f.originX + static_cast<float>(changed.cx0) * cs;
  const float minZ = f.originZ + static_cast<float>(changed.cz0) * cs;
  const float maxX = f.originX + static_cast<float>(changed.cx1) * cs;
  const float maxZ = f.originZ + static_cast<float>(changed.cz1) * cs;
  for (const Obstacle& o : obstacles_) {
    if (!o.used || !o.enabled) continue;
    // Compares bounds only, to pass over distant obstacles cheaply; the footprint decides per cell
    // below.
    if (o.maxX + reach < minX || o.minX - reach > maxX || o.maxZ + reach < minZ ||
        o.minZ - reach > maxZ) {
      continue;
    }
    // Both ends are held to the changed range, so cells outside it keep the state set above. An
    // obstacle that misses the range gives an end before its start and the loops do not run.
    auto first = [&](float v, float origin, int lo) {
      return std::max(lo, static_cast<int>(std::floor((v - origin) / cs)));
    };
    auto last = [&](float v, float origin, int hi) {
      return std::min(hi - 1, static_cast<int>(std::floor((v - origin) / cs)));
    };
    const int x0 = first(o.minX - reach, f.originX, changed.cx0);
    const int x1 = last(o.maxX + reach, f.originX, changed.cx1);
    const int z0 = first(o.minZ - reach, f.originZ, changed.cz0);
    const int z1 = last(o.maxZ + reach, f.originZ, changed.cz1);
    for (int z = z0; z <= z1; ++z) {
      for (int x = x0; x <= x1; ++x) {
        P2 c{f.originX + (static_cast<float>(x) + 0.5f) * cs,
             f.originZ + (static_cast<float>(z) + 0.5f) * cs};
        if (!detail::SquareTouchesConvex(o.hull, o.hullCount, c, reach)) continue;
        for (uint32_t s = f.first(x, z), e = f.end(x, z); s < e; ++s) {
          float floor = f.spans[s].floor;
          // The 0.01 lets a box whose top is level with the floor leave it open. With the floor at
          // 0 and an agent 2 high, a box starting at 1.9 blocks and one starting at 2 does not.
          // Each floor over the cell is judged alone, so a box upstairs leaves the ground floor
          // free.
          if (o.maxY > floor + 0.01f && o.minY < floor + settings_.agentHeight) d.blocked[s] = 1;
        }
      }
    }
  }
  detail::RedecomposeTile(f, d.blocked, cells, changed, d.planeTolerance,
                          d.current[static_cast<size_t>(tile)].rects, d.spanRect);
}

void NavMesh::Assemble() {
  AssemblePolygons();
  AssembleLinks();
  FindIslands();
  BuildBuckets();
  version_ = NextVersion();
}

// Makes one axis-aligned, four-cornered polygon for each group of rectangles, in group order, so a
// group's number is also its polygon's index.
void NavMesh::AssemblePolygons() {
  detail::MeshBuildData& d = *data_;
  d.GroupAcrossSeams();
  const detail::NavGrid& g = d.grid;
  const float cs = g.cellSize;
  polys_.clear();
  vertices_.clear();
  for (const CellRect& r : d.groupBounds) {
    NavPoly p{};
    p.minX = g.originX + static_cast<float>(r.x0) * cs;
    // x1 and z1 are the last cells inside, so the far edge lies one cell further on.
    p.maxX = g.originX + static_cast<float>(r.x1 + 1) * cs;
    p.minZ = g.originZ + static_cast<float>(r.z0) * cs;
    p.maxZ = g.originZ + static_cast<float>(r.z1 + 1) * cs;
    p.slopeX = r.gx / cs;
    p.slopeZ = r.gz / cs;
    // h0 is the height at the centre of the low corner cell; this carries the plane back to x = 0,
    // z = 0. With cells of 0.25, slope 0.2 along x only, minX 2 and h0 1, it gives 1 - 0.2 * 2.125
    // = 0.575.
    p.height0 = r.h0 - p.slopeX * (p.minX + cs * 0.5f) - p.slopeZ * (p.minZ + cs * 0.5f);
    p.firstVertex = static_cast<int32_t>(vertices_.size());
    p.vertexCount = 4;
    p.area = r.area;
    p.flags = NavPoly::kAxisAligned;
    const P2 corners[4] = {{p.minX, p.minZ}, {p.maxX, p.minZ}, {p.maxX, p.maxZ}, {p.minX, p.maxZ}};
    p.minY = INFINITY;
    p.maxY = -INFINITY;
    for (P2 c : corners) {
      float y = p.HeightAt(c.x, c.z);
      vertices_.push_back({c.x, y, c.z});
      p.minY = std::min(p.minY, y);
      p.maxY = std::max(p.maxY, y);
    }
    polys_.push_back(p);
  }
}

void NavMesh::AssembleLinks() {
  // Each polygon's portals: those of its rectangles that lead out of it, their neighbours
  // renumbered to the polygons, in order round the polygon (side by side, counter-clockwise).
  const detail::MeshBuildData& d = *data_;
  links_.clear();
  for (size_t poly = 0; poly < d.groupFirst.size(); ++poly) {
    NavPoly& p = polys_[poly];
    p.firstLink = static_cast<int32_t>(links_.size());
    bool several = false;
    for (int32_t i = d.groupFirst[poly]; i >= 0; i = d.rectNext[static_cast<size_t>(i)]) {
      several |= i != d.groupFirst[poly];
      // Finds the tile holding rectangle i as the last one whose first number is not above i. With
      // firsts 0, 3, 3, 7, rectangle 3 is in tile 2; tile 1 is empty and is passed over.
      const auto tile =
          static_cast<size_t>(std::upper_bound(d.tileFirstRect.begin(), d.tileFirstRect.end(), i) -
                              d.tileFirstRect.begin() - 1);
      const detail::TileRects& tr = d.current[tile];
      const size_t ri = static_cast<size_t>(i - d.tileFirstRect[tile]);
      for (int32_t k = tr.linkStart[ri]; k < tr.linkStart[ri + 1]; ++k) {
        const detail::TileLink& l = tr.links[static_cast<size_t>(k)];
        const int32_t to =
            d.rectPoly[static_cast<size_t>(d.tileFirstRect[static_cast<size_t>(l.tile)] + l.rect)];
        // A portal between two rectangles of the same polygon lies inside it and is no way out.
        if (to == static_cast<int32_t>(poly)) continue;
        links_.push_back({to, detail::SidePoint(d.grid, tr.rects[ri], l.side, l.start),
                          detail::SidePoint(d.grid, tr.rects[ri], l.side, l.end),
                          polys_[static_cast<size_t>(to)].area});
      }
    }
    p.linkCount = static_cast<uint16_t>(static_cast<int32_t>(links_.size()) - p.firstLink);
    // One rectangle's portals keep the order they are stored in; those of several come one
    // rectangle after another and must be merged into one round.
    if (several) SortRound(p);
  }
  // Runs parallel to links_, with the area already turned into its mask bit.
  linkTargets_.clear();
  for (const NavLink& l : links_) linkTargets_.push_back({l.to, 1u << l.toArea});
}

void NavMesh::SortRound(const NavPoly& p) {
  // Counter-clockwise from the low corner: along the bottom (+x), up the right side (+z), back
  // along the top (-x), down the left side (-z).
  auto place = [&p](const NavLink& l) {
    // The place is the distance walked round the edge to the portal's middle. For a 4 by 2 polygon
    // at the origin, the right side at z = 1 gives 5, the top at x = 3 gives 7 and the left at z =
    // 1.5 gives 10.5.
    const float w = p.maxX - p.minX, h = p.maxZ - p.minZ;
    const float mx = 0.5f * (l.a.x + l.b.x), mz = 0.5f * (l.a.z + l.b.z);
    // Compared exactly, so portal ends must come out as the very same floats as the polygon's
    // bounds; what matches none of the three sides is placed on the left.
    if (l.a.z == p.minZ && l.b.z == p.minZ) return mx - p.minX;
    if (l.a.x == p.maxX && l.b.x == p.maxX) return w + (mz - p.minZ);
    if (l.a.z == p.maxZ && l.b.z == p.maxZ) return w + h + (p.maxX - mx);
    return 2 * w + h + (p.maxZ - mz);
  };
  auto first = links_.begin() + p.firstLink;
  std::sort(first, first + p.linkCount,
            [&](const NavLink& a, const NavLink& b) { return place(a) < place(b); });
}

void NavMesh::FindIslands() {
  // Polygons joined by any chain of links share a number, so a plan from one island to another
  // is known to be partial without searching the whole first island.
  islands_.assign(polys_.size(), -1);
  areasPresent_ = 0;
  int32_t islandCount = 0;
  for (size_t i = 0; i < polys_.size(); ++i) {
    // Collects the areas in use as a mask, one bit per area.
    areasPresent_ |= 1u << polys_[i].area;
    if (islands_[i] >= 0) continue;
    islands_[i] = islandCount;
    islandStack_.assign(1, static_cast<int32_t>(i));
    while (!islandStack_.empty()) {
      const int32_t p = islandStack_.back();
      islandStack_.pop_back();
      for (const NavLink& l : links(p)) {
        if (islands_[static_cast<size_t>(l.to)] < 0) {
          // Numbered when pushed rather than when popped, so no polygon enters the stack twice.
          // Areas play no part: islands join across any link.
          islands_[static_cast<size_t>(l.to)] = islandCount;
          islandStack_.push_back(l.to);
        }
      }
    }
    ++islandCount;
  }
}

// Builds a grid of buckets, each listing the polygons whose bounds touch it, packed into one
// array. Bucket b owns the entries from bucketStart_[b] up to bucketStart_[b + 1].
void NavMesh::BuildBuckets() {
  const detail::NavGrid& g = data_->grid;
  const float cs = g.cellSize;
  bucketOriginX_ = g.originX;
  bucketOriginZ_ = g.originZ;
  // 2 m buckets hold a few polygons each; a huge level gets coarser ones so that neither side
  // has more than 4096 of them.
  const float extent = static_cast<float>(std::max(g.width, g.depth)) * cs;
  // An extent of 1000 m keeps the 2 m size; 16384 m gives 4 m.
  bucketSize_ = std::max(2.0f, extent / 4096.0f);
  inverseBucketSize_ = 1.0f / bucketSize_;
  bucketsX_ =
      std::max(1, static_cast<int>(std::ceil(static_cast<float>(g.width) * cs / bucketSize_)));
  bucketsZ_ =
      std::max(1, static_cast<int>(std::ceil(static_cast<float>(g.depth) * cs / bucketSize_)));
  if (g.width == 0 || g.depth == 0) bucketsX_ = bucketsZ_ = 0;
  const size_t buckets = static_cast<size_t>(bucketsX_) * bucketsZ_;
  bucketStart_.assign(buckets + 1, 0);
  auto range = [&](const NavPoly& p, int& bx0, int& bx1, int& bz0, int& bz1) {
    auto cell = [](float v, float origin, float size, int count) {
      float c = (v - origin) * (1.0f / size);
      if (!(c >= 0)) return 0;
      // An edge lying on the grid's far border would fall one bucket past the end, so it is held
      // to the last one.
      return c >= static_cast<float>(count - 1) ? count - 1 : static_cast<int>(c);
    };
    bx0 = cell(p.minX, bucketOriginX_, bucketSize_, bucketsX_);
    bx1 = cell(p.maxX, bucketOriginX_, bucketSize_, bucketsX_);
    bz0 = cell(p.minZ, bucketOriginZ_, bucketSize_, bucketsZ_);
    bz1 = cell(p.maxZ, bucketOriginZ_, bucketSize_, bucketsZ_);
  };
  // Count per bucket, turn the counts into starts, then fill each bucket from its start (the
  // starts move up as they fill, and are put back by the second prefix pass).
  for (const NavPoly& p : polys_) {
    int bx0, bx1, bz0, bz1;
    range(p, bx0, bx1, bz0, bz1);
    for (int bz = bz0; bz <= bz1; ++bz) {
      for (int bx = bx0; bx <= bx1; ++bx)
        ++bucketStart_[static_cast<size_t>(bz) * bucketsX_ + bx + 1];
    }
  }
  // Counts were stored one place up, so this sum yields starts: counts 2, 0, 3 become 0, 2, 2, 5.
  // Filling moves them to 2, 2, 5, 5, and the shift at the end restores 0, 2, 2, 5.
  for (size_t b = 0; b < buckets; ++b) bucketStart_[b + 1] += bucketStart_[b];
  bucketPolys_.resize(static_cast<size_t>(buckets ? bucketStart_[buckets] : 0));
  for (size_t i = 0; i < polys_.size(); ++i) {
    int bx0, bx1, bz0, bz1;
    range(polys_[i], bx0, bx1, bz0, bz1);
    for (int bz = bz0; bz <= bz1; ++bz) {
      for (int bx = bx0; bx <= bx1; ++bx) {
        const size_t b = static_cast<size_t>(bz) * bucketsX_ + bx;
        // A polygon across several buckets is listed in each; its lowest bucket goes with every
        // entry, which is enough to tell the first from the repeats.
        bucketPolys_[static_cast<size_t>(bucketStart_[b]++)] = {
            static_cast<int32_t>(i), static_cast<uint16_t>(bx0), static_cast<uint16_t>(bz0)};
      }
    }
  }
  // Each start now holds the next bucket's start: shift them back by one.
  for (size_t b = buckets; b > 0; --b) bucketStart_[b] = bucketStart_[b - 1];
  if (buckets) bucketStart_[0] = 0;
}

}  // namespace engine
