// Drones: hovering at their agent's base offset, sinking in front of what
// they would fly into and climbing back, turning toward where they fly,
// photographing the player instead of catching them, calling their listed
// guards, the neutral drone's following, and their deafness.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "drones_fixture.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "game/player/noise.h"

namespace game {
namespace {

constexpr float kHeight = 2.07f;

using Drones = DroneWorld;

TEST_F(Drones, ThePrefabsAreDeafDronesHoveringAtTheirDefaultHeight) {
  for (const char* prefab : {"prefabs/ai_drone.json", "prefabs/ai_drone_neutral.json"}) {
    SCOPED_TRACE(prefab);
    DronesController* drone = Drone({0, 0, 0}, 0, prefab);
    ASSERT_NE(drone, nullptr);
    EXPECT_TRUE(drone->isDrone);
    EXPECT_EQ(drone->State(), AI_State::Wait);
    EXPECT_FLOAT_EQ(drone->agent->baseOffset, kHeight);
    EXPECT_NEAR(drone->distToGround, kHeight, 0.01f);
    ASSERT_TRUE(drone->m_Rigidbody);
    EXPECT_EQ(drone->m_Rigidbody->constraints, engine::RigidbodyConstraints::FreezeAll);
    ASSERT_TRUE(drone->arrowMarker);
    EXPECT_EQ(drone->arrowMarker->name(), "ArrowMarker3D");
    EXPECT_TRUE(drone->photoIntervalOver);
    RunSeconds(5);
    EXPECT_NEAR(drone->transform().position().y, kHeight, 0.01f);
    drone->gameObject().SetActive(false);
  }
  EXPECT_FALSE(log.Contains("Drone '"));
}

TEST_F(Drones, TheAgentsSpeedFollowsTheState) {
  DronesController* drone = Drone({0, 0, 0});
  struct Case {
    AI_State state;
    float speed;
  };
  for (const Case& c :
       {Case{AI_State::Wait, 2.0f}, Case{AI_State::Walk, 2.0f}, Case{AI_State::Run, 4.6f},
        Case{AI_State::Seek, 4.6f}, Case{AI_State::Pursuit, 4.6f}}) {
    SCOPED_TRACE(AI_StateName(c.state));
    drone->StateChanger(c.state, {0, 0, 6});
    Step();
    EXPECT_FLOAT_EQ(drone->agent->speed, c.speed);
  }
}

TEST_F(Drones, ADroneFliesToItsTargetAtItsHeightFacingTheWayAndWithItsMarkerOnTheGround) {
  DronesController* drone = Drone({0, 0, 0});
  const Vector3 target{8, 0, 6};
  drone->StateChanger(AI_State::Run, target);
  RunSeconds(1);
  EXPECT_NEAR(drone->transform().position().y, kHeight, 0.01f);
  const Vector3 heading = Flat(drone->transform().forward());
  const Vector3 way = Flat(target - drone->transform().position()).normalized();
  EXPECT_GT(Vector3::Dot(heading, way), 0.95f) << "turned toward where it flies";
  ASSERT_TRUE(drone->arrowMarker);
  EXPECT_NEAR(drone->arrowMarker->position().y, 0, 0.01f);

  RunSeconds(6);
  EXPECT_LT(Vector3::Distance(Flat(drone->transform().position()), target), 0.5f);
  EXPECT_EQ(drone->State(), AI_State::Wait) << "arrived, the run ends in a wait";
}

// Its body is out of the mesh's reach: "stay here" must mean the point below it.
TEST_F(Drones, ADroneToldToStayStopsWhereItIsInsteadOfFlyingOn) {
  struct Case {
    const char* what;
    AI_State stay;
  };
  for (const Case& c : {Case{"wait", AI_State::Wait}, Case{"seek", AI_State::Seek},
                        Case{"stunned", AI_State::Busy}}) {
    SCOPED_TRACE(c.what);
    DronesController* drone = Drone({0, 0, -10});
    drone->StateChanger(AI_State::Run, {0, 0, 10});
    RunSeconds(1);
    drone->StateChanger(c.stay);
    const Vector3 here = Flat(drone->transform().position());
    RunSeconds(3);
    EXPECT_LT(Vector3::Distance(Flat(drone->transform().position()), here), 1.5f);
    EXPECT_LT(drone->transform().position().z, -5);
    drone->gameObject().SetActive(false);
  }
}

// One frame's turn: the wish in the drone's frame gives the angle, the share of
// it straight ahead picks the turn speed between the stationary and the moving one.
TEST_F(Drones, OneFramesTurnIsTheAngleTimesTheTurnSpeedOfItsForwardShare) {
  struct Case {
    const char* what;
    float bearingDegrees;  // of the target, clockwise from straight ahead
  };
  for (const Case& c :
       {Case{"to the right", 90}, Case{"half right", 45}, Case{"behind", 179}, Case{"ahead", 0}}) {
    SCOPED_TRACE(c.what);
    DronesController* drone = Drone({0, 0, -10});
    const float bearing = c.bearingDegrees * engine::Mathf::Deg2Rad;
    const Vector3 target =
        Vector3(0, 0, -10) + Vector3(std::sin(bearing), 0, std::cos(bearing)) * 8;
    drone->StateChanger(AI_State::Walk, target);
    const float before = Yaw(drone->transform());
    Step();
    const float forward = std::cos(bearing);
    const float turnSpeed = 180 + (360 - 180) * engine::Mathf::Clamp01(forward);
    const float expected = bearing * turnSpeed * static_cast<float>(engine::Time::deltaTime());
    EXPECT_NEAR(engine::Mathf::DeltaAngle(before, Yaw(drone->transform())), expected, 0.05f);
    drone->gameObject().SetActive(false);
  }
}

// Straight ahead of a drone that waits, 3 m off: something it would fly into
// brings it down toward 0.8 m; a door, the player and the guards do not.
TEST_F(Drones, InFrontOfAnObstacleTheDroneSinksButNotForADoorThePlayerOrAGuard) {
  struct Case {
    const char* tag;
    bool sinks;
  };
  for (const Case& c :
       {Case{"", true}, Case{"Door", false}, Case{"Player", false}, Case{"Enemy", false}}) {
    SCOPED_TRACE(c.tag);
    DronesController* drone = Drone({0, 0, -10});
    GameObject* thing = Box("Thing", {0, 1.5f, -7}, {3, 3, 0.3f}, c.tag);
    RunSeconds(6);
    EXPECT_EQ(drone->forwardObstacleDetected, c.sinks);
    EXPECT_NEAR(drone->distToObstacle, 2.45f, 0.1f);  // to the wall's face, less the probe
    if (c.sinks) {
      EXPECT_LT(drone->agent->baseOffset, 0.9f);
      EXPECT_GE(drone->agent->baseOffset, 0.8f) << "never below twice the probe's radius";
      EXPECT_FALSE(drone->moveUpInProcess);
    } else {
      EXPECT_FLOAT_EQ(drone->agent->baseOffset, kHeight);
    }
    EXPECT_NEAR(drone->transform().position().y, drone->agent->baseOffset, 0.01f);
    drone->gameObject().SetActive(false);
    engine::DestroyImmediate(thing);
  }
}

// Below its height, with nothing ahead, the drone waits 3 s and then climbs
// back, but only where nothing is overhead.
TEST_F(Drones, ALowDroneClimbsBackAfterThreeSecondsUnlessSomethingIsOverhead) {
  struct Case {
    const char* what;
    bool ceiling;
  };
  for (const Case& c : {Case{"open above", false}, Case{"under a shelf", true}}) {
    SCOPED_TRACE(c.what);
    DronesController* drone = Drone({0, 0, -10});
    GameObject* shelf = c.ceiling ? Box("Shelf", {0, 1.75f, -10}, {2, 0.1f, 2}) : nullptr;
    drone->agent->baseOffset = 1.0f;
    Step(2);  // the agent puts it down; the next frame's probe finds it low
    EXPECT_TRUE(drone->moveUpInProcess);
    RunSeconds(2.9);
    EXPECT_NEAR(drone->agent->baseOffset, 1.0f, 1e-4f) << "it waits before it climbs";
    RunSeconds(6);
    if (c.ceiling)
      EXPECT_NEAR(drone->agent->baseOffset, 1.0f, 1e-4f);
    else
      EXPECT_GT(drone->agent->baseOffset, 1.9f);
    drone->gameObject().SetActive(false);
    if (shelf) engine::DestroyImmediate(shelf);
  }
}

// A drone over mesh with no floor under it, or out over nothing at all: it
// takes its default height as its ground distance, says so once, and stays.
TEST_F(Drones, WithNoGroundBelowTheDroneKeepsItsHeightSaysSoOnceAndStaysPut) {
  struct Case {
    const char* what;
    Vector3 at;
  };
  for (const Case& c :
       {Case{"mesh without a floor", {25, 0, 0}}, Case{"nothing at all", {200, 0, 200}}}) {
    SCOPED_TRACE(c.what);
    log.Clear();
    DronesController* drone = Drone(c.at, 30);
    const Vector3 start = drone->transform().position();
    const float yaw = Yaw(drone->transform());
    RunSeconds(10);
    EXPECT_FLOAT_EQ(drone->distToGround, kHeight);
    EXPECT_EQ(drone->m_GroundNormal, Vector3::up());
    EXPECT_FALSE(drone->moveUpInProcess);
    EXPECT_FLOAT_EQ(drone->agent->baseOffset, kHeight);
    EXPECT_LT(Vector3::Distance(drone->transform().position(), start), 0.01f);
    EXPECT_NEAR(engine::Mathf::DeltaAngle(yaw, Yaw(drone->transform())), 0, 0.01f);
    EXPECT_EQ(log.Count("Drone 'Drone': no ground below within 5 m; it keeps its default height"),
              1);
    drone->gameObject().SetActive(false);
  }
}

TEST_F(Drones, ADroneNeverHearsAndWithoutItsDroneFlagItWould) {
  TriggerReactionController::playerIndoor = true;
  DronesController* drone = Drone({0, 0, 0});
  data().noise(Noise(1, {0, 0, 6}));
  EXPECT_EQ(drone->State(), AI_State::Wait);
  RunSeconds(2);
  EXPECT_LT(Vector3::Distance(Flat(drone->transform().position()), {0, 0, 0}), 0.2f);

  drone->isDrone = false;  // the same noise reaches a character that is not a drone
  drone->noiseByDistance = engine::AnimationCurve::Constant(0, 100, 1);
  RunSeconds(3.5);  // past the memory of the last loudness
  data().noise(Noise(1, {0, 0, 6}));
  EXPECT_EQ(drone->State(), AI_State::Run);
}

// What one sighting does, by the drone's type and where the player is.
TEST_F(Drones, ASightingByType) {
  struct Case {
    AI_Type type;
    bool indoors;
    AI_State next;
  };
  for (const Case& c :
       {Case{AI_Type::Enemy, true, AI_State::Seek}, Case{AI_Type::Enemy, false, AI_State::Wait},
        Case{AI_Type::Neutral, true, AI_State::DoesSomething},
        Case{AI_Type::Neutral, false, AI_State::DoesSomething},
        Case{AI_Type::Friend, true, AI_State::Wait}}) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + (c.indoors ? " indoors" : " outdoors"));
    TriggerReactionController::playerIndoor = c.indoors;
    DronesController* drone = Drone({0, 0, 0});
    drone->AI_Type_Change(c.type);
    Sees(*drone, {0, 0, 8});
    EXPECT_TRUE(drone->onTarget);
    EXPECT_EQ(drone->State(), c.next);
    EXPECT_EQ(drone->canFoto, c.next == AI_State::DoesSomething);
    drone->gameObject().SetActive(false);
  }
}

