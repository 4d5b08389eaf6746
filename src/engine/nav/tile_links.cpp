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
  for (uint32_t s = f.first(x, z), e = f.end(x, z); s < e; ++s) {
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
  const float cs = grid.cellSize;
  const float minX = grid.originX + static_cast<float>(r.x0) * cs;
  const float maxX = grid.originX + static_cast<float>(r.x1 + 1) * cs;
  const float minZ = grid.originZ + static_cast<float>(r.z0) * cs;
  const float maxZ = grid.originZ + static_cast<float>(r.z1 + 1) * cs;
  const float step = static_cast<float>(i) * cs;
  float x, z;
  switch (side) {
    case 0:
      x = minX + step, z = minZ;
      break;
    case 1:
      x = maxX, z = minZ + step;
      break;
    case 2:
      x = maxX - step, z = maxZ;
      break;
    default:
      x = minX, z = maxZ - step;
      break;
  }
  // The rectangle's floor plane, through the first cell's centre.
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
  blocked.assign(total, 0);
  spanRect.assign(total, -1);
}

void MeshBuildData::RestoreSteps(int tile) {
  // Steps: between neighbouring cells of one rectangle, and across its portals.
  OpenField& f = field;
  const TileRects& own = base[static_cast<size_t>(tile)];
  const int32_t first = baseFirst[static_cast<size_t>(tile)];
  for (size_t ri = 0; ri < own.rects.size(); ++ri) {
    const CellRect& r = own.rects[ri];
    const int32_t id = first + static_cast<int32_t>(ri);
    for (int z = r.z0; z <= r.z1; ++z) {
      for (int x = r.x0; x <= r.x1; ++x) {
        const int32_t s = SpanOwnedBy(f, spanOwner, x, z, id);
        if (x < r.x1) Connect(f, x, z, s, 2, SpanOwnedBy(f, spanOwner, x + 1, z, id));
        if (z < r.z1) Connect(f, x, z, s, 1, SpanOwnedBy(f, spanOwner, x, z + 1, id));
      }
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

void MeshBuildData::AssignCurrentRects(int tile, bool ring) {
  std::fill(spanRect.begin(), spanRect.end(), -1);
  auto assign = [&](const std::vector<CellRect>& rects) {
    for (size_t ri = 0; ri < rects.size(); ++ri) {
      const CellRect& r = rects[ri];
      ForCellsInWindow(field, r, [&](int x, int z) {
        const int32_t s = NearestSpan(field, x, z, RectFloor(r, x, z));
        if (s >= 0) spanRect[static_cast<size_t>(s)] = static_cast<int32_t>(ri);
      });
    }
  };
  assign(current[static_cast<size_t>(tile)].rects);
  if (!ring) return;
  const int tx = tile % grid.tilesX, tz = tile / grid.tilesX;
  const int around[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  for (const auto& o : around) {
    const int nx = tx + o[0], nz = tz + o[1];
    if (nx >= 0 && nz >= 0 && nx < grid.tilesX && nz < grid.tilesZ)
      assign(current[static_cast<size_t>(nz * grid.tilesX + nx)].rects);
  }
}

void MeshBuildData::RelinkTile(int tile) {
  RestoreField(tile);
  AssignCurrentRects(tile, true);
  const OpenField& f = field;
  LinkRects(current[static_cast<size_t>(tile)],
            [&](int ri, int side, int, int x, int z, int32_t& toTile, int32_t& toRect) {
              int32_t span = -1;
              for (uint32_t s = f.first(x, z), e = f.end(x, z); s < e; ++s) {
                if (spanRect[s] == ri) span = static_cast<int32_t>(s);
              }
              const int dir = kSideDir[side];
              const int32_t n = span < 0 ? -1 : f.Neighbour(x, z, static_cast<uint32_t>(span), dir);
              if (n < 0 || spanRect[static_cast<size_t>(n)] < 0) return false;
              toTile = grid.TileOf(x + kDx[dir], z + kDz[dir]);
              toRect = spanRect[static_cast<size_t>(n)];
              return true;
            });
}

size_t MeshBuildData::bytes() const {
  size_t b = sizeof(*this);
  for (const auto* list : {&base, &current}) {
    b += list->capacity() * sizeof(TileRects);
    for (const TileRects& t : *list) b += t.bytes();
  }
  b += tileFirstPoly.capacity() * sizeof(int32_t) + tileDirty.capacity() +
       tileChanged.capacity() * sizeof(TileCells);
  b += field.columnStart.capacity() * sizeof(uint32_t) + field.spans.capacity() * sizeof(OpenSpan);
  b += blocked.capacity() + spanRect.capacity() * sizeof(int32_t) +
       spanOwner.capacity() * sizeof(int32_t) + baseFirst.capacity() * sizeof(int32_t);
  return b;
}

}  // namespace engine::detail
