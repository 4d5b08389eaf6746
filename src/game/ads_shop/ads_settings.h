#pragma once

#include <filesystem>
#include <string>

namespace game {

// The advertising settings of the build, from the "ads" block of
// data/settings.json. A missing file, a missing field or a field of the wrong
// type leaves that setting at its default below, with one log line naming it.
struct AdsSettings {
  // The placement service's game identifiers; the Android one is used.
  std::string GooglePlayID = "5103871";
  std::string AppleAppStoreID = "5103870";
  // The placement service's rewarded-video and banner placements.
  std::string placementId = "rewardedVideo";
  std::string bannerPlacement = "banner";
  // The ad-unit service's three units.
  std::string bannerUnitId = "hushtown/banner";
  std::string interstitialUnitId = "hushtown/interstitial";
  std::string rewardedUnitId = "hushtown/rewarded";
  // The remote switch's address; empty: no request is made, adverts stay allowed.
  std::string blockLink;

  // Reads `file` (data/settings.json of the data folder by default).
  static AdsSettings Load(const std::filesystem::path& file);
  static AdsSettings Load();
};

}  // namespace game
