// The ladder of the town block played through injected input: up to the upper
// floor and back down, the joystick thresholds at both ends, the hands emptied
// before a climb, a catch on the rungs, and ladders that lack a point.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/data/assets.h"
#include "engine/data/prefab.h"
#include "engine/data/scene_manager.h"
#include "engine/input/input.h"
#include "engine/input/input_event.h"
#include "engine/math/quaternion.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/rect_transform.h"
#include "game/inventory/inventory_for_player.h"
#include "game/inventory/inventory_item_object.h"
#include "game/inventory/inventory_item_sc.h"
#include "game/inventory/inventory_ui.h"
#include "game/inventory/inventory_ui_slot.h"
#include "game/player/first_person_controller_my.h"
#include "game/player/first_person_raycaster.h"
#include "game/player/fps_animator_controller.h"
#include "game/player/ladder_helper.h"
#include "support/world_fixture.h"

namespace game {
namespace {

using engine::Input;
using engine::InputEvent;
using engine::Key;
using engine::Vector3;

// Drives the player through the town block scene by pushed key events and joystick axes, stepping
// the world frame by frame and reading the body, the interaction ray and the ladder between steps.
// The fixture loads the scene, lets the player settle, and keeps pointers to those three objects,
// which hold only as long as that scene does. The helpers build on each other: a test walks up and
// mounts first, then climbs to a height or into the top zone, and then checks where the body
// stands and which colliders are on. Heights are world heights, with the pavement at about 0 and
// the upper floor at about 3. The helpers that use ASSERT return void because the macro needs it.
class TownBlock : public testing_support::WorldTest {
 protected:
  // Uses EXPECT because a constructor cannot hold ASSERT, which returns from the function. If the
  // ladder is not found its pointer stays null instead of being dereferenced here, and the first
  // test reports it.
  TownBlock() {
    engine::Application::dataPath(HUSHTOWN_DEFAULT_DATA_DIR);
    EXPECT_TRUE(testing_support::Succeeded(engine::SceneManager::TryLoadScene("test/TownBlock")));
    Step(30);  // settle on the pavement
    body = FPSAnimatorController::Instance();
    ray = FirstPersonRaycaster::Instance();
    if (engine::GameObject* l = engine::GameObject::Find("Ladder"))
      ladder = l->GetComponent<LadderHelper>();
  }
  // Axes live in static input state and not in the fixture, so they are released here to keep a
  // held stick from reaching the next test.
  ~TownBlock() override { Input::ClearAxes(); }

