#pragma once

#include <string_view>

#include "engine/ads/house_advert.h"

namespace game {

// The names in the hint tables of the house adverts' words. The game scene's
// table (PopUpMassages) is asked first, then the menu's (PopUpMassagesMenu).
inline constexpr std::string_view kAdvertCardLine = "AdvertCardLine";
inline constexpr std::string_view kAdvertClipLine = "AdvertClipLine";
inline constexpr std::string_view kAdvertStripLine = "AdvertStripLine";
inline constexpr std::string_view kAdvertTestLabel = "AdvertTestLabel";
inline constexpr std::string_view kAdvertTestTag = "AdvertTestTag";
inline constexpr std::string_view kAdvertSkip = "AdvertSkip";
inline constexpr std::string_view kAdvertRewardIn = "AdvertRewardIn";

// The adverts' words in the current language, from whichever hint table the
// scene has; a word no table holds stays the engine's English one.
engine::HouseAdvertTexts HouseAdvertTextsNow();

// Makes HouseAdvertTextsNow the engine's source of advert words. Done at
// start-up with the other advert hooks.
void InstallHouseAdvertTexts();

// Tells the adverts on screen that the language changed; the persistent
// AdsScript calls it on every language change.
void HouseAdvertLanguageChanged();

}  // namespace game
