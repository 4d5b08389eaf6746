#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/frame_list.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

class GameObject;
class Transform;
class World;
class Collider;
struct Collision;
struct ControllerColliderHit;

// A piece of behaviour or data attached to a GameObject. The engine calls the
// virtual hooks at the moments of the frame described in world.h; override
// only what the component needs (per-frame hooks that are not overridden cost
// nothing, see detail::FrameCallbacksOf).
class Component : public Object {
 public:
  Component() = default;
  // A copy (Instantiate) keeps the field values and the enabled flag, never
  // the owner or the lifecycle state.
  Component(const Component& other);
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;

  bool enabled() const { return enabled_; }
  void enabled(bool value);
  bool isActiveAndEnabled() const;

  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(const std::string& tag) const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;

  // Routines run on this component's behalf: they end when it is destroyed
  // or its object is deactivated. The routine runs to its first wait now.
  // On an inactive object nothing runs: the handle is none, and the log says so.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  // Calls `fn` after `delay` seconds of game time (and then every `interval`
  // seconds for InvokeRepeating) until cancelled or this component is destroyed.
  TimerHandle Invoke(std::function<void()> fn, float delay);
  TimerHandle InvokeRepeating(std::function<void()> fn, float delay, float interval);
  void CancelInvoke(TimerHandle handle);
  void CancelInvoke();

  // Lifecycle hooks, called by the engine.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Contact and animation hooks, called by the physics and animation services.
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnControllerColliderHit(const ControllerColliderHit&) {}
  virtual void OnAnimatorIK(int /*layerIndex*/) {}

  // Asked of each component that has not woken yet, just before its object
  // wakes. True takes the whole object (with its children) away before
  // anything on it runs: it stays asleep and is destroyed at the end of the
  // frame. A second copy of a single-instance component refuses this way.
  virtual bool RefusesObject() const { return false; }

  // Which per-frame hooks this type overrides (bits of FrameCallback).
  std::uint8_t frameCallbacks() const { return frameCallbacks_; }
  // A copy of this component's values for Instantiate, or none for a type
  // that cannot be copied.
  std::unique_ptr<Component> Clone() const { return cloner_ ? cloner_(*this) : nullptr; }

 private:
  friend class GameObject;
  friend class World;
  friend class RoutineScheduler;
  template <class T>
  friend void detail_Prepare(Component&);

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not matched it yet
  std::uint8_t frameCallbacks_ = 0;
  std::unique_ptr<Component> (*cloner_)(const Component&) = nullptr;
  int listIndex_[kFrameListCount] = {-1, -1, -1};
  int startIndex_ = -1;
  std::vector<RoutineHandle> routines_;
  std::vector<TimerHandle> timers_;
};

namespace detail {

// Whether T overrides a per-frame hook. A hook T declares privately cannot be
// looked at from here, so it counts as overridden.
#define ENGINE_DETAIL_OVERRIDES(T, Hook)                                           \
  [] {                                                                             \
    if constexpr (requires { &T::Hook; })                                          \
      return !std::is_same_v<decltype(&T::Hook), void (::engine::Component::*)()>; \
    else                                                                           \
      return true;                                                                 \
  }()

template <class T>
constexpr std::uint8_t FrameCallbacksOf() {
  std::uint8_t bits = 0;
  if (ENGINE_DETAIL_OVERRIDES(T, Update)) bits |= kUpdate;
  if (ENGINE_DETAIL_OVERRIDES(T, FixedUpdate)) bits |= kFixedUpdate;
  if (ENGINE_DETAIL_OVERRIDES(T, LateUpdate)) bits |= kLateUpdate;
  return bits;
}

}  // namespace detail

// Readies a new component of type T: which frame hooks it has and how to copy it.
template <class T>
void detail_Prepare(Component& c) {
  c.frameCallbacks_ = detail::FrameCallbacksOf<T>();
  if constexpr (std::is_copy_constructible_v<T>)
    c.cloner_ = [](const Component& o) -> std::unique_ptr<Component> {
      return std::make_unique<T>(static_cast<const T&>(o));
    };
}

}  // namespace engine
