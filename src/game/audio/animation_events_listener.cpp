/*
 * Toggles an animator flag named by the caller, using the animator that Start looks up on the same
 * object.
 */
#include "game/audio/animation_events_listener.h"

#include "engine/data/register.h"

namespace game {

ENGINE_REGISTER_COMPONENT(AnimationEventsListener, "AnimationEventsListener") {
  t.Op("ChangeBoolValue", &AnimationEventsListener::ChangeBoolValue);
}

void AnimationEventsListener::Start() {
  animator = GetComponent<engine::Animator>();
}

void AnimationEventsListener::ChangeBoolValue(const std::string& name) {
  // Covers calls before Start and objects without an animator.
  if (!animator) return;
  animator->SetBool(name, !animator->GetBool(name));
}

}  // namespace game