TEST_F(Drones, AnEnemyDroneThatKeepsSeeingThePlayerPursuesAndNeverCatches) {
  TriggerReactionController::playerIndoor = true;
  player->transform().position({0, 0, 6});
  DronesController* drone = Drone({0, 0, 0});
  Run(30, drone);
  EXPECT_EQ(drone->State(), AI_State::Seek);
  Run(40, drone);
  EXPECT_EQ(drone->State(), AI_State::Pursuit);
  Run(300, drone);
  EXPECT_EQ(drone->State(), AI_State::Pursuit);
  EXPECT_FALSE(data().CathchUpInProcess());
  EXPECT_LT(Vector3::Distance(Flat(drone->transform().position()), {0, 0, 6}), 1.5f);
  EXPECT_GE(flashes, 1);
}

// No one to call does not stop the photos: one flash on coming near, two more
// 70 frames apart while the player stays near, then nothing for 45 s.
TEST_F(Drones, APursuingDroneWithNoOneToCallPhotographsOncePerCoolDown) {
  TriggerReactionController::playerIndoor = true;
  player->transform().position({0, 0, 2});
  DronesController* drone = Drone({0, 0, 0});
  ASSERT_TRUE(drone->sendStartPursuitMassageControllers.empty());
  drone->StateChanger(AI_State::Pursuit);
  Run(1, drone);
  EXPECT_EQ(flashes, 1);
  EXPECT_FALSE(drone->photoIntervalOver);
  EXPECT_FALSE(drone->callIntervalRun) << "no one to call";
  Run(69, drone);
  EXPECT_EQ(flashes, 1);
  Run(1, drone);
  EXPECT_EQ(flashes, 2);
  Run(70, drone);
  EXPECT_EQ(flashes, 3);
  RunSeconds(44.8, drone);
  EXPECT_EQ(flashes, 3) << "the cool-down";
  EXPECT_EQ(drone->State(), AI_State::Pursuit);
  RunSeconds(0.4, drone);
  EXPECT_EQ(flashes, 4) << "the next photo once the cool-down is over";
}

