// The shop street, whole: the player with money uses the vending machine through the HUD's
// Interact button and buys a drink with a tap on Buy.
#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/time.h"
#include "engine/data/scene_manager.h"
#include "engine/input/input.h"
#include "engine/ui/find_element.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ads_shop/shop_panel.h"
#include "game/hud/canvas_ui_controller.h"
#include "game/inventory/inventory_item_sc.h"
#include "game/inventory/inventory_system.h"
#include "game/inventory/inventory_ui.h"
#include "game/player/first_person_controller_my.h"
#include "game/player/fps_animator_controller.h"
#include "game/story/dialogs_helper.h"
#include "game/story/massage_box.h"
#include "support/result_check.h"
#include "support/ui_world.h"

namespace game {
namespace {

using engine::Input;
using engine::InputEvent;

class ShopStreet : public testing_support::UiTest {
 protected:
  void SetUp() override {
    engine::Application::dataPath(HUSHTOWN_DEFAULT_DATA_DIR);
    ASSERT_TRUE(testing_support::Succeeded(engine::SceneManager::TryLoadScene("test/ShopStreet")));
    Step(20);
    shop = ShopPanel::Instance();
    bar = InventoryUI::Instance();
    items = InventorySystem::Instance();
    ASSERT_TRUE(shop && bar && items && CanvasUIController::Instance());
  }
  // The money a continued game brings back, put into the bar the way the save's restore does.
  void Arrive(std::int32_t money) {
    InventoryItemObject* note = items->TemplateItemObject(items->FindItem("Money"));
    ASSERT_NE(note, nullptr);
    for (std::int32_t i = 0; i < money; ++i) ASSERT_TRUE(bar->AddItemToSlot(note, true));
  }
  void Tap(engine::Button* button) {
    ASSERT_NE(button, nullptr);
    engine::Vector2 p = engine::RectTransformOf(button->gameObject()).screenRect().center();
    Input::PushEvent(InputEvent::TouchDown(3, p));
    Step();
    Input::PushEvent(InputEvent::TouchUp(3, p));
    Step();
  }
  engine::Button* HudButton(const char* name) {
    return engine::FindChildComponent<engine::Button>(CanvasUIController::Instance()->transform(),
                                                      name);
  }
  // One frame of look-pad turn to the right by `degrees`.
  void Turn(float degrees) {
    FPSAnimatorController* body = FPSAnimatorController::Instance();
    ASSERT_TRUE(body && body->GetFirstPersonController());
    const float sensitivity = body->GetFirstPersonController()->GetMouseLook().XSensitivity;
    Input::SetAxis("m_Horizontal", degrees / sensitivity);
    Step();
    Input::ClearAxis("m_Horizontal");
    Step();
  }
  std::int32_t Drinks() const {
    InventoryUISlot* slot = bar->GetItemByType(ItemType::EnrgyDrink);
    return slot ? slot->itemCount : 0;
  }
  // Whether the box shows `text` at some frame within `seconds` (a paused box hides its text).
  bool BoxShows(const std::string& text, double seconds) {
    for (int frame = 0; frame < seconds * 60; ++frame) {
      Step();
      MassageBox* box = MassageBox::Instance();
      if (box && box->Busy() && !box->pauseMassage && box->text && box->text->text == text)
        return true;
    }
    return false;
  }

