#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/nav/open_field.h"

namespace engine::detail {

// A rectangle of cells [x0, x1] x [z0, z1] whose floors lie on one plane: the source of one
// polygon. Floor height at cell (x, z) is h0 + gx * (x - x0) + gz * (z - z0).
struct CellRect {
  int x0, z0, x1, z1;
  float h0, gx, gz;  // height at the first cell's centre, rise per cell along x and z
  uint8_t area;
};

// The cells of one tile, [cx0, cx1) x [cz0, cz1).
struct TileCells {
  int cx0, cz0, cx1, cz1;
};

// Splits the open spans of a tile (walkable, not blocked) into rectangles, greedily: each
// unclaimed span in scan order grows as far as it can along x, then row by row along z. Cells
// join a rectangle only when they share its area and lie within `tolerance` of its plane, so
// stair treads, ramps and separate floors become separate polygons.
// `spanRect` (one entry per span of the field) receives the rectangle index of every span of the
// tile, or -1; `blocked` (one per span, may be empty) marks spans carved away. Both return the
// bytes of scratch they used.
size_t DecomposeTile(const OpenField& field, const std::vector<uint8_t>& blocked, TileCells tile,
                     float tolerance, std::vector<CellRect>& rects, std::vector<int32_t>& spanRect);

// After carving changed which cells of `changed` (within the tile) are blocked: dissolves the
// tile's rectangles that touch those cells and splits what they covered, and the changed cells,
// again; the rest of the tile keeps its rectangles (renumbered in order).
size_t RedecomposeTile(const OpenField& field, const std::vector<uint8_t>& blocked, TileCells tile,
                       TileCells changed, float tolerance, std::vector<CellRect>& rects,
                       std::vector<int32_t>& spanRect);

}  // namespace engine::detail
