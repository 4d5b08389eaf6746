// The town's sliding doors on the navigation mesh: a closed leaf is moving scenery, so an
// unlocked door is a way through for the characters (it opens as they come), and a locked one
// shuts its doorway on the mesh until it is unlocked.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/data/object_builder.h"
#include "engine/nav/nav_service.h"
#include "engine/nav/navigation.h"
#include "game/interactives/automatic_door_system.h"
#include "town_fixture.h"

namespace game {
namespace {

using nlohmann::json;

struct DoorCase {
  const char* prefab;
  bool locked;
};

std::string CaseName(const testing::TestParamInfo<DoorCase>& info) {
  std::string name = info.param.prefab;
  name = name.substr(name.rfind('/') + 1);
  name = name.substr(0, name.find('.'));
  std::string out;
  for (size_t i = 0; i < name.size(); ++i)
    if (name[i] != '_')
      out += (i == 0 || name[i - 1] == '_') ? char(std::toupper(name[i])) : name[i];
  return out + (info.param.locked ? "Locked" : "Unlocked");
}

json Box(const char* name, std::vector<double> pos, std::vector<double> size, bool walkable) {
  return {{"name", name},
          {"position", pos},
          {"scale", size},
          {"components", {{{"type", "BoxCollider"}, {"walkable", walkable}}}}};
}

class TownDoorsNav : public TownTest, public testing::WithParamInterface<DoorCase> {
 protected:
  // A floor cut in two by a wall along x at z = 0 whose only gap is the door's frame.
  AutomaticDoorSystem* BuildHall(const DoorCase& c) {
    json objects = json::array();
    objects.push_back(Box("Floor", {0, -0.1, 0}, {24, 0.2, 24}, true));
    objects.push_back(Box("WallWest", {-6.65, 1.5, 0}, {10.7, 3, 0.3}, false));
    objects.push_back(Box("WallEast", {6.65, 1.5, 0}, {10.7, 3, 0.3}, false));
    objects.push_back({{"prefab", c.prefab},
                       {"name", "HallDoor"},
                       {"components",
                        {{{"type", "AutomaticDoorSystem"},
                          {"ID", "Test.HallDoor"},
                          {"closedForPlayer", c.locked}}}}});
    auto built = engine::BuildScene(json{{"objects", objects}}, "hall.json");
    EXPECT_TRUE(built.ok()) << built.error().Text();
    if (!built) return nullptr;
    for (engine::GameObject* root : *built) root->Awaken();
    engine::World::Current().GetService<engine::NavService>().BuildFromScene();
    Step(2);
    return engine::FindObjectOfType<AutomaticDoorSystem>(true);
  }

  static bool WayThrough() {
    engine::NavMeshPath path;
    return engine::Navigation::CalculatePath({0, 0, -6}, {0, 0, 6}, engine::Navigation::kAllAreas,
                                             path) == engine::NavMeshPathStatus::PathComplete;
  }
};

TEST_P(TownDoorsNav, AnUnlockedDoorIsAWayThroughAndALockedOneIsNotUntilItIsUnlocked) {
  const DoorCase c = GetParam();
  AutomaticDoorSystem* door = BuildHall(c);
  ASSERT_TRUE(door);
  // Nobody stands at the door, so its leaves are shut either way: only the lock decides.
  EXPECT_EQ(WayThrough(), !c.locked);
  door->ClosedForPlayer(!c.locked);
  Step();
  EXPECT_EQ(WayThrough(), c.locked) << "after the lock was switched";
  door->LockForPlayer();
  Step();
  EXPECT_FALSE(WayThrough()) << "locked again";
}

INSTANTIATE_TEST_SUITE_P(Cases, TownDoorsNav,
                         testing::Values(DoorCase{"prefabs/doors/sliding_door.json", false},
                                         DoorCase{"prefabs/doors/sliding_door.json", true},
                                         DoorCase{"prefabs/doors/double_sliding_door.json", false},
                                         DoorCase{"prefabs/doors/double_sliding_door.json", true}),
                         CaseName);

}  // namespace
}  // namespace game
