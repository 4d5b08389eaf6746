#pragma once

#include <string_view>

namespace game {

// A hint name written into the game's code rather than into scene data, with the
// place that fetches it. Every name here must be in the game scene's hint table;
// `hushtown l10n check` holds the shipped table to that.
struct CodeHintName {
  std::string_view name;
  std::string_view usedBy;
};

inline constexpr CodeHintName kCodeHintNames[] = {
    {"CodeAddedToInfo", "Storyline.StartQuest"},
    {"HelloVee", "Storyline.IntroFinish"},
    {"Secretary", "Storyline.IntroFinish"},
    {"MainTask", "Storyline.IntroFinish"},
    {"MainTask_1", "Storyline.IntroFinish"},
    {"GhostModeEnabled", "AIDataAboutPlayer.ghostModePopUpName"},
    {"GhostModeOff", "AIDataAboutPlayer.ghostModeDisablePopUpName"},
    {"AddedToInventory", "ShopPanel.BuyBtnClick"},
    {"FullInventory", "InventoryUI.AddItemToSlot"},
    {"NoRecharging", "GunHelper.Reload"},
    {"NoInternet", "HintSlot.ButtonClickReaction"},
    {"Closed", "AutomaticDoorSystem.InteractWithDoor"},
    {"Open", "DoorLockController.Use"},
    {"TakeRightKey", "DoorLockController.Use"},
    {"WrongKeyCard", "DoorLockController.Use"},
    {"AdvertCardLine", "HouseAdvertTextsNow"},
    {"AdvertClipLine", "HouseAdvertTextsNow"},
    {"AdvertStripLine", "HouseAdvertTextsNow"},
    {"AdvertTestLabel", "HouseAdvertTextsNow"},
    {"AdvertTestTag", "HouseAdvertTextsNow"},
    {"AdvertSkip", "HouseAdvertTextsNow"},
    {"AdvertRewardIn", "HouseAdvertTextsNow"},
    // Quests the code starts by name; each quest's name is also its description's.
    {"Arrival", "Storyline.IntroStart"},
    {"FindInfo", "Storyline.IntroFinish"},
    {"FindKeyCards", "Storyline.ShowHintCor"},
};

}  // namespace game