TEST_F(Drones, AfterTheFirstFlashThePhotoRepeatsOnlyWhileThePlayerIsStillNear) {
  TriggerReactionController::playerIndoor = true;
  player->transform().position({0, 0, 2});
  DronesController* drone = Drone({0, 0, 0});
  drone->StateChanger(AI_State::Pursuit);
  Run(1, drone);
  ASSERT_EQ(flashes, 1);
  player->transform().position({0, 0, 12});  // out of the 3.5 m
  Run(150);
  EXPECT_EQ(flashes, 1);
  EXPECT_FALSE(drone->photoIntervalOver);
}

TEST_F(Drones, APursuingDroneSendsItsListedGuardsToTheSightingEveryFiveSeconds) {
  TriggerReactionController::playerIndoor = true;
  player->transform().position({0, 0, 8});
  AI_Controller* guard = Guard("Guard", {10, 0, 0});
  AI_Controller* chaser = Guard("Chaser", {-10, 0, 0});
  DronesController* drone = Drone({0, 0, 0});
  drone->sendStartPursuitMassageControllers = {guard, chaser};
  chaser->StateChanger(AI_State::Pursuit);
  drone->StateChanger(AI_State::Pursuit);
  Run(1, drone);
  EXPECT_TRUE(drone->callIntervalRun);
  EXPECT_EQ(guard->State(), AI_State::Run);
  EXPECT_LT(Vector3::Distance(guard->agent->destination(), {0, 0, 8}), 0.3f);
  EXPECT_EQ(chaser->State(), AI_State::Pursuit) << "one already pursuing is left alone";

  guard->StateChanger(AI_State::Wait);
  RunSeconds(4.9, drone);
  EXPECT_EQ(guard->State(), AI_State::Wait) << "one call every 5 s";
  RunSeconds(0.2, drone);
  EXPECT_EQ(guard->State(), AI_State::Run);
}

