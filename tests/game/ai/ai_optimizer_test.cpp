// The character groups follow the player: the group the player walks into wakes
// at once and starts over from Wait, the one left behind sleeps after the delay,
// a new verdict cancels the pending sleep, and the end of the game puts all to sleep.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai_world_fixture.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "game/ai/ai_optimizer.h"
#include "game/ai/trigger_player_check.h"
#include "game/ai/trigger_reaction_controller.h"
#include "game/player/fps_animator_controller.h"

namespace game {
namespace {

class Groups : public ControllerTest {
 protected:
  Groups() {
    street = Character("StreetWalker", Vector3(-10, 0, 0), AI_Type::Neutral);
    drone = Character("Drone", Vector3(10, 0, 0));
    robot = Character("Robot", Vector3(12, 0, 0));
    droid = Character("Droid", Vector3(14, 0, 0));
    jo = Character("Jo", Vector3(16, 0, 0), AI_Type::Friend);
    lamp = Make("NotACharacter");  // a listed object without a controller only switches
    optimizer = Make("AI_Optimizer")->AddComponent<AI_Optimizer>();
    optimizer->streetChars = {&street->gameObject(), lamp};
    optimizer->dronesEnemy = {&drone->gameObject()};
    optimizer->TSeries = {&robot->gameObject()};
    optimizer->droids = {&droid->gameObject()};
    optimizer->Jo = &jo->gameObject();
  }
  std::vector<AI_Controller*> Inside() { return {drone, robot, droid, jo}; }
  static bool Awake(AI_Controller* c) { return c->gameObject().activeSelf(); }

  AI_Controller *street, *drone, *robot, *droid, *jo;
  GameObject* lamp = nullptr;
  AI_Optimizer* optimizer = nullptr;
};

TEST_F(Groups, IndoorsTheInsideGroupWakesAtOnceAndTheStreetSleepsAfterTheDelay) {
  for (AI_Controller* c : Inside()) c->gameObject().SetActive(false);
  TriggerReactionController::indoor(true);
  for (AI_Controller* c : Inside()) {
    EXPECT_TRUE(Awake(c)) << c->gameObject().name();
    EXPECT_EQ(c->State(), AI_State::Wait) << c->gameObject().name();
  }
  StepSeconds(9.9);
  EXPECT_TRUE(Awake(street));
  EXPECT_TRUE(lamp->activeSelf());
  StepSeconds(0.2);
  EXPECT_FALSE(Awake(street));
  EXPECT_FALSE(lamp->activeSelf());
  EXPECT_EQ(street->State(), AI_State::None) << "switched off without a report";
}

TEST_F(Groups, OutdoorsTheStreetWakesAtOnceAndTheInsideGroupSleepsAfterTheDelay) {
  street->gameObject().SetActive(false);
  lamp->SetActive(false);
  TriggerReactionController::indoor(false);
  EXPECT_TRUE(Awake(street));
  EXPECT_TRUE(lamp->activeSelf());
  EXPECT_EQ(street->State(), AI_State::Wait);
  StepSeconds(9.9);
  for (AI_Controller* c : Inside()) EXPECT_TRUE(Awake(c));
  StepSeconds(0.2);
  for (AI_Controller* c : Inside()) EXPECT_FALSE(Awake(c)) << c->gameObject().name();
}

TEST_F(Groups, ANewVerdictCancelsThePendingSleep) {
  TriggerReactionController::indoor(true);
  StepSeconds(5);
  TriggerReactionController::indoor(false);  // back out before the street slept
  StepSeconds(9.9);
  EXPECT_TRUE(Awake(street)) << "the indoor reaction's sleep never came";
  for (AI_Controller* c : Inside()) EXPECT_TRUE(Awake(c));
  StepSeconds(0.2);
  for (AI_Controller* c : Inside()) EXPECT_FALSE(Awake(c));
  EXPECT_TRUE(Awake(street));
}

TEST_F(Groups, EveryOutdoorVerdictRestartsTheStreetFromWait) {
  for (int verdict = 0; verdict < 3; ++verdict) {
    SCOPED_TRACE(verdict);
    street->StateChanger(AI_State::Walk);
    ASSERT_EQ(street->State(), AI_State::Walk);
    TriggerReactionController::indoor(false);
    EXPECT_EQ(street->State(), AI_State::Wait);
    StepSeconds(1);
  }
}

TEST_F(Groups, AtTheEndOfTheGameEveryListedCharacterSleepsAndNothingWakesThemAgain) {
  TriggerReactionController::indoor(false);  // a wake of the street pending its sleep of the rest
  optimizer->DisableALLAI();
  EXPECT_FALSE(Awake(street));
  EXPECT_FALSE(lamp->activeSelf());
  for (AI_Controller* c : Inside()) EXPECT_FALSE(Awake(c));
  StepSeconds(12);
  EXPECT_FALSE(Awake(street));
}

TEST_F(Groups, ASwitchedOffOptimiserIgnoresTheVerdicts) {
  optimizer->enabled(false);
  drone->gameObject().SetActive(false);
  TriggerReactionController::indoor(true);
  StepSeconds(11);
  EXPECT_FALSE(Awake(drone));
  EXPECT_TRUE(Awake(street));
}

TEST_F(Groups, ListsWithGoneCharactersAreSkipped) {
  engine::DestroyImmediate(&drone->gameObject());
  engine::DestroyImmediate(lamp);
  TriggerReactionController::indoor(true);
  StepSeconds(11);
  EXPECT_FALSE(Awake(street));
  EXPECT_TRUE(Awake(robot));
  optimizer->DisableALLAI();
  EXPECT_FALSE(Awake(robot));
}

// Caught inside and woken at a respawn point outside: the catch's end starts a
// check, whose outdoor verdict ends the other pursuits and swaps the groups.
TEST_F(Groups, CaughtInsideAndRespawnedOutsideTheGuardsGiveUpAndTheStreetWakes) {
  player->AddComponent<engine::CharacterController>()->center = Vector3(0, 0.9f, 0);
  player->AddComponent<FPSAnimatorController>();
  GameObject* probe = Make("HallProbe");
  probe->transform().position(Vector3(0, 1, 20));
  auto* box = probe->AddComponent<engine::BoxCollider>();
  box->isTrigger = true;
  box->size = Vector3(10, 4, 10);
  probe->AddComponent<TriggerPlayerCheck>();
  auto* detector = Make("TriggerReactionController")->AddComponent<TriggerReactionController>();
  StepSeconds(4.5);  // the first check: the player stands in the hall
  ASSERT_TRUE(TriggerReactionController::indoor());
  StepSeconds(10.5);
  ASSERT_FALSE(Awake(street));

  robot->StateChanger(AI_State::Pursuit);
  data().catchUpInProcess = true;
  player->transform().position(Vector3(-20, 0, -20));  // the respawn point, outside
  Step();
  data().CathchUpInProcess(false);
  EXPECT_TRUE(detector->checkInProcess);
  StepSeconds(4.2);
  EXPECT_FALSE(TriggerReactionController::indoor());
  EXPECT_EQ(robot->State(), AI_State::Wait) << "the pursuit ends outdoors";
  EXPECT_TRUE(Awake(street));
  StepSeconds(10.2);
  EXPECT_FALSE(Awake(robot));
}

}  // namespace
}  // namespace game
