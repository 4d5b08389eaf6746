#pragma once

#include <string>

#include "engine/core/result.h"
#include "game/scene_check/scene_finding.h"

namespace game {

struct SceneCheckOptions {
  // The scene New Game opens (build index 1) plays the story from its start: the intro needs
  // the storyline's two cars and its first two quests, and a locked sliding door there starts
  // "FindKeyCards". Test scenes play a piece of the story and need none of these.
  bool gameScene = false;
  // A scene with nobody to play it (no object tagged "Player"), other than the game scene, is
  // a still shot of a place: its quests and paths wait for a story it does not play, so only
  // what its components look up, its references and its IDs are checked.
  bool played = true;
};

// Checks the active scene of the current world, as it stands once loaded (its objects awake,
// before the first frame), against what the code relies on: the objects and tags components
// look up, references left unset, progress IDs, quest names, path points on the navigation
// mesh and quest targets reachable from the start. Opens the scene's doors on the way.
SceneFindings CheckActiveScene(const SceneCheckOptions& options);

// Loads the scene `scene` (its name in the build list) into the current world and checks it;
// the loader's error when it cannot be loaded.
engine::Result<SceneFindings> LoadAndCheckScene(const std::string& scene);

}  // namespace game
