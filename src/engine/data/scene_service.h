#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/service.h"
#include "engine/data/scene_manager.h"

namespace engine {

class World;
class GameObject;

// The world's scene state behind SceneManager.
class SceneService : public Service {
 public:
  static constexpr ServicePlace kPlace = ServicePlace::Scenes;
  explicit SceneService(World& world);

  bool Load(const std::string& name, int buildIndex);
  std::shared_ptr<AsyncOperation> LoadAsync(const std::string& name, int buildIndex);
  void OnEndFrame() override;

  // Reads data/build.json (once; again after `Reload`).
  const std::vector<std::string>& buildList();
  void ReloadBuildList() { buildListRead_ = false; }

  Scene active;
  std::string lastError;
  Event<Scene> loaded, unloaded;

 private:
  // Builds the scene's objects dormant; none on error (lastError set).
  bool Build(const std::string& name, std::vector<GameObject*>& roots);
  void Activate(const std::string& name, int buildIndex, const std::vector<GameObject*>& roots);
  bool Resolve(std::string& name, int& buildIndex);

  World& world_;
  int nextHandle_ = 2;  // handle 1 is the scene of objects made before any load
  std::vector<std::string> buildList_;
  std::string buildListError_;  // why build.json could not be read, or empty
  bool buildListRead_ = false;
  std::vector<std::shared_ptr<AsyncOperation>> pending_;
};

}  // namespace engine
