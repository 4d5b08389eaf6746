/*
 * Runs the separate scene checks one after another over a single list of findings.
 * LoadAndCheckScene loads a scene, works out the options from it and passes them to
 * CheckActiveScene, which can also be called directly on a scene already loaded.
 */
#include "game/scene_check/scene_check.h"

#include "engine/core/game_object.h"
#include "engine/data/scene_manager.h"
#include "game/scene_check/nav_reach.h"
#include "game/scene_check/needed_objects.h"
#include "game/scene_check/progress_ids.h"
#include "game/scene_check/quest_names.h"
#include "game/scene_check/references.h"

namespace game {

namespace {

bool HasPlayer() {
  for (const engine::GameObject* go : engine::AllGameObjects())
    if (go->CompareTag("Player")) return true;
  return false;
}

}  // namespace

SceneFindings CheckActiveScene(const SceneCheckOptions& options) {
  SceneFindings findings;
  CheckNeededObjects(findings);
  CheckReferences(options.gameScene, findings);
  CheckProgressIds(findings);
  if (!options.played) return findings;
  CheckQuestNames(options.gameScene, findings);
  CheckPathPoints(findings);
  CheckQuestTargetsReachable(findings);
  return findings;
}

engine::Result<SceneFindings> LoadAndCheckScene(const std::string& scene) {
  if (engine::Result<void> loaded = engine::SceneManager::TryLoadScene(scene); !loaded)
    return loaded.error();
  SceneCheckOptions options;
  options.gameScene = engine::SceneManager::BuildIndexOf(scene) == 1;
  // Must follow the load, because HasPlayer searches the objects now in the world. The game scene
  // counts as played even without a player object, so that lack does not switch off the later
  // checks.
  options.played = options.gameScene || HasPlayer();
  return CheckActiveScene(options);
}

}  // namespace game
