// The stun and the talk of a character, and the stun triggers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ai_world_fixture.h"
#include "engine/anim/animator.h"
#include "engine/core/application.h"
#include "engine/core/time.h"
#include "engine/data/assets.h"
#include "engine/data/prefab.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/ai/ai_controller.h"
#include "game/inventory/lighting_explosion_helper.h"
#include "game/story/dialogs_helper.h"

namespace game {
namespace {

using SequenceTest = ControllerTest;

class StunTest : public ControllerTest {
 protected:
  // A hit from something tagged `tag`, as the physics reports it.
  engine::Collision HitBy(const std::string& tag) {
    GameObject* thing = Make("Thing." + tag);
    thing->tag(tag);
    thing->transform().position({0, 30, 0});
    engine::Collision c;
    c.collider = thing->AddComponent<engine::BoxCollider>();
    return c;
  }
};

// Who an electro bullet stuns: enemies and neutrals, never friends; other
// things hitting a character stun nobody.
TEST_F(StunTest, StunTriggers) {
  struct Case {
    AI_Type type;
    const char* tag;
    bool stunned;
  };
  const std::vector<Case> cases = {
      {AI_Type::Enemy, "ElectroBullet", true},    {AI_Type::Neutral, "ElectroBullet", true},
      {AI_Type::Friend, "ElectroBullet", false},  {AI_Type::Enemy, "Untagged", false},
      {AI_Type::Enemy, "InventoryObject", false},  // an object without an item definition
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    AI_Controller* c = Character("Hit" + std::to_string(i), {-20.0f + 4 * i, 0, 0}, cases[i].type);
    c->OnCollisionEnter(HitBy(cases[i].tag));
    EXPECT_EQ(c->State() == AI_State::Busy, cases[i].stunned)
        << static_cast<int>(cases[i].type) << " hit by " << cases[i].tag;
    c->gameObject().SetActive(false);
  }
}

// A trap on the floor: who touching it is stunned, and whether the trap goes
// off; another item on the floor stuns nobody.
TEST_F(StunTest, ATouchedTrapStunsAnEnemyOrANeutralAndGoesOff) {
  engine::Application::dataPath(HUSHTOWN_DEFAULT_DATA_DIR);
  struct Case {
    const char* item;
    AI_Type type;
    bool stunned;
  };
  const std::vector<Case> cases = {
      {"prefabs/items/ElectromagneticTrapWorld.json", AI_Type::Enemy, true},
      {"prefabs/items/ElectromagneticTrapWorld.json", AI_Type::Neutral, true},
      {"prefabs/items/ElectromagneticTrapWorld.json", AI_Type::Friend, false},
      {"prefabs/items/BatteryWorld.json", AI_Type::Enemy, false},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& k = cases[i];
    const Vector3 at{-20.0f + 6 * i, 0, 8};
    AI_Controller* c = Character("Walker" + std::to_string(i), at, k.type);
    auto prefab = engine::Assets::Get<engine::Prefab>(k.item);
    ASSERT_TRUE(prefab.ok()) << k.item;
    GameObject* item = engine::Instantiate(**prefab, at + Vector3(0, 0.05f, 0.5f), {});
    ASSERT_EQ(item->tag(), "InventoryObject");
    engine::Collision touch;
    touch.collider = item->GetComponent<engine::Collider>();
    c->OnCollisionEnter(touch);
    EXPECT_EQ(c->State() == AI_State::Busy, k.stunned) << i;
    if (auto* trap = item->GetComponent<LightingExplosionHelper>()) {
      EXPECT_EQ(trap->deactivating(), k.stunned) << i;
    }
    c->gameObject().SetActive(false);
  }
}

TEST_F(StunTest, AMachineIsStunnedForItsBusyTimeFromTheFirstHitInItsStunnedLook) {
  AI_Controller* robot = Character("Robot", {0, 0, 0});
  GameObject* shell = Make("Shell", &robot->gameObject());
  auto* renderer = shell->AddComponent<engine::MeshRenderer>();
  robot->changebleRenderer = renderer;
  robot->busyMaterial = std::make_shared<engine::Material>();
  robot->busyMaterial->color = {0.2f, 0.3f, 0.9f, 1};
  robot->defaultMaterial = std::make_shared<engine::Material>();
  robot->defaultMaterial->color = {0.6f, 0.6f, 0.6f, 1};
  robot->busyTime = 5;

  robot->OnCollisionEnter(HitBy("ElectroBullet"));
  ASSERT_EQ(robot->State(), AI_State::Busy);
  Step(2);
  ASSERT_TRUE(renderer->sharedMaterial);
  EXPECT_EQ(renderer->sharedMaterial->color, robot->busyMaterial->color);
  StepSeconds(3);
  robot->OnCollisionEnter(HitBy("ElectroBullet"));  // hit again: not restunned
  robot->StateChanger(AI_State::Run, {5, 0, 5});    // and nothing else gets it out
  EXPECT_EQ(robot->State(), AI_State::Busy);
  StepSeconds(1.9);
  EXPECT_EQ(robot->State(), AI_State::Busy);
  StepSeconds(0.3);
  EXPECT_EQ(robot->State(), AI_State::Wait);
  EXPECT_EQ(renderer->sharedMaterial->color, robot->defaultMaterial->color);
  // The look is a copy: the material file itself is not changed by the stun.
  EXPECT_NE(renderer->sharedMaterial.get(), robot->defaultMaterial.get());
}

TEST_F(StunTest, AStunnedCharacterStandsWhereItWasHit) {
  AI_Controller* guard = Character("Guard", {0, 0, 0});
  guard->StateChanger(AI_State::Run, {0, 0, 20});
  guard->OnCollisionEnter(HitBy("ElectroBullet"));
  StepSeconds(1);
  EXPECT_LT(Vector3::Distance(guard->agent->destination(), guard->transform().position()), 0.3f);
}

TEST_F(SequenceTest, ANeutralAskedToTalkTurnsToThePlayerAndThenGoesOnItsWay) {
  AI_Controller* passer = Character("Passer", {0, 0, 0}, AI_Type::Neutral);
  passer->transform().rotation(engine::Quaternion::LookRotation({0, 0, -1}));  // back to the player
  passer->StateChanger(AI_State::Walk, {8, 0, 0});
  passer->StartTalk();
  ASSERT_EQ(passer->State(), AI_State::Talk);
  EXPECT_LT(Vector3::Distance(passer->agent->destination(), passer->transform().position()), 0.3f);
  StepSeconds(0.5);
  EXPECT_EQ(passer->State(), AI_State::Talk);
  // 4 radians a second: half a turn in under a second; then, with no dialog, back on its way.
  StepSeconds(1.5);
  EXPECT_EQ(passer->State(), AI_State::Walk);
  Vector3 facing = passer->transform().forward();
  EXPECT_GT(facing.z, 0.95f);
  EXPECT_GT(passer->agent->destination().x, 7.5f);
}

TEST_F(SequenceTest, ATalkingNeutralWaitsForTheDialogToEndThenGoesOnItsWay) {
  GameObject* go = Make("Clerk");
  go->SetActive(false);
  go->transform().position({0, 0, 0});
  go->AddComponent<engine::NavMeshAgent>()->speed = 0;
  go->AddComponent<engine::CharacterMotor>()->moveSpeed = 0;
  auto* clerk = go->AddComponent<AI_Controller>();
  clerk->ID = "Clerk.id";
  clerk->aiType = AI_Type::Neutral;
  auto* dialog = go->AddComponent<DialogsHelper>();
  go->SetActive(true);
  Step();
  ASSERT_EQ(clerk->dialogsHelper.get(), dialog);

  clerk->StateChanger(AI_State::Walk, {8, 0, 0});
  dialog->dialogInProcess = true;
  clerk->StartTalk();
  StepSeconds(5);  // well past the turn: the dialog holds the talk
  EXPECT_EQ(clerk->State(), AI_State::Talk);
  EXPECT_LT(Vector3::Distance(clerk->agent->destination(), {0, 0, 0}), 0.3f);
  dialog->dialogInProcess = false;
  Step(2);
  EXPECT_EQ(clerk->State(), AI_State::Walk);
  EXPECT_GT(clerk->agent->destination().x, 7.5f);
}

TEST_F(SequenceTest, TalkIsRefusedWhilePursuingOrStunned) {
  AI_Controller* passer = Character("Passer", {0, 0, 0}, AI_Type::Neutral);
  for (AI_State s : {AI_State::Pursuit, AI_State::Busy}) {
    passer->aiState = s;
    passer->StartTalk();
    EXPECT_EQ(passer->State(), s);
  }
}

// Where the character looks and reaches, by state: only in Pursuit, Seek and
// Catch, the look only with the player in sight, the reach only in a catch
// with the device out.
TEST_F(SequenceTest, LookingAndReachingGoals) {
  struct Case {
    AI_State state;
    bool inSight, canShock;
    bool looks, reaches;
  };
  const std::vector<Case> cases = {
      {AI_State::Pursuit, true, false, true, false},
      {AI_State::Seek, true, false, true, false},
      {AI_State::Catch, true, true, true, true},
      {AI_State::Catch, false, true, false, true},
      {AI_State::Catch, true, false, true, false},
      {AI_State::Pursuit, false, false, false, false},
      {AI_State::Walk, true, true, false, false},
      {AI_State::Wait, true, false, false, false},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& k = cases[i];
    AI_Controller* c = Character("Looker" + std::to_string(i), {-20.0f + 5 * i, 0, -5});
    auto* animator = c->gameObject().AddComponent<engine::Animator>();
    c->animator = animator;
    c->aiState = k.state;
    c->onTarget = k.inSight;
    c->canShock = k.canShock;
    c->shockerIKWeight = 0;
    animator->SetLookAtWeight(0);
    animator->SetIKPositionWeight(engine::AvatarIKGoal::RightHand, 0);
    c->OnAnimatorIK(0);
    EXPECT_EQ(animator->lookAtWeight(), k.looks ? 1.0f : 0.0f) << i;
    if (k.looks) {
      EXPECT_EQ(animator->lookAtPosition(), player->transform().position() + Vector3(0, 1.6f, 0));
    }
    const float reach = animator->GetIKPositionWeight(engine::AvatarIKGoal::RightHand);
    EXPECT_EQ(reach > 0, k.reaches) << i;
    if (k.reaches) {
      EXPECT_FLOAT_EQ(c->shockerIKWeight, engine::Time::deltaTime());  // grows by the frame time
      EXPECT_EQ(animator->GetIKPosition(engine::AvatarIKGoal::RightHand),
                player->transform().position() + Vector3(0, 1, 0));
    }
    c->gameObject().SetActive(false);
  }
}

TEST_F(SequenceTest, ACatchGoesOnAfterFiveSecondsOfTurningWhenThePlayerCannotBeFaced) {
  AI_Controller* guard = Character("Guard", {0, 0, 0});
  player->transform().position({0, 0, 3});
  guard->transform().rotation(engine::Quaternion::LookRotation({0, 0, -1}));
  guard->StateChanger(AI_State::Catch, guard->transform().position());
  ASSERT_EQ(guard->State(), AI_State::Catch);
  // Something keeps the guard turned away: it never faces the player.
  auto heldAway = [&](double seconds) {
    for (int f = static_cast<int>(seconds * 60); f > 0; --f) {
      guard->transform().rotation(engine::Quaternion::LookRotation({0, 0, -1}));
      Step();
    }
  };
  heldAway(1 + 4.8);  // the first second, then almost all the turning time
  EXPECT_FALSE(guard->canShock);
  heldAway(0.3 + 1.1);  // the turning gives up, then the second before the device
  EXPECT_TRUE(guard->canShock);
  ASSERT_TRUE(guard->syringeGun.get() == nullptr);  // none in this character: skipped
}

TEST_F(SequenceTest, ACatchOfAPlayerInFrontGoesStraightOnToTheDevice) {
  AI_Controller* guard = Character("Guard", {0, 0, 0});
  player->transform().position({0, 0, 3});
  guard->transform().rotation(engine::Quaternion::LookRotation({0, 0, 1}));
  guard->StateChanger(AI_State::Catch, guard->transform().position());
  StepSeconds(2.2);  // 1 s, no turning, 1 s
  EXPECT_TRUE(guard->canShock);
  EXPECT_TRUE(guard->_rigidbody.get() == nullptr || guard->_rigidbody->isKinematic);
  EXPECT_FALSE(guard->agent->enabled());
  StepSeconds(2 + 4 + 0.1);  // the flash and its 4 s
  EXPECT_FALSE(guard->canShock);
  EXPECT_TRUE(guard->agent->enabled());
  Vector3 facing = guard->transform().forward();
  EXPECT_LT(facing.z, -0.95f);  // half a turn away from the player
  StepSeconds(3.1);
  EXPECT_EQ(guard->State(), AI_State::Wait);
}

TEST_F(SequenceTest, ARestartAfterTheOptimiserWakesTheCharacterInItsNormalLook) {
  AI_Controller* robot = Character("Robot", {0, 0, 0});
  auto* renderer = Make("Shell", &robot->gameObject())->AddComponent<engine::MeshRenderer>();
  robot->changebleRenderer = renderer;
  robot->defaultMaterial = std::make_shared<engine::Material>();
  robot->defaultMaterial->color = {0.6f, 0.6f, 0.6f, 1};
  auto* animator = robot->gameObject().AddComponent<engine::Animator>();
  robot->animator = animator;
  animator->enabled(false);
  GameObject* sparks = Make("Sparks", &robot->gameObject());
  robot->busyObj = sparks;
  robot->aiState = AI_State::Run;
  robot->RestartAfterEnable();
  EXPECT_EQ(robot->State(), AI_State::Wait);
  EXPECT_EQ(renderer->sharedMaterial->color, robot->defaultMaterial->color);
  EXPECT_TRUE(animator->enabled());
  EXPECT_FALSE(sparks->activeSelf());
}

}  // namespace
}  // namespace game
