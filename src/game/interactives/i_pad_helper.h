#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_event.h"
#include "game/inventory/i_usable_inventory_item.h"

namespace engine {
struct Sprite;
}

namespace game {

// A tablet the player holds and uses: it opens the monitor panel with its note
// and, when it is linked to a keypad or a door handle, that lock's code (the
// digits written into the note, the colours as squares). Revealing a code can
// start a quest that carries it, so the quest list keeps it. A tablet that asks
// for a code but has nowhere to read one from says so once and does nothing.
class IPadHelper : public engine::Component, public IUsableInventoryItem {
 public:
  std::string popUpName;
  std::string questNameForStartFromUse;
  std::shared_ptr<engine::Sprite> sprite;
  bool startWithSlider = false;
  bool startWithButton = false;
  bool startWithImage = false;
  bool startWithRGBCode = false;
  engine::Ref<engine::GameObject> codeGenerator;
  engine::UiEvent<std::int32_t> callbackFunctionForSlider;
  engine::UiEvent<> callbackFunctionForButton;
  engine::UiEvent<> callbackFunctionForUse;
  engine::Ref<InventoryItemObject> inventoryItemObject;
  std::shared_ptr<InventoryItemSC> inventoryItemSC;

  void Use() override;
  void InitFields(InventoryItemObject* itemObject,
                  const std::shared_ptr<InventoryItemSC>& itemSC) override;
  void SetCharge(std::int32_t) override {}
  std::int32_t GetMaxLoadCount() const override { return 0; }
  std::int32_t GetCurrentLoadCount() const override { return 0; }

  void Start() override;

 private:
  // False (and said once) when the tablet has a code source that holds no code,
  // or a quest to start with a code but no source.
  bool Working();
  bool checked_ = false;
  bool inert_ = false;
};

}  // namespace game
