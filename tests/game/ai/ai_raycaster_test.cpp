// A character's eyes on a controller: the events of every frame, the cone that
// opens all round in a pursuit and closes after it, where the player was seen,
// and the characters and moments that do not look.
#include <gtest/gtest.h>

#include <string>

#include "ai_world_fixture.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "game/ai/ai_raycaster.h"
#include "game/player/fps_animator_controller.h"

namespace game {
namespace {

// Drives an AI_Raycaster through whole frames and checks what reaches its two events, its
// AI_Controller and the shared data about the player. The base fixture supplies the floor, that
// data and a player at z = 20; the constructor here gives the player a body, and Watcher builds
// the looking character, usually at z = 10. A test then moves the player or changes a flag, steps
// some frames, and reads onTarget, the sighting positions and the event counts. The counts add up
// over a test, so a later expectation is a total since Watch was called.
class Eyes : public ControllerTest {
 protected:
  Eyes() {
    // The player's body: a capsule the sight ray can hit, crouching or not.
    player->layer(8);
    auto* capsule = player->AddComponent<engine::CharacterController>();
    // A height of 1.8 m centred 0.9 m up makes the capsule reach from the feet at y = 0 to y =
    // 1.8.
    capsule->center = Vector3(0, 0.9f, 0);
    capsule->height = 1.8f;
    capsule->radius = 0.4f;
    body = player->AddComponent<FPSAnimatorController>();
  }
  // A character at `at` looking along +z, its eye 1.6 m up.
  AI_Raycaster* Watcher(const std::string& name, Vector3 at, AI_Type type = AI_Type::Enemy) {
    GameObject* go = Make(name);
    // Kept inactive while it is put together, so that its components wake with the eye child, the
    // ID and the type already in place.
    go->SetActive(false);
    go->transform().position(at);
    GameObject* eye = Make("RayEmiter", go);
    eye->transform().localPosition(Vector3(0, 1.6f, 0));
    go->AddComponent<engine::NavMeshAgent>()->speed = 0;
    go->AddComponent<engine::CharacterMotor>();
    auto* c = go->AddComponent<AI_Controller>();
    c->ID = name + ".id";
    c->aiType = type;
    auto* eyes = go->AddComponent<AI_Raycaster>();
    go->SetActive(true);
    // The first frame is spent here, before a caller can subscribe, so its event is not in any
    // count made by Watch.
    Step();
    return eyes;
  }
  // Counts of this frame's events, from a fresh pair of counters.
  struct Seen {
    // Both pointers lead to counters the fixture owns; they stay valid, and keep rising, until the
    // test ends.
    int* detected;
    int* lost;
  };
  Seen Watch(AI_Raycaster& eyes) {
    return {Count(eyes.e_PlayerDetected), Count(eyes.e_PlayerLost)};
  }
  FPSAnimatorController* body = nullptr;
};

TEST_F(Eyes, EveryFrameEndsInOneOfTheTwoEvents) {
  AI_Raycaster* eyes = Watcher("Guard", Vector3(0, 0, 10));
  ASSERT_TRUE(eyes->startRayPoint);
  ASSERT_EQ(eyes->aiController.get(), eyes->GetComponent<AI_Controller>());
  Seen seen = Watch(*eyes);
  Step(5);  // the player stands 10 m ahead
  // Five frames give five events: a sighting is raised anew each frame, not just when it begins.
  EXPECT_EQ(*seen.detected, 5);
  EXPECT_EQ(*seen.lost, 0);
  EXPECT_TRUE(eyes->aiController->onTarget);
  EXPECT_EQ(eyes->ObjectOnTarget(), player);

  player->transform().position(Vector3(0, 0, 0));  // now behind the guard
  Step(4);
  EXPECT_EQ(*seen.detected, 5);
  EXPECT_EQ(*seen.lost, 4);
  EXPECT_FALSE(eyes->aiController->onTarget);
  EXPECT_EQ(eyes->ObjectOnTarget(), nullptr);
}

TEST_F(Eyes, APursuerSeesAllRoundAndAfterThePursuitOnlyAhead) {
  AI_Raycaster* eyes = Watcher("Guard", Vector3(0, 0, 10));
  AI_Controller& guard = *eyes->aiController;
  EXPECT_FLOAT_EQ(eyes->localFieldOfView, 140);
  player->transform().position(Vector3(0, 0, 2));  // 8 m behind
  Step(2);
  EXPECT_FALSE(guard.onTarget);
  guard.StateChanger(AI_State::Pursuit);
  // No frame is stepped between the state change and this check, so StateChanger itself must widen
  // the cone; onTarget follows later, when frames run.
  EXPECT_FLOAT_EQ(eyes->localFieldOfView, 360);
  Step(2);
  EXPECT_TRUE(guard.onTarget) << "a pursuer sees behind it";
  guard.StateChanger(AI_State::Wait);
  EXPECT_FLOAT_EQ(eyes->localFieldOfView, 140);
  Step(2);
  EXPECT_FALSE(guard.onTarget);
}

TEST_F(Eyes, WhereThePlayerWasSeenIsTheirNearestWalkablePoint) {
  AI_Raycaster* eyes = Watcher("Guard", Vector3(0, 0, 10));
  AI_Controller& guard = *eyes->aiController;
  // No nearest point yet: the raycaster's own figure is the origin, the rest keep theirs.
  guard.lastSightPosition = Vector3(5, 0, 5);
  data().lastClosestPoint = Vector3();
  Step();
  EXPECT_TRUE(guard.onTarget);
  EXPECT_EQ(eyes->lastSightPosition, Vector3());
  EXPECT_EQ(guard.lastSightPosition, Vector3(5, 0, 5));
  EXPECT_EQ(AIDataAboutPlayer::LastDetectedPosition(), Vector3());

  // Differs on purpose from the player's own position, (0, 0, 20), so the checks can tell which of
  // the two was stored.
  data().lastClosestPoint = Vector3(0.3f, 0, 19.8f);
  Step();
  EXPECT_EQ(eyes->lastSightPosition, Vector3(0.3f, 0, 19.8f));
  EXPECT_EQ(guard.lastSightPosition, Vector3(0.3f, 0, 19.8f));
  EXPECT_EQ(AIDataAboutPlayer::LastDetectedPosition(), Vector3(0.3f, 0, 19.8f));

  player->transform().position(Vector3(0, 0, 0));  // out of sight: the sighting stays
  // A new nearest point is on offer while the player is unseen; had it been taken, the guard would
  // now hold (0, 0, 0.2).
  data().lastClosestPoint = Vector3(0, 0, 0.2f);
  Step();
  EXPECT_EQ(guard.lastSightPosition, Vector3(0.3f, 0, 19.8f));
}

TEST_F(Eyes, AFriendNeverLooksAndInGhostModeNobodyDoes) {
  AI_Raycaster* friendly = Watcher("Friend", Vector3(2, 0, 10), AI_Type::Friend);
  AI_Raycaster* guard = Watcher("Guard", Vector3(0, 0, 10));
  Seen f = Watch(*friendly);
  Seen g = Watch(*guard);
  Step(3);
  // A look that found nobody would raise the lost event, so a sum of zero means no look took
  // place.
  EXPECT_EQ(*f.detected + *f.lost, 0);
  EXPECT_EQ(*g.detected, 3);
  ASSERT_TRUE(guard->aiController->onTarget);

  data().ghostMode = true;
  player->transform().position(Vector3(0, 0, 0));  // gone behind: nobody notices
  Step(3);
  EXPECT_EQ(*g.detected, 3);
  EXPECT_EQ(*g.lost, 0);
  EXPECT_TRUE(guard->aiController->onTarget) << "what was seen stays so";
  data().ghostMode = false;
  Step();
  // One frame, one event: the three frames spent in ghost mode are not made up for afterwards.
  EXPECT_EQ(*g.lost, 1);
  EXPECT_FALSE(guard->aiController->onTarget);
}

TEST_F(Eyes, ACrouchingPlayerBehindALowWallIsNotSeenAndAStandingOneIs) {
  GameObject* wall = Make("LowWall");
  wall->transform().position(Vector3(0, 0.5f, 18));
  // The wall reaches 1 m up, its far face at z = 18.1. A ray from the eye at 1.6 m that just
  // clears that edge drops 0.6 m in 8.1 m, so it arrives at z = 20 about 0.86 m up; anything lower
  // on the player is hidden.
  wall->AddComponent<engine::BoxCollider>()->size = Vector3(4, 1, 0.2f);
  AI_Raycaster* eyes = Watcher("Guard", Vector3(0, 0, 10));
  struct Case {
    bool crouch, seen;
  };
  // One guard goes through the cases in this order, so the third shows that sight comes back when
  // the player stands up.
  for (Case c : {Case{false, true}, Case{true, false}, Case{false, true}}) {
    SCOPED_TRACE(c.crouch ? "crouching" : "standing");
    body->crouch = c.crouch;
    Step();
    EXPECT_EQ(eyes->aiController->onTarget, c.seen);
  }
}

TEST_F(Eyes, SeenIndoorsAGuardGlancesAndOutdoorsItOnlyNotes) {
  struct Case {
    bool indoor;
    AI_State after;
  };
  for (Case c : {Case{false, AI_State::Wait}, Case{true, AI_State::Seek}}) {
    SCOPED_TRACE(c.indoor ? "indoors" : "outdoors");
    TriggerReactionController::playerIndoor = c.indoor;
    AI_Raycaster* eyes = Watcher(c.indoor ? "InGuard" : "OutGuard", Vector3(0, 0, 10));
    Step(2);
    EXPECT_TRUE(eyes->aiController->onTarget);
    EXPECT_EQ(eyes->aiController->State(), c.after);
    // The next case puts its guard on the same spot, so this one has to be gone before then.
    engine::DestroyImmediate(&eyes->gameObject());
  }
}

TEST_F(Eyes, SwitchedOffEyesRaiseNothingAndTheControllerNoLongerListens) {
  AI_Raycaster* eyes = Watcher("Guard", Vector3(0, 0, 10));
  Seen seen = Watch(*eyes);
  eyes->enabled(false);
  Step(3);
  EXPECT_EQ(*seen.detected + *seen.lost, 0);
  EXPECT_EQ(eyes->e_PlayerDetected.Count(), 1u) << "only this test's counter is left";
  eyes->enabled(true);
  Step();
  EXPECT_EQ(*seen.detected, 1);
  EXPECT_TRUE(eyes->aiController->onTarget);
}

}  // namespace
}  // namespace game
