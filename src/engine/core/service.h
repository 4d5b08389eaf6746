#pragma once

namespace engine {

class World;

// An engine area's heavy state (the physics world, the navigation mesh, the
// mixer), owned by the world and reached by type with World::GetService<S>().
// The hooks run at their places in the frame (see World::Tick).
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

}  // namespace engine
