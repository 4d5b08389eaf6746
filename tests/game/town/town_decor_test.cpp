// The small moving props inside the town's buildings: every building has some under its roof,
// and each of them moves while the game runs.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "game/decoration/rotator.h"
#include "game/decoration/stepper.h"
#include "town_fixture.h"

namespace game {
namespace {

struct Building {
  const char* root;
  float x0, z0, x1, z1;  // the lot, world metres
  float roof;            // the top of its highest storey
};

// The lots as the town lays them out.
const Building kBuildings[] = {
    {"Cafe", 8, 12, 22, 28, 3.6f},
    {"Office", -36, 36, -8, 66, 7.2f},
    {"PowerStation", 8, 76, 40, 108, 7.6f},
    {"Tower", -38, 118, -8, 152, 3.6f},
};

struct Pose {
  engine::Transform* t;
  engine::Vector3 position;
  engine::Quaternion rotation;
};

bool Inside(const Building& b, engine::Vector3 p) {
  return p.x > b.x0 && p.x < b.x1 && p.z > b.z0 && p.z < b.z1 && p.y > 0 && p.y < b.roof;
}

// The props of `b`: the objects under its root that a Rotator or a Stepper moves, inside the
// building's walls and under its roof.
std::vector<Pose> PropsOf(const Building& b) {
  std::vector<Pose> out;
  engine::GameObject* root = engine::GameObject::Find(b.root);
  if (!root) return out;
  auto add = [&](engine::Component& c) {
    engine::Transform& t = c.transform();
    if (t.IsChildOf(root->transform()) && Inside(b, t.position()))
      out.push_back({&t, t.localPosition(), t.localRotation()});
  };
  for (Rotator* r : engine::FindObjectsOfType<Rotator>()) add(*r);
  for (Stepper* s : engine::FindObjectsOfType<Stepper>()) add(*s);
  return out;
}

class TownDecor : public TownTest {};

TEST_F(TownDecor, EveryBuildingHasPropsInsideThatMoveWhileTheGameRuns) {
  LoadContinued();
  std::vector<std::vector<Pose>> before;
  for (const Building& b : kBuildings) {
    before.push_back(PropsOf(b));
    EXPECT_GE(before.back().size(), 2u) << b.root << " has too few moving props inside";
  }
  StepSeconds(1.0);
  for (size_t i = 0; i < before.size(); ++i) {
    for (const Pose& p : before[i]) {
      const bool moved =
          engine::Vector3::Distance(p.t->localPosition(), p.position) > 1e-3f ||
          std::abs(engine::Quaternion::Dot(p.t->localRotation(), p.rotation)) < 0.99999f;
      EXPECT_TRUE(moved) << kBuildings[i].root << ": " << p.t->gameObject().name()
                         << " stood still for a second";
    }
  }
}

}  // namespace
}  // namespace game
