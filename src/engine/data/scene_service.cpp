#include "engine/data/scene_service.h"

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/build_list.h"
#include "engine/data/object_builder.h"

namespace engine {

SceneService::SceneService(World& world) : world_(world) {
  active.handle = world.activeScene();
}

const std::vector<std::string>& SceneService::buildList() {
  if (buildListRead_) return buildList_;
  buildListRead_ = true;
  buildList_.clear();
  buildListError_.clear();
  Result<std::vector<std::string>> list = ReadBuildList(Application::dataPath());
  if (list) {
    buildList_ = std::move(*list);
  } else {
    buildListError_ = list.error().Text();
  }
  return buildList_;
}

bool SceneService::Resolve(std::string& name, int& buildIndex) {
  const auto& list = buildList();
  if (!buildListError_.empty()) {
    lastError = buildListError_;
    return false;
  }
  if (buildIndex >= 0) {
    if (buildIndex >= static_cast<int>(list.size())) {
      lastError = "No scene at build index " + std::to_string(buildIndex);
      return false;
    }
    name = list[static_cast<size_t>(buildIndex)];
    return true;
  }
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == name) {
      buildIndex = static_cast<int>(i);
      return true;
    }
  lastError = "Scene '" + name + "' is not in the build list (data/build.json)";
  return false;
}

bool SceneService::Build(const std::string& name, std::vector<GameObject*>& roots) {
  int previous = world_.activeScene();
  world_.activeScene(nextHandle_);
  Result<std::vector<GameObject*>> built = BuildSceneFile("scenes/" + name + ".json");
  world_.activeScene(previous);
  if (!built) {
    lastError = built.error().Text();
    return false;
  }
  roots = std::move(*built);
  return true;
}

void SceneService::Activate(const std::string& name, int buildIndex,
                            const std::vector<GameObject*>& roots) {
  Scene old = active;
  // Raised while the old scene's objects still exist: its single-instance
  // components reset their class state from this notification.
  unloaded.Raise(old);
  world_.DestroySceneObjects(old.handle);
  world_.ForEachService([](Service& s) { s.OnSceneUnloaded(); });
  active = {nextHandle_++, name, buildIndex};
  world_.activeScene(active.handle);
  for (GameObject* r : roots) r->Awaken();
  loaded.Raise(active);
}

bool SceneService::Load(const std::string& requested, int buildIndex) {
  std::string name = requested;
  if (!Resolve(name, buildIndex)) {
    Debug::Log(lastError);
    return false;
  }
  auto run = [this, name, buildIndex] {
    std::vector<GameObject*> roots;
    if (!Build(name, roots)) {
      Debug::Log(lastError);
      return false;
    }
    Activate(name, buildIndex, roots);
    return true;
  };
  if (!world_.inFrame()) return run();
  // Checked now so that a missing file is reported to the caller at once.
  if (!std::filesystem::exists(Application::dataPath() / ("scenes/" + name + ".json"))) {
    lastError = "scenes/" + name + ".json: file not found";
    Debug::Log(lastError);
    return false;
  }
  world_.AtEndOfFrame(run);
  return true;
}

std::shared_ptr<AsyncOperation> SceneService::LoadAsync(const std::string& requested,
                                                        int buildIndex) {
  auto op = std::make_shared<AsyncOperation>();
  op->name = requested;
  op->buildIndex = buildIndex;
  if (!Resolve(op->name, op->buildIndex)) {
    op->error_ = lastError;
    op->done_ = true;
    Debug::Log(lastError);
    return op;
  }
  pending_.push_back(op);
  return op;
}

void SceneService::OnEndFrame() {
  // Stage 0: requested this frame; 1: built and held at 0.9 until activation.
  for (size_t i = 0; i < pending_.size();) {
    auto op = pending_[i];
    if (op->stage == 0) {
      op->stage = 1;
      if (!Build(op->name, op->roots)) {
        op->error_ = lastError;
        op->done_ = true;
        Debug::Log(lastError);
        pending_.erase(pending_.begin() + static_cast<long>(i));
        continue;
      }
      op->progress_ = 0.9f;
    } else if (op->allowSceneActivation) {
      pending_.erase(pending_.begin() + static_cast<long>(i));
      auto roots = op->roots;
      world_.AtEndOfFrame([this, op, roots] {
        Activate(op->name, op->buildIndex, roots);
        op->progress_ = 1;
        op->done_ = true;
      });
      continue;
    }
    ++i;
  }
}

namespace {
SceneService& S() {
  return World::Current().GetService<SceneService>();
}
}  // namespace

bool SceneManager::LoadScene(std::string_view name) {
  return S().Load(std::string(name), -1);
}
bool SceneManager::LoadScene(int buildIndex) {
  return S().Load("", buildIndex < 0 ? INT32_MAX : buildIndex);
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
  return S().LoadAsync(std::string(name), -1);
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  return S().LoadAsync("", buildIndex < 0 ? INT32_MAX : buildIndex);
}
Scene SceneManager::GetActiveScene() {
  return S().active;
}
int SceneManager::sceneCountInBuildSettings() {
  return static_cast<int>(S().buildList().size());
}
std::string SceneManager::NameOfBuildIndex(int buildIndex) {
  const auto& l = S().buildList();
  return buildIndex >= 0 && buildIndex < static_cast<int>(l.size())
             ? l[static_cast<size_t>(buildIndex)]
             : "";
}
int SceneManager::BuildIndexOf(std::string_view name) {
  const auto& l = S().buildList();
  for (size_t i = 0; i < l.size(); ++i)
    if (l[i] == name) return static_cast<int>(i);
  return -1;
}
const std::string& SceneManager::lastError() {
  return S().lastError;
}
Event<Scene>& SceneManager::sceneLoaded() {
  return S().loaded;
}
Event<Scene>& SceneManager::sceneUnloaded() {
  return S().unloaded;
}

}  // namespace engine
