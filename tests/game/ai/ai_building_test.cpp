// The AI test building played end to end in the headless world: a guard that
// hears a footstep through an open doorway and behind a locked door, that sees
// the player indoors, glances, pursues and catches, and that does nothing of
// the kind when it sees the player out on the street.
#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <vector>

#include "ai_test_support.h"
#include "engine/anim/animator.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/data/scene_manager.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collision.h"
#include "engine/physics/sphere_collider.h"
#include "game/ai/ai_controller.h"
#include "game/ai/ai_data_about_player.h"
#include "game/ai/ai_raycaster.h"
#include "game/ai/trigger_reaction_controller.h"
#include "game/framework/global_settings.h"
#include "game/hud/canvas_ui_controller.h"
#include "game/player/fps_animator_controller.h"
#include "support/result_check.h"

namespace game {
namespace {

using engine::Vector3;

class AiBuilding : public AiWorldTest {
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
  // Hearing alone: the guard's eyes closed, so the player it walks up to does not start a chase.
  void Blindfold() { guard->GetComponent<AI_Raycaster>()->enabled(false); }
  // Every state the guard enters, with the game time it entered it.
  void RecordStates() {
    guard->e_StateChanged.Subscribe(&changes, [this] {
      changes.push_back({guard->State(), engine::Time::timeAsDouble()});
    });
  }
  double EnteredAt(AI_State state) const {
    for (const auto& c : changes)
      if (c.first == state) return c.second;
    return -1;
  }
  std::vector<std::pair<AI_State, double>> changes;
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
  Blindfold();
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
  Blindfold();
  PlaceGuard({-5, 0, 19}, 180);
  PlacePlayer({5, 0, 27.5f}, 180);
  ASSERT_TRUE(TriggerReactionController::indoor());
  AIDataAboutPlayer::Instance()->noise(Noise(1, PlayerAt()));
  const AI_State reaction = guard->State();
  ASSERT_TRUE(reaction == AI_State::Walk || reaction == AI_State::Run);
  const Vector3 end = guard->agent->destination();
  EXPECT_LT(end.z, 24);  // this side of the door
  EXPECT_LT(Vector3::Distance(end, {5, 0, 23.5f}), 1.5f);
  bool braked = false;
  EXPECT_TRUE(RunUntil(
      [&] {
        braked |= guard->brakeInProcess;
        return Vector3::Distance(guard->transform().position(), end) < 1.0f;
      },
      25));
  EXPECT_LT(guard->transform().position().z, 24);
  EXPECT_TRUE(braked);  // it stopped in front of the door on its way
}

TEST_F(AiBuilding, AFootstepOutOnTheStreetReachesNobody) {
  PlaceGuard({-5, 0, 19}, 180);
  PlacePlayer({-5, 0, 10}, 0);
  ASSERT_FALSE(TriggerReactionController::indoor());
  AIDataAboutPlayer::Instance()->noise(Noise(1, PlayerAt()));
  EXPECT_EQ(guard->State(), AI_State::Wait);
}

TEST_F(AiBuilding, AGuardSeesThePlayerIndoorsGlancesPursuesCatchesAndThePlayerWakesOutside) {
  PlaceGuard({-5, 0, 17}, 0);
  AIDataAboutPlayer* data = AIDataAboutPlayer::Instance();
  int startedCount = 0, finishedCount = 0, catchEnded = 0;
  AIDataAboutPlayer::e_pursuitStarted.Subscribe(&startedCount, [&] { ++startedCount; });
  AIDataAboutPlayer::e_pursuitFinished.Subscribe(&finishedCount, [&] { ++finishedCount; });
  AIDataAboutPlayer::e_CatchUpFinished.Subscribe(&catchEnded, [&] { ++catchEnded; });
  RecordStates();
  PlacePlayer({-5, 0, 24}, 180);  // in the same room, straight ahead of the guard
  ASSERT_TRUE(TriggerReactionController::indoor());

  ASSERT_TRUE(RunUntil([&] { return guard->State() == AI_State::Catch; }, 8));
  ASSERT_GT(EnteredAt(AI_State::Seek), 0);
  EXPECT_NEAR(EnteredAt(AI_State::Pursuit) - EnteredAt(AI_State::Seek), 1.0, 0.05);
  EXPECT_EQ(startedCount, 1);
  EXPECT_TRUE(data->CathchUpInProcess());
  EXPECT_EQ(finishedCount, 1);  // the catch is not a pursuit
  EXPECT_TRUE(body->GetCatchUp());

  // The player's side ends the catch: respawned outside, saved, the flag cleared.
  bool flashed = false;
  ASSERT_TRUE(RunUntil(
      [&] {
        engine::Animator* blink = CanvasUIController::Instance()->photoBlink.get();
        flashed |= blink && blink->GetBool("blink");
        return !data->CathchUpInProcess();
      },
      20));
  EXPECT_TRUE(flashed);  // the pursuer's photo flash
  EXPECT_EQ(catchEnded, 1);
  const engine::Transform* respawn = data->playerRespawnPoint.get();
  ASSERT_NE(respawn, nullptr);
  EXPECT_LT(Vector3::Distance(PlayerAt(), respawn->position()), 0.2f);
  EXPECT_TRUE(std::filesystem::exists(GlobalSettings::SaveFilePath()));
  // The guard, meanwhile put back at the start of its patrol, returns to waiting.
  ASSERT_TRUE(RunUntil([&] { return guard->State() == AI_State::Wait; }, 10));
  const engine::Transform* first = guard->aiPath.ai_pathPointsList.front().get();
  EXPECT_LT(Vector3::Distance(guard->transform().position(), first->position()), 0.6f);
  // Respawned outdoors, the check that follows the catch finds the player outside.
  StepSeconds(4.5);
  EXPECT_FALSE(TriggerReactionController::indoor());
}

TEST_F(AiBuilding, TheSameSightingFromTheStreetStartsNothing) {
  PlaceGuard({-5, 0, 17}, 180);  // looking out through the doorway
  PlacePlayer({-5, 0, 9}, 0);
  ASSERT_FALSE(TriggerReactionController::indoor());
  ASSERT_TRUE(RunUntil([&] { return guard->onTarget; }, 1));
  StepSeconds(3);
  EXPECT_TRUE(guard->onTarget);
  EXPECT_EQ(guard->State(), AI_State::Wait);
  EXPECT_FALSE(AIDataAboutPlayer::Instance()->OnPursuit());
}

TEST_F(AiBuilding, TheNeutralSeesThePlayerAndGoesOnWithItsOwnBusiness) {
  neutral->waitingInterval = 1000;
  neutral->StateChanger(AI_State::Wait);
  PlacePlayer({4, 0, 17}, 0);
  ASSERT_TRUE(TriggerReactionController::indoor());
  StepSeconds(2);
  EXPECT_EQ(neutral->State(), AI_State::Wait);
}

TEST_F(AiBuilding, AHumanGuardHitByAnElectroBulletPlaysItsStunAndGetsUp) {
  PlaceGuard({-5, 0, 20}, 0);
  guard->busyTime = 3;
  engine::GameObject* bullet = engine::GameObject::Create("Bullet");
  bullet->tag("ElectroBullet");
  engine::Collision hit;
  hit.collider = bullet->AddComponent<engine::SphereCollider>();
  guard->OnCollisionEnter(hit);
  ASSERT_EQ(guard->State(), AI_State::Busy);
  engine::GameObject* effect = guard->busyObj.get();
  ASSERT_NE(effect, nullptr);
  ASSERT_TRUE(RunUntil(
      [&] { return guard->animator->GetCurrentAnimatorStateInfo(0).IsName("Electrocuted"); }, 1));
  Step(3);  // the handshake looks every second frame
  EXPECT_TRUE(effect->activeSelf());
  StepSeconds(2.5);
  EXPECT_EQ(guard->State(), AI_State::Busy);
  ASSERT_TRUE(RunUntil([&] { return guard->State() == AI_State::Wait; }, 1.5));
  EXPECT_FALSE(effect->activeSelf());
  StepSeconds(0.5);
  EXPECT_FALSE(guard->animator->GetCurrentAnimatorStateInfo(0).IsName("Electrocuted"));
  EXPECT_FALSE(log.Contains("has no \"Electrocuted\" state"));
}

}  // namespace
}  // namespace game
