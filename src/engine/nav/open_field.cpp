#include "engine/nav/open_field.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/nav/solid_field.h"

namespace engine::detail {

void BuildOpenField(const SolidField& solid, float agentHeight, float maxClimb, OpenField& out) {
  out.x0 = solid.x0();
  out.z0 = solid.z0();
  out.width = solid.width();
  out.depth = solid.depth();
  out.originX = solid.originX();
  out.originZ = solid.originZ();
  out.cellSize = solid.cellSize();
  const size_t columns = static_cast<size_t>(out.width) * out.depth;
  out.columnStart.assign(columns + 1, 0);
  out.spans.clear();
  out.spans.reserve(columns);
  for (int z = out.z0; z < out.z0 + out.depth; ++z) {
    for (int x = out.x0; x < out.x0 + out.width; ++x) {
      const size_t c = static_cast<size_t>(out.column(x, z));
      out.columnStart[c] = static_cast<uint32_t>(out.spans.size());
      int inColumn = 0;
      for (int32_t i = solid.head(x, z); i != -1; i = solid.span(i).next) {
        const SolidSpan& s = solid.span(i);
        if (s.kind != SurfaceKind::kWalkable) continue;
        float ceil = s.next != -1 ? solid.span(s.next).ymin : FLT_MAX;
        // A column with more floors than a neighbour index can name keeps the lowest ones.
        if (ceil - s.ymax < agentHeight || inColumn >= kNoNeighbour) continue;
        out.spans.push_back(
            {s.ymax, ceil, {kNoNeighbour, kNoNeighbour, kNoNeighbour, kNoNeighbour}, s.area});
        ++inColumn;
      }
    }
  }
  out.columnStart[columns] = static_cast<uint32_t>(out.spans.size());

  for (int z = out.z0; z < out.z0 + out.depth; ++z) {
    for (int x = out.x0; x < out.x0 + out.width; ++x) {
      for (uint32_t s = out.first(x, z), e = out.end(x, z); s < e; ++s) {
        OpenSpan& span = out.spans[s];
        for (int dir = 0; dir < 4; ++dir) {
          int nx = x + kDx[dir], nz = z + kDz[dir];
          if (!out.Contains(nx, nz)) continue;
          float best = FLT_MAX;
          const uint32_t nf = out.first(nx, nz), ne = out.end(nx, nz);
          for (uint32_t t = nf; t < ne; ++t) {
            const OpenSpan& other = out.spans[t];
            float step = std::fabs(other.floor - span.floor);
            float room = std::min(span.ceil, other.ceil) - std::max(span.floor, other.floor);
            if (step <= maxClimb && room >= agentHeight && step < best) {
              best = step;
              span.con[dir] = static_cast<uint8_t>(t - nf);
            }
          }
        }
      }
    }
  }
}

size_t ErodeOpenField(OpenField& field, float radius) {
  const size_t count = field.spans.size();
  std::vector<uint16_t> dist(count, 0xFFFF);
  const int xs = field.x0, zs = field.z0, xe = xs + field.width, ze = zs + field.depth;
  for (int z = zs; z < ze; ++z) {
    for (int x = xs; x < xe; ++x) {
      for (uint32_t s = field.first(x, z), e = field.end(x, z); s < e; ++s) {
        if (field.spans[s].area == kNullArea) {
          dist[s] = 0;
          continue;
        }
        // A floor is at the border when any of its eight neighbours is missing: the diagonal
        // ones too, or the margin round a box's corner would keep a notch of floor there.
        auto open = [&](int32_t n) {
          return n >= 0 && field.spans[static_cast<size_t>(n)].area != kNullArea;
        };
        for (int dir = 0; dir < 4; ++dir) {
          int32_t n = field.Neighbour(x, z, s, dir);
          if (!open(n) || !open(field.Neighbour(x + kDx[dir], z + kDz[dir],
                                                static_cast<uint32_t>(n), (dir + 1) & 3))) {
            dist[s] = 0;
            break;
          }
        }
      }
    }
  }
  // Chessboard distance, two units per cell: a diagonal step costs as much as a straight one.
  // Round corners (a Euclidean measure) would keep agents a little closer to the corners of
  // boxes, but cut every axis-aligned hole into staircases of thin polygons; square margins keep
  // boxes' holes rectangular, at the price of up to 40% more room at their corners.
  auto relax = [&](int x, int z, uint32_t s, int dir) {
    int32_t a = field.Neighbour(x, z, s, dir);
    if (a < 0) return;
    uint16_t& ds = dist[s];
    ds = static_cast<uint16_t>(std::min<int>(ds, dist[static_cast<size_t>(a)] + 2));
    int ax = x + kDx[dir], az = z + kDz[dir], turn = (dir + 3) & 3;
    int32_t b = field.Neighbour(ax, az, static_cast<uint32_t>(a), turn);
    if (b >= 0) ds = static_cast<uint16_t>(std::min<int>(ds, dist[static_cast<size_t>(b)] + 2));
  };
  for (int z = zs; z < ze; ++z) {
    for (int x = xs; x < xe; ++x) {
      for (uint32_t s = field.first(x, z), e = field.end(x, z); s < e; ++s) {
        relax(x, z, s, 0);  // -x, then -x-z
        relax(x, z, s, 3);  // -z, then +x-z
      }
    }
  }
  for (int z = ze - 1; z >= zs; --z) {
    for (int x = xe - 1; x >= xs; --x) {
      for (uint32_t s = field.first(x, z), e = field.end(x, z); s < e; ++s) {
        relax(x, z, s, 2);  // +x, then +x+z
        relax(x, z, s, 1);  // +z, then -x+z
      }
    }
  }
  const int cells = static_cast<int>(std::ceil(radius / field.cellSize - 1e-4f));
  const int limit = std::min(2 * cells, 0xFFFE);
  for (size_t s = 0; s < count; ++s) {
    if (dist[s] < limit) field.spans[s].area = kNullArea;
  }
  return dist.capacity() * sizeof(uint16_t);
}

}  // namespace engine::detail
