#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/result.h"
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

  // A scene is named by its name or by its build index.
  Result<void> Load(const std::string& name) { return Load(Request{name, -1, false}); }
  Result<void> Load(int buildIndex) { return Load(Request{"", buildIndex, true}); }
  std::shared_ptr<AsyncOperation> LoadAsync(const std::string& name) {
    return LoadAsync(Request{name, -1, false});
  }
  std::shared_ptr<AsyncOperation> LoadAsync(int buildIndex) {
    return LoadAsync(Request{"", buildIndex, true});
  }
  void OnEndFrame() override;

  // Reads data/build.json (once; again after `Reload`).
  const std::vector<std::string>& buildList();
  void ReloadBuildList() { buildListRead_ = false; }

  Scene active;
  Event<Scene> loaded, unloaded;

 private:
  struct Request {
    std::string name;
    int buildIndex;
    bool byIndex;
  };
  // One requested load: its scene, built asleep under a handle of its own,
  // waiting to replace the active scene.
  struct Pending {
    std::uint64_t order = 0;  // request order: a later request wins
    Scene scene;
    std::vector<Ref<GameObject>> roots;
    std::shared_ptr<AsyncOperation> op;  // none for LoadScene
    bool built = false;
    bool due = false;  // activates at the end of this frame
  };

  Result<void> Load(Request request);
  std::shared_ptr<AsyncOperation> LoadAsync(Request request);
  Result<Scene> Resolve(const Request& request);
  Result<void> Build(Pending& load);
  void ActivateWhenDue(std::uint64_t order);
  void Activate(const std::shared_ptr<Pending>& load);
  void Replace(Pending& load);
  void SettleOthers(const Pending& winner);
  void Drop(const Pending& load);
  void Fail(Pending& load, const Error& error);

  World& world_;
  int nextHandle_ = 2;  // handle 1 is the scene of objects made before any load
  std::uint64_t nextOrder_ = 1;
  std::vector<std::string> buildList_;
  std::string buildListError_;  // why build.json could not be read, or empty
  bool buildListRead_ = false;
  std::vector<std::shared_ptr<Pending>> pending_;
  bool activating_ = false;
  std::vector<std::shared_ptr<Pending>> afterActivation_;
};

}  // namespace engine
