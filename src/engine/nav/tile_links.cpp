#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

#include "engine/nav/mesh_build_data.h"

namespace engine::detail {
namespace {

// The span of column (x, z) whose floor lies nearest `y`, or -1 in an empty column.
int32_t NearestSpan(const OpenField& f, int x, int z, float y) {
  int32_t best = -1;
  float bestD = FLT_MAX;
  for (uint32_t s = f.first(x, z), e = f.end(x, z); s < e; ++s) {
    const float d = std::fabs(f.spans[s].floor - y);
    if (d < bestD) bestD = d, best = static_cast<int32_t>(s);
  }
  return best;
}

int32_t SpanOwnedBy(const OpenField& f, const std::vector<int32_t>& owner, int x, int z,
                    int32_t id) {
  const size_t c = static_cast<size_t>(f.column(x, z));
  for (uint32_t s = f.columnStart[c], e = f.columnStart[c + 1]; s < e; ++s) {
    if (owner[s] == id) return static_cast<int32_t>(s);
  }
  return -1;
}

// Steps between span `a` of (x, z) and span `b` in direction `dir`, both ways.
void Connect(OpenField& f, int x, int z, int32_t a, int dir, int32_t b) {
  const int nx = x + kDx[dir], nz = z + kDz[dir];
  f.spans[static_cast<size_t>(a)].con[dir] = static_cast<uint8_t>(b - f.first(nx, nz));
  f.spans[static_cast<size_t>(b)].con[(dir + 2) & 3] = static_cast<uint8_t>(a - f.first(x, z));
}

// Calls fn(x, z) for the cells of `r` inside the window of `f`.
template <class Fn>
void ForCellsInWindow(const OpenField& f, const CellRect& r, Fn&& fn) {
  const int x0 = std::max(r.x0, f.x0), x1 = std::min(r.x1, f.x0 + f.width - 1);
  const int z0 = std::max(r.z0, f.z0), z1 = std::min(r.z1, f.z0 + f.depth - 1);
  for (int z = z0; z <= z1; ++z) {
    for (int x = x0; x <= x1; ++x) fn(x, z);
  }
}

}  // namespace

Vector3 SidePoint(const NavGrid& grid, const CellRect& r, int side, int i) {
  // Grid lines are worked out from their cell numbers alone, so a corner shared by rectangles
  // of different tiles (or a portal's end and a polygon's corner) comes out bit for bit alike.
  const float cs = grid.cellSize;
  auto lineX = [&](int cx) { return grid.originX + static_cast<float>(cx) * cs; };
  auto lineZ = [&](int cz) { return grid.originZ + static_cast<float>(cz) * cs; };
  float x, z;
  switch (side) {
    case 0:
      x = lineX(r.x0 + i), z = lineZ(r.z0);
      break;
    case 1:
      x = lineX(r.x1 + 1), z = lineZ(r.z0 + i);
      break;
    case 2:
      x = lineX(r.x1 + 1 - i), z = lineZ(r.z1 + 1);
      break;
    default:
      x = lineX(r.x0), z = lineZ(r.z1 + 1 - i);
      break;
  }
  // The rectangle's floor plane, through the first cell's centre.
  const float minX = lineX(r.x0), minZ = lineZ(r.z0);
  const float slopeX = r.gx / cs, slopeZ = r.gz / cs;
  const float h0 = r.h0 - slopeX * (minX + cs * 0.5f) - slopeZ * (minZ + cs * 0.5f);
  return {x, h0 + slopeX * x + slopeZ * z, z};
}

void MeshBuildData::RestoreField(int tile) {
  const TileCells cells = grid.Cells(tile);
  OpenField& f = field;
  f.x0 = std::max(0, cells.cx0 - 1);
  f.z0 = std::max(0, cells.cz0 - 1);
  f.width = std::min(grid.width, cells.cx1 + 1) - f.x0;
  f.depth = std::min(grid.depth, cells.cz1 + 1) - f.z0;
  f.originX = grid.originX;
  f.originZ = grid.originZ;
  f.cellSize = grid.cellSize;
  const size_t columns = static_cast<size_t>(f.width) * f.depth;

  // The rectangles reaching into the window: the tile's own and, along the ring, its four
  // neighbours' (tiles only meet across sides, so the diagonal ones never matter).
  const int tx = tile % grid.tilesX, tz = tile / grid.tilesX;
  int sources[5] = {tile, -1, -1, -1, -1};
  const int around[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  for (int k = 0; k < 4; ++k) {
    const int nx = tx + around[k][0], nz = tz + around[k][1];
    if (nx >= 0 && nz >= 0 && nx < grid.tilesX && nz < grid.tilesZ)
      sources[k + 1] = nz * grid.tilesX + nx;
  }

  // Count the spans of each column, then place them from each column's end backwards, so that
  // columnStart ends up holding each column's start.
  f.columnStart.assign(columns + 1, 0);
  for (int s : sources) {
    if (s < 0) continue;
    for (const CellRect& r : base[static_cast<size_t>(s)].rects)
      ForCellsInWindow(f, r,
                       [&](int x, int z) { ++f.columnStart[static_cast<size_t>(f.column(x, z))]; });
  }
  uint32_t total = 0;
  for (size_t c = 0; c < columns; ++c) {
    total += f.columnStart[c];
    f.columnStart[c] = total;
  }
  f.columnStart[columns] = total;
  f.spans.resize(total);
  spanOwner.resize(total);
  for (int s : sources) {
    if (s < 0) continue;
    const std::vector<CellRect>& rects = base[static_cast<size_t>(s)].rects;
    for (size_t ri = 0; ri < rects.size(); ++ri) {
      const CellRect& r = rects[ri];
      const int32_t id = baseFirst[static_cast<size_t>(s)] + static_cast<int32_t>(ri);
      ForCellsInWindow(f, r, [&](int x, int z) {
        const uint32_t at = --f.columnStart[static_cast<size_t>(f.column(x, z))];
        f.spans[at] = {RectFloor(r, x, z),
                       FLT_MAX,
                       {kNoNeighbour, kNoNeighbour, kNoNeighbour, kNoNeighbour},
                       r.area};
        spanOwner[at] = id;
      });
    }
  }
  // Floors of one column from the lowest up, as the build orders them.
  for (size_t c = 0; c < columns; ++c) {
    for (uint32_t i = f.columnStart[c] + 1; i < f.columnStart[c + 1]; ++i) {
      for (uint32_t j = i; j > f.columnStart[c] && f.spans[j - 1].floor > f.spans[j].floor; --j) {
        std::swap(f.spans[j - 1], f.spans[j]);
        std::swap(spanOwner[j - 1], spanOwner[j]);
      }
    }
  }

  RestoreSteps(tile);
  spanRect.assign(total, -1);
  loadedTile = tile;
  loadedRectsValid = false;
}

void MeshBuildData::RestoreSteps(int tile) {
  // Steps: between neighbouring cells of one rectangle, and across its portals.
  OpenField& f = field;
  const TileRects& own = base[static_cast<size_t>(tile)];
  const int32_t first = baseFirst[static_cast<size_t>(tile)];
  for (size_t ri = 0; ri < own.rects.size(); ++ri) {
    const CellRect& r = own.rects[ri];
    const int32_t id = first + static_cast<int32_t>(ri);
    // Row by row, each cell's span found once and kept for the row above.
    const size_t w = static_cast<size_t>(r.x1 - r.x0 + 1);
    rowSpans.resize(2 * w);
    int32_t* below = rowSpans.data();
    int32_t* row = below + w;
    for (int z = r.z0; z <= r.z1; ++z) {
      for (int x = r.x0; x <= r.x1; ++x) {
        const size_t i = static_cast<size_t>(x - r.x0);
        const int32_t s = SpanOwnedBy(f, spanOwner, x, z, id);
        row[i] = s;
        if (x > r.x0) Connect(f, x - 1, z, row[i - 1], 2, s);
        if (z > r.z0) Connect(f, x, z - 1, below[i], 1, s);
      }
      std::swap(below, row);
    }
    for (int32_t k = own.linkStart[ri]; k < own.linkStart[ri + 1]; ++k) {
      const TileLink& l = own.links[static_cast<size_t>(k)];
      const int32_t to = baseFirst[static_cast<size_t>(l.tile)] + l.rect;
      const int dir = kSideDir[l.side];
      for (int i = l.start; i < l.end; ++i) {
        int x, z;
        SideCell(r, l.side, i, x, z);
        if (!f.Contains(x + kDx[dir], z + kDz[dir])) continue;
        const int32_t a = SpanOwnedBy(f, spanOwner, x, z, id);
        const int32_t b = SpanOwnedBy(f, spanOwner, x + kDx[dir], z + kDz[dir], to);
        if (a >= 0 && b >= 0) Connect(f, x, z, a, dir, b);
      }
    }
  }
}

void MeshBuildData::LoadFloor(int tile) {
  if (loadedTile != tile) {
    if (floors.empty()) floors.resize(kCachedFloors);
    CachedFloor* slot = nullptr;
    for (CachedFloor& c : floors) {
      if (c.tile == tile) slot = &c;
    }
    if (!slot) {
      slot = &floors[0];
      for (CachedFloor& c : floors) {
        if (c.lastUse < slot->lastUse) slot = &c;
      }
    }
    // The loaded floor goes into the slot, and the slot's (the tile's, or one to reuse) comes out.
    std::swap(loadedTile, slot->tile);
    std::swap(loadedRectsValid, slot->rectsValid);
    std::swap(field, slot->field);
    std::swap(spanOwner, slot->owner);
    std::swap(spanRect, slot->spanRect);
    slot->lastUse = ++floorUses;
    if (loadedTile != tile) RestoreField(tile);
  }
  blocked.resize(field.spans.size());
  if (!loadedRectsValid) AssignOwnRects(tile);
}

namespace {

// Sets spanRect from `rects` (the current rectangles of one tile) where they reach the window.
void Assign(const OpenField& f, const std::vector<CellRect>& rects,
            std::vector<int32_t>& spanRect) {
  for (size_t ri = 0; ri < rects.size(); ++ri) {
    const CellRect& r = rects[ri];
    ForCellsInWindow(f, r, [&](int x, int z) {
      const int32_t s = NearestSpan(f, x, z, RectFloor(r, x, z));
      if (s >= 0) spanRect[static_cast<size_t>(s)] = static_cast<int32_t>(ri);
    });
  }
}

}  // namespace

void MeshBuildData::AssignOwnRects(int tile) {
  std::fill(spanRect.begin(), spanRect.end(), -1);
  Assign(field, current[static_cast<size_t>(tile)].rects, spanRect);
  loadedRectsValid = true;
}

void MeshBuildData::AssignRing(int tile) {
  const OpenField& f = field;
  const TileCells cells = grid.Cells(tile);
  // Clear the ring (the window's cells outside the tile), then fill it from each neighbour.
  for (int z = f.z0; z < f.z0 + f.depth; ++z) {
    for (int x = f.x0; x < f.x0 + f.width; ++x) {
      if (x >= cells.cx0 && x < cells.cx1 && z >= cells.cz0 && z < cells.cz1) {
        x = cells.cx1 - 1;  // across the tile in one step
        continue;
      }
      for (uint32_t s = f.first(x, z), e = f.end(x, z); s < e; ++s) spanRect[s] = -1;
    }
  }
  const int tx = tile % grid.tilesX, tz = tile / grid.tilesX;
  const int around[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  for (const auto& o : around) {
    const int nx = tx + o[0], nz = tz + o[1];
    if (nx >= 0 && nz >= 0 && nx < grid.tilesX && nz < grid.tilesZ)
      Assign(f, current[static_cast<size_t>(nz * grid.tilesX + nx)].rects, spanRect);
  }
}

namespace {

// The rectangle a side cell of rectangle `ri` at (x, z) steps into through the loaded field.
bool Across(const MeshBuildData& d, int ri, int side, int x, int z, int32_t& toTile,
            int32_t& toRect) {
  const OpenField& f = d.field;
  int32_t span = -1;
  for (uint32_t s = f.first(x, z), e = f.end(x, z); s < e; ++s) {
    if (d.spanRect[s] == ri) span = static_cast<int32_t>(s);
  }
  const int dir = kSideDir[side];
  const int nx = x + kDx[dir], nz = z + kDz[dir];
  if (span < 0 || !f.Contains(nx, nz)) return false;
  const int32_t n = f.Neighbour(x, z, static_cast<uint32_t>(span), dir);
  if (n < 0 || d.spanRect[static_cast<size_t>(n)] < 0) return false;
  toTile = d.grid.TileOf(nx, nz);
  toRect = d.spanRect[static_cast<size_t>(n)];
  return true;
}

}  // namespace

void MeshBuildData::LinkLoadedTile(int tile) {
  LinkRects(current[static_cast<size_t>(tile)],
            [&](int ri, int side, int, int x, int z, int32_t& toTile, int32_t& toRect) {
              return Across(*this, ri, side, x, z, toTile, toRect);
            });
}

void MeshBuildData::PatchFacing(int n, int tile) {
  const int dx = tile % grid.tilesX - n % grid.tilesX, dz = tile / grid.tilesX - n / grid.tilesX;
  // The side of n's rectangles that faces `tile`, and the line of cells along it.
  const int side = dx > 0 ? 1 : dx < 0 ? 3 : dz > 0 ? 2 : 0;
  const TileCells cells = grid.Cells(n);
  TileRects& t = current[static_cast<size_t>(n)];
  std::vector<TileLink> links;
  std::vector<int32_t> starts(t.rects.size() + 1, 0);
  links.reserve(t.links.size() + 8);
  for (size_t ri = 0; ri < t.rects.size(); ++ri) {
    const CellRect& r = t.rects[ri];
    starts[ri] = static_cast<int32_t>(links.size());
    const bool facing = side == 1   ? r.x1 == cells.cx1 - 1
                        : side == 3 ? r.x0 == cells.cx0
                        : side == 2 ? r.z1 == cells.cz1 - 1
                                    : r.z0 == cells.cz0;
    const int32_t b = t.linkStart[ri], e = t.linkStart[ri + 1];
    int32_t k = b;
    while (k < e && (!facing || t.links[static_cast<size_t>(k)].side < side))
      links.push_back(t.links[static_cast<size_t>(k++)]);
    if (!facing) continue;
    while (k < e && t.links[static_cast<size_t>(k)].side == side) ++k;  // the old ones
    int32_t runTile = -1, runRect = -1;
    int runStart = 0;
    const int len = SideLength(r, side);
    auto flush = [&](int end) {
      if (runRect >= 0) {
        links.push_back({runTile, runRect, static_cast<uint16_t>(runStart),
                         static_cast<uint16_t>(end), static_cast<uint8_t>(side)});
      }
    };
    for (int i = 0; i < len; ++i) {
      int x, z;
      SideCell(r, side, i, x, z);
      int32_t toTile = -1, toRect = -1;
      if (!Across(*this, static_cast<int>(ri), side, x, z, toTile, toRect)) toTile = toRect = -1;
      if (toTile != runTile || toRect != runRect) {
        flush(i);
        runTile = toTile, runRect = toRect, runStart = i;
      }
    }
    flush(len);
    while (k < e) links.push_back(t.links[static_cast<size_t>(k++)]);
  }
  starts[t.rects.size()] = static_cast<int32_t>(links.size());
  t.links.swap(links);
  t.linkStart.swap(starts);
}

size_t MeshBuildData::bytes() const {
  size_t b = sizeof(*this);
  for (const auto* list : {&base, &current}) {
    b += list->capacity() * sizeof(TileRects);
    for (const TileRects& t : *list) b += t.bytes();
  }
  b += (tileFirstRect.capacity() + rectPoly.capacity() + rectNext.capacity() +
        groupFirst.capacity()) *
           sizeof(int32_t) +
       groupBounds.capacity() * sizeof(CellRect) + tileDirty.capacity() +
       tileChanged.capacity() * sizeof(TileCells);
  auto floor = [](const OpenField& f, const std::vector<int32_t>& owner,
                  const std::vector<int32_t>& rects) {
    return f.columnStart.capacity() * sizeof(uint32_t) + f.spans.capacity() * sizeof(OpenSpan) +
           owner.capacity() * sizeof(int32_t) + rects.capacity() * sizeof(int32_t);
  };
  b += floor(field, spanOwner, spanRect) + blocked.capacity();
  b += floors.capacity() * sizeof(CachedFloor);
  for (const CachedFloor& c : floors) b += floor(c.field, c.owner, c.spanRect);
  b += baseFirst.capacity() * sizeof(int32_t) + rowSpans.capacity() * sizeof(int32_t);
  return b;
}

namespace {

// Whether `n` continues `r` as one plane: the same area, the same slopes and the same height
// where r's plane reaches n's first cell.
bool SamePlaneAcrossSeam(const CellRect& r, const CellRect& n) {
  return r.area == n.area && std::fabs(r.gx - n.gx) <= 1e-6f && std::fabs(r.gz - n.gz) <= 1e-6f &&
         std::fabs(RectFloor(r, n.x0, n.z0) - n.h0) <= 1e-4f;
}

}  // namespace

void MeshBuildData::GroupAcrossSeams() {
  // Tiles split the floor at their seams only because they are built one at a time: a street
  // crossing a seam is two rectangles that meet side to side. A polygon per pair would make
  // every search cross the seam as a portal and fan out where the rectangles beyond it differ,
  // so rectangles whose whole sides meet across a seam, on one plane, become one polygon: first
  // chains along x, then, of the rectangles left alone, chains along z (a chain of rectangles
  // of one width is a rectangle).
  const int tiles = grid.tileCount();
  tileFirstRect.assign(static_cast<size_t>(tiles) + 1, 0);
  for (int t = 0; t < tiles; ++t) {
    tileFirstRect[static_cast<size_t>(t) + 1] =
        tileFirstRect[static_cast<size_t>(t)] +
        static_cast<int32_t>(current[static_cast<size_t>(t)].rects.size());
  }
  const size_t rects = static_cast<size_t>(tileFirstRect.back());
  // next[i]: the rectangle continuing rectangle i's chain, or -1; joined[i]: i continues one.
  std::vector<int32_t>& next = rectNext;
  next.assign(rects, -1);
  std::vector<uint8_t> joined(rects, 0), alongX;
  auto chain = [&](int side, bool loneOnly) {
    for (int t = 0; t < tiles; ++t) {
      const TileRects& tr = current[static_cast<size_t>(t)];
      for (size_t ri = 0; ri < tr.rects.size(); ++ri) {
        const size_t i = static_cast<size_t>(tileFirstRect[static_cast<size_t>(t)]) + ri;
        if (loneOnly && alongX[i]) continue;
        const CellRect& r = tr.rects[ri];
        for (int32_t k = tr.linkStart[ri]; k < tr.linkStart[ri + 1]; ++k) {
          const TileLink& l = tr.links[static_cast<size_t>(k)];
          if (l.side != side || l.tile == t || l.start != 0 || l.end != SideLength(r, side))
            continue;
          const CellRect& n =
              current[static_cast<size_t>(l.tile)].rects[static_cast<size_t>(l.rect)];
          const size_t j = static_cast<size_t>(tileFirstRect[static_cast<size_t>(l.tile)] + l.rect);
          const bool fits = side == 1 ? n.z0 == r.z0 && n.z1 == r.z1 && n.x0 == r.x1 + 1
                                      : n.x0 == r.x0 && n.x1 == r.x1 && n.z0 == r.z1 + 1;
          if (!fits || !SamePlaneAcrossSeam(r, n) || joined[j]) continue;
          if (loneOnly && alongX[j]) continue;
          next[i] = static_cast<int32_t>(j);
          joined[j] = 1;
        }
      }
    }
  };
  chain(1, false);
  alongX.resize(rects);
  for (size_t i = 0; i < rects; ++i) alongX[i] = next[i] >= 0 || joined[i];
  chain(2, true);
  // Polygons in the order of their chains' first rectangles.
  rectPoly.assign(rects, -1);
  groupBounds.clear();
  groupFirst.clear();
  for (size_t i = 0; i < rects; ++i) {
    if (joined[i]) continue;
    const int32_t poly = static_cast<int32_t>(groupFirst.size());
    groupFirst.push_back(static_cast<int32_t>(i));
    CellRect bounds{};
    bool first = true;
    for (int32_t j = static_cast<int32_t>(i); j >= 0; j = next[static_cast<size_t>(j)]) {
      rectPoly[static_cast<size_t>(j)] = poly;
      const CellRect& r = RectAt(static_cast<size_t>(j));
      if (first) {
        bounds = r;
        first = false;
      }
      bounds.x0 = std::min(bounds.x0, r.x0), bounds.z0 = std::min(bounds.z0, r.z0);
      bounds.x1 = std::max(bounds.x1, r.x1), bounds.z1 = std::max(bounds.z1, r.z1);
    }
    // The plane re-expressed at the polygon's first cell.
    bounds.h0 = RectFloor(RectAt(i), bounds.x0, bounds.z0);
    groupBounds.push_back(bounds);
  }
}

const CellRect& MeshBuildData::RectAt(size_t global) const {
  const auto it =
      std::upper_bound(tileFirstRect.begin(), tileFirstRect.end(), static_cast<int32_t>(global));
  const size_t t = static_cast<size_t>(it - tileFirstRect.begin()) - 1;
  return current[t].rects[global - static_cast<size_t>(tileFirstRect[t])];
}

}  // namespace engine::detail
