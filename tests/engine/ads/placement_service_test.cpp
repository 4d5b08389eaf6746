/*
 * Checks the placement service through its listener: when placements become ready, how a show
 * starts and ends, and what happens to shows it refuses. Reports gather as lines in the log, and
 * Ready brings the service to the point where its placements are filled and the log is empty. From
 * there a test shows an advert, ends it by a tap or by letting time pass, and compares the lines.
 * Anything that shapes the filling, such as SetFill or DefinePlacement, is called before
 * Initialize.
 */
#include "engine/ads/placement_service.h"

#include "ads_test_support.h"
#include "engine/core/time.h"

namespace {

using Lines = std::vector<std::string>;

class PlacementServiceTest : public ads_test::AdsWorld {
 protected:
  engine::PlacementService& ads() { return world.GetService<engine::PlacementService>(); }
  // May be called again in the same test, as the rewarded clip's loop does. Adding the same
  // listener twice must then not double its lines, and the wait gives a placement used in the
  // earlier pass time to fill again.
  void Ready() {
    ads().AddListener(&log);
    ads().Initialize("5103871", true);
    StepSeconds(ads().fill().delaySeconds + 0.05);
    log.Take();
  }
  ads_test::ListenerLog log;
};

TEST_F(PlacementServiceTest, PlacementsReportReadyOnceAfterInitialisation) {
  ads().AddListener(&log);
  EXPECT_FALSE(ads().IsReady());
  StepSeconds(1);
  EXPECT_TRUE(log.Take().empty()) << "nothing is ready before the service starts";
  ads().Initialize("5103871", false);
  // The two waits put the default fill delay between 0.2 and 0.6 s: nothing is ready after the
  // first, and all three placements are after the second.
  StepSeconds(0.2);
  EXPECT_FALSE(ads().IsReady("rewardedVideo"));
  StepSeconds(0.4);
  EXPECT_EQ(log.Take(), (Lines{"ready banner", "ready rewardedVideo", "ready video"}));
  // Without a name the question is about the default placement, "video"; an id nobody defined is
  // simply not ready.
  EXPECT_TRUE(ads().IsReady());
  EXPECT_TRUE(ads().IsReady("video"));
  EXPECT_FALSE(ads().IsReady("nothing"));
  StepSeconds(2);
  EXPECT_TRUE(log.Take().empty()) << "a ready report comes once";
}

TEST_F(PlacementServiceTest, AnEmptyServiceIsNeverReadyAndItsShowsFail) {
  ads().SetFill({.available = false});
  ads().AddListener(&log);
  ads().Initialize("5103871", false);
  StepSeconds(3);
  EXPECT_FALSE(ads().IsReady("rewardedVideo"));
  ads().Show("rewardedVideo");
  Lines lines = log.Take();
  ASSERT_EQ(lines.size(), 2u);
  // A refused show gives two lines, and only the last is compared, which leaves the wording of the
  // first open. The log was not emptied after the wait, so the count of two also shows that
  // nothing was reported during it.
  EXPECT_EQ(lines[1], "finish rewardedVideo failed");
  EXPECT_EQ(ads().shown(), nullptr);
}

TEST_F(PlacementServiceTest, TheDefaultCardEndsFinishedWhenClosedAndIsReadyAgainLater) {
  Ready();
  ads().Show();
  EXPECT_EQ(log.Take(), (Lines{"start video"}));
  ASSERT_NE(ads().shown(), nullptr);
  EXPECT_EQ(ads().shown()->kind(), engine::HouseAdvertKind::Card);
  // Showing uses up the fill at once; the placement fills again only after the card has closed,
  // one delay later.
  EXPECT_FALSE(ads().IsReady());
  TapClose(ads().shown());
  // A card has nothing to sit through, so closing it counts as finished, where closing a clip
  // early counts as skipped.
  EXPECT_EQ(log.Take(), (Lines{"finish video finished"}));
  // The finish is reported straight from the tap, but the view is only sure to be gone a frame
  // later.
  Step();
  EXPECT_EQ(ads().shown(), nullptr);
  StepSeconds(ads().fill().delaySeconds + 0.05);
  EXPECT_EQ(log.Take(), (Lines{"ready video"}));
}

TEST_F(PlacementServiceTest, TheRewardedClipEndsAsThePlayerLetsIt) {
  struct Case {
    bool skip;
    const char* expected;
  } cases[] = {{true, "finish rewardedVideo skipped"}, {false, "finish rewardedVideo finished"}};
  for (const Case& c : cases) {
    Ready();
    // The clip plays on real time: the game is paused under it.
    engine::Time::timeScale(0);
    ads().Show("rewardedVideo");
    ASSERT_NE(ads().shown(), nullptr);
    EXPECT_EQ(ads().shown()->kind(), engine::HouseAdvertKind::Clip);
    EXPECT_EQ(ads().shown()->countdownText(), "Reward in 5");
    if (c.skip) {
      StepSeconds(1);
      TapClose(ads().shown());
    } else {
      // After 2.2 s there are 2.8 s left, shown as 3, so the countdown rounds up. The 3 s that
      // follow make 5.2 s in all, past the end of the 5 s clip.
      StepSeconds(2.2);
      EXPECT_EQ(ads().shown()->countdownText(), "Reward in 3");
      StepSeconds(3);
    }
    EXPECT_EQ(log.Take(), (Lines{"start rewardedVideo", c.expected})) << c.expected;
    Step();
    EXPECT_EQ(ads().shown(), nullptr);
    // The scale is global, so it is put back for the next pass.
    engine::Time::timeScale(1);
  }
}

TEST_F(PlacementServiceTest, OneAdvertAtATime) {
  Ready();
  ads().Show();
  ads().Show("rewardedVideo");
  Lines lines = log.Take();
  // One line is the start of the card, and the other two belong to the refused clip.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2], "finish rewardedVideo failed");
  EXPECT_TRUE(ads().IsReady("rewardedVideo")) << "a refused show leaves it ready";
}

TEST_F(PlacementServiceTest, TheBannerShowsAtItsPlaceUntilHidden) {
  Ready();
  ads().BannerSetPosition(engine::StripPlace::TopCenter);
  ads().BannerShow("banner");
  ASSERT_TRUE(ads().bannerShown());
  Step();
  engine::GameObject* strip = engine::GameObject::Find("Banner");
  ASSERT_NE(strip, nullptr);
  engine::Rect r = engine::RectTransformOf(*strip).screenRect();
  // Half of a screen 1920 wide, so the strip is centred.
  EXPECT_NEAR(r.center().x, 960, 1);
  EXPECT_NEAR(r.y + r.height, 1080, 1) << "at the top edge";
  ads().BannerHide();
  Step();
  EXPECT_FALSE(ads().bannerShown());
  // Hiding takes the strip's object out of the scene, so the search by name no longer finds it.
  EXPECT_EQ(engine::GameObject::Find("Banner"), nullptr);
}

TEST_F(PlacementServiceTest, ANamedPlacementTakesItsKind) {
  // Defined before Ready starts the service, so that the new id is filled along with the built-in
  // ones.
  ads().DefinePlacement("hintVideo", engine::PlacementKind::Rewarded);
  Ready();
  ads().Show("hintVideo");
  ASSERT_NE(ads().shown(), nullptr);
  EXPECT_EQ(ads().shown()->kind(), engine::HouseAdvertKind::Clip);
}

}  // namespace
