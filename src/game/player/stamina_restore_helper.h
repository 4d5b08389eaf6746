#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

// The energy drink: used from the hand, it refills the player's stamina.
//
// The inventory treats it as a usable item (IUsableInventoryItem) and hands it
// its world item and definition through InitFields once the inventory is in the
// game; until then the drink's own object stands for its world item.
class StaminaRestoreHelper : public engine::Component {
 public:
  engine::Ref<engine::GameObject> itemObject;
  int maxLoadCount = 100;
  int currentLoadCount = 100;
  std::shared_ptr<engine::AudioClip> restoreSound;

  void InitFields(engine::GameObject* item);
  void Use();
  void SetCharge(int) {}
  int GetMaxLoadCount() const { return maxLoadCount; }
  int GetCurrentLoadCount() const { return currentLoadCount; }
};

}  // namespace game
