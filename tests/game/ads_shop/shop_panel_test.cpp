// The shop panel: its parts found by name, paging with wrap-around, the money caption, the buy
// button against the price, and what a purchase does (or, when the good does not fit, does not).
#include <gtest/gtest.h>

#include "engine/anim/timeline_player.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "game/ads_shop/interactive_shop.h"
#include "game/ai/ai_data_about_player.h"
#include "game/framework/global_settings.h"
#include "game/story/massage.h"
#include "game/story/story_hooks.h"
#include "shop_fixture.h"

namespace game {
namespace {

TEST_F(ShopTest, TheShippedPanelFindsEveryPartByNameAndStartsClosed) {
  EXPECT_EQ(shop->goodImage->gameObject().name(), "GoodImg");
  EXPECT_EQ(shop->goodName->gameObject().name(), "GoodName");
  EXPECT_EQ(shop->avaliableMoney->gameObject().name(), "AvaliableMoney");
  EXPECT_EQ(shop->goodPrice->gameObject().name(), "Price");
  EXPECT_EQ(shop->nextBtn->gameObject().name(), "NextBtn");
  EXPECT_EQ(shop->prevBtn->gameObject().name(), "PrevBtn");
  EXPECT_EQ(shop->buyBtn->gameObject().name(), "BuyBtn");
  ASSERT_TRUE(shop->closeBtn);
  // The close button is checked by its place, directly under the panel, and not by its name.
  EXPECT_EQ(shop->closeBtn->transform().parent(), &shop->transform());
  EXPECT_TRUE(shop->timelinePlayer);
  EXPECT_FALSE(shop->panelIsActive);
  // Closed means that each direct child is switched off, which is checked on the child's own flag.
  for (int i = 0; i < shop->transform().childCount(); ++i)
    EXPECT_FALSE(shop->transform().GetChild(i)->gameObject().activeSelf());
  // While closed, the caption is the bare word. The amount is added on opening.
  EXPECT_EQ(MoneyText(), "Money:");
}

TEST_F(ShopTest, PagingWrapsFromTheLastGoodToTheFirstAndBack) {
  auto a = Good("Drink", ItemType::EnrgyDrink, 25);
  auto b = Good("Food", ItemType::FoodPack, 40);
  auto c = Good("Box", ItemType::Other, 60);
  Open({a, b, c});
  EXPECT_EQ(NameText(), "Drink");
  EXPECT_EQ(shop->goodImage->sprite, a->uiSprite);
  struct Step {
    bool next;
    const char* name;
    const char* price;
  };
  // Three steps forward go from Drink through Food and Box and wrap to Drink. The first step back
  // then wraps the other way, to Box. The price is checked too, so name and price must change
  // together.
  const Step steps[] = {{true, "Food", "40$"}, {true, "Box", "60$"},   {true, "Drink", "25$"},
                        {false, "Box", "60$"}, {false, "Food", "40$"}, {false, "Drink", "25$"}};
  for (const Step& s : steps) {
    s.next ? shop->NextBtnClick() : shop->PrevBtnClick();
    EXPECT_EQ(NameText(), s.name) << (s.next ? "next" : "previous");
    EXPECT_EQ(PriceText(), s.price);
  }
}

TEST_F(ShopTest, TheBuyButtonIsOnExactlyWhenTheMoneyCoversThePrice) {
  struct Case {
    std::int32_t money, price;
    bool buyable;
  };
  // The limit is tried from both sides: 119 against 120 is off, 120 is on. With no money at all, a
  // good priced 0 can still be bought.
  const Case cases[] = {
      {100, 120, false}, {119, 120, false}, {120, 120, true}, {121, 120, true}, {0, 0, true}};
  for (const Case& c : cases) {
    // The bar keeps its money between rounds, so it is emptied first to make c.money the whole sum
    // and not an addition to the last one.
    bar->SpendMoney(bar->GetMoney());
    if (c.money > 0) GiveMoney(c.money);
    Open({Good("Radio", ItemType::None, c.price)});
    EXPECT_EQ(shop->buyBtn->interactable(), c.buyable) << c.money << " against " << c.price;
    EXPECT_EQ(MoneyText(), "Money: " + std::to_string(c.money) + "$");
    Close();
  }
}

TEST_F(ShopTest, BuyingAtTheExactPriceLeavesNothingAndTurnsTheButtonOff) {
  CanvasUIController::Instance()->StopAllRoutines();  // keep the messages where they can be read
  GiveMoney(120);
  auto radio = Good("Radio", ItemType::None, 120);
  Open({radio});
  ASSERT_TRUE(shop->buyBtn->interactable());
  shop->BuyBtnClick();
  EXPECT_EQ(Held(*radio), 1);
  EXPECT_EQ(bar->GetMoney(), 0);
  EXPECT_EQ(MoneyText(), "Money: 0$");
  // Nothing is left against a price of 120, so the button must be judged again after the purchase,
  // not only on opening or paging.
  EXPECT_FALSE(shop->buyBtn->interactable());
  const auto& list = CanvasUIController::Instance()->massageList;
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list.front().massage, "The item has been added to your inventory.");
  // A click that reaches the switched-off button anyway buys nothing.
  shop->BuyBtnClick();
  EXPECT_EQ(Held(*radio), 1);
}

TEST_F(ShopTest, AGoodThatDoesNotFitCostsNothing) {
  CanvasUIController::Instance()->StopAllRoutines();
  GiveMoney(50);  // the money takes one slot; five others are filled with one thing each
  // The bar has six slots: one for the money and five for these fillers. Each filler is a
  // definition of its own, so the radio finds no free slot and nothing to stack on.
  for (int i = 0; i < 5; ++i) {
    auto filler = Good("Filler" + std::to_string(i), ItemType::None, 0);
    ASSERT_TRUE(bar->AddItemToSlot(filler->inventoryItemObject.get(), true));
  }
  // At 30 against 50 the radio is affordable, so only the lack of room can stop the purchase.
  auto radio = Good("Radio", ItemType::None, 30);
  Open({radio});
  shop->BuyBtnClick();
  EXPECT_EQ(Held(*radio), 0);
  // Still 50 and not 20: a failed purchase must leave the money as it was.
  EXPECT_EQ(bar->GetMoney(), 50);
  EXPECT_EQ(MoneyText(), "Money: 50$");
  const auto& list = CanvasUIController::Instance()->massageList;
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list.front().massage, "Your inventory is full.");
}

