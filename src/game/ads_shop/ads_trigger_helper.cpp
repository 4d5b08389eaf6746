/*
 * Turns the player's entering or leaving of a trigger volume into a request for an unforced
 * interstitial. Both events go through Offer, which filters out other bodies, a pursuit and a
 * catch under way.
 */
#include "game/ads_shop/ads_trigger_helper.h"

#include "engine/data/register.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/ads_shop/ads_script.h"
#include "game/ai/ai_data_about_player.h"
#include "game/player/fps_animator_controller.h"

namespace game {

ENGINE_REGISTER_COMPONENT(AdsTriggerHelper, "AdsTriggerHelper") {}

namespace {

// The entering body's object: its rigidbody's when it has one, else the collider's own.
engine::GameObject& BodyObject(engine::Collider& collider) {
  engine::Rigidbody* body = collider.attachedRigidbody();
  return body ? body->gameObject() : collider.gameObject();
}

}  // namespace

void AdsTriggerHelper::OnTriggerEnter(engine::Collider& other) {
  Offer(other);
}
void AdsTriggerHelper::OnTriggerExit(engine::Collider& other) {
  Offer(other);
}

void AdsTriggerHelper::Offer(engine::Collider& other) {
  FPSAnimatorController* player = FPSAnimatorController::Instance();
  // Objects are compared by address, so a collider on a child object counts as the player when its
  // rigidbody belongs to the player's object.
  if (!player || &BodyObject(other) != &player->gameObject()) return;
  if (AIDataAboutPlayer::pursuit) return;
  AIDataAboutPlayer* data = AIDataAboutPlayer::Instance();
  if (data && data->catchUpInProcess) return;
  // Unforced, so walking in and out repeatedly still meets the play-time rule.
  AdsScript::ShowInterstitial(false);
}

}  // namespace game
