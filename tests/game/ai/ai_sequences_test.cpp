// The stun and the talk of a character, and the stun triggers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ai_world_fixture.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collision.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/ai/ai_controller.h"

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
      {AI_Type::Enemy, "InventoryObject", false},  // not a trap: the world items say what is
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    AI_Controller* c = Character("Hit" + std::to_string(i), {-20.0f + 4 * i, 0, 0}, cases[i].type);
    c->OnCollisionEnter(HitBy(cases[i].tag));
    EXPECT_EQ(c->State() == AI_State::Busy, cases[i].stunned)
        << static_cast<int>(cases[i].type) << " hit by " << cases[i].tag;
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

TEST_F(SequenceTest, TalkIsRefusedWhilePursuingOrStunned) {
  AI_Controller* passer = Character("Passer", {0, 0, 0}, AI_Type::Neutral);
  for (AI_State s : {AI_State::Pursuit, AI_State::Busy}) {
    passer->aiState = s;
    passer->StartTalk();
    EXPECT_EQ(passer->State(), s);
  }
}

}  // namespace
}  // namespace game