  ShopPanel* shop = nullptr;
  InventoryUI* bar = nullptr;
  InventorySystem* items = nullptr;
};

TEST_F(ShopStreet, TheVendingMachineSellsADrinkForMoney) {
  Arrive(4);
  Tap(HudButton("InteractBtn"));
  StepSeconds(1);
  ASSERT_TRUE(shop->panelIsActive);
  EXPECT_EQ(shop->goodName->text, "EnergyDrink");
  EXPECT_EQ(shop->goodPrice->text, "3$");
  EXPECT_EQ(shop->avaliableMoney->text, "Money: 4$");
  EXPECT_TRUE(shop->buyBtn->interactable());

  Tap(shop->buyBtn.get());
  EXPECT_EQ(Drinks(), 1);
  EXPECT_EQ(bar->GetMoney(), 1);
  EXPECT_EQ(shop->avaliableMoney->text, "Money: 1$");
  EXPECT_FALSE(shop->buyBtn->interactable());
  Tap(shop->buyBtn.get());  // off: a second drink is not paid for
  EXPECT_EQ(Drinks(), 1);
  EXPECT_EQ(bar->GetMoney(), 1);

  // The message waits under the open panel and comes once it has closed.
  EXPECT_FALSE(BoxShows("The item has been added to your inventory.", 1));
  EXPECT_TRUE(MassageBox::Instance()->pauseMassage);
  Tap(shop->closeBtn.get());
  StepSeconds(1);
  EXPECT_FALSE(shop->panelIsActive);
  EXPECT_EQ(shop->avaliableMoney->text, "Money:");
  EXPECT_TRUE(BoxShows("The item has been added to your inventory.", 4));
}

TEST_F(ShopStreet, EscapeClosesTheShopAndDoesNotPauseUnderIt) {
  Tap(HudButton("InteractBtn"));
  StepSeconds(1);
  ASSERT_TRUE(shop->panelIsActive);
  Input::PushEvent(InputEvent::KeyDown(engine::Key::Escape));
  Step();
  Input::PushEvent(InputEvent::KeyUp(engine::Key::Escape));
  StepSeconds(1);
  EXPECT_FALSE(shop->panelIsActive);
  EXPECT_EQ(shop->avaliableMoney->text, "Money:");
  EXPECT_EQ(engine::Time::timeScale(), 1);  // the pause button under the shop took nothing
}

TEST_F(ShopStreet, WithoutEnoughMoneyTheDrinkCannotBeBought) {
  Arrive(2);
  Tap(HudButton("InteractBtn"));
  StepSeconds(1);
  ASSERT_TRUE(shop->panelIsActive);
  EXPECT_FALSE(shop->buyBtn->interactable());
  Tap(shop->buyBtn.get());
  EXPECT_EQ(Drinks(), 0);
  EXPECT_EQ(bar->GetMoney(), 2);
}

TEST_F(ShopStreet, TheStreetTraderSellsAfterHerGreeting) {
  Arrive(3);
  Turn(49);  // from the vending machine to the trader at her stall
  Tap(HudButton("InteractBtn"));
  EXPECT_TRUE(DialogsHelper::inTalk);
  EXPECT_FALSE(shop->inProcess || shop->panelIsActive);  // her lines go first
  std::vector<std::string> texts;
  for (int frame = 0; frame < 4 * 60 && !shop->panelIsActive; ++frame) {
    Step();
    MassageBox* box = MassageBox::Instance();
    if (box->Busy() && (texts.empty() || texts.back() != box->text->text))
      texts.push_back(box->text->text);
  }
  ASSERT_TRUE(shop->panelIsActive);
  EXPECT_EQ(texts,
            (std::vector<std::string>{
                "Street trader Nia", "Nia: Looking for something? Have a look at what I've got."}));
  EXPECT_EQ(shop->goodName->text, "FoodPack");
  EXPECT_EQ(shop->goodPrice->text, "3$");
  Tap(shop->nextBtn.get());
  Tap(shop->nextBtn.get());
  EXPECT_EQ(shop->goodName->text, "ElectromagneticTrap");
  EXPECT_FALSE(shop->buyBtn->interactable());  // 4$ against 3$
  Tap(shop->nextBtn.get());
  Tap(shop->buyBtn.get());
  EXPECT_EQ(bar->GetMoney(), 0);
  EXPECT_NE(bar->GetItemByType(ItemType::FoodPack), nullptr);
}

}  // namespace
}  // namespace game
