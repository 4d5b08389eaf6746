// The drones' test building played in the headless world: an enemy drone
// that sees the player indoors photographs them and sends the guard it is
// listed with running to the sighting; a neutral drone that follows and
// photographs the player on its own.
#include <gtest/gtest.h>

#include <algorithm>

#include "ai_test_support.h"
#include "engine/anim/animator.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/data/scene_manager.h"
#include "engine/nav/nav_mesh_agent.h"
#include "game/ai/ai_controller.h"
#include "game/ai/ai_data_about_player.h"
#include "game/ai/drones_controller.h"
#include "game/ai/trigger_reaction_controller.h"
#include "game/hud/canvas_ui_controller.h"
#include "game/player/fps_animator_controller.h"
#include "support/result_check.h"

namespace game {
namespace {

using engine::Vector3;

class DronesScene : public AiWorldTest {
 protected:
  DronesScene() {
    engine::Application::dataPath(HUSHTOWN_DEFAULT_DATA_DIR);
    EXPECT_TRUE(testing_support::Succeeded(engine::SceneManager::TryLoadScene("test/Drones")));
    Step(30);
    drone = Find<DronesController>("Drone");
    neutralDrone = Find<DronesController>("NeutralDrone");
    guard = Find<AI_Controller>("Guard");
    body = FPSAnimatorController::Instance();
  }
  template <class T>
  T* Find(const char* name) {
    engine::GameObject* go = engine::GameObject::Find(name);
    return go ? go->GetComponent<T>() : nullptr;
  }
  Vector3 PlayerAt() const { return body->playerTransform->position(); }
  // Puts the player somewhere and lets the detector decide where that is.
  void PlacePlayer(Vector3 at, float yawDegrees) {
    body->playerTransform->SetPositionAndRotation(at, engine::Quaternion::Euler(0, yawDegrees, 0));
    Step(2);
    TriggerReactionController::Instance()->CheckPlayerPosition();
    StepSeconds(4.5);
  }
  // Puts a drone over a floor point, facing a direction, with a long wait ahead.
  static void PlaceDrone(DronesController& d, Vector3 floorPoint, float yawDegrees) {
    d.waitingInterval = 1000;
    d.agent->Warp(floorPoint);
    d.transform().SetPositionAndRotation(floorPoint + Vector3(0, d.agent->baseOffset, 0),
                                         engine::Quaternion::Euler(0, yawDegrees, 0));
    d.StateChanger(AI_State::Wait);
  }
  // Runs until `done` holds or `seconds` pass, counting the HUD's photo flashes.
  template <class Fn>
  bool RunUntil(Fn done, double seconds) {
    for (int frames = static_cast<int>(seconds * 60); frames > 0; --frames) {
      if (done()) return true;
      Step();
      engine::Animator* blink = CanvasUIController::Instance()->photoBlink.get();
      const bool lit = blink && blink->GetBool("blink");
      if (lit && !blinkWasUp_) ++flashes;
      blinkWasUp_ = lit;
    }
    return done();
  }
  DronesController* drone = nullptr;
  DronesController* neutralDrone = nullptr;
  AI_Controller* guard = nullptr;
  FPSAnimatorController* body = nullptr;
  int flashes = 0;

