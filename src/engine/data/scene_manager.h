#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/result.h"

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
// A load that activates first cancels this one if it was requested after it;
// a cancelled or failed load is done with its error.
class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation = true;
  // Why the load failed or was cancelled.
  bool failed() const { return failed_; }
  const Error& error() const { return error_; }

 private:
  friend class SceneService;
  float progress_ = 0;
  bool done_ = false;
  bool failed_ = false;
  Error error_;
};

// Scene loading for the current world. The new scene is built whole before
// the old one goes: a scene with a data error never replaces the running one.
// Outside a frame a load replaces the active scene at once; during a frame the
// scene is built at once (so its errors come back to the caller) and replaces
// the active one at the end of the frame. Each load builds into a scene of its
// own; when one activates, every load requested before it that has not
// activated yet is cancelled, with a line in the log.
struct SceneManager {
  // False, with the error in the log, when the scene is not in the build
  // list or its data is broken; TryLoadScene hands the error back.
  static bool LoadScene(std::string_view name);
  static bool LoadScene(int buildIndex);
  static Result<void> TryLoadScene(std::string_view name);
  static Result<void> TryLoadScene(int buildIndex);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  static Scene GetActiveScene();
  static int sceneCountInBuildSettings();
  // "" when there is no scene at that index.
  static std::string NameOfBuildIndex(int buildIndex);
  static int BuildIndexOf(std::string_view name);  // -1 when absent

  static Event<Scene>& sceneLoaded();
  // Raised when a scene is being replaced, just before its objects are destroyed.
  static Event<Scene>& sceneUnloaded();
};

}  // namespace engine
