// Where the rest of the game asks for adverts, end to end in the headless
// world: doors in the door hall, the end of a catch, the help panel and its
// hint entries, the storyline hiding the banner, and the level's advert volumes.
#include <gtest/gtest.h>

#include "ads_fixture.h"
#include "engine/data/scene_manager.h"
#include "engine/physics/box_collider.h"
#include "engine/ui/find_element.h"
#include "game/ads_shop/ads_trigger_helper.h"
#include "game/ai/ai_data_about_player.h"
#include "game/interactives/automatic_door_system.h"
#include "game/interactives/door_hooks.h"
#include "game/player/fps_animator_controller.h"
#include "game/player/player_hooks.h"
#include "game/story/story_street_fixture.h"
#include "support/result_check.h"

namespace game {
namespace {

using engine::Vector3;

class DoorAdverts : public AdsBase {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testing_support::Succeeded(engine::SceneManager::TryLoadScene("test/DoorsHall")));
    Step(20);
    body = FPSAnimatorController::Instance();
    ASSERT_TRUE(body);
    // The scene has already run for twenty frames, so the last advert time goes back to 0 and the
    // hooks are installed again. The play times in the tests then count from a known start.
    ResetAdverts();
    MakeAds();
  }
  // Moves the player without walking. The frames after the move let the door volumes notice that
  // the body has come in or gone out.
  void PlacePlayer(Vector3 at) {
    body->gameObject().transform().position(at);
    Step(2);
  }
  FPSAnimatorController* body = nullptr;
};

TEST_F(DoorAdverts, PassingADoorAfterTwoMinutesOfPlayShowsAnInterstitial) {
  struct Case {
    int gameTime;
    // From a last advert at 0, 100 is too early and 130 shows one. Then 200 is only 70 after that
    // and refused, while 260 is 130 after it and shows the next.
    bool shown;
  } passes[] = {{100, false}, {130, true}, {200, false}, {260, true}};
  for (const Case& c : passes) {
    SCOPED_TRACE("GameTime " + std::to_string(c.gameTime));
    GlobalSettings::GameTime(c.gameTime);
    PlacePlayer({0, 0, 4});  // into the red door's volume
    EXPECT_EQ(ShownAdvert() != nullptr, c.shown);
    if (ShownAdvert()) TapAdvertClose();
    // The way out is at the same play time, so it brings no second advert: just after one at 130
    // the difference is 0. The player must be outside again for the next pass to count as an
    // entry.
    PlacePlayer({0, 0, -3});  // and back out
    StepSeconds(1);
  }
}

TEST_F(DoorAdverts, NoDoorAdvertDuringAPursuitOrACatch) {
  // 300 would satisfy the play-time rule, so a refusal here comes from the pursuit alone.
  GlobalSettings::GameTime(300);
  AIDataAboutPlayer::pursuit = true;
  PlacePlayer({0, 0, 4});
  EXPECT_EQ(ShownAdvert(), nullptr);
  // The flag is static and would carry over into later tests.
  AIDataAboutPlayer::pursuit = false;
  // An attempt would have stored 300 even with no advert to show, so 0 means the door never asked.
  EXPECT_EQ(GlobalSettings::LastAdsTime(), 0);
}

TEST_F(AdsBase, TheEndOfACatchForcesAnInterstitialAndTheDoorsHookKeepsTheRule) {
  MakeAds();
  // 50 lies inside the first two minutes, which tells the two hooks apart: the door's is refused
  // and the catch's is not.
  GlobalSettings::GameTime(50);
  ASSERT_TRUE(DoorHooks::Get().showInterstitial);
  DoorHooks::Get().showInterstitial();
  EXPECT_EQ(ShownAdvert(), nullptr) << "a door keeps to the play-time rule";
  ASSERT_TRUE(PlayerHooks::Get().showInterstitialForced);
  PlayerHooks::Get().showInterstitialForced();
  EXPECT_NE(ShownAdvert(), nullptr) << "a catch does not";
  // Forced adverts move the clock of the rule too.
  EXPECT_EQ(GlobalSettings::LastAdsTime(), 50);
}

// The trigger methods are called directly with a collider, so no body has to be moved through the
// volume and each case differs only in who comes and in what state.
TEST_F(AdsBase, TheLevelsAdvertVolumeOffersOneOnlyToThePlayerOutsideAPursuitOrACatch) {
  MakeAds();
  engine::GameObject* volume = Make("AdsVolume");
  volume->AddComponent<engine::BoxCollider>()->isTrigger = true;
  auto* helper = volume->AddComponent<AdsTriggerHelper>();
  engine::GameObject* player = Make("Player");
  auto* playerCollider = player->AddComponent<engine::BoxCollider>();
  player->AddComponent<FPSAnimatorController>();
  auto* data = Make("AIData")->AddComponent<AIDataAboutPlayer>();
  auto* stranger = Make("Cat")->AddComponent<engine::BoxCollider>();
  struct Case {
    const char* what;
    engine::Collider* who;
    bool pursuit;
    bool catching;
    bool exit;
    bool shown;
  } cases[] = {
      {"the player walks in", playerCollider, false, false, false, true},
      {"the player walks out", playerCollider, false, false, true, true},
      {"a pursuit", playerCollider, true, false, false, false},
      {"a catch", playerCollider, false, true, false, false},
      {"somebody else", stranger, false, false, false, false},
  };
  // Play time grows by 200 for each case, more than the 120 the rule asks for. The rule would
  // therefore allow every case, and a refusal must come from the pursuit, the catch or the
  // stranger.
  int gameTime = 200;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GlobalSettings::GameTime(gameTime);
    gameTime += 200;
    AIDataAboutPlayer::pursuit = c.pursuit;
    data->catchUpInProcess = c.catching;
    if (c.exit)
      helper->OnTriggerExit(*c.who);
    else
      helper->OnTriggerEnter(*c.who);
    EXPECT_EQ(ShownAdvert() != nullptr, c.shown);
    if (ShownAdvert()) TapAdvertClose();
    StepSeconds(1);
  }
  // Pursuit is static, so it is put back for the tests that follow.
  AIDataAboutPlayer::pursuit = false;
  data->catchUpInProcess = false;
}