 private:
  bool blinkWasUp_ = false;
};

TEST_F(DronesScene, TheDronesHoverOverTheirRoomsAndPatrolWithoutAComplaint) {
  ASSERT_NE(drone, nullptr);
  ASSERT_NE(neutralDrone, nullptr);
  ASSERT_NE(guard, nullptr);
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(drone->AI_Type_Change(), AI_Type::Enemy);
  EXPECT_EQ(neutralDrone->AI_Type_Change(), AI_Type::Neutral);
  ASSERT_EQ(drone->sendStartPursuitMassageControllers.size(), 1u);
  EXPECT_EQ(drone->sendStartPursuitMassageControllers[0].get(), guard);
  EXPECT_FALSE(log.Contains("AI character"));
  EXPECT_FALSE(log.Contains("Drone '"));
  EXPECT_NEAR(drone->distToGround, 2.07f, 0.05f);

  const Vector3 start = drone->transform().position();
  bool moved = false;
  float lowest = 10, highest = 0;
  RunUntil(
      [&] {
        const Vector3 at = drone->transform().position();
        moved |= Vector3::Distance(Vector3(at.x, 0, at.z), Vector3(start.x, 0, start.z)) > 3;
        lowest = std::min(lowest, at.y);
        highest = std::max(highest, at.y);
        return false;
      },
      40);
  EXPECT_TRUE(moved) << "the drone patrols its room";
  EXPECT_GE(lowest, 0.75f) << "it never comes down below the probe's height";
  EXPECT_LE(highest, 2.1f) << "nor climbs past its cruising height";
  EXPECT_FALSE(log.Contains("Drone '"));
}

TEST_F(DronesScene, AnEnemyDroneThatSeesThePlayerIndoorsSendsTheListedGuardRunningToTheSighting) {
  ASSERT_NE(drone, nullptr);
  ASSERT_NE(guard, nullptr);
  guard->waitingInterval = 1000;
  guard->StateChanger(AI_State::Wait);
  PlaceDrone(*drone, {-5, 0, 25}, 0);  // looking away while the player comes in
  PlacePlayer({-5, 0, 19}, 0);         // in the drone's room
  ASSERT_TRUE(TriggerReactionController::indoor());
  guard->StateChanger(AI_State::Wait);   // whatever it heard of the player's arrival
  PlaceDrone(*drone, {-5, 0, 25}, 180);  // and now straight at the player

  ASSERT_TRUE(RunUntil([&] { return drone->State() == AI_State::Pursuit; }, 4));
  ASSERT_TRUE(RunUntil([&] { return guard->State() == AI_State::Run; }, 1));
  const Vector3 sighting = drone->lastSightPosition;
  EXPECT_LT(Vector3::Distance(sighting, PlayerAt()), 1.0f);
  EXPECT_LT(Vector3::Distance(guard->agent->destination(), sighting), 0.5f);

  // The guard comes through the doorway into the drone's room, and the drone,
  // close above the player, takes its photo.
  EXPECT_TRUE(RunUntil([&] { return guard->transform().position().x < -1; }, 20));
  EXPECT_GE(flashes, 1);
  EXPECT_NE(drone->State(), AI_State::Catch);
}

// The doorway between the rooms is lower than the drone's cruising height:
// it ducks under the lintel and climbs back once through.
TEST_F(DronesScene, ADroneSentIntoTheNextRoomDucksUnderTheDoorwayAndClimbsBackBeyondIt) {
  ASSERT_NE(drone, nullptr);
  PlaceDrone(*drone, {-5, 0, 19}, 90);
  Step();
  drone->StateChanger(AI_State::Run, {3, 0, 19});
  float lowest = 10;
  ASSERT_TRUE(RunUntil(
      [&] {
        lowest = std::min(lowest, drone->transform().position().y);
        return drone->transform().position().x > 2.5f;
      },
      15));
  EXPECT_LT(lowest, 1.9f) << "under the lintel at 2.3 m, with the probe's 0.4 m above it";
  EXPECT_GE(lowest, 0.75f);
  EXPECT_TRUE(RunUntil([&] { return drone->transform().position().y > 2.0f; }, 12))
      << "back at its cruising height in the next room";
}

TEST_F(DronesScene, TheNeutralDroneFollowsAndPhotographsThePlayerThenGoesBackToWaiting) {
  ASSERT_NE(neutralDrone, nullptr);
  // Alone with the player: the guard and the enemy drone would start a chase.
  guard->gameObject().SetActive(false);
  drone->gameObject().SetActive(false);
  PlaceDrone(*neutralDrone, {5, 0, 28}, 0);  // looking away while the player comes in
  PlacePlayer({5, 0, 22}, 0);
  PlaceDrone(*neutralDrone, {5, 0, 28}, 180);  // and now at the player
  ASSERT_TRUE(RunUntil([&] { return neutralDrone->State() == AI_State::DoesSomething; }, 2));
  ASSERT_TRUE(RunUntil([&] { return flashes >= 1; }, 5));
  EXPECT_TRUE(RunUntil([&] { return neutralDrone->State() == AI_State::Wait; }, 4));
  EXPECT_FALSE(neutralDrone->photoIntervalOver);
}

// The street block with its ladder carries a drone of each kind over its
// ground floor: they hover and patrol there without a word in the log.
class DronesInTheTownBlock : public AiWorldTest {};

TEST_F(DronesInTheTownBlock, BothDronesHoverOverTheGroundFloorAndPatrolWithoutAComplaint) {
  engine::Application::dataPath(HUSHTOWN_DEFAULT_DATA_DIR);
  ASSERT_TRUE(testing_support::Succeeded(engine::SceneManager::TryLoadScene("test/TownBlock")));
  Step(2);
  for (const char* name : {"Drone", "NeutralDrone"}) {
    SCOPED_TRACE(name);
    engine::GameObject* go = engine::GameObject::Find(name);
    ASSERT_NE(go, nullptr);
    auto* d = go->GetComponent<DronesController>();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->agent->isOnNavMesh());
    d->waitingInterval = 1;
  }
  engine::Transform& drone = engine::GameObject::Find("Drone")->transform();
  const Vector3 start = drone.position();
  bool moved = false;
  float lowest = 10, highest = 0;
  for (int frame = 0; frame < 30 * 60; ++frame) {
    Step();
    const Vector3 at = drone.position();
    moved |= Vector3::Distance(Vector3(at.x, 0, at.z), Vector3(start.x, 0, start.z)) > 2;
    lowest = std::min(lowest, at.y);
    highest = std::max(highest, at.y);
  }
  EXPECT_TRUE(moved);
  EXPECT_GE(lowest, 0.75f);
  EXPECT_LE(highest, 2.1f) << "under the ground floor's ceiling";
  EXPECT_FALSE(log.Contains("Drone '"));
  EXPECT_FALSE(log.Contains("AI character"));
}

}  // namespace
}  // namespace game
