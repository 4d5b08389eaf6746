/*
 * Pins the animated right hand to a target transform while the hands hold something. The
 * inventory's take and throw events flip one flag, and the animator's IK callback reads that flag
 * and the target's current pose on each pass, so a moving target is followed without any stored
 * pose.
 */
#include "game/player/ik_controller.h"

#include "engine/core/game_object.h"
#include "engine/data/register.h"
#include "game/inventory/inventory_for_player.h"

namespace game {

ENGINE_REGISTER_COMPONENT(IKController, "IKController") {
  t.Field("rightHandTarget", &IKController::rightHandTarget)
      .Field("inHands", &IKController::inHands)
      .Op("TakeObjToHands", &IKController::TakeObjToHands)
      .Op("ThrowObjFromHands", &IKController::ThrowObjFromHands);
}

void IKController::Start() {
  playerAnimator = GetComponent<engine::Animator>();
}

void IKController::OnEnable() {
  InventoryForPlayer::e_TakeObjToHands.Subscribe(this, &IKController::TakeObjToHands);
  InventoryForPlayer::e_ThrowObjFromHands.Subscribe(this, &IKController::ThrowObjFromHands);
}

// Takes back both subscriptions made in OnEnable. The events are static and can outlive this
// component, and inHands keeps its last value while no events arrive.
void IKController::OnDisable() {
  InventoryForPlayer::e_TakeObjToHands.Unsubscribe(this, &IKController::TakeObjToHands);
  InventoryForPlayer::e_ThrowObjFromHands.Unsubscribe(this, &IKController::ThrowObjFromHands);
}

void IKController::OnAnimatorIK(int) {
  engine::Animator* animator = playerAnimator.get();
  engine::Transform* target = rightHandTarget.get();
  if (!animator || !inHands || !target) return;
  using engine::AvatarIKGoal;
  animator->SetIKPosition(AvatarIKGoal::RightHand, target->position());
  animator->SetIKRotation(AvatarIKGoal::RightHand, target->rotation());
  animator->SetIKPositionWeight(AvatarIKGoal::RightHand, 1);
  animator->SetIKRotationWeight(AvatarIKGoal::RightHand, 1);
}

}  // namespace game
