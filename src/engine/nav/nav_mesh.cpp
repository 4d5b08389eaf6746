#include "engine/nav/nav_mesh.h"

#include <cmath>

#include "engine/nav/mesh_build_data.h"
#include "engine/nav/nav_geometry.h"

namespace engine {

using navdetail::CellRect;
using navdetail::P2;

struct NavMesh::Obstacle {
  NavBox box;
  P2 hull[16];
  int hullCount = 0;
  float minX = 0, minZ = 0, maxX = 0, maxZ = 0, minY = 0, maxY = 0;
  bool enabled = false;
  bool used = false;
  uint32_t generation = 0;

  void SetBox(const NavBox& b) {
    box = b;
    hullCount = navdetail::BoxFootprint(b, hull);
    Vector3 lo, hi;
    b.Bounds(lo, hi);
    minX = lo.x, minY = lo.y, minZ = lo.z, maxX = hi.x, maxY = hi.y, maxZ = hi.z;
  }
};

NavMesh::NavMesh() : data_(std::make_unique<navdetail::MeshBuildData>()) {}
NavMesh::~NavMesh() = default;

namespace {

bool Finite(const NavBox& b) {
  return b.center.IsFinite() && b.halfExtents.IsFinite() && b.rotation.IsFinite();
}

}  // namespace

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
  return {static_cast<int32_t>(slot), o.generation};
}

NavMesh::Obstacle* NavMesh::Find(NavObstacleId id) {
  if (id.index < 0 || static_cast<size_t>(id.index) >= obstacles_.size()) return nullptr;
  Obstacle& o = obstacles_[static_cast<size_t>(id.index)];
  return o.used && o.generation == id.generation ? &o : nullptr;
}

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
  MarkObstacleTiles(*o);
}

void NavMesh::RemoveObstacle(NavObstacleId id) {
  Obstacle* o = Find(id);
  if (!o) return;
  if (o->enabled) MarkObstacleTiles(*o);
  o->used = false;
  o->enabled = false;
  ++o->generation;
}

