// The game scene's share of the characters' services: the shared knowledge
// with its respawn point, the indoor detector across the street doors with
// every building's probe, the optimiser and the overlay; and the player going
// in through the kiosk's door turns the verdict and the music indoors.
#include <gtest/gtest.h>

#include "ai_test_support.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/data/scene_manager.h"
#include "engine/prefs/preferences.h"
#include "game/ai/ai_data_about_player.h"
#include "game/ai/ai_optimizer.h"
#include "game/ai/stealth_overlay.h"
#include "game/ai/trigger_player_check.h"
#include "game/ai/trigger_reaction_controller.h"
#include "game/audio/audio_controller.h"
#include "game/player/fps_animator_controller.h"
#include "support/result_check.h"

namespace game {
namespace {

using engine::Vector3;

class GameSceneAi : public AiWorldTest {
 protected:
  GameSceneAi() {
    engine::Application::dataPath(HUSHTOWN_DEFAULT_DATA_DIR);
    // A continued game, so the player is on the street at once (a new game plays the intro).
    engine::Preferences::SetInt("IntroComplete", 1);
    EXPECT_TRUE(testing_support::Succeeded(engine::SceneManager::TryLoadScene("Game")));
    Step(2);
  }
  // Steps until the detector's check is over: every probe has had its turn.
  void WaitForCheck() {
    TriggerReactionController* detector = TriggerReactionController::Instance();
    ASSERT_TRUE(detector);
    for (int frame = 0; frame < 120 * 60 && detector->checkInProcess; ++frame) Step();
    ASSERT_FALSE(detector->checkInProcess);
  }
};

TEST_F(GameSceneAi, TheSceneCarriesTheCharactersServices) {
  AIDataAboutPlayer* data = AIDataAboutPlayer::Instance();
  ASSERT_TRUE(data);
  ASSERT_TRUE(data->playerRespawnPoint);
  EXPECT_EQ(data->playerRespawnPoint->gameObject().name(), "PlayerRespawnPoint");
  TriggerReactionController* detector = TriggerReactionController::Instance();
  ASSERT_TRUE(detector);
  // Every probe of the town, the kiosk's among them, and each one put away until a check.
  std::vector<TriggerPlayerCheck*> probes = engine::FindObjectsOfType<TriggerPlayerCheck>(true);
  EXPECT_EQ(detector->triggerPlayerChecks.size(), probes.size());
  bool kiosk = false;
  for (const auto& probe : detector->triggerPlayerChecks) {
    ASSERT_TRUE(probe);
    kiosk = kiosk || probe->gameObject().name() == "KioskProbe";
  }
  EXPECT_TRUE(kiosk);
  EXPECT_TRUE(AI_Optimizer::Instance());
  EXPECT_TRUE(engine::FindObjectOfType<StealthOverlay>());
  ASSERT_TRUE(FPSAnimatorController::Instance());
  EXPECT_EQ(AIDataAboutPlayer::playerTransform.get(),
            &FPSAnimatorController::Instance()->transform());
}

TEST_F(GameSceneAi, ThePlayerOnTheStreetIsOutdoorsAndThroughTheDoorwayIndoors) {
  ASSERT_NO_FATAL_FAILURE(WaitForCheck());  // the first check
  EXPECT_FALSE(TriggerReactionController::indoor());
  EXPECT_TRUE(log.Contains("Indoor False"));
  AudioController* audio = AudioController::Instance();
  ASSERT_TRUE(audio);

  engine::Transform& player = FPSAnimatorController::Instance()->transform();
  player.position(Vector3(-6, 0, 5));  // on the sidewalk before the kiosk's door
  Step(3);
  player.position(Vector3(-8, 0, 5));  // in the doorway
  Step(3);
  player.position(Vector3(-11, 0, 5));  // inside
  // Leaving the door's volume starts a check within a few physics steps (how many depends on
  // how the broadphase happens to hold the town's colliders).
  TriggerReactionController* detector = TriggerReactionController::Instance();
  for (int frame = 0; frame < 30 && !detector->checkInProcess; ++frame) Step();
  EXPECT_TRUE(detector->checkInProcess);
  ASSERT_NO_FATAL_FAILURE(WaitForCheck());
  EXPECT_TRUE(TriggerReactionController::indoor());
  ASSERT_FALSE(audio->indoorMusic.empty());
  EXPECT_EQ(audio->music, audio->indoorMusic);
}

}  // namespace
}  // namespace game