TEST_F(ShopTest, TheCaptionIsNeverDoubledOverRepeatedOpenings) {
  GiveMoney(100);
  // Up to three drinks stack in one slot, enough for the three rounds below.
  auto drink = Good("Drink", ItemType::EnrgyDrink, 25, true, 3);
  for (int round = 0; round < 3; ++round) {
    Open({drink});
    // The sum falls by 25 a round: 100 to 75, 75 to 50, 50 to 25. Text left over from an earlier
    // opening would show up as a repeated word or amount.
    EXPECT_EQ(MoneyText(), "Money: " + std::to_string(100 - 25 * round) + "$") << round;
    shop->BuyBtnClick();
    EXPECT_EQ(MoneyText(), "Money: " + std::to_string(75 - 25 * round) + "$") << round;
    Close();
    // Closing takes the amount off again, so the next opening starts from the bare caption.
    EXPECT_EQ(MoneyText(), "Money:") << round;
  }
  // The caption follows the language it is opened in.
  GlobalSettings::Language(Languages::es);
  Open({drink});
  EXPECT_EQ(MoneyText(), "Dinero: 25$");
  Close();
}

TEST_F(ShopTest, OpeningIsIgnoredWhileOpenMovingOrWithoutGoods) {
  auto drink = Good("Drink", ItemType::EnrgyDrink, 25);
  auto food = Good("Food", ItemType::FoodPack, 40);
  shop->OpenPanel({});
  Step();
  EXPECT_FALSE(shop->inProcess);
  shop->OpenPanel({drink});
  // The flag is up as soon as OpenPanel returns, before a frame has run. The two calls below rely
  // on that to fall inside the opening.
  ASSERT_TRUE(shop->inProcess);
  shop->OpenPanel({food});  // during the opening
  shop->ClosePanel();       // so is a close
  StepSeconds(1);
  EXPECT_TRUE(shop->panelIsActive);
  // Drink on an open panel shows that the second open and the close were dropped, not kept for
  // later.
  EXPECT_EQ(NameText(), "Drink");
  shop->OpenPanel({food});  // while open
  EXPECT_EQ(NameText(), "Drink");
  // A refused call must not start the opening sequence again either.
  EXPECT_FALSE(shop->inProcess);
}

TEST_F(ShopTest, TheOpenShopIsThePlayersOpenPanelAndACatchClosesIt) {
  // The player data has to exist before the shop opens, and the step lets its Start run.
  auto* player = Make("PlayerData")->AddComponent<AIDataAboutPlayer>();
  Step();
  Open({Good("Drink", ItemType::EnrgyDrink, 25)});
  // The cast gives the shop's IPanel part, the type the player data is compared by.
  EXPECT_EQ(player->openedPanel(), static_cast<IPanel*>(shop));
  // Raising the catch flag is all the test does here. The shop must close in answer to it, and the
  // second that follows gives the closing sequence time to end.
  player->CathchUpInProcess(true);
  StepSeconds(1);
  EXPECT_FALSE(shop->panelIsActive);
  EXPECT_EQ(player->openedPanel(), nullptr);
}

TEST_F(ShopTest, TheCloseButtonAndTheSellersOpenThePanelTheirWay) {
  auto drink = Good("Drink", ItemType::EnrgyDrink, 25);
  auto food = Good("Food", ItemType::FoodPack, 40);
  // A vending machine.
  auto* machine = Make("Vending")->AddComponent<InteractiveShop>();
  // Food comes first here while the hook below sells only the drink, so the name shown tells which
  // seller opened the panel.
  machine->goodsList = {food, drink};
  machine->Use();
  StepSeconds(1);
  ASSERT_TRUE(shop->panelIsActive);
  EXPECT_EQ(NameText(), "Food");
  // Raising the button's own event also tests that it is wired to the close, which a direct call
  // to ClosePanel would miss.
  shop->closeBtn->onClick.Invoke();
  StepSeconds(1);
  EXPECT_FALSE(shop->panelIsActive);
  // A dialog partner that sells, through the storyline's hook.
  ASSERT_TRUE(StoryHooks::Get().openShop);
  // Neither this test nor its fixture fills the hook, so a working call shows that setting up the
  // shop scene did.
  StoryHooks::Get().openShop({drink});
  StepSeconds(1);
  EXPECT_TRUE(shop->panelIsActive);
  EXPECT_EQ(NameText(), "Drink");
}

}  // namespace
}  // namespace game
