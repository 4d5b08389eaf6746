#pragma once

#include <cstdint>

namespace engine {

class World;

// Where a service runs within each phase of the frame. Within one phase the
// services run in this order, whichever of them was used first; a service
// that names no place runs after all of these, in the order of creation.
// Read it beside the frame order in world.h: input is read before anything
// moves, the physics step comes before navigation and animation read poses,
// sound follows the poses of this frame, the interface settles before
// drawing, and scene loads (which may replace everything) go last.
enum class ServicePlace : std::uint8_t {
  Input,
  Physics,
  Navigation,
  Animation,
  Audio,
  Interface,
  Render,
  Scenes,
  Game,  // services of the game's own code
  Other  // services that name no place (tests, tools)
};

// An engine area's heavy state (the physics world, the navigation mesh, the
// mixer), owned by the world and reached by type with World::GetService<S>().
// The hooks run at their places in the frame (see World::Tick), in the order
// of ServicePlace. A service names its place with
//   static constexpr ServicePlace kPlace = ServicePlace::Physics;
//
// How components take part in a service, the one contract across the areas:
//  - The service offers `void Add(T&)` and `void Remove(T&)`, one pair per
//    component type it keeps. Both may be called again: adding a component
//    that is in, or removing one that is out, does nothing.
//  - The component calls `Add` when it starts to take part (usually
//    OnEnable) and `Remove` when it stops (OnDisable) and in its destructor,
//    so that a service never holds a component that is gone.
//  - The component keeps what the service gave it in one
//    `ServiceRecord<S> record_;` member that only the service writes (make
//    the service a friend). The component reads it to reach the service
//    while it takes part; nothing else keeps a pointer to the service.
class Service {
 public:
  virtual ~Service() = default;
  virtual void OnFixedStep() {}      // after FixedUpdate, once per fixed step
  virtual void OnInput() {}          // before Update
  virtual void OnAnimate() {}        // after the routines
  virtual void OnDraw() {}           // after LateUpdate
  virtual void OnEndFrame() {}       // after the end-of-frame routines
  virtual void OnSceneUnloaded() {}  // after a scene's objects are gone
};

// A component's registration with a service S: which service holds it (none
// while it takes no part) and the index of its record in that service's table
// (-1 when the service keeps no table by index). The service sets it in Add,
// moves the index when it moves the record, and clears it in Remove.
template <class S>
class ServiceRecord {
 public:
  ServiceRecord() = default;
  // A copied component (Instantiate) has not joined anything yet.
  ServiceRecord(const ServiceRecord&) {}
  ServiceRecord& operator=(const ServiceRecord&) { return *this; }

  S* service() const { return service_; }
  int index() const { return index_; }
  explicit operator bool() const { return service_ != nullptr; }

  void Bind(S& service, int index = -1) {
    service_ = &service;
    index_ = index;
  }
  void Move(int index) { index_ = index; }
  void Clear() {
    service_ = nullptr;
    index_ = -1;
  }

  // For the component's OnDisable and destructor: leave the service, if in.
  template <class T>
  void Leave(T& component) {
    if (service_) service_->Remove(component);
  }

 private:
  S* service_ = nullptr;
  int index_ = -1;
};

}  // namespace engine
