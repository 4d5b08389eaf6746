#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/frame_list.h"
#include "engine/core/ref.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/service.h"
#include "engine/core/time.h"

namespace engine {

class GameObject;
class Component;
class Object;

struct WorldOptions {
  std::unique_ptr<Clock> clock;  // default: a fixed step of 1/60 s
};

// The running game: every object, the clock and the frame loop, the routines,
// and the engine services. One world is current at a time; the static
// facades (Time, GameObject::Find, SceneManager...) read the current one.
//
// One frame (Tick):
//  1. Start for components woken since the last frame.
//  2. Fixed steps, 0..n times on scaled time: FixedUpdate, then each
//     service's OnFixedStep (the physics step and its contact callbacks).
//  3. Services' OnInput, then Update.
//  4. Routines waiting for the next frame, for seconds or for a condition;
//     delayed calls and repeating timers.
//  5. Services' OnAnimate (state machines, animation events, root motion, IK).
//  6. LateUpdate, services' OnDraw, routines waiting for the end of the frame,
//     services' OnEndFrame.
//  7. Deferred destroys (OnDisable, OnDestroy), then queued end-of-frame work
//     such as scene loads.
// Within each phase the services run in the fixed order of ServicePlace
// (service.h): input, physics, navigation, animation, audio, interface,
// render, scenes, then the game's own and any others; never in the order in
// which they happened to be used first.
class World {
 public:
  explicit World(WorldOptions options = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World& Current();
  static World* CurrentOrNull() { return current_; }
  void MakeCurrent() { current_ = this; }

  void Tick();
  void Step(int frames = 1);
  // Ticks until at least `seconds` of real time have passed on the clock.
  void StepSeconds(double seconds);
  void SetClock(std::unique_ptr<Clock> clock) { clock_ = std::move(clock); }

  TimeState& time() { return time_; }
  RoutineScheduler& scheduler() { return scheduler_; }
  bool inFrame() const { return inFrame_; }

  template <class S>
  S& GetService() {
    if (S* s = FindService<S>()) return *s;
    auto owned = std::make_unique<S>(*this);
    S* raw = owned.get();
    serviceIndex_[std::type_index(typeid(S))] = raw;
    AddService(std::move(owned), PlaceOf<S>());
    return *raw;
  }
  template <class S>
  S* FindService() const {
    auto it = serviceIndex_.find(std::type_index(typeid(S)));
    return it == serviceIndex_.end() ? nullptr : static_cast<S*>(it->second);
  }
  // Every service in the order of ServicePlace (creation order within a place).
  void ForEachService(const std::function<void(Service&)>& fn);

  // Objects, in creation order (destroyed ones are skipped).
  template <class Fn>
  void ForEachObject(Fn&& fn) const {
    for (size_t i = 0; i < objects_.size(); ++i)
      if (objects_[i]) fn(*objects_[i]);
  }
  std::vector<GameObject*> AllObjects() const;

  // The scene that new objects join.
  int activeScene() const { return activeScene_; }
  void activeScene(int handle) { activeScene_ = handle; }
  static constexpr int kKeepAcrossScenes = -1;

  void ScheduleDestroy(Object* object, float delay);
  void DestroyNow(Object* object);
  // Destroys every object of a scene now (scene unload).
  void DestroySceneObjects(int sceneHandle);
  // Runs after this frame's destroys, or at once outside a frame.
  void AtEndOfFrame(std::function<void()> work);

 private:
  friend class GameObject;
  friend class Component;

  template <class S>
  static constexpr ServicePlace PlaceOf() {
    if constexpr (requires { S::kPlace; })
      return S::kPlace;
    else
      return ServicePlace::Other;
  }
  void AddService(std::unique_ptr<Service> service, ServicePlace place);

  GameObject* AddObject(std::unique_ptr<GameObject> object);
  void RegisterComponent(Component* c);
  void UnregisterComponent(Component* c);
  void RunStarts();
  void RunFixedSteps();
  void RunList(FrameList list, void (Component::*hook)());
  void RunDestroys();
  void Compact();

  static World* current_;

  std::unique_ptr<Clock> clock_;
  TimeState time_;
  RoutineScheduler scheduler_;
  bool inFrame_ = false;
  int activeScene_ = 0;

  std::vector<std::unique_ptr<GameObject>> objects_;
  size_t deadObjects_ = 0;
  std::vector<Component*> lists_[kFrameListCount];
  size_t deadEntries_[kFrameListCount] = {};
  std::vector<Component*> starts_;
  std::vector<Ref<Object>> destroyQueue_;
  struct DelayedDestroy {
    double time;
    Ref<Object> target;
  };
  std::vector<DelayedDestroy> delayedDestroys_;
  std::vector<std::function<void()>> endOfFrameWork_;

  struct PlacedService {
    ServicePlace place;
    std::unique_ptr<Service> service;
  };
  std::vector<PlacedService> services_;  // sorted by place
  size_t servicePass_ = SIZE_MAX;        // the service a pass is at, if one runs
  std::unordered_map<std::type_index, Service*> serviceIndex_;
};

}  // namespace engine
