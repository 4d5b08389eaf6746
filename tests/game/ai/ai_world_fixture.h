#pragma once

// The character state machine alone, in a world built in code: a flat floor
// with a navigation mesh (and a pad no way leads to), the shared knowledge
// about the player, a stand-in for the player's body, and characters made
// with the parts they need.
#include <string>

#include "ai_test_support.h"
#include "engine/anim/character_motor.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/animation_curve.h"
#include "engine/nav/nav_build_input.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_service.h"
#include "game/ai/ai_controller.h"
#include "game/ai/ai_data_about_player.h"

namespace game {

using engine::GameObject;
using engine::Vector3;

class ControllerTest : public AiWorldTest {
 protected:
  ControllerTest() {
    engine::NavBuildInput in;
    in.AddWalkableBox({0, -0.25f, 0}, {60, 0.5f, 60});
    // A closed-off pad far to the east: on the mesh, but no way leads there.
    in.AddWalkableBox({45, -0.25f, 0}, {6, 0.5f, 6});
    world.GetService<engine::NavService>().Build(in);
    Make("AIDataAboutPlayer")->AddComponent<AIDataAboutPlayer>();
    player = Make("PlayerBody");
    player->transform().position({0, 0, 20});
    AIDataAboutPlayer::playerTransform = &player->transform();
  }
  ~ControllerTest() override { AIDataAboutPlayer::playerTransform.reset(); }

  AIDataAboutPlayer& data() { return *AIDataAboutPlayer::Instance(); }

  // A character with the parts its set-up looks for, woken after its fields
  // are set (as a scene load does), and started by one frame.
  AI_Controller* Character(const std::string& name, Vector3 at, AI_Type type = AI_Type::Enemy,
                           const std::string& id = "") {
    GameObject* go = Make(name);
    go->SetActive(false);
    go->transform().position(at);
    go->AddComponent<engine::NavMeshAgent>()->speed = 0;
    go->AddComponent<engine::CharacterMotor>();
    auto* c = go->AddComponent<AI_Controller>();
    c->ID = id.empty() ? name + ".id" : id;
    c->aiType = type;
    c->noiseByDistance = engine::AnimationCurve::Constant(0, 100, 1);
    go->SetActive(true);
    Step();
    return c;
  }
  GameObject* player = nullptr;
};

}  // namespace game
