#pragma once

#include "game/scene_check/scene_finding.h"

namespace game {

// How far from a point the characters look for the navigation mesh under it: two metres up
// or down still finds the floor a point was dropped on.
inline constexpr float kAgentSamplingRadius = 2.0f;
// How far from a quest target the floor may be: a standing player's interaction ray reaches
// 2.5 m, from eyes above the floor.
inline constexpr float kTargetReach = 3.0f;

// Patrol points of the walking characters and the points of a quest's walk (Johnny's)
// farther than kAgentSamplingRadius from the navigation mesh.
void CheckPathPoints(SceneFindings& out);

// Every quest target (the book's `objectsForHint`) must be reachable on the navigation mesh
// from where the player starts, with every door open and the ladders climbed. Opens the
// doors of the loaded scene for good: run it last.
void CheckQuestTargetsReachable(SceneFindings& out);

}  // namespace game
