/*
 * Carries out scene loads in two steps: Build makes the new scene's objects under a handle of
 * their own, and Activate swaps that scene for the active one. A plain load builds at once and
 * activates immediately or, inside a frame, at its end; an async load is built by one OnEndFrame
 * call and activated after a later one. Waiting loads sit in pending_, where their order numbers
 * decide which request wins. The SceneManager functions at the bottom forward to the current
 * world's service.
 */
#include "engine/data/scene_service.h"

#include <algorithm>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/build_list.h"
#include "engine/data/object_builder.h"

namespace engine {

// Until the first activation the active scene has the world's handle but an empty name and build
// index -1.
SceneService::SceneService(World& world) : world_(world) {
  active.handle = world.activeScene();
}

const std::vector<std::string>& SceneService::buildList() {
  if (buildListRead_) return buildList_;
  // Set before reading, so a failed read is remembered as well and the file is not tried again
  // until ReloadBuildList clears the flag.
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

Result<Scene> SceneService::Resolve(const Request& request) {
  const auto& list = buildList();
  // An unreadable list is reported with its own reason; otherwise each scene would seem to be
  // absent from an empty list.
  if (!buildListError_.empty()) return MakeError(buildListError_);
  Scene scene;
  if (request.byIndex) {
    if (request.buildIndex < 0 || request.buildIndex >= static_cast<int>(list.size()))
      return MakeError("No scene at build index " + std::to_string(request.buildIndex));
    scene.buildIndex = request.buildIndex;
    scene.name = list[static_cast<size_t>(request.buildIndex)];
    return scene;
  }
  // If a name is listed twice, the first index is used.
  auto it = std::find(list.begin(), list.end(), request.name);
  if (it == list.end())
    return MakeError("Scene '" + request.name + "' is not in the build list (data/build.json)");
  scene.name = request.name;
  scene.buildIndex = static_cast<int>(it - list.begin());
  return scene;
}

Result<void> SceneService::Build(Pending& load) {
  // Every load builds into a scene of its own, so that activating one never
  // takes another's objects with it.
  load.scene.handle = nextHandle_++;
  // The world points at the new handle only while the file is built. The old handle is put back
  // before the result is looked at, so a failed build leaves the active scene as it was.
  int previous = world_.activeScene();
  world_.activeScene(load.scene.handle);
  Result<std::vector<GameObject*>> built = BuildSceneFile("scenes/" + load.scene.name + ".json");
  world_.activeScene(previous);
  if (!built) return built.error();
  load.roots.assign(built->begin(), built->end());
  load.built = true;
  return {};
}

Result<void> SceneService::Load(Request request) {
  Result<Scene> scene = Resolve(request);
  if (!scene) {
    Debug::Log(scene.error().Text());
    return scene.error();
  }
  auto load = std::make_shared<Pending>();
  load->order = nextOrder_++;
  load->scene = *scene;
  // Built before it is queued: a load that fails here never enters pending_ and so cancels no
  // other load.
  if (Result<void> built = Build(*load); !built) {
    Debug::Log(built.error().Text());
    return built.error();
  }
  pending_.push_back(load);
  if (world_.inFrame()) {
    load->due = true;
    // The callback keeps the order number, not the load itself. If the load is cancelled before
    // the frame ends, the number is no longer found and nothing happens.
    world_.AtEndOfFrame([this, order = load->order] { ActivateWhenDue(order); });
  } else {
    Activate(load);
  }
  return {};
}

std::shared_ptr<AsyncOperation> SceneService::LoadAsync(Request request) {
  auto load = std::make_shared<Pending>();
  load->op = std::make_shared<AsyncOperation>();
  Result<Scene> scene = Resolve(request);
  if (!scene) {
    // The caller gets an operation that is already done and failed. The load was never queued, so
    // the Drop inside Fail finds nothing to remove.
    Fail(*load, scene.error());
    return load->op;
  }
  load->order = nextOrder_++;
  load->scene = *scene;
  pending_.push_back(load);
  return load->op;
}

void SceneService::OnEndFrame() {
  // Requested this frame: build, and hold at 0.9. Built in an earlier frame
  // and allowed: activate at the end of this frame.
  std::vector<std::shared_ptr<Pending>> loads = pending_;
  // Walks a copy because Fail erases from pending_ during the loop.
  for (const auto& load : loads) {
    // Loads without an operation were built by Load already, and a due load has its callback
    // registered, so neither needs a step here.
    if (!load->op || load->due) continue;
    if (!load->built) {
      if (Result<void> built = Build(*load); !built) {
        Fail(*load, built.error());
        continue;
      }
      load->op->progress_ = 0.9f;
    } else if (load->op->allowSceneActivation) {
      load->due = true;
      world_.AtEndOfFrame([this, order = load->order] { ActivateWhenDue(order); });
    }
  }
}

void SceneService::ActivateWhenDue(std::uint64_t order) {
  for (const auto& load : pending_)
    if (load->order == order) {
      Activate(load);
      // Activate changes pending_, which invalidates this loop's iterators, so the loop must end
      // here.
      return;
    }
  // Cancelled meanwhile by a load that activated first.
}

void SceneService::Activate(const std::shared_ptr<Pending>& load) {
  if (activating_) {
    // Requested by a handler of the scene change running now: it follows.
    afterActivation_.push_back(load);
    return;
  }
  // `load` may refer to an element of pending_ that Fail or Drop erases below; this copy keeps the
  // object alive until the end.
  std::shared_ptr<Pending> keep = load;
  // With orders 5 and 6 both due in one frame, 5 finds 6 here and fails without touching the
  // active scene; 6 then activates.
  for (const auto& other : pending_)
    if (other->due && other->order > keep->order) {
      // A later request replaces this one in this same frame: never wake it.
      Fail(*keep, MakeError("cancelled: scene '" + other->scene.name +
                                "' was requested after it and activates in the same frame",
                            "scenes/" + keep->scene.name + ".json"));
      return;
    }
  activating_ = true;
  SettleOthers(*keep);
  // A load left in pending_ after activating would be failed by the next activation, which would
  // destroy the roots now in play.
  Drop(*keep);
  Replace(*keep);
  activating_ = false;
  // Loads put off by handlers run once the change is complete. One that was cancelled in the
  // meantime is no longer in pending_ and is skipped.
  while (!afterActivation_.empty()) {
    std::shared_ptr<Pending> next = afterActivation_.front();
    afterActivation_.erase(afterActivation_.begin());
    if (std::find(pending_.begin(), pending_.end(), next) != pending_.end()) Activate(next);
  }
}

void SceneService::Replace(Pending& load) {
  Scene old = active;
  // Raised while the old scene's objects still exist: its single-instance
  // components reset their class state from this notification.
  unloaded.Raise(old);
  world_.DestroySceneObjects(old.handle);
  world_.ForEachService([](Service& s) { s.OnSceneUnloaded(); });
  // The new scene becomes active before its roots wake, so code run by Awaken already gets it from
  // GetActiveScene.
  active = load.scene;
  world_.activeScene(active.handle);
  for (const Ref<GameObject>& root : load.roots)
    if (GameObject* r = root.get()) r->Awaken();
  // Marked done before `loaded` is raised, so a handler that looks at the operation sees it
  // finished.
  if (load.op) {
    load.op->progress_ = 1;
    load.op->done_ = true;
  }
  loaded.Raise(active);
}

void SceneService::SettleOthers(const Pending& winner) {
  // The latest request wins: one made before the scene that activates now
  // would only replace it with an older wish, so it is cancelled; one made
  // after it stays queued and replaces it in its turn.
  std::vector<std::shared_ptr<Pending>> others = pending_;
  // If orders 3, 4 and 5 are waiting and 4 activates, 3 fails and 5 stays. The winner is still in
  // the list at this point and has to be passed over.
  for (const auto& other : others) {
    if (other.get() == &winner) continue;
    if (other->order > winner.order) {
      Debug::Log("Scene load of '" + other->scene.name + "' stays queued: '" + winner.scene.name +
                 "' was requested before it and activates first");
      continue;
    }
    Fail(*other, MakeError("cancelled: scene '" + winner.scene.name +
                               "' was requested after it and activates first",
                           "scenes/" + other->scene.name + ".json"));
  }
}

void SceneService::Drop(const Pending& load) {
  std::erase_if(pending_, [&](const auto& p) { return p.get() == &load; });
}

void SceneService::Fail(Pending& load, const Error& error) {
  Debug::Log(error.Text());
  // A load that was not built has no roots, so only its operation and queue entry are settled.
  for (const Ref<GameObject>& root : load.roots)
    if (GameObject* r = root.get()) world_.DestroyNow(r);
  // This releases the queue's hold on the load, which is still used below, so callers must hold a
  // shared_ptr of their own.
  Drop(load);
  if (load.op) {
    load.op->failed_ = true;
    load.op->error_ = error;
    load.op->done_ = true;
  }
}

namespace {
SceneService& S() {
  return World::Current().GetService<SceneService>();
}
}  // namespace

// Inside a frame, true means that the scene is built and queued; GetActiveScene still returns the
// old one until the frame ends.
bool SceneManager::LoadScene(std::string_view name) {
  return S().Load(std::string(name)).ok();
}
bool SceneManager::LoadScene(int buildIndex) {
  return S().Load(buildIndex).ok();
}
Result<void> SceneManager::TryLoadScene(std::string_view name) {
  return S().Load(std::string(name));
}
Result<void> SceneManager::TryLoadScene(int buildIndex) {
  return S().Load(buildIndex);
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
  return S().LoadAsync(std::string(name));
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  return S().LoadAsync(buildIndex);
}
Scene SceneManager::GetActiveScene() {
  return S().active;
}
// Gives 0 when the build list cannot be read.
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
Event<Scene>& SceneManager::sceneLoaded() {
  return S().loaded;
}
Event<Scene>& SceneManager::sceneUnloaded() {
  return S().unloaded;
}

}  // namespace engine