TEST_F(Drones, ANeutralDroneFollowsPhotographsGoesBackToWaitingAndIgnoresThePlayerInItsCoolDown) {
  player->transform().position({0, 0, 2});
  DronesController* drone = Drone({0, 0, 0}, 0, "prefabs/ai_drone_neutral.json");
  ASSERT_EQ(drone->AI_Type_Change(), AI_Type::Neutral);
  Run(1, drone);
  EXPECT_EQ(drone->State(), AI_State::DoesSomething);
  EXPECT_EQ(flashes, 0) << "standing where it saw the player from, it first sets off";
  Run(1, drone);
  EXPECT_EQ(flashes, 1);
  EXPECT_FALSE(drone->canFoto) << "one photo per sighting";
  Run(140, drone);
  EXPECT_EQ(flashes, 3);
  EXPECT_EQ(drone->State(), AI_State::Wait) << "after the third flash";

  RunSeconds(10, drone);
  EXPECT_EQ(drone->State(), AI_State::Wait) << "seen in the cool-down, the player is ignored";
  EXPECT_EQ(flashes, 3);
  player->transform().position({0, 0, 7});  // a few steps away, to be followed again
  int frames = 600;
  while (drone->State() != AI_State::DoesSomething && frames < 3000) {
    Run(1, drone);
    ++frames;
  }
  EXPECT_NEAR(frames, 2700, 2) << "followed again once the 45 s after the third flash are over";
  RunSeconds(2, drone);
  EXPECT_EQ(flashes, 4);
}

