#pragma once

#include <gtest/gtest.h>

#include "engine/ads/ad_unit_service.h"
#include "engine/ads/placement_service.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/ads_shop/ads_hooks.h"
#include "game/ads_shop/ads_script.h"
#include "game/framework/global_settings.h"
#include "support/screen_size.h"
#include "support/world_fixture.h"

namespace game {

// The card or clip on screen from either service, or none.
inline engine::HouseAdvertView* ShownAdvert() {
  engine::World& world = engine::World::Current();
  if (engine::HouseAdvertView* v = world.GetService<engine::PlacementService>().shown()) return v;
  return world.GetService<engine::AdUnitService>().shown();
}

// Taps the close (or skip) button of the advert on screen, as a player would.
inline void TapAdvertClose() {
  engine::HouseAdvertView* view = ShownAdvert();
  ASSERT_NE(view, nullptr);
  engine::World& world = engine::World::Current();
  world.Step();  // a new advert's interface wakes and lays out
  engine::Rect r = engine::RectTransformOf(view->closeButton()->gameObject()).screenRect();
  engine::Input::PushEvent(engine::InputEvent::TouchDown(0, r.center()));
  engine::Input::PushEvent(engine::InputEvent::TouchUp(0, r.center()));
  world.Step();
}

// Adverts allowed, none shown since the start, the game's own advert hooks,
// a running game at full volume.
inline void ResetAdverts() {
  AdsScript::blockAds = false;
  GlobalSettings::LastAdsTime(0);
  engine::Time::timeScale(1);
  engine::AudioListener::volume(1);
  InstallAdvertHooks();
}

// What every advert test starts from and leaves behind: adverts allowed, no
// advert since the start, the game's own advert hooks, a running game at
// full volume. Tests make their AdsScript with MakeAds once they have set the
// services' fill.
class AdsBase : public testing_support::WorldTest {
 protected:
  AdsBase() {
    engine::Application::dataPath(HUSHTOWN_DEFAULT_DATA_DIR);
    Reset();
  }
  ~AdsBase() override { Reset(); }
  static void Reset() { ResetAdverts(); }

  engine::PlacementService& placements() { return world.GetService<engine::PlacementService>(); }
  engine::AdUnitService& units() { return world.GetService<engine::AdUnitService>(); }

  // An AdsScript on an object of its own, started, with both services' adverts ready.
  AdsScript* MakeAds() {
    AdsScript* ads = Make("Ads")->AddComponent<AdsScript>();
    StepSeconds(1);
    return ads;
  }
  // The card or clip on screen from either service, or none.
  engine::HouseAdvertView* Shown() { return ShownAdvert(); }
  void TapClose() { TapAdvertClose(); }
  // Lets the rewarded clip on screen play to its end.
  void WatchClip() { StepSeconds(engine::kHouseClipSeconds + 0.2); }

 private:
  testing_support::ScreenSize screen_{1920, 1080};
};

}  // namespace game
