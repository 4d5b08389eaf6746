#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/data/scene_manager.h"

namespace game {

// Base of the components that exist once per scene (the HUD, the storyline,
// the save service...). The first one created fills the class's slot; a
// second one removes its whole object before anything on it runs (Awake,
// Start, Update). Every scene unload resets the class's
// static state (its static events) and empties the slot, so nothing of one
// scene is called from the next.
//
// Subclasses put their set-up in AwakeInit (Awake belongs to the base) and
// clear their static events in ResetStaticFields.
template <class T>
class Singletone : public engine::Component {
 public:
  static T* Instance() { return instance_.get(); }

  virtual void AwakeInit() {}
  virtual void ResetStaticFields() {}

  void OnSceneUnloaded(engine::Scene) {
    ResetStaticFields();
    instance_.reset();
    engine::SceneManager::sceneUnloaded().Unsubscribe(this);
  }

  // A duplicate takes its whole object away before anything on it wakes.
  bool RefusesObject() const final { return instance_ && instance_.get() != this; }

  void Awake() final {
    if (instance_ && instance_.get() != this) {
      // Two copies on one object woke together: stop the rest from waking.
      gameObject().SetActive(false);
      engine::Destroy(&gameObject());
      return;
    }
    instance_ = static_cast<T*>(this);
    AwakeInit();
    // Through a Ref: a component destroyed before the unload is never called.
    engine::Ref<Singletone> self(this);
    engine::SceneManager::sceneUnloaded().Subscribe(this, [self](engine::Scene scene) {
      if (Singletone* s = self.get()) s->OnSceneUnloaded(scene);
    });
  }

 private:
  static inline engine::Ref<T> instance_;
};

}  // namespace game
