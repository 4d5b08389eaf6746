#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/result.h"
#include "engine/data/assets.h"
#include "engine/math/vector3.h"
#include "game/inventory/item_type.h"

namespace engine {
class Prefab;
class Sprite;
}  // namespace engine

namespace game {

class InventoryItemObject;

// One item definition: a data file in data/Resources/Items, e.g.
//
//   {"type": "InventoryItemSC", "itemName": "Battery", "uiSprite": "sprites/items/battery.png",
//    "itemWorldObject": "prefabs/items/BatteryWorld.json", "itemType": "Battery", ...}
//
// Every field below except `inventoryItemObject` must be written in the file: nothing has a
// default in code, so a forgotten flag is an error rather than a quiet false.
struct InventoryItemSC {
  // The key the save file and the world items match by (exact, case-sensitive); unique.
  std::string itemName;
  std::shared_ptr<engine::Sprite> uiSprite;         // shown in a slot holding the item
  std::shared_ptr<engine::Prefab> itemWorldObject;  // the item's world object template
  ItemType itemType = ItemType::None;
  bool isInventory = false;  // Grab stores it in the bar (else hands only)
  bool collectable = false;  // stacks by itemType up to maxCountInSlot
  bool usable = false;       // the world object carries an IUsableInventoryItem
  std::int32_t maxCountInSlot = 0;
  bool rechargeable = false;  // the usable component's charge travels with slot and save
  ItemType chargeItemType = ItemType::None;  // authored, read by nothing
  engine::Vector3 localPositionInHands;      // pose under the right-hand anchor while held
  engine::Vector3 localEulerAngles;          // degrees
  // The InventoryItemObject of the world template. A template here is data, not an object, so
  // the inventory model fills this with a sleeping copy of the template it keeps for the scene
  // (InventorySystem::TemplateItemObject); none outside a game scene.
  engine::Ref<InventoryItemObject> inventoryItemObject;
  std::int32_t itemPrice = 0;  // in Money units, in the shop

  // Reads one definition file. A file whose "type" is something else is not an item
  // definition: the error then says so and `IsOtherAsset` tells it apart from a broken one.
  static engine::Result<std::shared_ptr<InventoryItemSC>> Load(const std::filesystem::path& file);
};

// The message of the error Load gives for a file that holds another kind of asset.
bool IsOtherAsset(const engine::Error& error);

// The catalogue of a folder under data/Resources ("Items"): every definition in file name order,
// each broken one reported in `errors` (one line naming the file and the field) and left out.
// A definition whose itemName an earlier file already took is left out the same way.
struct ItemCatalogue {
  std::vector<std::shared_ptr<InventoryItemSC>> items;
  std::vector<engine::Error> errors;
};
ItemCatalogue LoadItemCatalogue(const std::string& folder);

}  // namespace game

namespace engine {
template <>
struct AssetLoader<game::InventoryItemSC> {
  static Result<std::shared_ptr<game::InventoryItemSC>> Load(const std::filesystem::path& file) {
    return game::InventoryItemSC::Load(file);
  }
};
}  // namespace engine
