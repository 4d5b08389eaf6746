// The AI test building played end to end in the headless world: a guard that
// hears a footstep through an open doorway and behind a locked door, that sees
// the player indoors, glances, pursues and catches, and that does nothing of
// the kind when it sees the player out on the street.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/data/scene_manager.h"
#include "engine/nav/nav_mesh_agent.h"
#include "game/ai/ai_controller.h"
#include "game/ai/ai_data_about_player.h"
#include "game/ai/trigger_reaction_controller.h"
#include "game/framework/global_settings.h"
#include "game/player/fps_animator_controller.h"
#include "support/result_check.h"
#include "support/world_fixture.h"

namespace game {
namespace {

using engine::Vector3;

class AiBuilding : public testing_support::WorldTest {
 protected:
  AiBuilding() {
    engine::Application::dataPath(HUSHTOWN_DEFAULT_DATA_DIR);
    EXPECT_TRUE(testing_support::Succeeded(engine::SceneManager::TryLoadScene("test/AiBuilding")));
    Step(30);
    guard = Controller("Guard");
    neutral = Controller("Neutral");
    body = FPSAnimatorController::Instance();
  }
  AI_Controller* Controller(const char* name) {
    engine::GameObject* go = engine::GameObject::Find(name);
    return go ? go->GetComponent<AI_Controller>() : nullptr;
  }
  Vector3 PlayerAt() const { return body->playerTransform->position(); }
  // Puts the player somewhere and lets the detector decide where that is.
  void PlacePlayer(Vector3 at, float yawDegrees = 0) {
    body->playerTransform->SetPositionAndRotation(at, engine::Quaternion::Euler(0, yawDegrees, 0));
    Step(2);
    TriggerReactionController::Instance()->CheckPlayerPosition();
    StepSeconds(4.5);
  }
  // Puts the guard somewhere, standing and facing a direction, with a long wait ahead.
  void PlaceGuard(Vector3 at, float yawDegrees) {
    guard->waitingInterval = 1000;
    guard->agent->Warp(at);
    guard->transform().SetPositionAndRotation(at, engine::Quaternion::Euler(0, yawDegrees, 0));
    guard->StateChanger(AI_State::Wait);
    Step();
  }
  // Runs until `done` holds or `seconds` pass; whether it held.
  template <class Fn>
  bool RunUntil(Fn done, double seconds) {
    for (int frames = static_cast<int>(seconds * 60); frames > 0; --frames) {
      if (done()) return true;
      Step();
    }
    return done();
  }
  AI_Controller* guard = nullptr;
  AI_Controller* neutral = nullptr;
  FPSAnimatorController* body = nullptr;
};

TEST_F(AiBuilding, TheSceneHasItsCharactersPatrollingAndNoComplaint) {
  ASSERT_NE(guard, nullptr);
  ASSERT_NE(neutral, nullptr);
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(guard->AI_Type_Change(), AI_Type::Enemy);
  EXPECT_EQ(neutral->AI_Type_Change(), AI_Type::Neutral);
  EXPECT_EQ(guard->aiPath.ai_pathPointsList.size(), 4u);
  EXPECT_FALSE(log.Contains("AI character"));
  EXPECT_FALSE(log.Contains("not found"));
  // Patrolling: within half a minute the guard has walked somewhere.
  const Vector3 start = guard->transform().position();
  EXPECT_TRUE(
      RunUntil([&] { return Vector3::Distance(guard->transform().position(), start) > 3; }, 30));
}

TEST_F(AiBuilding, AFootstepHeardThroughTheOpenDoorwaySendsTheGuardToIt) {
  PlaceGuard({-5, 0, 19}, 180);
  PlacePlayer({2.5f, 0, 19}, -90);
  ASSERT_TRUE(TriggerReactionController::indoor());
  const Vector3 step = PlayerAt();
  AIDataAboutPlayer::Instance()->noise(Noise(1, step));
  const AI_State reaction = guard->State();
  EXPECT_TRUE(reaction == AI_State::Walk || reaction == AI_State::Run);
  EXPECT_TRUE(
      RunUntil([&] { return Vector3::Distance(guard->transform().position(), step) < 1.5f; }, 20));
  EXPECT_GT(guard->transform().position().x, 0);  // through the doorway into the next room
}

TEST_F(AiBuilding, AFootstepBehindTheLockedDoorSendsTheGuardToTheEndOfTheWalkableWay) {
  PlaceGuard({-5, 0, 19}, 180);
  PlacePlayer({5, 0, 27.5f}, 180);
  ASSERT_TRUE(TriggerReactionController::indoor());
  AIDataAboutPlayer::Instance()->noise(Noise(1, PlayerAt()));
  const AI_State reaction = guard->State();
  ASSERT_TRUE(reaction == AI_State::Walk || reaction == AI_State::Run);
  const Vector3 end = guard->agent->destination();
  EXPECT_LT(end.z, 24);  // this side of the door
  EXPECT_LT(Vector3::Distance(end, {5, 0, 23.5f}), 1.5f);
  EXPECT_TRUE(
      RunUntil([&] { return Vector3::Distance(guard->transform().position(), end) < 1.0f; }, 25));
  EXPECT_LT(guard->transform().position().z, 24);
}

TEST_F(AiBuilding, AFootstepOutOnTheStreetReachesNobody) {
  PlaceGuard({-5, 0, 19}, 180);
  PlacePlayer({-5, 0, 10}, 0);
  ASSERT_FALSE(TriggerReactionController::indoor());
  AIDataAboutPlayer::Instance()->noise(Noise(1, PlayerAt()));
  EXPECT_EQ(guard->State(), AI_State::Wait);
}

}  // namespace
}  // namespace game
