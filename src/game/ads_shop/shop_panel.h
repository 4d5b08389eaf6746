#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/framework/singletone.h"
#include "game/hud/i_panel.h"

namespace engine {
class Button;
class Image;
class Text;
class TimelinePlayer;
struct TimelineAsset;
}  // namespace engine

namespace game {

struct InventoryItemSC;

// The shop: one good at a time with its picture, name and price, the money the player has,
// paging through the goods with wrap-around and buying the one shown. Whoever sells (a
// vending machine, a character after its dialog) hands over its goods when it opens the panel.
// While it is open it is the AI's open panel, so a catch closes it and the message box waits.
class ShopPanel : public Singletone<ShopPanel>, public IPanel {
 public:
  // The hint shown after each purchase.
  static constexpr const char* kAddedHint = "AddedToInventory";

  // Any of these the author leaves unset is looked up by name below the panel at start:
  // "GoodImg", "GoodName", "AvaliableMoney", "Price", "NextBtn", "PrevBtn", "BuyBtn" and the
  // panel's direct child "CancelBtn".
  engine::Ref<engine::Image> goodImage;
  engine::Ref<engine::Text> goodName;
  // Its text as authored (and translated) is the caption the amount follows.
  engine::Ref<engine::Text> avaliableMoney;
  engine::Ref<engine::Text> goodPrice;
  engine::Ref<engine::Button> nextBtn, prevBtn, buyBtn, closeBtn;
  engine::Ref<engine::TimelinePlayer> timelinePlayer;
  std::shared_ptr<engine::TimelineAsset> openPanelAnim, closePanelAnim;
  bool inProcess = false;
  bool panelIsActive = false;
  std::vector<std::shared_ptr<InventoryItemSC>> inventoryItems;
  std::int32_t currentItemIndex = 0;
  // The caption of avaliableMoney, kept while the panel shows the amount after it.
  std::string avaliableMoneyTempString;

  void OpenPanel(const std::vector<std::shared_ptr<InventoryItemSC>>& inventoryItemsList);
  void ClosePanel() override;
  void ShowItemByIndex(std::int32_t index);
  void NextBtnClick();
  void PrevBtnClick();
  void BuyBtnClick();

  void AwakeInit() override;
  void Start() override;

 private:
  engine::Routine OpenPanelCor();
  engine::Routine ClosePanelCor();
  void Play(const std::shared_ptr<engine::TimelineAsset>& anim);
  bool Playing() const;
  void BindDefaults();
  // The money text and the buy button, after a change of good or of money.
  void ShowMoneyAndBuyButton();
  // The fixed captions of the panel in the current language (the money caption among them).
  void TranslateCaptions();
};

}  // namespace game
