// Interstitials: the play-time rule, the forced ones, the remote switch, the
// fall-back to the ad-unit service and the pause around its adverts.
#include "ads_fixture.h"

namespace game {
namespace {

class Interstitials : public AdsBase {
 protected:
  // One ShowInterstitial at `gameTime`: whether an advert came up (closed
  // again at once) and LastAdsTime after it.
  bool ShowAt(int gameTime, bool forced) {
    GlobalSettings::GameTime(gameTime);
    AdsScript::ShowInterstitial(forced);
    const bool shown = Shown() != nullptr;
    if (shown) TapClose();
    StepSeconds(1);  // ready again
    return shown;
  }
};

TEST_F(Interstitials, ThePlayTimeRuleCountsFromTheLastAttempt) {
  MakeAds();
  struct Case {
    int gameTime;
    bool forced;
    bool shown;
    int lastAdsTime;
  } steps[] = {
      {100, false, false, 0},    // the first two minutes are free of adverts
      {100, true, true, 100},    // a forced one is not
      {219, false, false, 100},  // less than two minutes since the last
      {220, false, true, 220},  {300, true, true, 300},
      {419, false, false, 300}, {420, false, true, 420},
  };
  for (const Case& c : steps) {
    SCOPED_TRACE("GameTime " + std::to_string(c.gameTime) + (c.forced ? " forced" : ""));
    EXPECT_EQ(ShowAt(c.gameTime, c.forced), c.shown);
    EXPECT_EQ(GlobalSettings::LastAdsTime(), c.lastAdsTime);
  }
}

TEST_F(Interstitials, AnAttemptWithNoAdvertAnywhereStillCounts) {
  placements().SetFill({.available = false});
  units().SetFill({.available = false});
  MakeAds();
  EXPECT_FALSE(ShowAt(300, false));
  EXPECT_EQ(GlobalSettings::LastAdsTime(), 300);
  placements().SetFill({});
  StepSeconds(1);
  EXPECT_FALSE(ShowAt(419, false)) << "the empty attempt at 300 counted";
  EXPECT_TRUE(ShowAt(420, false));
}

TEST_F(Interstitials, TheRemoteSwitchBlocksEvenForcedOnes) {
  MakeAds();
  AdsScript::blockAds = true;
  EXPECT_FALSE(ShowAt(500, false));
  EXPECT_FALSE(ShowAt(500, true));
  GlobalSettings::GameTime(500);
  AdsScript::ShowInterstitialForced();
  EXPECT_EQ(Shown(), nullptr);
  EXPECT_EQ(GlobalSettings::LastAdsTime(), 0) << "a blocked advert is no attempt";
}

TEST_F(Interstitials, ThePlacementServiceComesFirst) {
  MakeAds();
  GlobalSettings::GameTime(200);
  AdsScript::ShowInterstitial(false);
  EXPECT_NE(placements().shown(), nullptr);
  EXPECT_EQ(units().shown(), nullptr);
}

TEST_F(Interstitials, TheAdUnitAdvertPausesTheGameAndTheSoundAndReloadsAfter) {
  struct Case {
    float timeScaleBefore;
    float timeScaleAfter;
  } cases[] = {{1, 1}, {0, 0}};  // a game its pause panel stopped stays stopped
  placements().SetFill({.available = false});
  MakeAds();
  int gameTime = 200;
  for (const Case& c : cases) {
    SCOPED_TRACE("time scale " + std::to_string(c.timeScaleBefore));
    ASSERT_TRUE(AdsScript::interstitial && AdsScript::interstitial->IsLoaded());
    engine::Time::timeScale(c.timeScaleBefore);
    engine::AudioListener::volume(0.7f);
    GlobalSettings::GameTime(gameTime);
    gameTime += 200;
    AdsScript::ShowInterstitial(false);
    ASSERT_NE(units().shown(), nullptr);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_EQ(engine::AudioListener::volume(), 0);
    TapClose();
    EXPECT_EQ(units().shown(), nullptr);
    EXPECT_EQ(engine::Time::timeScale(), c.timeScaleAfter);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.7f);
    StepSeconds(1);
    EXPECT_TRUE(AdsScript::interstitial->IsLoaded()) << "a fresh one is loaded for next time";
  }
}

TEST_F(Interstitials, OneAdsScriptPerRun) {
  AdsScript* first = MakeAds();
  engine::GameObject* second = Make("MoreAds");
  second->AddComponent<AdsScript>();
  Step();
  EXPECT_EQ(AdsScript::Instance(), first);
  EXPECT_EQ(engine::GameObject::Find("MoreAds"), nullptr) << "the copy's object is gone";
}

}  // namespace
}  // namespace game
