#include "engine/nav/mesh_build_data.h"

namespace engine::navdetail {

void MeshBuildData::LinkTile(int tile) {
  const float cs = field.cellSize;
  const auto& rects = tileRects[static_cast<size_t>(tile)];
  auto& links = tileLinks[static_cast<size_t>(tile)];
  auto& starts = tileLinkStart[static_cast<size_t>(tile)];
  links.clear();
  starts.assign(rects.size() + 1, 0);
  // Walk each rectangle's sides counter-clockwise, cell by cell, and turn every run of cells
  // stepping into the same neighbouring rectangle into one portal.
  for (size_t ri = 0; ri < rects.size(); ++ri) {
    const CellRect& r = rects[ri];
    starts[ri] = static_cast<int32_t>(links.size());
    const float minX = field.originX + static_cast<float>(r.x0) * cs;
    const float maxX = field.originX + static_cast<float>(r.x1 + 1) * cs;
    const float minZ = field.originZ + static_cast<float>(r.z0) * cs;
    const float maxZ = field.originZ + static_cast<float>(r.z1 + 1) * cs;
    // The rectangle's floor plane, for the portal ends' heights.
    const float slopeX = r.gx / cs, slopeZ = r.gz / cs;
    const float h0 = r.h0 - slopeX * (minX + cs * 0.5f) - slopeZ * (minZ + cs * 0.5f);
    // Sides in counter-clockwise order: bottom (-z) along +x, right (+x) along +z, top (+z)
    // along -x, left (-x) along -z.
    const int dirs[4] = {3, 2, 1, 0};
    for (int side = 0; side < 4; ++side) {
      const int dir = dirs[side];
      const int len = (side % 2 == 0) ? r.x1 - r.x0 + 1 : r.z1 - r.z0 + 1;
      auto pointAt = [&](int i) {
        float x, z;
        switch (side) {
          case 0:
            x = minX + static_cast<float>(i) * cs, z = minZ;
            break;
          case 1:
            x = maxX, z = minZ + static_cast<float>(i) * cs;
            break;
          case 2:
            x = maxX - static_cast<float>(i) * cs, z = maxZ;
            break;
          default:
            x = minX, z = maxZ - static_cast<float>(i) * cs;
            break;
        }
        return Vector3{x, h0 + slopeX * x + slopeZ * z, z};
      };
      int32_t runTile = -1, runRect = -1;
      int runStart = 0;
      auto flush = [&](int end) {
        if (runRect >= 0) links.push_back({runTile, runRect, pointAt(runStart), pointAt(end)});
      };
      for (int i = 0; i < len; ++i) {
        int x, z;
        switch (side) {
          case 0:
            x = r.x0 + i, z = r.z0;
            break;
          case 1:
            x = r.x1, z = r.z0 + i;
            break;
          case 2:
            x = r.x1 - i, z = r.z1;
            break;
          default:
            x = r.x0, z = r.z1 - i;
            break;
        }
        int32_t span = -1;
        for (uint32_t s = field.first(x, z), e = field.end(x, z); s < e; ++s) {
          if (spanRect[s] == static_cast<int32_t>(ri)) span = static_cast<int32_t>(s);
        }
        int32_t n = span < 0 ? -1 : field.Neighbour(x, z, static_cast<uint32_t>(span), dir);
        int32_t nTile = -1, nRect = -1;
        if (n >= 0 && spanRect[static_cast<size_t>(n)] >= 0) {
          nTile = TileOf(x + kDx[dir], z + kDz[dir]);
          nRect = spanRect[static_cast<size_t>(n)];
        }
        if (nTile != runTile || nRect != runRect) {
          flush(i);
          runTile = nTile;
          runRect = nRect;
          runStart = i;
        }
      }
      flush(len);
    }
  }
  starts[rects.size()] = static_cast<int32_t>(links.size());
}

}  // namespace engine::navdetail