  Vector3 position() const { return body->playerTransform->position(); }
  // World position of a named child of the ladder. The ladder must have been found and the child
  // must exist, since neither is tested for null here.
  Vector3 Point(const char* name) const { return ladder->transform().Find(name)->position(); }
  bool OnTheLadder() const { return body->Climbing(); }
  bool TargetsTheLadder() const {
    // The cast turns the ladder into the interface pointer the ray holds, so both sides of the
    // comparison have the same type and address the same base part of the object.
    return ray->interactiveObject() == static_cast<IInteractiveObject*>(ladder);
  }
  // The release goes out a frame after the press, so the key is seen held for one frame and can be
  // pressed afresh by the next call.
  void PressKey(Key k) {
    Input::PushEvent(InputEvent::KeyDown(k));
    Step();
    Input::PushEvent(InputEvent::KeyUp(k));
    Step();
  }
  // Looks by the look pad: `yaw` right and `pitch` up, in degrees.
  void Look(float yaw, float pitch) {
    // Each angle is divided by the look sensitivity, so that the controller's own multiplication
    // gives back the wanted degrees in one frame. With a sensitivity of 2, a yaw of 180 is set as
    // 90. The second frame runs with the pad released, so the turn is not repeated.
    const MouseLook& look = body->GetFirstPersonController()->GetMouseLook();
    Input::SetAxis("m_Horizontal", yaw / look.XSensitivity);
    Input::SetAxis("m_Vertical", pitch / look.YSensitivity);
    Step();
    Input::ClearAxis("m_Horizontal");
    Input::ClearAxis("m_Vertical");
    Step();
  }
  // Walks with the joystick at `vertical` until `done` or `seconds` pass.
  template <class Done>
  bool HoldStick(float vertical, double seconds, Done done) {
    Input::SetAxis("Vertical", vertical);
    bool reached = false;
    // The condition is tested before each frame, so if it already holds nothing is stepped. Five
    // seconds allow 300 frames, and a condition first met by the very last one still counts as not
    // reached. A stick of 0 makes this a plain wait with a time limit.
    for (int frame = 0; frame < seconds * 60 && !(reached = done()); ++frame) Step();
    Input::ClearAxis("Vertical");
    return reached;
  }
  // From the pavement: walk up to the ladder and press Interact (key E).
  void MountFromTheStreet() {
    ASSERT_TRUE(HoldStick(1, 5, [&] { return TargetsTheLadder(); })) << "the ladder is ahead";
    // The stick is already released; these frames let the walk die out before the key is pressed.
    StepSeconds(0.3);
    PressKey(Key::E);
    ASSERT_TRUE(OnTheLadder());
    // 0.25 s of getting ready, then the walk onto the bottom point.
    ASSERT_TRUE(HoldStick(
        0, 5, [&] { return engine::Vector3::Distance(position(), Point("BottomPoint")) < 1e-4f; }));
    StepSeconds(0.2);
  }
  // Climbs with the stick held up until the body is `feet` metres above the ground.
  void ClimbTo(float feet) {
    ASSERT_TRUE(HoldStick(1, 6, [&] { return position().y >= feet; }));
    StepSeconds(0.1);
  }
  // Into the top zone without stepping off: fast up the rungs, then at a tenth.
  void ClimbIntoTheTopZone() {
    // Stops short of the zone at full speed, which the next line confirms. The last stretch uses
    // exactly 0.1 because that value still climbs but does not step off, so the body enters the
    // zone and stays on the ladder.
    ClimbTo(2.2f);
    ASSERT_FALSE(body->InTopLadderTrigger);
    ASSERT_TRUE(HoldStick(0.1f, 3, [&] { return body->InTopLadderTrigger; }));
  }
  // True as soon as the climb has ended, which covers the step off as well as the way along the
  // rungs.
  bool OffTheLadderWithin(float vertical, double seconds) {
    return HoldStick(vertical, seconds, [&] { return !OnTheLadder(); });
  }

