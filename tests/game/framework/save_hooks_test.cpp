#include "game/framework/save_hooks.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "support/world_fixture.h"

using namespace game;
using testing_support::WorldTest;

namespace {

SaveHooks PlayerHooks(std::string* calledBy, std::string tag) {
  SaveHooks hooks;
  hooks.restorePlayer = [calledBy, tag](const std::optional<PlayerSaveData>&) { *calledBy = tag; };
  return hooks;
}

// A service as the player body or the inventory would be: installs on Awake, and the lease, a
// member, takes the hooks out when the component goes.
struct HookedService : engine::Component {
  std::string* calledBy = nullptr;
  SaveHooksLease saveHooks;
  void Awake() override {
    SaveHooks hooks;
    hooks.restoreInventory = [this](const std::vector<InventoryObjectSaveData>& list) {
      *calledBy = "service with " + std::to_string(list.size());
    };
    saveHooks = SaveHooks::Install(std::move(hooks));
  }
};

}  // namespace

TEST(SaveHooks, ALeaseRemovesOnlyTheEntriesItStillHolds) {
  std::string calledBy;
  SaveHooksLease first = SaveHooks::Install(PlayerHooks(&calledBy, "first"));
  SaveHooks other;
  other.playerTransform = [] { return static_cast<engine::Transform*>(nullptr); };
  SaveHooksLease unrelated = SaveHooks::Install(std::move(other));
  ASSERT_TRUE(SaveHooks::Current().restorePlayer);
  SaveHooks::Current().restorePlayer(std::nullopt);
  EXPECT_EQ(calledBy, "first");

  // A newer service of the same kind takes the entry over; the older one leaving keeps it.
  SaveHooksLease second = SaveHooks::Install(PlayerHooks(&calledBy, "second"));
  first.Reset();
  EXPECT_FALSE(first);
  ASSERT_TRUE(SaveHooks::Current().restorePlayer);
  SaveHooks::Current().restorePlayer(std::nullopt);
  EXPECT_EQ(calledBy, "second");
  EXPECT_TRUE(SaveHooks::Current().playerTransform) << "another lease's entry stays";

  // Moving a lease moves the hold, and dropping the last holder clears the entry.
  SaveHooksLease moved = std::move(second);
  EXPECT_FALSE(second);
  EXPECT_TRUE(SaveHooks::Current().restorePlayer);
  moved = SaveHooksLease();
  EXPECT_FALSE(SaveHooks::Current().restorePlayer);
  unrelated.Reset();
  EXPECT_FALSE(SaveHooks::Current().playerTransform);
}

// A test's own hooks never take away what the services installed, for this test or any later
// one; a service that goes inside the scope does not come back afterwards either.
TEST(SaveHooks, AScopedTableHidesTheServicesHooksAndGivesThemBack) {
  std::string calledBy;
  SaveHooksLease service = SaveHooks::Install(PlayerHooks(&calledBy, "service"));
  SaveHooksLease leaving = [] {
    SaveHooks hooks;
    hooks.restoreInventory = [](const std::vector<InventoryObjectSaveData>&) {};
    return SaveHooks::Install(std::move(hooks));
  }();
  {
    ScopedSaveHooks scoped(PlayerHooks(&calledBy, "test"));
    SaveHooks::Current().restorePlayer(std::nullopt);
    EXPECT_EQ(calledBy, "test");
    EXPECT_FALSE(SaveHooks::Current().restoreInventory);
    {
      ScopedSaveHooks empty;
      EXPECT_FALSE(SaveHooks::Current().restorePlayer);
    }
    EXPECT_TRUE(SaveHooks::Current().restorePlayer);
    leaving.Reset();  // its service goes while the test's table is in force
  }
  ASSERT_TRUE(SaveHooks::Current().restorePlayer);
  SaveHooks::Current().restorePlayer(std::nullopt);
  EXPECT_EQ(calledBy, "service");
  EXPECT_FALSE(SaveHooks::Current().restoreInventory) << "a service that went stays gone";
}

class SaveHooksWorldTest : public WorldTest {};

// The services' way: hooks in force exactly while the component lives.
TEST_F(SaveHooksWorldTest, AServiceHooksInWhileItLives) {
  ScopedSaveHooks isolated;
  std::string calledBy;
  engine::GameObject* object = Make("Inventory");
  auto* service = object->AddComponent<HookedService>();
  service->calledBy = &calledBy;
  ASSERT_TRUE(SaveHooks::Current().restoreInventory);
  SaveHooks::Current().restoreInventory({{"Battery", 1, 0}});
  EXPECT_EQ(calledBy, "service with 1");
  engine::DestroyImmediate(object);
  EXPECT_FALSE(SaveHooks::Current().restoreInventory) << "no hook outlives its service";
}
