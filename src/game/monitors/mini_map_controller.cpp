/*
 * Turns the player's marker with the player and switches the map's blinking on game events. Start
 * fills the references the scene left empty and logs what it cannot find, after which the parts
 * that are present still work. Blinking is driven only by the events subscribed to while the
 * component is enabled, and the marker is updated separately in LateUpdate.
 */
#include "game/monitors/mini_map_controller.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/data/register.h"
#include "engine/ui/find_element.h"
#include "engine/ui/image.h"
#include "game/ai/ai_data_about_player.h"
#include "game/ai/trigger_reaction_controller.h"
#include "game/monitors/mini_map_camera.h"
#include "game/player/fps_animator_controller.h"

namespace game {

ENGINE_REGISTER_COMPONENT(MiniMapController, "MiniMapController") {
  t.Field("playerMarker", &MiniMapController::playerMarker)
      .Field("animator", &MiniMapController::animator);
}

void MiniMapController::Start() {
  std::string name = "MiniMapController \"" + gameObject().name() + "\"";
  // A marker set in the scene wins; the child is searched for only when none is set.
  if (!playerMarker) {
    engine::Transform* marker = engine::FindChildByName(transform(), "PlayerMarker");
    if (marker) playerMarker = marker->gameObject().GetComponent<engine::Image>();
    if (!playerMarker) engine::Debug::Log(name + ": no \"PlayerMarker\" image; no marker turns");
  }
  if (!animator) {
    animator = GetComponent<engine::Animator>();
    if (!animator) engine::Debug::Log(name + ": no Animator; the map does not blink");
  }
  if (!engine::FindObjectOfType<MiniMapCamera>(true))
    engine::Debug::Log(name + ": no MiniMapCamera in the scene; the map shows nothing");
}

void MiniMapController::OnEnable() {
  AIDataAboutPlayer::e_pursuitStarted.Subscribe(this, &MiniMapController::BlinkOn);
  AIDataAboutPlayer::e_pursuitFinished.Subscribe(this, &MiniMapController::BlinkOff);
  // Two events end the blinking, and either may come first or alone: Blink sets a state and does
  // not toggle it, so a second BlinkOff changes nothing.
  TriggerReactionController::e_PlayerOutdoor.Subscribe(this, &MiniMapController::BlinkOff);
}

// Must mirror OnEnable pair by pair, or a disabled map would go on receiving events.
void MiniMapController::OnDisable() {
  AIDataAboutPlayer::e_pursuitStarted.Unsubscribe(this, &MiniMapController::BlinkOn);
  AIDataAboutPlayer::e_pursuitFinished.Unsubscribe(this, &MiniMapController::BlinkOff);
  TriggerReactionController::e_PlayerOutdoor.Unsubscribe(this, &MiniMapController::BlinkOff);
}

void MiniMapController::Blink(bool on) {
  if (engine::Animator* a = animator.get()) a->SetBool("blink", on);
}

void MiniMapController::LateUpdate() {
  engine::Image* marker = playerMarker.get();
  FPSAnimatorController* body = FPSAnimatorController::Instance();
  engine::Transform* player = body ? body->playerTransform.get() : nullptr;
  if (!marker || !player) return;
  engine::Transform& t = marker->transform();
  engine::Vector3 e = t.localEulerAngles();
  // Only z changes, so the tilt set in the scene is kept. A player heading of 90 degrees gives the
  // marker z = -90.
  t.localEulerAngles({e.x, e.y, -player->eulerAngles().y});
}

}  // namespace game
