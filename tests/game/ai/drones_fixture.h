#pragma once

// Drones in a world built in code: a floor with its navigation mesh (and a
// strip of mesh with no floor under it, as bad data might leave it), the shared
// knowledge about the player, a stand-in for the player's body, a HUD that has
// nothing but the photo flash, and drones made from the game's own prefabs
// with their eyes closed, so that each test says itself when a drone sees the
// player.
#include <memory>
#include <string>

#include "ai_test_support.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller_loader.h"
#include "engine/anim/character_motor.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/data/assets.h"
#include "engine/data/prefab.h"
#include "engine/math/animation_curve.h"
#include "engine/math/quaternion.h"
#include "engine/nav/nav_build_input.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_service.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "game/ai/ai_controller.h"
#include "game/ai/ai_data_about_player.h"
#include "game/ai/ai_raycaster.h"
#include "game/ai/drones_controller.h"
#include "game/hud/canvas_ui_controller.h"

namespace game {

using engine::GameObject;
using engine::Vector3;

class DroneWorld : public AiWorldTest {
 protected:
  // The floor's collider ends at x = 20; the mesh goes on to x = 30.
  static constexpr float kFloorEnd = 20;

  DroneWorld() {
    engine::Application::dataPath(HUSHTOWN_DEFAULT_DATA_DIR);
    engine::NavBuildInput in;
    in.AddWalkableBox({0, -0.25f, 0}, {60, 0.5f, 40});
    world.GetService<engine::NavService>().Build(in);
    Box("Floor", {-5, -0.25f, 0}, {50, 0.5f, 40});
    Make("AIDataAboutPlayer")->AddComponent<AIDataAboutPlayer>();
    player = Make("PlayerBody");
    player->transform().position({0, 0, 15});
    AIDataAboutPlayer::playerTransform = &player->transform();
    MakeHud();
  }
  ~DroneWorld() override { AIDataAboutPlayer::playerTransform.reset(); }

  AIDataAboutPlayer& data() { return *AIDataAboutPlayer::Instance(); }

  GameObject* Box(const std::string& name, Vector3 center, Vector3 size,
                  const std::string& tag = "") {
    GameObject* go = Make(name);
    if (!tag.empty()) go->tag(tag);
    go->transform().position(center);
    go->transform().localScale(size);
    go->AddComponent<engine::BoxCollider>();
    return go;
  }

  // A drone from its prefab, standing `at` on the floor (it hovers above it)
  // and facing `yawDegrees`, started by one frame.
  DronesController* Drone(Vector3 at, float yawDegrees = 0,
                          const std::string& prefab = "prefabs/ai_drone.json") {
    auto loaded = engine::Assets::Get<engine::Prefab>(prefab);
    EXPECT_TRUE(loaded) << loaded.error().Text();
    if (!loaded) return nullptr;
    GameObject* go = engine::Instantiate(**loaded, at + Vector3(0, 2.07f, 0),
                                         engine::Quaternion::Euler(0, yawDegrees, 0));
    auto* drone = go->GetComponent<DronesController>();
    go->GetComponent<AI_Raycaster>()->enabled(false);
    drone->waitingInterval = 1000;
    Step();
    return drone;
  }

  // A ground guard with the parts its set-up looks for.
  AI_Controller* Guard(const std::string& name, Vector3 at) {
    GameObject* go = Make(name);
    go->SetActive(false);
    go->transform().position(at);
    go->AddComponent<engine::NavMeshAgent>()->speed = 0;
    go->AddComponent<engine::CharacterMotor>();
    auto* c = go->AddComponent<AI_Controller>();
    c->ID = name + ".id";
    c->waitingInterval = 1000;
    c->noiseByDistance = engine::AnimationCurve::Constant(0, 100, 1);
    go->SetActive(true);
    Step();
    return c;
  }

  // What the drone's eyes would do in a frame with the player in sight.
  static void Sees(DronesController& drone, Vector3 where) {
    drone.lastSightPosition = where;
    drone.PlayerDetected();
  }

  // Steps `frames` frames, the drone seeing the player in each when `seeing`,
  // and counts the photo flashes that start on the HUD.
  void Run(int frames, DronesController* seer = nullptr) {
    for (int i = 0; i < frames; ++i) {
      if (seer) Sees(*seer, player->transform().position());
      Step();
      const bool lit = hud->photoBlink && hud->photoBlink->GetBool("blink");
      if (lit && !blinkWasUp_) ++flashes;
      blinkWasUp_ = lit;
    }
  }
  void RunSeconds(double seconds, DronesController* seer = nullptr) {
    Run(static_cast<int>(seconds * 60 + 0.5), seer);
  }

  static float Yaw(const engine::Transform& t) { return t.rotation().eulerAngles().y; }
  static Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }

  GameObject* player = nullptr;
  CanvasUIController* hud = nullptr;
  int flashes = 0;

 private:
  void MakeHud() {
    GameObject* canvas = Make("HUD");
    GameObject* flash = Make("PhotoBlink", canvas);
    auto controller = engine::LoadAnimatorControllerFile(std::string(HUSHTOWN_DEFAULT_DATA_DIR) +
                                                         "/animators/hud_photo_blink.json");
    EXPECT_TRUE(controller) << controller.error().Text();
    if (controller) flash->AddComponent<engine::Animator>()->controller = *controller;
    hud = canvas->AddComponent<CanvasUIController>();
    Step();
  }
  bool blinkWasUp_ = false;
};

}  // namespace game
