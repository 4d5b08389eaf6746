#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/vector3.h"
#include "engine/nav/open_field.h"
#include "engine/nav/tile_rects.h"

namespace engine::navdetail {

// A portal found by walking a rectangle's side, naming its neighbour by tile and rectangle so it
// stays valid while other tiles are rebuilt.
struct TileLink {
  int32_t tile, rect;
  Vector3 a, b;
};

// What a mesh keeps from its build so carving can rebuild single tiles: the eroded floor spans,
// which of them obstacles block, and each tile's rectangles and their portals.
struct MeshBuildData {
  OpenField field;
  std::vector<uint8_t> blocked;   // per span: 1 while an enabled obstacle covers it
  std::vector<int32_t> spanRect;  // per span: index of its rectangle within its tile, or -1
  int tilesX = 0, tilesZ = 0, tileSize = 1;
  std::vector<std::vector<CellRect>> tileRects;
  std::vector<std::vector<TileLink>> tileLinks;     // the portals of all rectangles of a tile
  std::vector<std::vector<int32_t>> tileLinkStart;  // per rectangle, its first portal; +1 end
  std::vector<int32_t> tileFirstPoly;               // global index of each tile's first polygon
  std::vector<uint8_t> tileDirty;
  std::vector<TileCells> tileChanged;  // per dirty tile, the cells whose blocking may change
  float planeTolerance = 0.05f;

  int TileOf(int x, int z) const { return (z / tileSize) * tilesX + x / tileSize; }
  // Finds the portals of every rectangle of `tile` into tileLinks / tileLinkStart. Needs the
  // rectangles of the tile and of its four neighbours to be current.
  void LinkTile(int tile);

  TileCells Cells(int tile) const {
    int tx = tile % tilesX, tz = tile / tilesX;
    return {tx * tileSize, tz * tileSize, std::min(field.width, (tx + 1) * tileSize),
            std::min(field.depth, (tz + 1) * tileSize)};
  }
};

}  // namespace engine::navdetail
