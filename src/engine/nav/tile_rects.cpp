#include "engine/nav/tile_rects.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {
namespace {

struct Decomposer {
  const OpenField& field;
  const std::vector<uint8_t>& blocked;
  TileCells tile;
  float tolerance;
  std::vector<int32_t>& spanRect;
  // Spans along the four sides of the rectangle being grown (bottom and top rows run along +x,
  // left and right columns along +z), and the line being tried.
  std::vector<int32_t> bottom, top, left, right, line;

  bool Free(int32_t s) const {
    return s >= 0 && field.spans[static_cast<size_t>(s)].area != kNullArea &&
           (blocked.empty() || !blocked[static_cast<size_t>(s)]) &&
           spanRect[static_cast<size_t>(s)] == -1;
  }
  bool InTile(int x, int z) const {
    return x >= tile.cx0 && x < tile.cx1 && z >= tile.cz0 && z < tile.cz1;
  }
  float Floor(int32_t s) const { return field.spans[static_cast<size_t>(s)].floor; }
  uint8_t Area(int32_t s) const { return field.spans[static_cast<size_t>(s)].area; }

  // Rise per cell in direction `dir` when the next two cells continue one even slope (a ramp);
  // zero otherwise, so a stair tread's edge does not take the riser for a slope.
  float SlopeAlong(int x, int z, int32_t s, int dir) const {
    int x1 = x + kDx[dir], z1 = z + kDz[dir], x2 = x1 + kDx[dir], z2 = z1 + kDz[dir];
    if (!InTile(x1, z1) || !InTile(x2, z2)) return 0;
    int32_t a = field.Neighbour(x, z, static_cast<uint32_t>(s), dir);
    if (!Free(a) || Area(a) != Area(s)) return 0;
    int32_t b = field.Neighbour(x1, z1, static_cast<uint32_t>(a), dir);
    if (!Free(b) || Area(b) != Area(s)) return 0;
    float d1 = Floor(a) - Floor(s), d2 = Floor(b) - Floor(a);
    return std::fabs(d1 - d2) <= tolerance * 0.5f ? 0.5f * (d1 + d2) : 0.0f;
  }

  // Span `s` at cell (x, z) may join rectangle `r` grown from the seed at (sx, sz).
  bool Fits(int32_t s, int x, int z, const CellRect& r, int sx, int sz) const {
    return InTile(x, z) && Free(s) && Area(s) == r.area &&
           std::fabs(Floor(s) - (r.h0 + r.gx * static_cast<float>(x - sx) +
                                 r.gz * static_cast<float>(z - sz))) <= tolerance;
  }

  // Tries to add one line of cells on side `dir` of the rectangle; on success claims it.
  bool Extend(CellRect& r, int sx, int sz, int dir, int32_t index) {
    const bool alongX = dir == 1 || dir == 3;  // a new row
    std::vector<int32_t>& edge = dir == 0 ? left : dir == 1 ? top : dir == 2 ? right : bottom;
    const int n = static_cast<int>(edge.size());
    line.clear();
    for (int i = 0; i < n; ++i) {
      const int x = alongX ? r.x0 + i : (dir == 0 ? r.x0 : r.x1);
      const int z = alongX ? (dir == 3 ? r.z0 : r.z1) : r.z0 + i;
      const int nx = x + kDx[dir], nz = z + kDz[dir];
      int32_t t = field.Neighbour(x, z, static_cast<uint32_t>(edge[static_cast<size_t>(i)]), dir);
      if (!Fits(t, nx, nz, r, sx, sz)) return false;
      // The new line must hang together along itself, not only to the rectangle.
      if (i > 0) {
        const int px = alongX ? nx - 1 : nx, pz = alongX ? nz : nz - 1;
        if (field.Neighbour(px, pz, static_cast<uint32_t>(line.back()), alongX ? 2 : 1) != t)
          return false;
      }
      line.push_back(t);
    }
    for (int32_t t : line) spanRect[static_cast<size_t>(t)] = index;
    switch (dir) {
      case 0:
        --r.x0;
        bottom.insert(bottom.begin(), line.front());
        top.insert(top.begin(), line.back());
        left.swap(line);
        break;
      case 2:
        ++r.x1;
        bottom.push_back(line.front());
        top.push_back(line.back());
        right.swap(line);
        break;
      case 3:
        --r.z0;
        left.insert(left.begin(), line.front());
        right.insert(right.begin(), line.back());
        bottom.swap(line);
        break;
      default:
        ++r.z1;
        left.push_back(line.front());
        right.push_back(line.back());
        top.swap(line);
        break;
    }
    return true;
  }

