#pragma once

// A headless world with helpers to build colliders and a component that
// records the contact callbacks its object receives.

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collision.h"
#include "engine/physics/controller_collider_hit.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "support/world_fixture.h"

namespace engine::physics_test {

// Writes "enter X", "stay X", "exit X", "hit X" (collision) lines, X being the
// other collider's object.
class ContactRecorder : public Component {
 public:
  std::vector<std::string> lines;
  std::vector<Collision> collisions;
  std::vector<ControllerColliderHit> controllerHits;

  void OnTriggerEnter(Collider& other) override { lines.push_back("enter " + other.name()); }
  void OnTriggerStay(Collider& other) override { lines.push_back("stay " + other.name()); }
  void OnTriggerExit(Collider& other) override { lines.push_back("exit " + other.name()); }
  void OnCollisionEnter(const Collision& c) override {
    lines.push_back("hit " + (c.gameObject() ? c.gameObject()->name() : std::string("?")));
    collisions.push_back(c);
  }
  void OnControllerColliderHit(const ControllerColliderHit& h) override {
    controllerHits.push_back(h);
  }
  int Count(const std::string& line) const {
    int n = 0;
    for (const std::string& l : lines) n += l == line;
    return n;
  }
};

class PhysicsTest : public testing_support::WorldTest {
 protected:
  BoxCollider* Box(const std::string& name, Vector3 position, Vector3 size,
                   GameObject* parent = nullptr) {
    GameObject* go = Make(name, parent);
    go->transform().position(position);
    auto* box = go->AddComponent<BoxCollider>();
    box->size = size;
    return box;
  }
  // A floor whose top is y = 0.
  // A floor is marked walkable, as scene authors mark theirs.
  BoxCollider* Floor(float size = 40) {
    BoxCollider* floor = Box("Floor", {0, -0.5f, 0}, {size, 1, size});
    floor->walkable = true;
    return floor;
  }
  SphereCollider* Ball(const std::string& name, Vector3 position, float radius,
                       bool dynamic = true) {
    GameObject* go = Make(name);
    go->transform().position(position);
    auto* ball = go->AddComponent<SphereCollider>();
    ball->radius = radius;
    if (dynamic) go->AddComponent<Rigidbody>();
    return ball;
  }
  // Runs `seconds` of frames (the fixed steps run at 50 Hz inside them).
  void Run(double seconds) { StepSeconds(seconds); }
};

}  // namespace engine::physics_test
