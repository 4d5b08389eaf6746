/*
 * Runs the shop window: opening it on a list of goods, paging through them, buying and closing.
 * Start binds the widgets and hides them; OpenPanel and ClosePanel play a timeline and leave a
 * routine to change the state when it ends. inProcess bars a second opening or closing meanwhile,
 * and panelIsActive bars opening an open shop. Purchases go through InventoryUI, which holds both
 * the money and the slots.
 */
#include "game/ads_shop/shop_panel.h"

#include <string_view>

#include "engine/anim/timeline_asset.h"
#include "engine/anim/timeline_player.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/data/register.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ai/ai_data_about_player.h"
#include "game/hud/canvas_ui_controller.h"
#include "game/inventory/inventory_item_object.h"
#include "game/inventory/inventory_item_sc.h"
#include "game/inventory/inventory_system.h"
#include "game/inventory/inventory_ui.h"
#include "game/localisation/localization_for_text_editor.h"
#include "game/localisation/pop_up_massages.h"
#include "game/story/massage.h"
#include "game/story/story_hooks.h"

namespace game {

ENGINE_REGISTER_COMPONENT(ShopPanel, "ShopPanel") {
  t.Field("goodImage", &ShopPanel::goodImage)
      .Field("goodName", &ShopPanel::goodName)
      .Field("avaliableMoney", &ShopPanel::avaliableMoney)
      .Field("goodPrice", &ShopPanel::goodPrice)
      .Field("nextBtn", &ShopPanel::nextBtn)
      .Field("prevBtn", &ShopPanel::prevBtn)
      .Field("buyBtn", &ShopPanel::buyBtn)
      .Field("closeBtn", &ShopPanel::closeBtn)
      .Field("timelinePlayer", &ShopPanel::timelinePlayer)
      .Field("openPanelAnim", &ShopPanel::openPanelAnim)
      .Field("closePanelAnim", &ShopPanel::closePanelAnim)
      .Op("NextBtnClick", &ShopPanel::NextBtnClick)
      .Op("PrevBtnClick", &ShopPanel::PrevBtnClick)
      .Op("BuyBtnClick", &ShopPanel::BuyBtnClick)
      .Op("ClosePanel", &ShopPanel::ClosePanel);
}

namespace {

// A dialog partner that sells opens the scene's shop through the storyline's hook.
void OpenSceneShop(const std::vector<std::shared_ptr<InventoryItemSC>>& goods) {
  // The panel is looked up at each call, so the hook keeps no pointer to the panel that installed
  // it.
  if (ShopPanel* shop = ShopPanel::Instance())
    shop->OpenPanel(goods);
  else
    engine::Debug::Log("ShopPanel: a seller has goods but the scene has no shop panel");
}

// Among the components T below `root` (root included, hidden ones too), the first whose
// object is named exactly `name`.
template <class T>
T* FindByName(const engine::GameObject& root, std::string_view name) {
  for (T* c : root.GetComponentsInChildren<T>(true))
    if (c->gameObject().name() == name) return c;
  return nullptr;
}

template <class T>
void BindDefault(engine::Ref<T>& field, const engine::GameObject& root, std::string_view name) {
  // A reference authored in the scene wins; the search by name fills in the unset ones.
  if (field) return;
  field = FindByName<T>(root, name);
  if (!field)
    engine::Debug::Log("ShopPanel: no \"" + std::string(name) +
                       "\" in the shop panel; left unbound");
}

std::string Dollars(std::int32_t amount) {
  return std::to_string(amount) + "$";
}

}  // namespace

void ShopPanel::AwakeInit() {
  // Set by the panel as it wakes, so a scene with a shop always has its dialogs wired to it.
  StoryHooks::Get().openShop = OpenSceneShop;
}

void ShopPanel::Start() {
  if (!timelinePlayer) timelinePlayer = GetComponent<engine::TimelinePlayer>();
  BindDefaults();
  TranslateCaptions();
  // The panel is authored open, so that its captions wake with the scene; it starts closed,
  // every part hidden (the close button is a part of its own beside the window).
  for (int i = 0; i < transform().childCount(); ++i)
    transform().GetChild(i)->gameObject().SetActive(false);
  // Wired after BindDefaults, so buttons found by name get their listeners as well.
  if (nextBtn) nextBtn->onClick.AddListener(*this, [this] { NextBtnClick(); });
  if (prevBtn) prevBtn->onClick.AddListener(*this, [this] { PrevBtnClick(); });
  if (buyBtn) buyBtn->onClick.AddListener(*this, [this] { BuyBtnClick(); });
  if (closeBtn) closeBtn->onClick.AddListener(*this, [this] { ClosePanel(); });
}

void ShopPanel::BindDefaults() {
  const engine::GameObject& root = gameObject();
  BindDefault(goodImage, root, "GoodImg");
  BindDefault(goodName, root, "GoodName");
  BindDefault(avaliableMoney, root, "AvaliableMoney");
  BindDefault(goodPrice, root, "Price");
  BindDefault(nextBtn, root, "NextBtn");
  BindDefault(prevBtn, root, "PrevBtn");
  BindDefault(buyBtn, root, "BuyBtn");
  if (closeBtn) return;
  // Only a direct child: a "CancelBtn" deeper down belongs to something else.
  for (int i = 0; i < transform().childCount() && !closeBtn; ++i) {
    engine::GameObject& child = transform().GetChild(i)->gameObject();
    if (child.name() == "CancelBtn") closeBtn = child.GetComponent<engine::Button>();
  }
  if (!closeBtn) engine::Debug::Log("ShopPanel: no \"CancelBtn\" in the shop panel; left unbound");
}

void ShopPanel::TranslateCaptions() {
  // Hidden captions are included because OpenPanel calls this while the parts may still be
  // switched off.
  for (auto* caption : gameObject().GetComponentsInChildren<LocalizationForTextEditor>(true))
    caption->ChangeLanguage();
}

bool ShopPanel::Playing() const {
  // False without a timeline player, so the opening and closing routines then finish without
  // waiting for a frame.
  return timelinePlayer && timelinePlayer->isPlaying();
}

void ShopPanel::Play(const std::shared_ptr<engine::TimelineAsset>& anim) {
  if (!timelinePlayer || !anim) return;
  timelinePlayer->Play(anim);
}

void ShopPanel::OpenPanel(const std::vector<std::shared_ptr<InventoryItemSC>>& inventoryItemsList) {
  // An empty list is refused here, so a shop that opens has an entry at index 0.
  if (panelIsActive || inProcess || inventoryItemsList.empty()) return;
  inProcess = true;
  inventoryItems = inventoryItemsList;
  // The language may have changed since the last opening: the caption saved must be today's.
  TranslateCaptions();
  // Saved before ShowItemByIndex adds the amount. With the caption "Money" and 50 in hand the text
  // becomes "Money 50$"; saved afterwards, the next refresh would give "Money 50$ 50$".
  avaliableMoneyTempString = avaliableMoney ? avaliableMoney->text : std::string();
  ShowItemByIndex(0);
  Play(openPanelAnim);
  if (AIDataAboutPlayer* ai = AIDataAboutPlayer::Instance()) ai->openedPanel(this);
  StartRoutine(OpenPanelCor());
}

engine::Routine ShopPanel::OpenPanelCor() {
  while (Playing()) co_await engine::Wait::NextFrame();
  // Until the timeline ends inProcess stays up, so a click on the close button during the opening
  // does nothing.
  inProcess = false;
  panelIsActive = true;
}

void ShopPanel::ClosePanel() {
  if (inProcess) return;
  inProcess = true;
  Play(closePanelAnim);
  if (AIDataAboutPlayer* ai = AIDataAboutPlayer::Instance())
    if (ai->openedPanel() == this) ai->openedPanel(nullptr);
  StartRoutine(ClosePanelCor());
}

engine::Routine ShopPanel::ClosePanelCor() {
  while (Playing()) co_await engine::Wait::NextFrame();
  // Puts back the bare caption without the amount, once the closing timeline has ended and the
  // text no longer needs the sum.
  if (avaliableMoney) avaliableMoney->text = avaliableMoneyTempString;
  inProcess = false;
  panelIsActive = false;
  avaliableMoneyTempString.clear();
}

void ShopPanel::ShowItemByIndex(std::int32_t index) {
  if (index < 0 || index >= static_cast<std::int32_t>(inventoryItems.size())) return;
  // Moved before the check for an empty entry, so that Next and Prev can step past one instead of
  // sticking in front of it.
  currentItemIndex = index;
  const std::shared_ptr<InventoryItemSC>& good = inventoryItems[static_cast<std::size_t>(index)];
  if (!good) return;
  if (goodImage) goodImage->sprite = good->uiSprite;
  if (goodName) goodName->text = good->itemName;
  if (goodPrice) goodPrice->text = Dollars(good->itemPrice);
  ShowMoneyAndBuyButton();
}

void ShopPanel::ShowMoneyAndBuyButton() {
  InventoryUI* bar = InventoryUI::Instance();
  // Without an inventory bar the money counts as 0, which turns the button off for any good with a
  // price above that.
  const std::int32_t money = bar ? bar->GetMoney() : 0;
  if (avaliableMoney) avaliableMoney->text = avaliableMoneyTempString + " " + Dollars(money);
  if (!buyBtn || inventoryItems.empty()) return;
  const auto& good = inventoryItems[static_cast<std::size_t>(currentItemIndex)];
  // Exactly the price is enough: at a price of 30 the button is on with 30 and off with 29. An
  // empty entry turns it off.
  buyBtn->interactable(good && money >= good->itemPrice);
}

void ShopPanel::NextBtnClick() {
  if (inventoryItems.empty()) return;
  const auto count = static_cast<std::int32_t>(inventoryItems.size());
  // Wraps past the end: with three goods, index 2 gives (2 + 1) % 3 = 0.
  ShowItemByIndex((currentItemIndex + 1) % count);
}

void ShopPanel::PrevBtnClick() {
  if (inventoryItems.empty()) return;
  const auto count = static_cast<std::int32_t>(inventoryItems.size());
  // Adding count keeps the left side from going negative: with three goods, index 0 gives (0 - 1 +
  // 3) % 3 = 2. In C++ -1 % 3 is -1, which ShowItemByIndex would ignore.
  ShowItemByIndex((currentItemIndex - 1 + count) % count);
}

void ShopPanel::BuyBtnClick() {
  if (inventoryItems.empty()) return;
  // Holds its own share of the good, so it stays alive through the calls below.
  const std::shared_ptr<InventoryItemSC> good =
      inventoryItems[static_cast<std::size_t>(currentItemIndex)];
  InventoryUI* bar = InventoryUI::Instance();
  if (!good || !bar) return;
  // The button is off below the price; a click that reaches here anyway buys nothing.
  if (bar->GetMoney() < good->itemPrice) return;
  // The good's own world item is preferred; InventorySystem is asked for a template one only when
  // it has none.
  InventoryItemObject* item = good->inventoryItemObject.get();
  if (!item)
    if (InventorySystem* items = InventorySystem::Instance())
      item = items->TemplateItemObject(good);
  if (!item) {
    engine::Debug::Log("ShopPanel: the good '" + good->itemName + "' has no world item to sell");
    return;
  }
  // A full bar says so itself ("FullInventory"); nothing is paid then.
  if (!bar->AddItemToSlot(item, false)) return;
  // Paid after the slot has accepted the item, so a refusal costs nothing.
  bar->SpendMoney(good->itemPrice);
  PopUpMassages* hints = PopUpMassages::Instance();
  PopUp* hint = hints ? hints->GetHintByName(kAddedHint) : nullptr;
  CanvasUIController* hud = CanvasUIController::Instance();
  // The sale is already complete here; a missing hint or HUD is logged and does not undo it.
  if (hint && hud)
    hud->ShowMassage(Massage(nullptr, hint));
  else
    engine::Debug::Log(std::string("ShopPanel: cannot show the hint \"") + kAddedHint + "\"");
  // The money has changed: after paying 30 out of 50 the caption shows 20$ and the button goes off
  // for the same good.
  ShowMoneyAndBuyButton();
}

}  // namespace game
