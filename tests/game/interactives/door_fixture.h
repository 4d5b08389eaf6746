#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_mesh_obstacle.h"
#include "engine/physics/box_collider.h"
#include "engine/prefs/preferences.h"
#include "game/interactives/automatic_door_system.h"
#include "game/interactives/door_hooks.h"
#include "game/player/fps_animator_controller.h"
#include "support/restore.h"
#include "support/world_fixture.h"

namespace game {

// Doors built in code: an assembly with one leaf tagged "Door" and an
// obstacle, a player (the object with the body component) and visitors with
// one collider each. Entries and exits are handed to the door directly, as the
// physics does after a step.
class DoorWorld : public testing_support::WorldTest {
 protected:
  testing_support::Restore<DoorHooks> doorHooks{DoorHooks::Get()};

  AutomaticDoorSystem* MakeDoor(const std::string& id, bool locked, bool withLeaf = true) {
    engine::GameObject* root = Make("Door_" + id);
    root->AddComponent<engine::BoxCollider>()->isTrigger = true;
    if (withLeaf) {
      engine::GameObject* leaf = Make("Leaf", root);
      leaf->tag("Door");
    }
    engine::GameObject* obstacle = Make("Obstacle", root);
    obstacle->AddComponent<engine::NavMeshObstacle>();
    auto* door = root->AddComponent<AutomaticDoorSystem>();
    door->ID = id;
    door->closedForPlayer = locked;
    door->moveSpeed = 2;
    door->openLocalPosition = engine::Vector3(-2, 0, 0);
    return door;
  }
  engine::Collider& MakeVisitor(const std::string& name, const std::string& tag = "Untagged") {
    engine::GameObject* o = Make(name);
    if (tag != "Untagged") o->tag(tag);
    return *o->AddComponent<engine::BoxCollider>();
  }
  engine::Collider& MakePlayer() {
    engine::Collider& c = MakeVisitor("Player");
    c.gameObject().AddComponent<FPSAnimatorController>();
    return c;
  }
  static engine::Transform& Leaf(AutomaticDoorSystem& d) { return *d.doorTransform; }
  static float LeafX(AutomaticDoorSystem& d) { return d.doorTransform->localPosition().x; }
  static bool IsOpen(AutomaticDoorSystem& d) { return LeafX(d) <= -1.99f; }
  static bool IsShut(AutomaticDoorSystem& d) { return LeafX(d) >= -0.01f; }
  static bool ObstacleOn(AutomaticDoorSystem& d) {
    return d.gameObject().GetComponentInChildren<engine::NavMeshObstacle>(true)->enabled();
  }
};

}  // namespace game
