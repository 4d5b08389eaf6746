// Every character prefab is complete: the parts its controller looks for at
// start, the animation parameters its motor and its stun drive, and its looks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai_test_support.h"
#include "engine/anim/animator.h"
#include "engine/anim/character_motor.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/data/assets.h"
#include "engine/data/prefab.h"
#include "engine/nav/nav_build_input.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_service.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "game/ai/ai_controller.h"
#include "game/ai/ai_raycaster.h"

namespace game {
namespace {

using PrefabTest = AiWorldTest;

TEST_F(PrefabTest, EveryCharacterPrefabHasThePartsItsControllerLooksFor) {
  engine::Application::dataPath(HUSHTOWN_DEFAULT_DATA_DIR);
  // The floor spans x -30..30 with its top at y = 0, so each agent has walkable ground under it
  // when it starts.
  engine::NavBuildInput floor;
  floor.AddWalkableBox({0, -0.25f, 0}, {60, 0.5f, 20});
  world.GetService<engine::NavService>().Build(floor);
  struct Case {
    const char* file;
    const char* name;
    const char* tag;
    AI_Type type;
    // Decides which stun parts are expected: animation parameters and a syringe gun for humans, a
    // renderer with two materials for the others.
    bool human;
  };
  const std::vector<Case> cases = {
      {"prefabs/ai_guard.json", "Guard", "Enemy", AI_Type::Enemy, true},
      {"prefabs/ai_boss.json", "Boss", "Boss", AI_Type::Enemy, true},
      {"prefabs/ai_robot.json", "Robot", "Enemy", AI_Type::Enemy, false},
      {"prefabs/ai_droid.json", "Droid", "Enemy", AI_Type::Enemy, false},
      {"prefabs/ai_neutral.json", "Neutral", "Untagged", AI_Type::Neutral, true},
      {"prefabs/ai_friend.json", "Friend", "Untagged", AI_Type::Friend, true},
      {"prefabs/ai_tobrin.json", "Tobrin", "Untagged", AI_Type::Friend, true},
  };
  // x is raised before it is used, so the seven characters stand 5 m apart from -15 to 15, all on
  // the floor.
  float x = -20;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.file);
    auto prefab = engine::Assets::Get<engine::Prefab>(k.file);
    // An ASSERT ends the whole test, so one prefab that fails to load leaves those after it
    // unchecked.
    ASSERT_TRUE(prefab.ok());
    engine::GameObject* go = engine::Instantiate(**prefab, {x += 5, 0, 0}, {});
    // One frame lets the controller start and look up its parts; the checks below read what it
    // found.
    Step();
    EXPECT_EQ(go->name(), k.name);
    EXPECT_EQ(go->tag(), k.tag);
    auto* c = go->GetComponent<AI_Controller>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->AI_Type_Change(), k.type);
    EXPECT_EQ(c->isHuman, k.human);
    // Holds for the robot and the droid as well: not being human does not make a character a
    // drone.
    EXPECT_FALSE(c->isDrone);
    EXPECT_TRUE(c->agent);
    EXPECT_TRUE(c->character);
    EXPECT_TRUE(c->_rigidbody);
    EXPECT_TRUE(c->rayEmiter);
    EXPECT_NE(go->GetComponent<AI_Raycaster>(), nullptr);
    ASSERT_TRUE(c->animator);
    for (const char* p : {"Forward", "Turn"}) EXPECT_TRUE(c->animator->HasParameter(p)) << p;
    // Compared with the flag rather than just expected, so a machine that does have the stun
    // parameters fails too.
    EXPECT_EQ(c->animator->HasParameter("Electrocuted"), k.human);
    EXPECT_EQ(c->animator->HasParameter("ElectrocutedFinish"), k.human);
    ASSERT_TRUE(c->meshRenderer);  // the type marker, coloured by the type
    // The colour follows from the type: red for Enemy, yellow for Neutral, green for Friend. A new
    // type would need its own branch here, or it would be expected to be green.
    const engine::Color marker = c->meshRenderer->material().color;
    EXPECT_EQ(marker, k.type == AI_Type::Enemy     ? engine::Color(1, 0, 0, 1)
                      : k.type == AI_Type::Neutral ? engine::Color(1, 0.92156863f, 0.015686275f, 1)
                                                   : engine::Color(0, 1, 0, 1));
    ASSERT_TRUE(c->busyObj);
    EXPECT_FALSE(c->busyObj->activeSelf());  // hidden until a stun
    // The syringe gun must be present but switched off at start, like busyObj.
    if (k.human) {
      ASSERT_TRUE(c->syringeGun);
      EXPECT_FALSE(c->syringeGun->activeSelf());
    } else {
      EXPECT_TRUE(c->changebleRenderer);
      EXPECT_TRUE(c->busyMaterial);
      EXPECT_TRUE(c->defaultMaterial);
    }
    // The noise curve starts at full strength and must have fallen below half by 20.
    EXPECT_FLOAT_EQ(c->noiseByDistance.Evaluate(0), 1);
    EXPECT_LT(c->noiseByDistance.Evaluate(20), 0.5f);
  }
  // Checked once after the loop, over the log of all seven starts: a single line mentioning "AI
  // character" fails the test and is printed with it.
  for (const std::string& line : log.lines())
    EXPECT_EQ(line.find("AI character"), std::string::npos) << line;
}

}  // namespace
}  // namespace game
