// The tower's wing door as a player meets it: walked at with the stick, the open door lets the
// player from the lobby into the executive wing, the shut one holds them in the lobby.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/math/vector3.h"
#include "game/interactives/manual_door.h"
#include "town_fixture.h"

namespace game {
namespace {

using engine::Vector3;

// The tower's root stands at the lot's south-west corner (-38, 0, 118).
Vector3 TowerLocal(float x, float y, float z) {
  return Vector3(x - 38, y, z + 118);
}

class TownTowerWalk : public TownTest, public testing::WithParamInterface<bool> {};

TEST_P(TownTowerWalk, TheOpenWingDoorLetsThePlayerIntoTheWingAndTheShutOneDoesNot) {
  const bool open = GetParam();
  LoadContinued();
  // The tower's characters are off: a guard catching the player is another test's matter.
  for (const char* who : {"Tower/TowerGuard1", "Tower/TowerGuard2", "Tower/TowerBoss",
                          "Tower/TowerDrone", "Tower/Tobrin"})
    if (engine::GameObject* o = engine::GameObject::Find(who)) o->SetActive(false);
  engine::GameObject* hinge = engine::GameObject::Find("Tower/TowerColourDoor/Hinge");
  ASSERT_TRUE(hinge);
  ManualDoor* door = hinge->GetComponent<ManualDoor>();
  ASSERT_TRUE(door);
  if (open) {
    door->ClosedForPlayer(false);
    door->OpenCloseDoorStart();
    StepSeconds(4);
    ASSERT_FALSE(door->closed) << "the door never opened";
  }
  PlaceAt(TowerLocal(19, 0.1f, 17), -90);
  const bool inWing = WalkTo(TowerLocal(12, 0, 17), open ? 15 : 6);
  EXPECT_EQ(inWing, open) << "player at " << PlayerPosition().x + 38 << ", "
                          << PlayerPosition().z - 118;
  if (!open) {
    EXPECT_GT(PlayerPosition().x + 38, 16) << "the shut door let the player through";
  }
}

INSTANTIATE_TEST_SUITE_P(Door, TownTowerWalk, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& i) {
                           return i.param ? std::string("Open") : std::string("Shut");
                         });

}  // namespace
}  // namespace game
