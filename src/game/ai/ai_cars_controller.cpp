#include "game/ai/ai_cars_controller.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/data/register.h"

namespace game {

ENGINE_REGISTER_COMPONENT(AICarsController, "AICarsController") {
  t.Field("engineSound", &AICarsController::engineSound)
      .Field("autoMove", &AICarsController::autoMove)
      .Field("velocity", &AICarsController::velocity)
      .Field("distToPlayerForHearingEngine", &AICarsController::distToPlayerForHearingEngine);
}

void AICarsController::Awake() {
  // Taken as the vehicle wakes rather than at its first frame: the generator
  // sets it going in the very call that creates it.
  _transform = &transform();
  aSource = GetComponent<engine::AudioSource>();
}

void AICarsController::AutoDestroy(float time) {
  engine::Destroy(&gameObject(), time);
}

void AICarsController::Update() {
  if (!autoMove) return;
  engine::Transform* t = _transform.get();
  if (!t) return;
  t->position(t->position() + t->forward() * (velocity * engine::Time::deltaTime()));
}

}  // namespace game
