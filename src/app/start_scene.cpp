/*
 * Sorts the scene text from the command line into a build index or a name for the scene manager to
 * load.
 */
#include "start_scene.h"

#include <charconv>

#include "engine/data/scene_manager.h"

namespace app {

engine::Result<void> LoadStartScene(const std::string& scene) {
  if (scene.empty()) return engine::SceneManager::TryLoadScene(0);
  if (scene.find_first_not_of("0123456789") == std::string::npos) {
    int index = 0;
    const auto [end, error] = std::from_chars(scene.data(), scene.data() + scene.size(), index);
    // For a number too big for an int, from_chars leaves index at 0, so without this check
    // 99999999999 would load scene 0.
    if (error != std::errc() || end != scene.data() + scene.size()) {
      return engine::MakeError("scene " + scene + " is not in the build list (it holds " +
                               std::to_string(engine::SceneManager::sceneCountInBuildSettings()) +
                               " scenes)");
    }
    return engine::SceneManager::TryLoadScene(index);
  }
  return engine::SceneManager::TryLoadScene(scene);
}

}  // namespace app
