/*
 * Fills AdsSettings from the "ads" block of a JSON file, starting from the defaults and
 * overwriting them field by field. Each failure is logged and leaves the defaults it concerns, so
 * Load returns a usable value whatever the file holds.
 */
#include "game/ads_shop/ads_settings.h"

#include <nlohmann/json.hpp>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/data/json_text.h"

namespace game {
namespace {

// Settings are a few lines; anything bigger is not ours.
constexpr std::size_t kMaxSettingsBytes = 256 * 1024;

// Leaves `into` untouched unless the field exists and is a string; a number or null keeps the
// default, and the other fields are still read.
void Read(const nlohmann::json& ads, const char* field, std::string& into) {
  auto it = ads.find(field);
  if (it == ads.end()) {
    engine::Debug::Log(std::string("settings.json: \"ads.") + field +
                       "\" is missing; the default is used");
  } else if (!it->is_string()) {
    engine::Debug::Log(std::string("settings.json: \"ads.") + field +
                       "\" is not a text; the default is used");
  } else {
    into = it->get<std::string>();
  }
}

}  // namespace

AdsSettings AdsSettings::Load() {
  return Load(engine::Application::dataPath() / "settings.json");
}

AdsSettings AdsSettings::Load(const std::filesystem::path& file) {
  AdsSettings s;
  auto json = engine::ReadJsonFile(file, kMaxSettingsBytes, "settings.json");
  if (!json) {
    engine::Debug::Log(json.error().Text() + "; the advertising defaults are used");
    return s;
  }
  auto ads = json->find("ads");
  // For JSON that is not an object, such as a top-level array, find returns end(), so the call
  // above is harmless and this test turns the file down.
  if (!json->is_object() || ads == json->end() || !ads->is_object()) {
    engine::Debug::Log("settings.json: \"ads\" is missing or not a block; the defaults are used");
    return s;
  }
  Read(*ads, "GooglePlayID", s.GooglePlayID);
  Read(*ads, "AppleAppStoreID", s.AppleAppStoreID);
  Read(*ads, "placementId", s.placementId);
  Read(*ads, "bannerPlacement", s.bannerPlacement);
  Read(*ads, "bannerUnitId", s.bannerUnitId);
  Read(*ads, "interstitialUnitId", s.interstitialUnitId);
  Read(*ads, "rewardedUnitId", s.rewardedUnitId);
  Read(*ads, "blockLink", s.blockLink);
  return s;
}

}  // namespace game
