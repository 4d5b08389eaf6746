#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/inventory/i_usable_inventory_item.h"

namespace game {

// The energy drink: used from the hand, it refills the player's stamina and is
// gone. Its charge is always full: capacity and charge are both 100 and a
// charge handed to it is ignored.
class StaminaRestoreHelper : public engine::Component, public IUsableInventoryItem {
 public:
  engine::Ref<InventoryItemObject> itemObject;
  std::shared_ptr<InventoryItemSC> inventoryItem;
  int maxLoadCount = 100;
  int currentLoadCount = 100;
  std::shared_ptr<engine::AudioClip> restoreSound;

  void InitFields(InventoryItemObject* inventoryItemObject,
                  const std::shared_ptr<InventoryItemSC>& inventoryItemSC) override;
  void Use() override;
  void SetCharge(std::int32_t) override {}
  std::int32_t GetMaxLoadCount() const override { return maxLoadCount; }
  std::int32_t GetCurrentLoadCount() const override { return currentLoadCount; }
};

}  // namespace game
