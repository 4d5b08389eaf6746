// Where the rest of the game asks for adverts: the doors, the end of a catch,
// the help panel's hint entries and the storyline's banner hiding all reach
// AdsScript through their hook tables, filled here once at start-up.

#include "game/ads_shop/ads_hooks.h"

#include "game/ads_shop/ads_script.h"
#include "game/ads_shop/house_advert_texts.h"
#include "game/interactives/door_hooks.h"
#include "game/player/player_hooks.h"
#include "game/story/story_hooks.h"

namespace game {

void InstallAdvertHooks() {
  DoorHooks::Get().showInterstitial = [] { AdsScript::ShowInterstitial(false); };
  PlayerHooks::Get().showInterstitialForced = [] { AdsScript::ShowInterstitialForced(); };
  StoryHooks& story = StoryHooks::Get();
  story.showInterstitial = [](bool forced) { AdsScript::ShowInterstitial(forced); };
  story.showRewarded = [](std::function<void()> callback,
                          std::function<void(const std::string&)> hintCallback,
                          const std::string& hintId) {
    if (AdsScript* ads = AdsScript::Instance())
      ads->ShowRewarded(std::move(callback), std::move(hintCallback), hintId);
  };
  story.bannerHide = [] {
    if (AdsScript* ads = AdsScript::Instance()) ads->BannerHide();
  };
  InstallHouseAdvertTexts();
}

namespace {
const bool kAdvertHooks = [] {
  InstallAdvertHooks();
  return true;
}();
}  // namespace

}  // namespace game
