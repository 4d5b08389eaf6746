// Leaving the shipped pause panel offers the forced interstitial, whatever the
// play time, unless the remote switch blocks adverts.
#include <gtest/gtest.h>

#include "ads_fixture.h"
#include "engine/data/assets.h"
#include "engine/data/prefab.h"
#include "game/hud/pause_panel_controller.h"
#include "support/result_check.h"

namespace game {
namespace {

class PauseAdverts : public AdsBase {
 protected:
  void SetUp() override {
    for (const char* path : {"prefabs/hud.json", "prefabs/pause_panel.json"}) {
      auto prefab = engine::Assets::Get<engine::Prefab>(path);
      ASSERT_TRUE(testing_support::Succeeded(prefab)) << path;
      ASSERT_NE(engine::Instantiate(**prefab), nullptr) << path;
    }
    Step();
    pause = PausePanelController::Instance();
    ASSERT_NE(pause, nullptr);
    MakeAds();
  }
  void Open() {
    pause->PauseStart();
    StepSeconds(1);
    ASSERT_TRUE(pause->panelIsActive);
  }
  PausePanelController* pause = nullptr;
};

TEST_F(PauseAdverts, ContinuingFromThePanelShowsTheForcedInterstitialUnlessBlocked) {
  for (bool blocked : {false, true}) {
    SCOPED_TRACE(blocked ? "blocked" : "allowed");
    AdsScript::blockAds = blocked;
    GlobalSettings::GameTime(50);  // inside the first two minutes: only a forced one shows
    Open();
    pause->PauseFinish();
    EXPECT_EQ(ShownAdvert() != nullptr, !blocked);
    if (ShownAdvert()) TapAdvertClose();
    StepSeconds(1.5);
    EXPECT_FALSE(pause->panelIsActive);
  }
}

}  // namespace
}  // namespace game
