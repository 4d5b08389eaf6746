#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/vector3.h"
#include "engine/nav/open_field.h"
#include "engine/nav/tile_rects.h"

namespace engine::detail {

// Sides of a rectangle in counter-clockwise order: 0 the bottom (-z) along +x, 1 the right (+x)
// along +z, 2 the top (+z) along -x, 3 the left (-x) along -z.
constexpr int kSideDir[4] = {3, 2, 1, 0};  // the grid direction each side faces

// A portal of a rectangle, in cells: the run [start, end) along side `side` of its owner, stepping
// into rectangle `rect` of tile `tile`. Naming the neighbour by tile and rectangle keeps it valid
// while other tiles are rebuilt.
struct TileLink {
  int32_t tile, rect;
  uint16_t start, end;
  uint8_t side;
};

// One tile's rectangles and their portals, rectangle by rectangle.
struct TileRects {
  std::vector<CellRect> rects;
  std::vector<TileLink> links;
  std::vector<int32_t> linkStart;  // per rectangle its first portal; one more at the end

  size_t bytes() const {
    return rects.capacity() * sizeof(CellRect) + links.capacity() * sizeof(TileLink) +
           linkStart.capacity() * sizeof(int32_t);
  }
};

// The level's grid of cells and its tiles.
struct NavGrid {
  int width = 0, depth = 0;  // cells
  float originX = 0, originZ = 0, cellSize = 1;
  int tilesX = 0, tilesZ = 0, tileSize = 1;

