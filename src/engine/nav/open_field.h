#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::detail {

class SolidField;

constexpr uint8_t kNullArea = 0xFF;     // span nobody may stand on (eroded away)
constexpr uint8_t kNoNeighbour = 0xFF;  // no walkable step to the neighbouring column
// Directions in the grid: 0 = -x, 1 = +z, 2 = +x, 3 = -z (turning one way round).
constexpr int kDx[4] = {-1, 0, 1, 0};
constexpr int kDz[4] = {0, 1, 0, -1};

// The free space above one floor: where an agent could stand in a column.
struct OpenSpan {
  float floor;     // height of the floor
  float ceil;      // height of whatever is above (a very large value for open sky)
  uint8_t con[4];  // per direction: index of the connected span in that neighbour column
  uint8_t area;    // area type, or kNullArea once eroded
};

// The walkable stage of building: every floor with room for an agent, linked to the floors in
// the four neighbouring columns an agent can step to. A field covers a window of the level's
// grid, [x0, x0 + width) x [z0, z0 + depth), and takes the grid's cell coordinates: a tile and
// the border it needs, never the whole level at once. `originX`, `originZ` are the grid's, so
// every window computes the same world positions. Columns are stored back to back; the spans of
// column (x, z) are [columnStart[c], columnStart[c + 1]) with c = column(x, z).
struct OpenField {
  int x0 = 0, z0 = 0, width = 0, depth = 0;
  float originX = 0, originZ = 0, cellSize = 1;
  std::vector<uint32_t> columnStart;
  std::vector<OpenSpan> spans;

  bool Contains(int x, int z) const {
    return x >= x0 && z >= z0 && x < x0 + width && z < z0 + depth;
  }
  int column(int x, int z) const { return (z - z0) * width + (x - x0); }
  uint32_t first(int x, int z) const { return columnStart[static_cast<size_t>(column(x, z))]; }
  uint32_t end(int x, int z) const { return columnStart[static_cast<size_t>(column(x, z)) + 1]; }
  // The span stepped to from span `s` of column (x, z) in direction `dir`, or -1.
  int32_t Neighbour(int x, int z, uint32_t s, int dir) const {
    uint8_t c = spans[s].con[dir];
    if (c == kNoNeighbour) return -1;
    return static_cast<int32_t>(first(x + kDx[dir], z + kDz[dir]) + c);
  }
};

// Turns the solid field into floors with at least `agentHeight` of room, connected where the
// step between neighbours is at most `maxClimb` and both have room for the agent across it.
void BuildOpenField(const SolidField& solid, float agentHeight, float maxClimb, OpenField& out);

// Removes the floor within `radius` of any wall, drop or edge (measured along the axes, so the
// margin round a box is a larger box), so a point agent on what is left keeps its body clear.
// The window's own edge counts as an edge: floor within `radius` of it is only right once the
// window has been cut down to the part that lies farther in. Returns the bytes of scratch used.
size_t ErodeOpenField(OpenField& field, float radius);

}  // namespace engine::detail
