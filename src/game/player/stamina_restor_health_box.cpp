/*
 * Refills the player's stamina on use and lights an outline while the player is close. Awake finds
 * the outline that the other methods switch, Start sets its first state from the player's
 * distance, and trigger contacts change it from then on. With no outline found, the switching does
 * nothing and the box still works.
 */
#include "game/player/stamina_restor_health_box.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/data/register.h"
#include "engine/physics/collider.h"
#include "game/audio/audio_controller.h"
#include "game/player/fps_animator_controller.h"

namespace game {

ENGINE_REGISTER_COMPONENT(StaminaRestorHealthBox, "StaminaRestorHealthBox") {
  t.Field("restoreValue", &StaminaRestorHealthBox::restoreValue)
      .Field("restoreSound", &StaminaRestorHealthBox::restoreSound)
      .Op("Use", &StaminaRestorHealthBox::Use)
      .Op("EnableOutline", &StaminaRestorHealthBox::EnableOutline)
      .Op("DisableOutline", &StaminaRestorHealthBox::DisableOutline);
}

void StaminaRestorHealthBox::Awake() {
  // The box's own outline wins; the parent's is the fallback.
  outline = GetComponent<engine::Outline>();
  if (!outline && transform().parent())
    outline = transform().parent()->gameObject().GetComponent<engine::Outline>();
}

void StaminaRestorHealthBox::Start() {
  FPSAnimatorController* body = FPSAnimatorController::Instance();
  if (!body || !body->playerTransform) return DisableOutline();
  // The distance is taken to a point one unit above the player's position: with the player at the
  // origin and the box at (0, 1, 9) it is 9 and the outline goes on, while at exactly 10 it goes
  // off.
  engine::Vector3 eyes = body->playerTransform->position() + engine::Vector3(0, 1, 0);
  if (engine::Vector3::Distance(transform().position(), eyes) < 10)
    EnableOutline();
  else
    DisableOutline();
}

void StaminaRestorHealthBox::Use() {
  if (FPSAnimatorController* body = FPSAnimatorController::Instance())
    body->RestoreStamina(restoreValue);
  if (restoreSound)
    if (AudioController* audio = AudioController::Instance())
      audio->PlaySoundAtPosition(transform().position(), restoreSound, MixerGroup::SFX, 1.0f);
}

void StaminaRestorHealthBox::EnableOutline() {
  if (outline) outline->enabled(true);
}

void StaminaRestorHealthBox::DisableOutline() {
  if (outline) outline->enabled(false);
}

void StaminaRestorHealthBox::OnTriggerEnter(engine::Collider& other) {
  if (other.CompareTag("OutlineHelper")) EnableOutline();
}

void StaminaRestorHealthBox::OnTriggerExit(engine::Collider& other) {
  if (other.CompareTag("OutlineHelper")) DisableOutline();
}

}  // namespace game
