// The menu's banner, with the real menu scene (which holds the game's
// AdsScript): which service shows it, for how long, and when it goes.
#include "ads_fixture.h"
#include "engine/data/scene_manager.h"
#include "support/result_check.h"

namespace game {
namespace {

// The two services keep their banners in different places, so a test needs three views of them:
// BannerUp looks for the strip object whoever made it, UnitBannerUp asks the AdsScript's own view,
// and placements().bannerShown() asks the other service.
class MenuBanner : public AdsBase {
 protected:
  void LoadScene(const char* name) {
    ASSERT_TRUE(testing_support::Succeeded(engine::SceneManager::TryLoadScene(name)));
  }
  // The strip on screen from either service.
  bool BannerUp() {
    engine::GameObject* strip = engine::GameObject::Find("Banner");
    return strip && strip->activeInHierarchy();
  }
  bool UnitBannerUp() {
    AdsScript* ads = AdsScript::Instance();
    return ads && ads->bannerView && ads->bannerView->isShown();
  }
};

TEST_F(MenuBanner, TheMenuShowsABannerFromWhicheverServiceHasOne) {
  struct Case {
    bool unitFill;
    bool placementFill;
    bool unitBanner;       // the ad-unit banner is the one shown
    bool placementBanner;  // the placement service's is
  } cases[] = {
      {true, true, true, false},  // a loaded ad-unit banner comes first
      {false, true, false, true},
      {true, false, true, false},
      {false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("unit ") + (c.unitFill ? "filled" : "empty") + ", placement " +
                 (c.placementFill ? "filled" : "empty"));
    // The fill is set before the scene loads, because the menu brings its own AdsScript and that
    // one should find the services as the case describes them.
    units().SetFill({.available = c.unitFill});
    placements().SetFill({.available = c.placementFill});
    log.Clear();
    LoadScene("MainMenu");
    ASSERT_NE(AdsScript::Instance(), nullptr);
    EXPECT_EQ(log.Count("StartBannerShow"), 1);
    StepSeconds(0.5);
    EXPECT_FALSE(BannerUp()) << "not before 0.9 s";
    StepSeconds(2.5);
    EXPECT_EQ(UnitBannerUp(), c.unitBanner);
    EXPECT_EQ(placements().bannerShown(), c.placementBanner);
    // "BannerShow" is also part of "StartBannerShow", so those lines are taken off. With a
    // placement banner that is 2 - 1 = 1.
    EXPECT_EQ(log.Count("BannerShow") - log.Count("StartBannerShow"), c.placementBanner ? 1 : 0);
    EXPECT_EQ(BannerUp(), c.unitBanner || c.placementBanner);
    // The game's scenes have no banner.
    LoadScene("test/HelpPanelShot");
    Step();
    EXPECT_FALSE(BannerUp());
    EXPECT_FALSE(placements().bannerShown());
    EXPECT_FALSE(UnitBannerUp());
    // The component outlives scene loads. Left alive, it would still be the instance in the next
    // case, in place of a new one started under that case's fill.
    engine::DestroyImmediate(&AdsScript::Instance()->gameObject());
  }
}

TEST_F(MenuBanner, ThePlacementBannerGivesTheMenuBackAfterThirtySeconds) {
  units().SetFill({.available = false});
  LoadScene("MainMenu");
  StepSeconds(3);
  ASSERT_TRUE(placements().bannerShown());
  // This makes 28 s since the load, less than thirty even for a banner shown at once. The next 5 s
  // make 33, past the end of one shown by second 3.
  StepSeconds(25);
  EXPECT_TRUE(placements().bannerShown());
  StepSeconds(5);
  EXPECT_FALSE(placements().bannerShown());
}

TEST_F(MenuBanner, BlockedAdvertsShowNoBanner) {
  AdsScript::blockAds = true;
  LoadScene("MainMenu");
  StepSeconds(4);
  EXPECT_FALSE(BannerUp());
  EXPECT_FALSE(log.Contains("StartBannerShow"));
}

TEST_F(MenuBanner, TheAdvertsComponentOutlivesTheMenuAndStaysOne) {
  LoadScene("MainMenu");
  AdsScript* first = AdsScript::Instance();
  ASSERT_NE(first, nullptr);
  LoadScene("test/HelpPanelShot");
  Step();
  EXPECT_EQ(AdsScript::Instance(), first);
  LoadScene("MainMenu");
  Step();
  EXPECT_EQ(AdsScript::Instance(), first) << "the menu's second copy goes";
  // One for each visit to the menu, although the component that stays is the first visit's.
  EXPECT_EQ(log.Count("StartBannerShow"), 2);
}

}  // namespace
}  // namespace game
