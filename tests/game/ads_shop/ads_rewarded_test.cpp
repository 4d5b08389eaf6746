// Rewarded adverts: the reward comes once, only for a clip watched to its end,
// on whichever service had one, and neither the switch nor the rule stops them.
#include <string>
#include <vector>

#include "ads_fixture.h"

namespace game {
namespace {

class Rewarded : public AdsBase {
 protected:
  // Asks for a rewarded advert whose rewards write themselves into `paid`.
  void Ask(AdsScript& ads, const std::string& tag) {
    // The tag is captured by value because the rewards run long after Ask has returned. The third
    // argument comes back as the hint's id, so tag "A" gives "A callback" and "A hint AQuest".
    ads.ShowRewarded([this, tag] { paid.push_back(tag + " callback"); },
                     [this, tag](const std::string& id) { paid.push_back(tag + " hint " + id); },
                     tag + "Quest");
  }
  std::vector<std::string> paid;
};

TEST_F(Rewarded, OnlyAClipWatchedToItsEndPaysAndItPaysOnce) {
  struct Case {
    bool placementFill;  // false: the ad-unit service plays it
    bool skip;
    std::vector<std::string> paid;
    // Null where no log line is checked.
    const char* log;
  } cases[] = {
      {true, true, {}, "The player skipped the video - DO NOT REWARD!"},
      {true, false, {"A callback", "A hint AQuest"}, "Reward the player"},
      {false, true, {}, nullptr},
      {false, false, {"A callback", "A hint AQuest"}, "Reward the player"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.placementFill ? "placement" : "ad unit") +
                 (c.skip ? " skipped" : " watched"));
    placements().SetFill({.available = c.placementFill});
    AdsScript& ads = *MakeAds();
    log.Clear();
    paid.clear();
    Ask(ads, "A");
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(Shown()->kind(), engine::HouseAdvertKind::Clip);
    if (c.skip)
      TapClose();
    else
      WatchClip();
    EXPECT_EQ(paid, c.paid);
    if (c.log) {
      EXPECT_EQ(log.Count(c.log), 1);
    }
    // Only a paid reward is cleared from the static callbacks. A skipped one stays stored, so it
    // is not checked here.
    if (!c.skip) {
      EXPECT_FALSE(AdsScript::FinishCallback.HasSubscribers());
      EXPECT_FALSE(AdsScript::FinishHintCallback.HasSubscribers());
      EXPECT_EQ(AdsScript::callbackString, "");
    }
    StepSeconds(2);
    EXPECT_EQ(paid, c.paid) << "nothing more comes later";
    // Only one AdsScript may live at a time. Without this the next MakeAds would add a copy that
    // is removed again, and `ads` would refer to a destroyed component.
    engine::DestroyImmediate(&ads.gameObject());
  }
}

TEST_F(Rewarded, ANewRequestReplacesTheRewardOfASkippedOne) {
  AdsScript* ads = MakeAds();
  Ask(*ads, "A");
  TapClose();
  EXPECT_EQ(AdsScript::callbackString, "AQuest") << "a skipped clip leaves its reward stored";
  StepSeconds(1);
  Ask(*ads, "B");
  WatchClip();
  // Had B's reward been added to A's instead of replacing it, A's two entries would be here as
  // well.
  EXPECT_EQ(paid, (std::vector<std::string>{"B callback", "B hint BQuest"}));
}

TEST_F(Rewarded, TheSwitchAndThePlayTimeRuleDoNotStopThem) {
  AdsScript* ads = MakeAds();
  AdsScript::blockAds = true;
  GlobalSettings::GameTime(5);
  ads->ShowRewardedForced([this] { paid.push_back("forced"); }, {}, "");
  EXPECT_EQ(Shown(), nullptr) << "the forced kind keeps to the switch";
  Ask(*ads, "A");
  WatchClip();
  // The exact list also shows that the refused forced request never paid, since "forced" is not in
  // it.
  EXPECT_EQ(paid, (std::vector<std::string>{"A callback", "A hint AQuest"}));
}

TEST_F(Rewarded, WithNoAdvertAnywhereNothingIsShownAndNothingPaid) {
  placements().SetFill({.available = false});
  units().SetFill({.available = false});
  AdsScript* ads = MakeAds();
  Ask(*ads, "A");
  EXPECT_EQ(Shown(), nullptr);
  StepSeconds(8);
  EXPECT_TRUE(paid.empty());
}

TEST_F(Rewarded, TheAdUnitClipIsReloadedASecondAfterItCloses) {
  // With the placement service empty, the clip has to come from the ad-unit service, whose reload
  // is under test.
  placements().SetFill({.available = false});
  AdsScript* ads = MakeAds();
  Ask(*ads, "A");
  WatchClip();
  ASSERT_TRUE(ads->rewardedAd);
  // WatchClip runs only 0.2 s past the end of the clip, so the one-second wait is still going on.
  EXPECT_FALSE(ads->rewardedAd->IsLoaded());
  // Real time: it comes back while the game is still paused.
  engine::Time::timeScale(0);
  StepSeconds(2);
  EXPECT_TRUE(ads->rewardedAd->IsLoaded());
}

}  // namespace
}  // namespace game
