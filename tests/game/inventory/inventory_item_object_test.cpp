// World items: every definition's template is a proper world item, knocks are noises the
// guards hear, the saves after a throw, and the outline near the player.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/data/assets.h"
#include "engine/data/prefab.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/outline.h"
#include "game/inventory/i_usable_inventory_item.h"
#include "game/inventory/inventory_item_object.h"
#include "game/inventory/inventory_item_sc.h"
#include "support/test_paths.h"
#include "support/world_fixture.h"

namespace game {
namespace {

class WorldItemTest : public testing_support::WorldTest {
 protected:
  WorldItemTest() { engine::Application::dataPath(HUSHTOWN_DEFAULT_DATA_DIR); }
};

TEST_F(WorldItemTest, EveryDefinitionsTemplateIsAWorldItemOfThatDefinition) {
  ItemCatalogue catalogue = LoadItemCatalogue("Items");
  EXPECT_TRUE(catalogue.errors.empty()) << catalogue.errors.front().Text();
  ASSERT_GE(catalogue.items.size(), 11u);
  for (const auto& definition : catalogue.items) {
    SCOPED_TRACE(definition->itemName);
    ASSERT_TRUE(definition->itemWorldObject);
    const std::string& path = definition->itemWorldObject->path();
    const std::string expected = "prefabs/items/" + definition->itemName + "World.json";
    EXPECT_EQ(path.substr(path.size() - std::min(path.size(), expected.size())), expected);
    engine::GameObject* copy = engine::Instantiate(*definition->itemWorldObject);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->tag(), "InventoryObject");
    auto* item = copy->GetComponent<InventoryItemObject>();
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->inventoryItemDefinition);
    EXPECT_EQ(item->inventoryItemDefinition->itemName, definition->itemName);
    EXPECT_TRUE(item->rigidBody) << "thrown items fall";
    EXPECT_NE(copy->GetComponentInChildren<engine::Outline>(true), nullptr);
    EXPECT_TRUE(item->fallSound) << "a knock is heard";
    EXPECT_GT(item->NoiseLevelAt(8), item->NoiseLevelAt(0.5f));
    EXPECT_EQ(item->usableInventoryItem() != nullptr, definition->usable);
    engine::DestroyImmediate(copy);
  }
}

}  // namespace
}  // namespace game
