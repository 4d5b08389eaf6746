#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/data/prefab.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/ads_shop/shop_panel.h"
#include "game/hud/canvas_ui_controller.h"
#include "game/inventory/inventory_item_object.h"
#include "game/inventory/inventory_item_sc.h"
#include "game/inventory/inventory_ui.h"
#include "game/inventory/inventory_ui_slot.h"
#include "game/localisation/pop_up_massages.h"
#include "support/result_check.h"
#include "support/ui_world.h"

namespace game {

// The shipped shop panel, HUD and inventory bar (six slots), with goods made in code: each good
// has a sleeping world item of its own, as the inventory model gives the shop in a game scene.
class ShopTest : public testing_support::UiTest {
 protected:
  void SetUp() override {
    engine::Application::dataPath(HUSHTOWN_DEFAULT_DATA_DIR);
    for (const char* path :
         {"prefabs/hud.json", "prefabs/inventory_bar.json", "prefabs/shop_panel.json"}) {
      auto prefab = engine::Assets::Get<engine::Prefab>(path);
      ASSERT_TRUE(testing_support::Succeeded(prefab)) << path;
      ASSERT_NE(engine::Instantiate(**prefab), nullptr) << path;
    }
    Make("Hints")->AddComponent<PopUpMassages>();
    Step();  // every Start
    shop = ShopPanel::Instance();
    bar = InventoryUI::Instance();
    ASSERT_NE(shop, nullptr);
    ASSERT_NE(bar, nullptr);
    money = Good("Money", ItemType::Money, 1, true, 9999);
  }

  // A definition for sale with its world item (inactive, as the inventory's templates are).
  std::shared_ptr<InventoryItemSC> Good(const std::string& name, ItemType type, std::int32_t price,
                                        bool collectable = false, std::int32_t maxCount = 1) {
    auto item = std::make_shared<InventoryItemSC>();
    item->itemName = name;
    item->itemType = type;
    item->isInventory = true;
    item->collectable = collectable;
    item->maxCountInSlot = maxCount;
    item->itemPrice = price;
    item->uiSprite = std::make_shared<engine::Sprite>();
    engine::GameObject* world = Make(name + "World");
    world->SetActive(false);
    auto* object = world->AddComponent<InventoryItemObject>();
    object->inventoryItemDefinition = item;
    item->inventoryItemObject = object;
    return item;
  }

  void GiveMoney(std::int32_t amount) {
    InventoryUISlot* slot = bar->FindFreeSlot(*money);
    ASSERT_NE(slot, nullptr);
    for (std::int32_t i = 0; i < amount; ++i) slot->AddItem(money, nullptr, true);
  }

  // Opens the panel and lets its opening sequence end.
  void Open(const std::vector<std::shared_ptr<InventoryItemSC>>& goods) {
    shop->OpenPanel(goods);
    StepSeconds(1);
    ASSERT_TRUE(shop->panelIsActive);
  }
  void Close() {
    shop->ClosePanel();
    StepSeconds(1);
    ASSERT_FALSE(shop->panelIsActive);
  }

  std::string MoneyText() const { return shop->avaliableMoney->text; }
  std::string NameText() const { return shop->goodName->text; }
  std::string PriceText() const { return shop->goodPrice->text; }
  // How many of the good the bar holds.
  std::int32_t Held(const InventoryItemSC& good) const {
    std::int32_t n = 0;
    for (const auto& slot : bar->inventoryUISlots)
      if (slot && !slot->isEmpty && slot->slotItemScObj.get() == &good) n += slot->itemCount;
    return n;
  }

  ShopPanel* shop = nullptr;
  InventoryUI* bar = nullptr;
  std::shared_ptr<InventoryItemSC> money;
};

}  // namespace game
