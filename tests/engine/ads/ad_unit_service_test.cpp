/*
 * Runs interstitials, rewarded clips and banner views through the ad unit service in stepped
 * frames and checks which reports each one gives and in what order. Watch ties an advert's
 * callbacks to one shared list of lines, and Take empties that list, so a comparison sees just
 * what happened since the last Take. An advert shows only once its load has arrived, so the tests
 * load, wait out the fill delay, and then show.
 */
#include "engine/ads/ad_unit_service.h"

#include "ads_test_support.h"

namespace {

using Lines = std::vector<std::string>;

class AdUnitServiceTest : public ads_test::AdsWorld {
 protected:
  engine::AdUnitService& units() { return world.GetService<engine::AdUnitService>(); }
  // The delay is read from the service at each call, so the wait still fits after SetFill; the
  // extra 0.05 s carries it past the moment the load lands.
  void WaitLoad() { StepSeconds(units().fill().delaySeconds + 0.05); }

  template <class Ad>
  void Watch(Ad& ad) {
    ad.onAdLoaded = [this] { lines.push_back("loaded"); };
    ad.onAdFailedToLoad = [this](const std::string& why) { lines.push_back("failed " + why); };
    // The requires checks are settled per advert type, so a type without this callback, or without
    // the reward one below, still compiles with the same helper.
    if constexpr (requires { ad.onAdOpening; })
      ad.onAdOpening = [this] { lines.push_back("opening"); };
    ad.onAdClosed = [this] { lines.push_back("closed"); };
    if constexpr (requires { ad.onUserEarnedReward; })
      ad.onUserEarnedReward = [this](const engine::Reward&) { lines.push_back("reward"); };
  }
  Lines Take() {
    Lines out;
    // The swap leaves the member empty, so a line is handed out once.
    out.swap(lines);
    return out;
  }
  Lines lines;
};

TEST_F(AdUnitServiceTest, InitialisationCompletesOnTheNextFrame) {
  bool done = false;
  units().Initialize([&] { done = true; });
  EXPECT_FALSE(done);
  Step();
  EXPECT_TRUE(done);
  EXPECT_TRUE(units().isInitialized());
}

TEST_F(AdUnitServiceTest, ALoadIsReportedAfterItsDelayOrFailsWithoutFill) {
  for (bool fill : {true, false}) {
    // The unnamed fill settings, the delay among them, keep their defaults, and WaitLoad then
    // reads that delay.
    units().SetFill({.available = fill});
    auto ad = engine::InterstitialAd::Create("unit/interstitial");
    Watch(*ad);
    ad->LoadAd(engine::AdRequest{});
    Step();
    // One frame is shorter than the delay, so neither outcome may be reported yet.
    EXPECT_TRUE(Take().empty());
    WaitLoad();
    EXPECT_EQ(Take(), fill ? Lines{"loaded"} : Lines{"failed No fill"});
    EXPECT_EQ(ad->IsLoaded(), fill);
  }
}

TEST_F(AdUnitServiceTest, AnInterstitialOpensOnceAndClosesWhenThePlayerClosesIt) {
  auto ad = engine::InterstitialAd::Create("unit/interstitial");
  Watch(*ad);
  ad->Show();
  EXPECT_TRUE(Take().empty()) << "nothing shows before it has loaded";
  ad->LoadAd(engine::AdRequest{});
  WaitLoad();
  // Drops the "loaded" line, so that the next comparison holds only what Show brings.
  Take();
  ad->Show();
  EXPECT_EQ(Take(), (Lines{"opening"}));
  // Opening uses up the load at once, while the card is still on screen; another show would need
  // another LoadAd.
  EXPECT_FALSE(ad->IsLoaded()) << "an advert is shown once";
  ASSERT_NE(units().shown(), nullptr);
  EXPECT_EQ(units().shown()->kind(), engine::HouseAdvertKind::Card);
  TapClose(units().shown());
  EXPECT_EQ(Take(), (Lines{"closed"}));
}

TEST_F(AdUnitServiceTest, ARewardedClipRewardsOnlyWhenWatchedToTheEnd) {
  struct Case {
    bool skip;
    // Both endings report "closed"; the reward comes only for the full clip, and before the
    // closing.
    Lines expected;
  } cases[] = {{true, {"opening", "closed"}}, {false, {"opening", "reward", "closed"}}};
  for (const Case& c : cases) {
    auto ad = engine::RewardedAd::Create("unit/rewarded");
    Watch(*ad);
    ad->LoadAd(engine::AdRequest{});
    WaitLoad();
    Take();
    ad->Show();
    ASSERT_NE(units().shown(), nullptr);
    EXPECT_EQ(units().shown()->kind(), engine::HouseAdvertKind::Clip);
    if (c.skip)
      TapClose(units().shown());
    else
      StepSeconds(engine::kHouseClipSeconds + 0.1);
    EXPECT_EQ(Take(), c.expected);
    Step();
  }
}

TEST_F(AdUnitServiceTest, ADroppedAdvertReportsNothing) {
  auto ad = engine::InterstitialAd::Create("unit/interstitial");
  Watch(*ad);
  ad->LoadAd(engine::AdRequest{});
  // Gives up the test's handle while the load is still waiting, so the pending report has no
  // advert left to call.
  ad.reset();
  WaitLoad();
  EXPECT_TRUE(Take().empty());
}

TEST_F(AdUnitServiceTest, ABannerViewShowsAtTheTopAndHides) {
  auto banner =
      engine::BannerView::Create("unit/banner", engine::AdSize::Banner(), engine::AdPosition::Top);
  Watch(*banner);
  banner->Show();
  EXPECT_FALSE(banner->isShown()) << "not before it has loaded";
  banner->LoadAd(engine::AdRequest{});
  WaitLoad();
  EXPECT_EQ(Take(), (Lines{"loaded"}));
  banner->Show();
  ASSERT_TRUE(banner->isShown());
  Step();
  engine::Rect r = engine::RectTransformOf(*engine::GameObject::Find("Banner")).screenRect();
  // The screen is 1080 high with y growing upwards, so bottom plus height gives the top edge.
  EXPECT_NEAR(r.y + r.height, 1080, 1);
  banner->Hide();
  EXPECT_FALSE(banner->isShown());
  banner->Show();
  EXPECT_TRUE(banner->isShown()) << "a hidden banner shows again";
  banner->Destroy();
  EXPECT_FALSE(banner->isShown());
  banner->Show();
  EXPECT_FALSE(banner->isShown()) << "a destroyed banner is gone for good";
}

}  // namespace
