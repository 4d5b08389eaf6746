#pragma once

namespace engine {

// How a mesh is shaped around one kind of agent. The mesh is built for one agent size: every
// polygon keeps `agentRadius` away from walls, ledges and carved obstacles, so queries can treat
// the agent as a point.
struct NavMeshSettings {
  float agentRadius = 0.5f;  // metres kept clear of walls, drops and carved obstacles
  float agentHeight = 2.0f;  // free height an agent needs above a floor to stand on it
  float maxClimb = 0.4f;     // tallest step between neighbouring floor cells walked up or down
  float maxSlope = 45.0f;    // steepest walkable surface, degrees from the horizontal
  float cellSize = 0.2f;     // side of one square cell of the height field, metres: finer is slower
  int tileSize = 128;  // cells along a tile's side; carving rebuilds only the tiles it touches
  float snapDistance = 2.0f;  // how far CalculatePath moves its two ends to find the mesh, metres
};

}  // namespace engine
