/*
 * Shows or hides the hand's model to match whether the player holds something. Start reads the
 * current state once, and from then on the hand's two events drive it through Show.
 */
#include "game/inventory/hand_model_view.h"

#include "engine/core/game_object.h"
#include "engine/data/register.h"
#include "game/inventory/inventory_for_player.h"

namespace game {

ENGINE_REGISTER_COMPONENT(HandModelView, "HandModelView") {
  t.Field("handModel", &HandModelView::handModel)
      .Op("TakeObjToHands", &HandModelView::TakeObjToHands)
      .Op("ThrowObjFromHands", &HandModelView::ThrowObjFromHands);
}

// A continued game may start with something in the hand before this wakes.
void HandModelView::Start() {
  InventoryForPlayer* hands = InventoryForPlayer::Instance();
  Show(hands && !hands->GetHandsIsFree());
}

void HandModelView::OnEnable() {
  // The events are static and outlive this component, so OnDisable has to remove both
  // subscriptions.
  InventoryForPlayer::e_TakeObjToHands.Subscribe(this, &HandModelView::TakeObjToHands);
  InventoryForPlayer::e_ThrowObjFromHands.Subscribe(this, &HandModelView::ThrowObjFromHands);
}

void HandModelView::OnDisable() {
  InventoryForPlayer::e_TakeObjToHands.Unsubscribe(this, &HandModelView::TakeObjToHands);
  InventoryForPlayer::e_ThrowObjFromHands.Unsubscribe(this, &HandModelView::ThrowObjFromHands);
}

void HandModelView::Show(bool shown) {
  // Repeated events leave a model alone that is already in the wanted state.
  if (handModel && handModel->activeSelf() != shown) handModel->SetActive(shown);
}

}  // namespace game