  FPSAnimatorController* body = nullptr;
  FirstPersonRaycaster* ray = nullptr;
  LadderHelper* ladder = nullptr;
};

TEST_F(TownBlock, TheSceneLoadsWithAClimbableLadderAndNoComplaint) {
  // Stops here if the fixture failed to find one of them, since the lines below dereference all
  // three.
  ASSERT_TRUE(body && ray && ladder);
  EXPECT_TRUE(ladder->Usable());
  EXPECT_FALSE(log.Contains("nobody can climb it"));
  EXPECT_FALSE(log.Contains("not found"));
  EXPECT_TRUE(body->IsGrounded());
  EXPECT_NEAR(position().y, 0, 0.08f);
  EXPECT_TRUE(ladder->outline->enabled()) << "the player starts a few metres from it";
}

TEST_F(TownBlock, ThePlayerClimbsToTheUpperFloorAndBackDown) {
  MountFromTheStreet();
  auto* cc = body->GetComponent<engine::CharacterController>();
  auto* climbCapsule = body->GetComponent<engine::CapsuleCollider>();
  // On the ladder the body swaps its walking collider for the climbing capsule and the first
  // person controller is off. The checks after the step off expect the exact reverse.
  EXPECT_FALSE(cc->enabled());
  EXPECT_TRUE(climbCapsule->enabled());
  EXPECT_FALSE(body->GetFirstPersonController()->enabled());

  // Up: the stick held forward carries the body up the rungs and off onto the balcony.
  ASSERT_TRUE(OffTheLadderWithin(1, 10));
  // Measured at once, before any further frame, while the body is still on the point itself. The
  // half second below then lets it drop onto the floor.
  EXPECT_LT(Vector3::Distance(position(), Point("ExitPoint")), 1e-3f);
  EXPECT_TRUE(cc->enabled());
  EXPECT_FALSE(climbCapsule->enabled());
  EXPECT_TRUE(body->GetFirstPersonController()->enabled());
  StepSeconds(0.5);
  EXPECT_TRUE(body->IsGrounded());
  EXPECT_NEAR(position().y, 3.0f, 0.08f) << "on the upper floor";
  // Through the upper door into the room.
  HoldStick(1, 2, [] { return false; });
  StepSeconds(0.5);
  EXPECT_GT(position().z, 4.6f) << "inside, past the upper front wall";
  EXPECT_NEAR(position().y, 3.0f, 0.08f);

  // Back out, turn round, look down at the ladder's top and climb down.
  ASSERT_TRUE(HoldStick(-1, 4, [&] { return position().z < Point("ExitPoint").z + 0.3f; }));
  StepSeconds(0.5);
  Look(180, -55);
  ASSERT_TRUE(TargetsTheLadder()) << "the rails stand a metre over the balcony";
  PressKey(Key::E);
  ASSERT_TRUE(OnTheLadder());
  // The same key press mounts at the other end this time: from the balcony the body is taken to
  // the top point and not to the bottom one.
  ASSERT_TRUE(HoldStick(0, 6, [&] {
    return engine::Vector3::Distance(position(), Point("TopPoint")) < 1e-4f;
  })) << "mounted at the top";
  ASSERT_TRUE(OffTheLadderWithin(-1, 10));
  EXPECT_LT(Vector3::Distance(position(), Point("BottomPoint")), 1e-3f);
  StepSeconds(0.5);
  EXPECT_TRUE(body->IsGrounded());
  EXPECT_NEAR(position().y, 0, 0.08f) << "back on the pavement";
  EXPECT_TRUE(cc->enabled());
}

TEST_F(TownBlock, TheStickMustPassATenthToStepOffAtEitherEnd) {
  struct Case {
    const char* what;
    bool atTheTop;
    float stick;
    bool stepsOff;
  };
  // The threshold is strict at both ends: 0.1 stays on the ladder and 0.11 leaves it. The last two
  // rows push fully away from the near end, which must climb however far past the threshold the
  // stick is.
  const Case cases[] = {
      {"exactly a tenth up at the top", true, 0.1f, false},
      {"a little more up at the top", true, 0.11f, true},
      {"exactly a tenth down at the bottom", false, -0.1f, false},
      {"a little more down at the bottom", false, -0.11f, true},
      {"down at the top climbs down", true, -1, false},
      {"up at the bottom climbs up", false, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a freshly loaded scene, so the pointers taken by the constructor are
    // out of date and are fetched again below.
    ASSERT_TRUE(testing_support::Succeeded(engine::SceneManager::TryLoadScene("test/TownBlock")));
    Step(30);
    body = FPSAnimatorController::Instance();
    ray = FirstPersonRaycaster::Instance();
    ladder = engine::GameObject::Find("Ladder")->GetComponent<LadderHelper>();
    MountFromTheStreet();
    if (c.atTheTop) ClimbIntoTheTopZone();
    // Both flags are checked so that a case cannot pass by standing in neither zone or in both.
    ASSERT_EQ(body->InTopLadderTrigger, c.atTheTop);
    ASSERT_EQ(body->InBottomLadderTrigger, !c.atTheTop);
    float before = position().y;
    Input::SetAxis("Vertical", c.stick);
    StepSeconds(0.5);
    Input::ClearAxis("Vertical");
    if (c.stepsOff) {
      // The climb ends only after the walk off the ladder, so it is given time to finish and the
      // body time to settle before its height is read.
      StepSeconds(3);
      EXPECT_FALSE(OnTheLadder());
      EXPECT_NEAR(position().y, c.atTheTop ? 3.0f : 0, 0.08f);
    } else {
      EXPECT_TRUE(OnTheLadder());
      // The rungs run straight up, so a depth equal to the bottom point's means the body has not
      // begun to walk off.
      EXPECT_NEAR(position().z, Point("BottomPoint").z, 1e-3f) << "still on the rungs";
      // Only the full-stick rows must show real movement: at least 0.3 m within the half second.
      // The rows at exactly a tenth are not held to any distance.
      if (c.stick > 0.5f) {
        EXPECT_GT(position().y, before + 0.3f);
      }
      if (c.stick < -0.5f) {
        EXPECT_LT(position().y, before - 0.3f);
      }
      EXPECT_GE(position().y, Point("BottomPoint").y) << "never below the ladder's foot";
    }
  }
}

TEST_F(TownBlock, OnTheRungsInteractJumpAndCrouchDoNothingAndStaminaHolds) {
  MountFromTheStreet();
  ClimbTo(1.0f);
  body->playerStamina = 50;
  // The handle of the running climb is kept, since a second climb would put a different one in its
  // place.
  engine::RoutineHandle climb = body->climbingCor;
  Vector3 at = position();
  // Called directly as well as by key, so the second attempt is made even if the ray does not hit
  // the ladder from here.
  ladder->Use();
  PressKey(Key::E);
  PressKey(Key::Space);
  PressKey(Key::C);
  EXPECT_EQ(body->climbingCor, climb) << "no second climb";
  EXPECT_TRUE(OnTheLadder());
  EXPECT_FALSE(body->Crouch());
  EXPECT_NEAR(Vector3::Distance(position(), at), 0, 0.02f)
      << "no jump, no walk to a mounting point";
  // Climbing on also shows that the ignored keys have not stalled the running climb. The stamina
  // is compared exactly, so a change either way would show.
  ClimbTo(1.8f);
  EXPECT_EQ(body->playerStamina, 50) << "climbing neither drains nor refills stamina";
}

TEST_F(TownBlock, HeldItemsGoBackToTheBarBeforeTheClimb) {
  auto* hands = InventoryForPlayer::Instance();
  auto* bar = InventoryUI::Instance();
  engine::GameObject* battery = engine::GameObject::Find("Battery");
  ASSERT_TRUE(hands && bar && battery);
  ASSERT_TRUE(bar->AddItemToSlot(battery->GetComponent<InventoryItemObject>()));
  // A reference to the slot itself, so the count and the item read after the climb are its current
  // ones.
  InventoryUISlot& slot = *bar->inventoryUISlots.at(0);
  // The slot is handed over along with the item, which is how the item can find its way back to
  // it.
  hands->TakeItemToHand(slot.GetInventoryItemSC(), &slot);
  ASSERT_FALSE(hands->GetHandsIsFree());

  MountFromTheStreet();
  EXPECT_TRUE(hands->GetHandsIsFree());
  EXPECT_EQ(slot.itemCount, 1) << "back in its slot, not thrown away";
  EXPECT_EQ(slot.GetInventoryItemSC()->itemName, "Battery");
}

TEST_F(TownBlock, ACatchOnTheRungsEndsTheClimbAndThePlayerWakesStandingAtTheRespawnPoint) {
  MountFromTheStreet();
  ClimbTo(1.5f);
  engine::GameObject* guard = Make("Guard");
  guard->transform().position(Vector3(3, 0, -3));
  body->CatchUp(&guard->transform());
  Step();
  EXPECT_FALSE(OnTheLadder()) << "off the ladder at once";
  EXPECT_TRUE(body->GetComponent<engine::CharacterController>()->enabled());
  EXPECT_FALSE(body->GetComponent<engine::CapsuleCollider>()->enabled());
  EXPECT_FALSE(body->InTopLadderTrigger);
  // Down to the pavement, and there through the turn, the closed eyes and the wake-up:
  // with its collider off the body must not sink into the ground.
  float lowest = position().y;
  // Fifteen seconds, or 900 frames, span the whole sequence. The lowest height is kept from every
  // frame, because a body that sank and was then put at the respawn point would look right at the
  // end.
  for (int frame = 0; frame < 15 * 60; ++frame) {
    Step();
    lowest = std::min(lowest, position().y);
  }
  EXPECT_GT(lowest, -0.05f);
  EXPECT_FALSE(body->GetCatchUp());
  EXPECT_FALSE(OnTheLadder());
  Vector3 respawn = engine::GameObject::Find("RespawnPoint")->transform().position();
  EXPECT_NEAR(Vector3::Distance(position(), respawn), 0, 0.05f);
  EXPECT_TRUE(body->IsGrounded());
  // Compares the body's up direction with the world's, so a body left lying or tilted by the fall
  // fails even at the right place.
  EXPECT_NEAR(Vector3::Angle(body->transform().up(), Vector3::up()), 0, 0.5f) << "standing";
  EXPECT_FALSE(body->Crouch());
  // And the ladder works again.
  Input::ClearAxes();
  Step();
  EXPECT_TRUE(body->GetFirstPersonController()->enabled());
}

TEST_F(TownBlock, CaughtHighOnALadderThePlayerFallsAndLandsBeforeTurningToTheEnemy) {
  // A tall ladder against nothing, built here: 15 m of rungs on the pavement.
  engine::GameObject* tall = Make("TallLadder");
  // The parent is neither turned nor scaled, so the local points simply add to it: the bottom
  // point lies at (-8, 0, -2.05) and the exit at (-8, 15.5, -0.5).
  tall->transform().position(Vector3(-8, 0, -1.5f));
  Make("BottomPoint", tall)->transform().localPosition(Vector3(0, 0, -0.55f));
  Make("TopPoint", tall)->transform().localPosition(Vector3(0, 15, -0.55f));
  Make("ExitPoint", tall)->transform().localPosition(Vector3(0, 15.5f, 1));
  // Added after its three children, so they are there whenever the helper looks them up by name.
  auto* helper = tall->AddComponent<LadderHelper>();
  Step();
  helper->Use();
  ASSERT_TRUE(HoldStick(0, 10, [&] {
    return Vector3::Distance(position(), helper->bottomPoint->position()) < 1e-4f;
  }));
  StepSeconds(0.2);
  ASSERT_TRUE(OnTheLadder());
  // Lifts the body from the bottom point to about 14 m, still below the top point at 15, which
  // saves the long climb.
  body->transform().position(position() + Vector3(0, 14, 0));  // high up the rungs
  Step();
  engine::GameObject* guard = Make("Guard");
  guard->transform().position(Vector3(-8, 0, -6));
  body->CatchUp(&guard->transform());
  auto* cc = body->GetComponent<engine::CharacterController>();
  // Negative means not held yet, and the loop ends once a height is stored. The controller is on
  // during the fall and goes off when the caught sequence takes the body. Were it still off from
  // the climb, the first frame would store about 14 and fail the test.
  float heightWhenHeld = -1;
  for (int frame = 0; frame < 6 * 60 && heightWhenHeld < 0; ++frame) {
    Step();
    if (!cc->enabled()) heightWhenHeld = position().y;
  }
  ASSERT_GE(heightWhenHeld, 0) << "the caught sequence took hold of the body";
  EXPECT_LT(heightWhenHeld, 0.1f) << "on the pavement, not hanging in the air";
}

TEST_F(TownBlock, ALadderMissingAPointSaysSoOnceAndStaysInert) {
  const char* const points[] = {"BottomPoint", "TopPoint", "ExitPoint"};
  for (const char* missing : points) {
    SCOPED_TRACE(missing);
    // The counts below are meant for this round alone. The broken ladders of earlier rounds stay
    // in the scene, so a late repeat from one of them would be counted too.
    log.Clear();
    engine::GameObject* broken = Make(std::string("Broken") + missing);
    broken->transform().position(position() + Vector3(0, 0, 1.5f));
    for (const char* p : points)
      if (std::string(p) != missing) Make(p, broken);
    auto* helper = broken->AddComponent<LadderHelper>();
    Step();
    // For the missing top point the expected line reads: LadderHelper "BrokenTopPoint" has no
    // "TopPoint".
    EXPECT_EQ(
        log.Count(std::string("LadderHelper \"Broken") + missing + "\" has no \"" + missing + "\""),
        1);
    Vector3 at = position();
    helper->Use();
    // Bypasses the ladder's own entry, so the player's side has to refuse the incomplete ladder as
    // well.
    body->StartClimbing(helper);
    StepSeconds(2);
    EXPECT_FALSE(OnTheLadder());
    EXPECT_TRUE(body->GetComponent<engine::CharacterController>()->enabled());
    EXPECT_NEAR(Vector3::Distance(position(), at), 0, 0.01f) << "nothing moved the player";
    EXPECT_TRUE(body->IsGrounded());
    // Still one after both attempts, so trying to use the ladder does not log the message again.
    EXPECT_EQ(log.Count("has no"), 1);
  }
}

TEST_F(TownBlock, OnlyThePlayersOwnCollidersCountInTheEndZones) {
  // A guard-sized body walks into the bottom zone: the player is not in it.
  engine::GameObject* other = Make("Walker");
  other->transform().position(Point("BottomPoint") + Vector3(0, 0.9f, 0));
  other->AddComponent<engine::CapsuleCollider>();
  other->AddComponent<engine::Rigidbody>()->isKinematic = true;
  Step(5);
  EXPECT_FALSE(body->InBottomLadderTrigger);
  // Removed at once, so that it neither blocks the player's way nor stands in the zone when the
  // player arrives.
  engine::DestroyImmediate(other);
  // The player walking up to the ladder is.
  ASSERT_TRUE(HoldStick(1, 5, [&] { return body->InBottomLadderTrigger; }));
  EXPECT_FALSE(body->InTopLadderTrigger);
}

TEST_F(TownBlock, ALadderLightsUpWhileThePlayersOutlineHelperIsNear) {
  auto prefab = engine::Assets::Get<engine::Prefab>("prefabs/ladder.json");
  ASSERT_TRUE(testing_support::Succeeded(prefab));
  // One dereference opens the result and the other the prefab it holds, which is why success is
  // asserted first.
  engine::GameObject* far =
      engine::Instantiate(**prefab, Vector3(17, 0, -1.5f), engine::Quaternion::identity());
  Step();
  auto* farLadder = far->GetComponent<LadderHelper>();
  EXPECT_FALSE(farLadder->outline->enabled()) << "more than 10 m away at the start";
  // Sideways along the pavement until the player's own outline helper reaches its volume.
  Input::SetAxis("Horizontal", 1);
  bool lit = false;
  for (int frame = 0; frame < 12 * 60 && !lit; ++frame) {
    Step();
    lit = farLadder->outline->enabled();
  }
  Input::ClearAxis("Horizontal");
  ASSERT_TRUE(lit);
  // The ladder stands at x 17, so being lit beyond 10 means it was less than about 7 m away.
  EXPECT_GT(position().x, 10) << "lit only near it";
  Input::SetAxis("Horizontal", -1);
  // Walks back the way it came, so the outline must also go out on leaving and not just come on.
  StepSeconds(4);
  Input::ClearAxis("Horizontal");
  EXPECT_FALSE(farLadder->outline->enabled()) << "dark again once the player walked away";
}

}  // namespace
}  // namespace game
