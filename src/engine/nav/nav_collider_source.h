#pragma once

#include <vector>

#include "engine/nav/nav_build_input.h"

namespace engine {

struct StaticColliderInfo;

// Turns the scene's static colliders into build input: boxes marked `walkable` become floors
// (their gentle upper faces walkable), every other collider an obstacle. Spheres and capsules
// are always obstacles, as the boxes around them, their tops being no floor. A collider whose
// object (or a parent) carries an enabled NavMeshModifier with `ignoreFromBuild` is left out
// (door leaves, which carving handles instead), and one with `overrideArea` takes its area.
NavBuildInput BuildInputFromColliders(const std::vector<StaticColliderInfo>& colliders);

// The same from the current world's physics (triggers left out).
NavBuildInput BuildInputFromScene();

}  // namespace engine
