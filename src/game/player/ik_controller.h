#pragma once

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace game {

// Keeps the body's right hand on what it holds: while something is in the
// hands, the hand's position and rotation goals are the target's, at full
// weight; otherwise the animation alone places the hand.
class IKController : public engine::Component {
 public:
  engine::Ref<engine::Transform> rightHandTarget;
  engine::Ref<engine::Animator> playerAnimator;
  bool inHands = false;

  // The hands' two events (InventoryForPlayer.e_TakeObjToHands and
  // e_ThrowObjFromHands).
  void TakeObjToHands() { inHands = true; }
  void ThrowObjFromHands() { inHands = false; }

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnAnimatorIK(int layerIndex) override;
};

}  // namespace game