  int tileCount() const { return tilesX * tilesZ; }
  int TileOf(int x, int z) const { return (z / tileSize) * tilesX + x / tileSize; }
  TileCells Cells(int tile) const {
    const int tx = tile % tilesX, tz = tile / tilesX;
    return {tx * tileSize, tz * tileSize, std::min(width, (tx + 1) * tileSize),
            std::min(depth, (tz + 1) * tileSize)};
  }
};

// Cell (x, z) at step `i` along side `side` of rectangle `r`.
inline void SideCell(const CellRect& r, int side, int i, int& x, int& z) {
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
}
inline int SideLength(const CellRect& r, int side) {
  return side % 2 == 0 ? r.x1 - r.x0 + 1 : r.z1 - r.z0 + 1;
}
// The point at cell boundary `i` along a side of `r` (0 is the side's first corner), on r's floor.
Vector3 SidePoint(const NavGrid& grid, const CellRect& r, int side, int i);
// Height of r's floor plane at the centre of cell (x, z).
inline float RectFloor(const CellRect& r, int x, int z) {
  return r.h0 + r.gx * static_cast<float>(x - r.x0) + r.gz * static_cast<float>(z - r.z0);
}

// A rectangle's side cell whose floor steps into the next tile, and the height of the floor it
// steps to: found while a tile is built, turned into a portal once the next tile has its
// rectangles.
struct Crossing {
  int32_t rect;
  uint16_t at;
  uint8_t side;
  float floor;
};

// Walks every rectangle's sides and joins runs of cells stepping into the same rectangle into
// portals. `across(rect, side, i, x, z, tile, target)` names the rectangle the side cell steps
// into (returns false for none).
template <class Across>
void LinkRects(TileRects& t, Across&& across) {
  t.links.clear();
  t.linkStart.assign(t.rects.size() + 1, 0);
  for (size_t ri = 0; ri < t.rects.size(); ++ri) {
    const CellRect& r = t.rects[ri];
    t.linkStart[ri] = static_cast<int32_t>(t.links.size());
    for (int side = 0; side < 4; ++side) {
      const int len = SideLength(r, side);
      int32_t runTile = -1, runRect = -1;
      int runStart = 0;
      auto flush = [&](int end) {
        if (runRect >= 0) {
          t.links.push_back({runTile, runRect, static_cast<uint16_t>(runStart),
                             static_cast<uint16_t>(end), static_cast<uint8_t>(side)});
        }
      };
      for (int i = 0; i < len; ++i) {
        int x, z;
        SideCell(r, side, i, x, z);
        int32_t nTile = -1, nRect = -1;
        if (!across(static_cast<int>(ri), side, i, x, z, nTile, nRect)) nTile = nRect = -1;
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
  t.linkStart[t.rects.size()] = static_cast<int32_t>(t.links.size());
}

// What a mesh keeps from its build so carving can rebuild single tiles: each tile's rectangles
// as built from the static geometry (they are the walkable floor: every standable cell lies in
// exactly one, on its plane, and their portals say which cells step to which) and as they are
// with the carving applied. A tile's floor is rebuilt from its own rectangles when carving
// touches it, so nothing of the voxel fields is kept.
struct MeshBuildData {
  NavGrid grid;
  float planeTolerance = 0.05f;
  std::vector<TileRects> base;     // per tile, from the static geometry
  std::vector<TileRects> current;  // per tile, with the carving applied
  // Rectangles are numbered across the tiles in order (tileFirstRect: each tile's first, one
  // more at the end); rectPoly names the polygon each is part of, rectNext the rectangle after
  // it in that polygon (or -1), groupFirst each polygon's first rectangle and groupBounds its
  // cells and plane (see GroupAcrossSeams).
  std::vector<int32_t> tileFirstRect;
  std::vector<int32_t> rectPoly, rectNext, groupFirst;
  std::vector<CellRect> groupBounds;
  std::vector<uint8_t> tileDirty;
  std::vector<TileCells> tileChanged;  // per dirty tile, the cells whose blocking may change

  // The floor of the tile being carved (and the ring of cells round it), rebuilt from the base
  // rectangles, with which rectangle owns each span (as baseFirst[tile] + rect), which current
  // rectangle holds it and whether it is blocked. A tile's floor never changes once built, so
  // the floors of the last few tiles carved are kept: doors open and shut in the same places.
  int loadedTile = -1;
  bool loadedRectsValid = false;  // spanRect holds the loaded tile's own current rectangles
  OpenField field;
  std::vector<int32_t> spanOwner;
  std::vector<int32_t> spanRect;
  std::vector<uint8_t> blocked;
  struct CachedFloor {
    int tile = -1;
    bool rectsValid = false;
    uint32_t lastUse = 0;
    OpenField field;
    std::vector<int32_t> owner, spanRect;
  };
  static constexpr int kCachedFloors = 3;
  std::vector<CachedFloor> floors;
  uint32_t floorUses = 0;
  std::vector<int32_t> baseFirst;  // per tile, the number of base rectangles before it
  std::vector<int32_t> rowSpans;   // two rows of one rectangle's spans, while linking them

  // Makes `tile`'s floor the loaded one, from the kept floors or rebuilt (RestoreField), with
  // its own spans' current rectangles in spanRect.
  void LoadFloor(int tile);
  // Rebuilds the loaded floor for `tile` from the base rectangles, linked as the base portals
  // say.
  void RestoreField(int tile);
  void RestoreSteps(int tile);  // the part of RestoreField that links the spans
  // Fills spanRect from the current rectangles of the loaded tile, or of its neighbours along
  // the ring.
  void AssignOwnRects(int tile);
  void AssignRing(int tile);
  // Renews the portals of the loaded tile's current rectangles; needs the ring assigned.
  void LinkLoadedTile(int tile);
  // Renews the portals of `tile`'s neighbour `n` on the side facing `tile`, from `tile`'s
  // loaded floor (whose ring holds n's cells along that side): the rest of n is unchanged.
  void PatchFacing(int n, int tile);

  // Makes polygons of the current rectangles: one per rectangle, except that rectangles meeting
  // side to side across a tile seam on one plane become one.
  void GroupAcrossSeams();
  const CellRect& RectAt(size_t global) const;

  size_t bytes() const;
};

}  // namespace engine::detail
