#pragma once

#include <string_view>

#include "engine/math/vector3.h"
#include "game/ai/ai_state.h"

namespace engine {
class Transform;
}  // namespace engine

namespace game {

class AI_Controller;

namespace detail {

// The first object named `name` below `root`, depth first (the root not included).
engine::Transform* FindChild(engine::Transform& root, std::string_view name);
// The player's body, or none outside a game scene.
engine::Transform* PlayerTransform();
// Metres from `from` to the player's body; infinitely far without a player.
float DistanceToPlayer(engine::Vector3 from);
// The horizontal direction from `from` to the player (zero without a player).
engine::Vector3 FlatDirectionToPlayer(engine::Vector3 from);
// Says once, at the start, what is wrong with where the character and its
// patrol points stand: no points, a point off the navigation mesh, the
// character itself off the mesh.
void CheckScenePlacement(AI_Controller& controller);

}  // namespace detail
}  // namespace game
