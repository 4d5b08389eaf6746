// Destinations, path switching, the brake in front of doors and the reset of
// a character that cannot move.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai_world_fixture.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "game/ai/ai_controller.h"

namespace game {
namespace {

using NavigationTest = ControllerTest;

// The pad at x = 45 has no complete path to it. Seek and Pursuit give up the old goal, stop where
// they stand and raise one change event; Walk, Run and Wait keep their first destination and raise
// none.
TEST_F(NavigationTest, AnUnreachableDestinationStopsOnlyASeekerOrPursuer) {
  struct Case {
    AI_State state;
    bool stops;
  };
  const std::vector<Case> cases = {{AI_State::Pursuit, true},
                                   {AI_State::Seek, true},
                                   {AI_State::Walk, false},
                                   {AI_State::Run, false},
                                   {AI_State::Wait, false}};
  for (size_t i = 0; i < cases.size(); ++i) {
    const Vector3 at{-20.0f + 6 * i, 0, 5};
    AI_Controller* c = Character("Goer" + std::to_string(i), at);
    // A reachable goal 8 m off comes first, so the checks can tell "stopped here" (distance to at
    // near 0) from "kept the old goal" (distance to at + 8 near 0).
    c->AgentSetDestination(at + Vector3(0, 0, 8));
    // Writing aiState directly skips StateChanger, so only the AgentSetDestination calls decide
    // where the agent is headed.
    c->aiState = cases[i].state;
    int changes = 0;
    // Subscribed after the first destination was set, so the count covers the refused call alone.
    c->e_DestinationPointChanged.Subscribe(&changes, [&changes] { ++changes; });
    c->AgentSetDestination({45, 0, 0});  // the pad no way leads to
    const Vector3 d = c->agent->destination();
    if (cases[i].stops) {
      EXPECT_LT(Vector3::Distance(d, at), 0.3f) << i;
      EXPECT_EQ(changes, 1) << i;
    } else {
      EXPECT_LT(Vector3::Distance(d, at + Vector3(0, 0, 8)), 0.3f) << i;
      EXPECT_EQ(changes, 0) << i;
    }
    c->gameObject().SetActive(false);
  }
}

// With onePlace set, AgentSetDestination leaves the agent's goal at the character's own position,
// even for a point a free character could be sent to.
TEST_F(NavigationTest, APinnedCharacterIsGivenNoDestination) {
  AI_Controller* guard = Character("Guard", {0, 0, 0});
  guard->onePlace = true;
  guard->AgentSetDestination({5, 0, 5});
  EXPECT_LT(Vector3::Distance(guard->agent->destination(), {0, 0, 0}), 0.3f);
}

TEST_F(NavigationTest, AQuestPathReplacesThePatrolAndTheFirstPathComesBack) {
  GameObject* first = Make("FirstPath");
  Make("F1", first)->transform().position({10, 0, 10});
  GameObject* quest = Make("QuestPath");
  Make("Q1", quest)->transform().position({-10, 0, -10});
  Make("Q2", quest)->transform().position({-12, 0, -10});

  // The guard is put together while inactive and switched on only when agent, motor, ID and path
  // are set, so the controller starts with all of them. Both speeds are 0, so it stays at the
  // origin and cannot end a walk by arriving.
  GameObject* go = Make("Guard");
  go->SetActive(false);
  go->AddComponent<engine::NavMeshAgent>()->speed = 0;
  go->AddComponent<engine::CharacterMotor>()->moveSpeed = 0;
  auto* guard = go->AddComponent<AI_Controller>();
  guard->ID = "Quest.Guard";
  guard->pathPointsParent = &first->transform();
  go->SetActive(true);
  Step();

  guard->StateChanger(AI_State::Walk, {3, 0, 3});
  // Changing the path does not interrupt the current walk: only tempDestinationPoint moves, to the
  // new path's first point, Q1.
  guard->ChangeAIPath(&quest->transform());
  EXPECT_EQ(guard->State(), AI_State::Walk);  // state and destination unchanged
  EXPECT_LT(Vector3::Distance(guard->agent->destination(), {3, 0, 3}), 0.3f);
  EXPECT_EQ(guard->tempDestinationPoint, Vector3(-10, 0, -10));
  // StateChanger without a point chooses one from the current path. Q1 and Q2 lie at x = -10 and
  // -12, so the check below -9.5 holds for either choice and fails for F1 at x = 10.
  guard->StateChanger(AI_State::Walk);  // the next patrol choice is on the quest path
  EXPECT_LT(guard->agent->destination().x, -9.5f);

  // Unlike ChangeAIPath, restoring acts at once: the guard changes to Run and heads for F1, the
  // only point of the first path.
  guard->RestoreAiPath();
  EXPECT_EQ(guard->State(), AI_State::Run);
  EXPECT_LT(Vector3::Distance(guard->agent->destination(), {10, 0, 10}), 0.3f);
  EXPECT_EQ(guard->pathPointsParent.get(), &first->transform());
}

// The tests call OnTriggerEnter themselves instead of walking the guard into the volume, so the
// moment the brake begins is exact.
class DoorBrakeTest : public ControllerTest {
 protected:
  // A guard at the origin looking along +z, on its way to (0, 0, 12); a door
  // volume it has just entered, and (optionally) a door 2 m ahead of its eyes.
  void SetUpBrake(bool withDoor) {
    guard = Character("Guard", {0, 0, 0});
    guard->gameObject().layer(9);  // the probe looks through the guard's own layer only
    GameObject* eye = Make("RayEmiter", &guard->gameObject());
    // The eye sits at height 1.6 and z = 0.2. The door, 3 m high and centred at 1.5, spans heights
    // 0 to 3 at z = 2.2, so a level look along +z meets it about 2 m ahead.
    eye->transform().localPosition({0, 1.6f, 0.2f});
    guard->rayEmiter = &eye->transform();
    // The walk has to be under way before the volume is entered, because the brake puts the
    // current goal aside and gives it back later.
    guard->StateChanger(AI_State::Walk, {0, 0, 12});
    GameObject* group = Make("DoorGroup");
    GameObject* volume = Make("DoorVolume", group);
    volume->tag("DoorTrigger");
    trigger = volume->AddComponent<engine::BoxCollider>();
    trigger->isTrigger = true;
    // Volume and door are siblings under DoorGroup; without the door the group holds nothing but
    // the volume, which is the case that gets logged.
    if (withDoor) {
      door = Make("Door", group);
      door->tag("Door");
      door->transform().position({0, 1.5f, 2.2f});
      door->transform().localScale({2, 3, 0.1f});
      door->AddComponent<engine::BoxCollider>();
    }
    Step();
  }
  AI_Controller* guard = nullptr;
  engine::BoxCollider* trigger = nullptr;
  GameObject* door = nullptr;
};

// The brake lasts three seconds: two frames plus 2.8 s is still inside it, another 0.4 s is past
// it. The guard then takes up its old goal although the door is still closed.
TEST_F(DoorBrakeTest, AClosedDoorHoldsTheGuardForThreeSecondsThenItGoesOnAnyway) {
  SetUpBrake(true);
  guard->OnTriggerEnter(*trigger);
  EXPECT_TRUE(guard->brakeInProcess);
  Step(2);
  // While braked, the agent's goal is the guard's own position and the real one, z = 12, waits in
  // tempDestinationPoint.
  EXPECT_LT(Vector3::Distance(guard->agent->destination(), guard->transform().position()), 0.3f);
  EXPECT_NEAR(guard->tempDestinationPoint.z, 12, 0.3f);
  StepSeconds(2.8);
  EXPECT_TRUE(guard->brakeInProcess);
  StepSeconds(0.4);
  EXPECT_FALSE(guard->brakeInProcess);
  EXPECT_NEAR(guard->agent->destination().z, 12, 0.3f);
  EXPECT_FALSE(log.Contains("has no door"));
}

// The brake keeps looking ahead while it holds. One second in, the door disappears and the guard
// is released within three frames instead of after the full three seconds.
TEST_F(DoorBrakeTest, ADoorThatOpensLetsTheGuardGoOnAtOnce) {
  SetUpBrake(true);
  guard->OnTriggerEnter(*trigger);
  StepSeconds(1);
  ASSERT_TRUE(guard->brakeInProcess);
  door->SetActive(false);  // opened: nothing in the way
  Step(3);
  EXPECT_FALSE(guard->brakeInProcess);
  EXPECT_NEAR(guard->agent->destination().z, 12, 0.3f);
}

TEST_F(DoorBrakeTest, ADoorVolumeWithoutADoorIsSaidOnceAndHoldsNobody) {
  SetUpBrake(false);
  // Two entries show both halves of the rule: neither holds the guard nor loses its goal, yet the
  // missing door is logged only on the first.
  for (int i = 0; i < 2; ++i) {
    guard->OnTriggerEnter(*trigger);
    Step(3);
    EXPECT_FALSE(guard->brakeInProcess);
    EXPECT_NEAR(guard->agent->destination().z, 12, 0.3f);
  }
  EXPECT_EQ(log.Count("'Guard': the door volume 'DoorVolume' has no door"), 1);
}

// Speed is judged in blocks of 150 frames, 2.5 s at 60 frames a second. The count starts with the
// first slow block, at about 2.5 s, and runs out near 92.5 s: at 91 s the guard is still in Run,
// at 93.5 s it is back in Wait with its goal dropped.
TEST_F(NavigationTest, ACharacterThatCannotMoveGoesBackToWaitingAfterNinetySeconds) {
  AI_Controller* guard = Character("Guard", {0, 0, 0});
  guard->character->moveSpeed = 0;  // pushed against a wall: the motor gets nowhere
  guard->StateChanger(AI_State::Run, {0, 0, 20});
  StepSeconds(3);  // the first slow block starts the count
  ASSERT_TRUE(guard->resetStarted);
  StepSeconds(88);
  EXPECT_EQ(guard->State(), AI_State::Run);
  StepSeconds(2.5);
  EXPECT_EQ(guard->State(), AI_State::Wait);
  EXPECT_FALSE(guard->resetStarted);
  EXPECT_LT(Vector3::Distance(guard->agent->destination(), {0, 0, 0}), 0.3f);
}

TEST_F(NavigationTest, OneBlockAtNormalSpeedCancelsTheCount) {
  AI_Controller* guard = Character("Guard", {0, 0, 0});
  guard->character->moveSpeed = 0;
  // The goal is 25 m off while the loop below carries the guard only 160 x 0.02 = 3.2 m, so the
  // count cannot end through arrival.
  guard->StateChanger(AI_State::Run, {0, 0, 25});
  StepSeconds(3);
  ASSERT_TRUE(guard->resetStarted);
  // Carried along at 1.2 m/s for a whole block of 150 frames.
  for (int frame = 0; frame < 160; ++frame) {
    Vector3 p = guard->transform().position();
    // The motor's speed is 0, so the position is moved by hand; the speed is therefore taken from
    // real movement, not from what the motor was asked to do.
    guard->transform().position(p + Vector3(0, 0, 0.02f));
    Step();
  }
  EXPECT_FALSE(guard->resetStarted);
  EXPECT_GT(guard->avgSpeed, 0.7f);
}

TEST_F(NavigationTest, StandingStillInAWaitNeverCounts) {
  AI_Controller* guard = Character("Guard", {0, 0, 0});
  // The long interval keeps the wait from ending by itself. Six seconds hold two full blocks at
  // zero speed, which would have started the count in a Run.
  guard->waitingInterval = 1000;
  guard->StateChanger(AI_State::Wait);
  StepSeconds(6);
  EXPECT_FALSE(guard->resetStarted);
}

}  // namespace
}  // namespace game
