#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "game/player/i_interactive_object.h"

namespace game {

struct InventoryItemSC;

// A point of sale the player uses with Interact (a vending machine): opens the shop panel on
// its goods.
class InteractiveShop : public engine::Component, public IInteractiveObject {
 public:
  std::vector<std::shared_ptr<InventoryItemSC>> goodsList;

  void Use() override;
};

}  // namespace game