  // Grows a rectangle from the seed one line at a time on each side in turn, each side until it
  // meets something, so open floor becomes one square-ish piece bounded by what surrounds it.
  CellRect Grow(int x, int z, int32_t seed, int32_t index) {
    CellRect r{
        x, z, x, z, Floor(seed), SlopeAlong(x, z, seed, 2), SlopeAlong(x, z, seed, 1), Area(seed)};
    spanRect[static_cast<size_t>(seed)] = index;
    bottom.assign(1, seed);
    top = left = right = bottom;
    bool open[4] = {true, true, true, true};
    for (bool any = true; any;) {
      any = false;
      for (int dir = 0; dir < 4; ++dir) {
        if (open[dir]) open[dir] = Extend(r, x, z, dir, index);
        any |= open[dir];
      }
    }
    // The seed's height and slopes are re-expressed at the rectangle's first cell.
    r.h0 += r.gx * static_cast<float>(r.x0 - x) + r.gz * static_cast<float>(r.z0 - z);
    return r;
  }
};

// Splits the free cells of `region` (usable, not yet in a rectangle) into rectangles appended to
// `rects`; growth stays inside `tile`. Returns the bytes of scratch it used.
size_t DecomposeCells(const OpenField& field, const std::vector<uint8_t>& blocked, TileCells tile,
                      TileCells region, float tolerance, std::vector<CellRect>& rects,
                      std::vector<int32_t>& spanRect) {
  // Rectangles start from the middle of open floor, so the ragged leftovers along slanted
  // edges stay small instead of cutting strips across the whole tile. The middle is judged by
  // each column's clearance: the chessboard distance to the nearest column without usable floor
  // or to the region's edge (layers and ledges are ignored: this only orders the seeds).
  const int w = region.cx1 - region.cx0, h = region.cz1 - region.cz0;
  if (w <= 0 || h <= 0) return 0;
  auto usable = [&](uint32_t s) {
    return field.spans[s].area != kNullArea && (blocked.empty() || !blocked[s]) &&
           spanRect[s] == -1;
  };
  // One column of zero all round the region, so the sweeps need no bounds checks.
  const int pw = w + 2;
  std::vector<uint16_t> clearance(static_cast<size_t>(pw) * (h + 2), 0);
  for (int z = 0; z < h; ++z) {
    for (int x = 0; x < w; ++x) {
      bool any = false;
      for (uint32_t s = field.first(region.cx0 + x, region.cz0 + z),
                    e = field.end(region.cx0 + x, region.cz0 + z);
           s < e; ++s) {
        any |= usable(s);
      }
      clearance[static_cast<size_t>(z + 1) * pw + x + 1] = any ? 0xFFFF : 0;
    }
  }
  auto lower = [](uint16_t& c, uint16_t a, uint16_t b, uint16_t d, uint16_t e) {
    c = std::min<uint16_t>(c, static_cast<uint16_t>(std::min({a, b, d, e}) + 1));
  };
  for (int z = 1; z <= h; ++z) {
    uint16_t* row = &clearance[static_cast<size_t>(z) * pw];
    const uint16_t* below = row - pw;
    for (int x = 1; x <= w; ++x) lower(row[x], row[x - 1], below[x - 1], below[x], below[x + 1]);
  }
  uint16_t widest = 0;
  for (int z = h; z >= 1; --z) {
    uint16_t* row = &clearance[static_cast<size_t>(z) * pw];
    const uint16_t* above = row + pw;
    for (int x = w; x >= 1; --x) {
      lower(row[x], row[x + 1], above[x + 1], above[x], above[x - 1]);
      widest = std::max(widest, row[x]);
    }
  }
  // Widest clearance first, ties in scan order: a counting sort, the clearances being small.
  std::vector<uint32_t> start(static_cast<size_t>(widest) + 2, 0);
  for (uint16_t c : clearance) {
    if (c > 0) ++start[static_cast<size_t>(widest - c) + 1];
  }
  for (size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
  std::vector<int32_t> order(start.back());
  for (int z = 0; z < h; ++z) {
    for (int x = 0; x < w; ++x) {
      uint16_t c = clearance[static_cast<size_t>(z + 1) * pw + x + 1];
      if (c > 0) order[start[static_cast<size_t>(widest - c)]++] = z * w + x;
    }
  }
  Decomposer d{field, blocked, tile, tolerance, spanRect, {}, {}, {}, {}, {}};
  for (int32_t i : order) {
    const int x = region.cx0 + i % w, z = region.cz0 + i / w;
    for (uint32_t s = field.first(x, z), e = field.end(x, z); s < e; ++s) {
      if (d.Free(static_cast<int32_t>(s))) {
        rects.push_back(d.Grow(x, z, static_cast<int32_t>(s), static_cast<int32_t>(rects.size())));
      }
    }
  }
  size_t lines = 0;
  for (const auto* v : {&d.bottom, &d.top, &d.left, &d.right, &d.line}) lines += v->capacity();
  return clearance.capacity() * sizeof(uint16_t) + start.capacity() * sizeof(uint32_t) +
         order.capacity() * sizeof(int32_t) + lines * sizeof(int32_t);
}

bool Overlaps(const CellRect& r, TileCells c) {
  return r.x0 < c.cx1 && r.x1 >= c.cx0 && r.z0 < c.cz1 && r.z1 >= c.cz0;
}

}  // namespace

size_t DecomposeTile(const OpenField& field, const std::vector<uint8_t>& blocked, TileCells tile,
                     float tolerance, std::vector<CellRect>& rects,
                     std::vector<int32_t>& spanRect) {
  rects.clear();
  for (int z = tile.cz0; z < tile.cz1; ++z) {
    for (int x = tile.cx0; x < tile.cx1; ++x) {
      for (uint32_t s = field.first(x, z), e = field.end(x, z); s < e; ++s) spanRect[s] = -1;
    }
  }
  return DecomposeCells(field, blocked, tile, tile, tolerance, rects, spanRect);
}

size_t RedecomposeTile(const OpenField& field, const std::vector<uint8_t>& blocked, TileCells tile,
                       TileCells changed, float tolerance, std::vector<CellRect>& rects,
                       std::vector<int32_t>& spanRect) {
  // Dissolve the rectangles touching the change; what they covered joins the region to split.
  TileCells region = changed;
  std::vector<int32_t> renumber(rects.size(), -1);
  size_t kept = 0;
  for (size_t i = 0; i < rects.size(); ++i) {
    const CellRect& r = rects[i];
    if (Overlaps(r, changed)) {
      region.cx0 = std::min(region.cx0, r.x0), region.cz0 = std::min(region.cz0, r.z0);
      region.cx1 = std::max(region.cx1, r.x1 + 1), region.cz1 = std::max(region.cz1, r.z1 + 1);
      continue;
    }
    renumber[i] = static_cast<int32_t>(kept);
    rects[kept++] = r;
  }
  rects.resize(kept);
  for (int z = tile.cz0; z < tile.cz1; ++z) {
    for (int x = tile.cx0; x < tile.cx1; ++x) {
      for (uint32_t s = field.first(x, z), e = field.end(x, z); s < e; ++s) {
        if (spanRect[s] >= 0) spanRect[s] = renumber[static_cast<size_t>(spanRect[s])];
      }
    }
  }
  return DecomposeCells(field, blocked, tile, region, tolerance, rects, spanRect) +
         renumber.capacity() * sizeof(int32_t);
}

}  // namespace engine::detail
