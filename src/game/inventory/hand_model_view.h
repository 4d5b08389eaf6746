#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
}

namespace game {

// The player's own right hand, seen at the lower right of the view while it
// holds something and gone while it is empty: the held item's model sits in
// the hand's grip (its anchor), so the player sees what they carry.
class HandModelView : public engine::Component {
 public:
  engine::Ref<engine::GameObject> handModel;

  // The hands' two events (InventoryForPlayer.e_TakeObjToHands and e_ThrowObjFromHands).
  void TakeObjToHands() { Show(true); }
  void ThrowObjFromHands() { Show(false); }

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Show(bool shown);
};

}  // namespace game