TEST_F(Drones, ANeutralDroneThatLosesThePlayerOnArrivalGoesBackToWaiting) {
  player->transform().position({0, 0, 12});
  DronesController* drone = Drone({0, 0, 0}, 0, "prefabs/ai_drone_neutral.json");
  Run(30, drone);
  ASSERT_EQ(drone->State(), AI_State::DoesSomething);
  player->transform().position({0, 0, 30});  // gone before the drone comes near
  drone->PlayerLost();
  RunSeconds(8);
  EXPECT_EQ(drone->State(), AI_State::Wait);
  EXPECT_EQ(flashes, 0);
  EXPECT_LT(Vector3::Distance(Flat(drone->transform().position()), {0, 0, 12}), 1.5f);
}

// Put to sleep in the middle of a climb, a call round and a photo's cool-down,
// and woken again: the drone climbs, calls and photographs as before.
TEST_F(Drones, ADroneSwitchedOffMidRoutineClimbsCallsAndPhotographsOnceWokenAgain) {
  TriggerReactionController::playerIndoor = true;
  player->transform().position({0, 0, 2});
  AI_Controller* guard = Guard("Guard", {10, 0, 0});
  DronesController* drone = Drone({0, 0, 0});
  drone->sendStartPursuitMassageControllers = {guard};
  drone->StateChanger(AI_State::Pursuit);
  Run(1, drone);
  ASSERT_EQ(flashes, 1);
  ASSERT_TRUE(drone->callIntervalRun);
  drone->agent->baseOffset = 1.0f;
  Run(2, drone);
  ASSERT_TRUE(drone->moveUpInProcess);

  drone->gameObject().SetActive(false);
  Run(1);
  drone->gameObject().SetActive(true);
  EXPECT_FALSE(drone->moveUpInProcess);
  EXPECT_FALSE(drone->callIntervalRun);
  EXPECT_TRUE(drone->photoIntervalOver);

  guard->StateChanger(AI_State::Wait);
  drone->StateChanger(AI_State::Pursuit);
  Run(2, drone);
  EXPECT_EQ(flashes, 2) << "a photo at once, not after a cool-down that no longer runs";
  EXPECT_EQ(guard->State(), AI_State::Run) << "called at once";
  RunSeconds(7, drone);
  EXPECT_GT(drone->agent->baseOffset, 1.9f) << "climbed back";
}

}  // namespace
}  // namespace game