// The story street with the game's advert component.
class HelpPanelAdverts : public StoryStreet {
 protected:
  void SetUp() override {
    StoryStreet::SetUp();
    ResetAdverts();  // the street's fixture starts from empty story hooks
    // This fixture does not derive from AdsBase, so it makes the component by hand and gives it
    // the same second to get its adverts ready as MakeAds does.
    Make("Ads")->AddComponent<AdsScript>();
    StepSeconds(1);
  }
  // The advert settings are static, and AdsBase's own clean-up does not run for this fixture.
  ~HelpPanelAdverts() override { ResetAdverts(); }
};

TEST_F(HelpPanelAdverts, TheHintButtonPlaysARewardedAdvertThenShowsTheQuestsMarkers) {
  story->StartQuest("VaultCode");
  Quest* quest = story->FindActiveQuest("VaultCode");
  ASSERT_TRUE(quest && !quest->questHintImages.empty());
  // Reads the marker afresh at each call, so one lambda serves before, during and after the clip.
  auto markerShown = [&] { return quest->questHintImages[0]->gameObject().activeSelf(); };
  // Skipped first: no markers.
  Entry("VaultCode")->hintButton->onClick.Invoke();
  ASSERT_NE(ShownAdvert(), nullptr);
  // An interstitial would also make ShownAdvert non-null; the kind shows that this is the rewarded
  // clip.
  EXPECT_EQ(ShownAdvert()->kind(), engine::HouseAdvertKind::Clip);
  TapAdvertClose();
  Step();
  EXPECT_FALSE(markerShown()) << "a skipped clip gives no hint";
  StepSeconds(1);
  // Watched to the end: the markers.
  Entry("VaultCode")->hintButton->onClick.Invoke();
  ASSERT_NE(ShownAdvert(), nullptr);
  StepSeconds(2);
  EXPECT_FALSE(markerShown()) << "not before the clip ends";
  // Together with the 2 s above this runs two seconds past the clip's end.
  StepSeconds(engine::kHouseClipSeconds);
  Step();
  EXPECT_EQ(ShownAdvert(), nullptr);
  EXPECT_TRUE(markerShown());
  // The button was pressed twice but only the watched clip is logged as rewarded.
  EXPECT_EQ(log.Count("Reward the player"), 1);
}

TEST_F(HelpPanelAdverts, TheGhostEntryPaysWithGhostModeAfterTheClip) {
  HintSlot* ghost = engine::FindChildComponent<HintSlot>(
      HelpPanelController::Instance()->transform(), "GhostModeSlot");
  ASSERT_TRUE(ghost && ghost->ghostModeHint);
  HelpPanelController::Instance()->OpenPanel();
  StepSeconds(0.5);
  if (ShownAdvert()) TapAdvertClose();  // the panel's own interstitial, if the rule allowed one
  ghost->hintButton->onClick.Invoke();
  AIDataAboutPlayer* ai = AIDataAboutPlayer::Instance();
  ASSERT_TRUE(ai);
  ASSERT_NE(ShownAdvert(), nullptr);
  // The clip has to play to its end, as a skipped one pays nothing.
  StepSeconds(engine::kHouseClipSeconds + 0.2);
  Step();
  EXPECT_TRUE(ai->ghostMode);
}

TEST_F(HelpPanelAdverts, OpeningTheHelpPanelOffersAnInterstitialUnderTheRule) {
  for (int gameTime : {60, 200}) {
    SCOPED_TRACE("GameTime " + std::to_string(gameTime));
    GlobalSettings::GameTime(gameTime);
    HelpPanelController::Instance()->OpenPanel();
    Step();
    // The comparison with 120 holds because the last advert time is still 0: the refused opening
    // at 60 leaves it unchanged, so 200 counts from the start.
    EXPECT_EQ(ShownAdvert() != nullptr, gameTime >= 120);
    if (ShownAdvert()) TapAdvertClose();
    StepSeconds(1.5);  // the panel finishes opening before it can close
    ASSERT_TRUE(HelpPanelController::Instance()->panelIsActive);
    HelpPanelController::Instance()->ClosePanel();
    // Gives the panel time to finish closing, so that the next round opens it from the closed
    // state.
    StepSeconds(1.5);
  }
}

TEST_F(HelpPanelAdverts, TheStorysBannerHideTakesTheBannerDown) {
  engine::PlacementService& placements = world.GetService<engine::PlacementService>();
  // The banner is put up straight through the service, under the placement name from the
  // component's settings, so the test needs neither the menu nor its delay.
  placements.BannerShow(AdsScript::Instance()->settings().bannerPlacement);
  ASSERT_TRUE(placements.bannerShown());
  ASSERT_TRUE(StoryHooks::Get().bannerHide);
  StoryHooks::Get().bannerHide();
  EXPECT_FALSE(placements.bannerShown());
}

}  // namespace
}  // namespace game
