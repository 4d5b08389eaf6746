#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"

namespace engine {

// A loaded scene, by handle. Scenes are listed by build index in data/build.json
// and stored as data/scenes/NAME.json.
struct Scene {
  int handle = 0;
  std::string name;
  int buildIndex = -1;
  bool IsValid() const { return handle > 0; }
  bool operator==(const Scene& o) const { return handle == o.handle; }
};

// A background scene load. Progress stops at 0.9 until activation is allowed.
class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation = true;
  // Why the load failed, or empty.
  const std::string& error() const { return error_; }

 private:
  friend class SceneService;
  float progress_ = 0;
  bool done_ = false;
  std::string error_;
  std::string name;
  int buildIndex = -1;
  int stage = 0;
  std::vector<class GameObject*> roots;
};

// Scene loading for the current world. A load requested during a frame
// happens at the end of that frame. The new scene is built whole before the
// old one goes: a scene with a data error never replaces the running one.
struct SceneManager {
  // False (with lastError) when the scene is not in the build list or its
  // data is broken.
  static bool LoadScene(std::string_view name);
  static bool LoadScene(int buildIndex);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  static Scene GetActiveScene();
  static int sceneCountInBuildSettings();
  // "" when there is no scene at that index.
  static std::string NameOfBuildIndex(int buildIndex);
  static int BuildIndexOf(std::string_view name);  // -1 when absent
  static const std::string& lastError();

  static Event<Scene>& sceneLoaded();
  // Raised when a scene is being replaced, just before its objects are destroyed.
  static Event<Scene>& sceneUnloaded();
};

}  // namespace engine
