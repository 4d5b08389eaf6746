#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace game {

struct InventoryItemSC;

// Where the storyline, the dialogs and the help panel meet services that join the game
// later: the adverts and the shop.
// Each of those fills its entries from a static initialiser in its own .cpp, as the
// HUD fills PlayerHooks. An empty entry means the service is not in the game yet and
// the story goes on without it: no advert can be shown (so no reward comes), the shop
// does not open.
struct StoryHooks {
  // AdsScript.ShowRewarded(callback, hintCallback, hintId): the reward runs `callback`
  // or `hintCallback(hintId)` once the player has watched the advert.
  std::function<void(std::function<void()> callback,
                     std::function<void(const std::string&)> hintCallback,
                     const std::string& hintId)>
      showRewarded;
  // AdsScript.ShowInterstitial(forced).
  std::function<void(bool)> showInterstitial;
  // AdsScript.BannerHide(), when the advertising service exists.
  std::function<void()> bannerHide;
  // ShopPanel.OpenPanel(goods).
  std::function<void(const std::vector<std::shared_ptr<InventoryItemSC>>&)> openShop;
  // In place of the access cards of InventorySystem.instantiatedWorldObjects (those whose
  // definition's itemName holds "Access"): what a test street without an inventory lays out.
  std::function<std::vector<engine::Ref<engine::GameObject>>()> accessCardsInWorld;

  static StoryHooks& Get();
};

}  // namespace game