void NavMesh::MarkObstacleTiles(const Obstacle& o) {
  const navdetail::OpenField& f = data_->field;
  if (f.width == 0 || f.depth == 0) return;
  const float reach = settings_.agentRadius + f.cellSize;
  auto cell = [&](float v, float origin, int count) {
    float c = std::floor((v - origin) / f.cellSize);
    if (!(c >= 0)) return 0;
    return c >= static_cast<float>(count - 1) ? count - 1 : static_cast<int>(c);
  };
  if (o.maxX + reach < f.originX || o.maxZ + reach < f.originZ ||
      o.minX - reach > f.originX + static_cast<float>(f.width) * f.cellSize ||
      o.minZ - reach > f.originZ + static_cast<float>(f.depth) * f.cellSize) {
    return;
  }
  const int ts = data_->tileSize;
  const int cx0 = cell(o.minX - reach, f.originX, f.width);
  const int cx1 = cell(o.maxX + reach, f.originX, f.width);
  const int cz0 = cell(o.minZ - reach, f.originZ, f.depth);
  const int cz1 = cell(o.maxZ + reach, f.originZ, f.depth);
  for (int tz = cz0 / ts; tz <= cz1 / ts; ++tz) {
    for (int tx = cx0 / ts; tx <= cx1 / ts; ++tx) {
      const int t = tz * data_->tilesX + tx;
      const navdetail::TileCells tile = data_->Cells(t);
      const navdetail::TileCells part{std::max(cx0, tile.cx0), std::max(cz0, tile.cz0),
                                      std::min(cx1 + 1, tile.cx1), std::min(cz1 + 1, tile.cz1)};
      navdetail::TileCells& changed = data_->tileChanged[static_cast<size_t>(t)];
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

void NavMesh::ApplyCarving() {
  if (dirtyTiles_.empty()) return;
  navdetail::MeshBuildData& d = *data_;
  for (int t : dirtyTiles_) RebuildTile(t);
  // Portals change in the rebuilt tiles and in the neighbours that face them.
  for (int t : dirtyTiles_) {
    const int tx = t % d.tilesX, tz = t / d.tilesX;
    const int around[5][2] = {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const auto& o : around) {
      const int nx = tx + o[0], nz = tz + o[1];
      if (nx < 0 || nz < 0 || nx >= d.tilesX || nz >= d.tilesZ) continue;
      const int n = nz * d.tilesX + nx;
      if (d.tileDirty[static_cast<size_t>(n)] != 2) {
        d.tileDirty[static_cast<size_t>(n)] = 2;
        relink_.push_back(n);
      }
    }
  }
  for (int t : relink_) {
    d.LinkTile(t);
    d.tileDirty[static_cast<size_t>(t)] = 0;
  }
  relink_.clear();
  dirtyTiles_.clear();
  Assemble();
}

void NavMesh::RebuildTile(int tile) {
  navdetail::MeshBuildData& d = *data_;
  const navdetail::OpenField& f = d.field;
  const navdetail::TileCells cells = d.Cells(tile);
  // Only the cells the changed obstacles cover (before or after) can change.
  const navdetail::TileCells changed = d.tileChanged[static_cast<size_t>(tile)];
  for (int z = changed.cz0; z < changed.cz1; ++z) {
    for (int x = changed.cx0; x < changed.cx1; ++x) {
      for (uint32_t s = f.first(x, z), e = f.end(x, z); s < e; ++s) d.blocked[s] = 0;
    }
  }
  // A cell is blocked when any part of it comes within the agent radius of the obstacle's
  // footprint (measured along the axes, as the build's margins are), on floors where a standing
  // agent's body would meet the box.
  const float cs = f.cellSize;
  const float reach = settings_.agentRadius + cs * 0.5f;
  const float minX = f.originX + static_cast<float>(changed.cx0) * cs;
  const float minZ = f.originZ + static_cast<float>(changed.cz0) * cs;
  const float maxX = f.originX + static_cast<float>(changed.cx1) * cs;
  const float maxZ = f.originZ + static_cast<float>(changed.cz1) * cs;
  for (const Obstacle& o : obstacles_) {
    if (!o.used || !o.enabled) continue;
    if (o.maxX + reach < minX || o.minX - reach > maxX || o.maxZ + reach < minZ ||
        o.minZ - reach > maxZ) {
      continue;
    }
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
        if (!navdetail::SquareTouchesConvex(o.hull, o.hullCount, c, reach)) continue;
        for (uint32_t s = f.first(x, z), e = f.end(x, z); s < e; ++s) {
          float floor = f.spans[s].floor;
          if (o.maxY > floor + 0.01f && o.minY < floor + settings_.agentHeight) d.blocked[s] = 1;
        }
      }
    }
  }
  navdetail::RedecomposeTile(f, d.blocked, cells, changed, d.planeTolerance,
                             d.tileRects[static_cast<size_t>(tile)], d.spanRect);
}

void NavMesh::Assemble() {
  navdetail::MeshBuildData& d = *data_;
  const navdetail::OpenField& f = d.field;
  const float cs = f.cellSize;
  polys_.clear();
  vertices_.clear();
  links_.clear();
  const int tiles = d.tilesX * d.tilesZ;
  d.tileFirstPoly.assign(static_cast<size_t>(tiles), 0);
  for (int t = 0; t < tiles; ++t) {
    d.tileFirstPoly[static_cast<size_t>(t)] = static_cast<int32_t>(polys_.size());
    for (const CellRect& r : d.tileRects[static_cast<size_t>(t)]) {
      NavPoly p{};
      p.minX = f.originX + static_cast<float>(r.x0) * cs;
      p.maxX = f.originX + static_cast<float>(r.x1 + 1) * cs;
      p.minZ = f.originZ + static_cast<float>(r.z0) * cs;
      p.maxZ = f.originZ + static_cast<float>(r.z1 + 1) * cs;
      p.slopeX = r.gx / cs;
      p.slopeZ = r.gz / cs;
      p.height0 = r.h0 - p.slopeX * (p.minX + cs * 0.5f) - p.slopeZ * (p.minZ + cs * 0.5f);
      p.firstVertex = static_cast<int32_t>(vertices_.size());
      p.vertexCount = 4;
      p.area = r.area;
      p.flags = NavPoly::kAxisAligned;
      const P2 corners[4] = {
          {p.minX, p.minZ}, {p.maxX, p.minZ}, {p.maxX, p.maxZ}, {p.minX, p.maxZ}};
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

  // Links: each tile's portals, their neighbours renumbered to the new polygon order.
  for (int t = 0; t < tiles; ++t) {
    const auto& tl = d.tileLinks[static_cast<size_t>(t)];
    const auto& starts = d.tileLinkStart[static_cast<size_t>(t)];
    const int32_t first = d.tileFirstPoly[static_cast<size_t>(t)];
    for (size_t ri = 0; ri + 1 < starts.size(); ++ri) {
      NavPoly& p = polys_[static_cast<size_t>(first) + ri];
      p.firstLink = static_cast<int32_t>(links_.size());
      for (int32_t k = starts[ri]; k < starts[ri + 1]; ++k) {
        const navdetail::TileLink& l = tl[static_cast<size_t>(k)];
        const int32_t to = d.tileFirstPoly[static_cast<size_t>(l.tile)] + l.rect;
        links_.push_back({to, l.a, l.b, polys_[static_cast<size_t>(to)].area});
      }
      p.linkCount = static_cast<uint16_t>(static_cast<int32_t>(links_.size()) - p.firstLink);
    }
  }

  linkTargets_.clear();
  for (const NavLink& l : links_) linkTargets_.push_back({l.to, 1u << l.toArea});

  // Islands: polygons joined by any chain of links share a number, so a plan from one island
  // to another is known to be partial without searching the whole first island.
  islands_.assign(polys_.size(), -1);
  areasPresent_ = 0;
  std::vector<int32_t> stack;
  int32_t islandCount = 0;
  for (size_t i = 0; i < polys_.size(); ++i) {
    areasPresent_ |= 1u << polys_[i].area;
    if (islands_[i] >= 0) continue;
    islands_[i] = islandCount;
    stack.assign(1, static_cast<int32_t>(i));
    while (!stack.empty()) {
      const int32_t p = stack.back();
      stack.pop_back();
      for (const NavLink& l : links(p)) {
        if (islands_[static_cast<size_t>(l.to)] < 0) {
          islands_[static_cast<size_t>(l.to)] = islandCount;
          stack.push_back(l.to);
        }
      }
    }
    ++islandCount;
  }

  // Broad phase buckets.
  bucketOriginX_ = f.originX;
  bucketOriginZ_ = f.originZ;
  // 2 m buckets hold a few polygons each; a huge level gets coarser ones so that neither side
  // has more than 4096 of them.
  const float extent = static_cast<float>(std::max(f.width, f.depth)) * cs;
  bucketSize_ = std::max(2.0f, extent / 4096.0f);
  inverseBucketSize_ = 1.0f / bucketSize_;
  bucketsX_ =
      std::max(1, static_cast<int>(std::ceil(static_cast<float>(f.width) * cs / bucketSize_)));
  bucketsZ_ =
      std::max(1, static_cast<int>(std::ceil(static_cast<float>(f.depth) * cs / bucketSize_)));
  if (f.width == 0 || f.depth == 0) bucketsX_ = bucketsZ_ = 0;
  const size_t buckets = static_cast<size_t>(bucketsX_) * bucketsZ_;
  bucketStart_.assign(buckets + 1, 0);
  bucketPolys_.clear();
  auto range = [&](const NavPoly& p, int& bx0, int& bx1, int& bz0, int& bz1) {
    auto cell = [](float v, float origin, float size, int count) {
      float c = (v - origin) * (1.0f / size);
      if (!(c >= 0)) return 0;
      return c >= static_cast<float>(count - 1) ? count - 1 : static_cast<int>(c);
    };
    bx0 = cell(p.minX, bucketOriginX_, bucketSize_, bucketsX_);
    bx1 = cell(p.maxX, bucketOriginX_, bucketSize_, bucketsX_);
    bz0 = cell(p.minZ, bucketOriginZ_, bucketSize_, bucketsZ_);
    bz1 = cell(p.maxZ, bucketOriginZ_, bucketSize_, bucketsZ_);
  };
  for (const NavPoly& p : polys_) {
    int bx0, bx1, bz0, bz1;
    range(p, bx0, bx1, bz0, bz1);
    for (int bz = bz0; bz <= bz1; ++bz) {
      for (int bx = bx0; bx <= bx1; ++bx)
        ++bucketStart_[static_cast<size_t>(bz) * bucketsX_ + bx + 1];
    }
  }
  for (size_t b = 0; b < buckets; ++b) bucketStart_[b + 1] += bucketStart_[b];
  bucketPolys_.resize(static_cast<size_t>(buckets ? bucketStart_[buckets] : 0));
  std::vector<int32_t> fill(bucketStart_.begin(), bucketStart_.end() - 1);
  for (size_t i = 0; i < polys_.size(); ++i) {
    int bx0, bx1, bz0, bz1;
    range(polys_[i], bx0, bx1, bz0, bz1);
    for (int bz = bz0; bz <= bz1; ++bz) {
      for (int bx = bx0; bx <= bx1; ++bx) {
        bucketPolys_[static_cast<size_t>(fill[static_cast<size_t>(bz) * bucketsX_ + bx]++)] = {
            static_cast<int32_t>(i), static_cast<uint16_t>(bx0), static_cast<uint16_t>(bz0)};
      }
    }
  }
  ++version_;
}

}  // namespace engine
