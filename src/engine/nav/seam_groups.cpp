#include <algorithm>
#include <cmath>

#include "engine/nav/mesh_build_data.h"

namespace engine::detail {
namespace {

// Whether `n` continues `r` as one plane: the same area, the same slopes and the same height
// where r's plane reaches n's first cell.
bool SamePlane(const CellRect& r, const CellRect& n) {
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
          if (!fits || !SamePlane(r, n) || joined[j]) continue;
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
