// The parts of the inventory model that handle the world items themselves.
#include "game/inventory/inventory_system.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/data/prefab.h"
#include "engine/math/quaternion.h"
#include "engine/prefs/preferences.h"
#include "game/framework/save_controller.h"
#include "game/hud/canvas_ui_controller.h"
#include "game/inventory/i_usable_inventory_item.h"
#include "game/inventory/inventory_for_player.h"
#include "game/inventory/inventory_item_object.h"
#include "game/inventory/inventory_item_sc.h"
#include "game/inventory/inventory_ui.h"
#include "game/player/first_person_raycaster.h"

namespace game {
namespace {

using ItemList = std::vector<engine::Ref<InventoryItemObject>>;

// Switched on all the way up: the scene's roots wake one after another, so while this service
// wakes the later ones are still asleep, yet they are the scene's active items all the same.
bool WillBeActive(const engine::GameObject& object) {
  for (const engine::Transform* t = &object.transform(); t; t = t->parent())
    if (!t->gameObject().activeSelf()) return false;
  return true;
}

// The active items of this service's scene, in creation order.
std::vector<InventoryItemObject*> SceneItems(int scene) {
  std::vector<InventoryItemObject*> out;
  for (InventoryItemObject* item : engine::FindObjectsOfType<InventoryItemObject>(true)) {
    const engine::GameObject& go = item->gameObject();
    // An object already due for destruction still turns up in the search, so it is dropped here,
    // as are items of other scenes.
    if (go.scene() != scene || go.destroyScheduled() || !WillBeActive(go)) continue;
    out.push_back(item);
  }
  return out;
}

bool IsInventory(const InventoryItemObject& item) {
  return item.inventoryItemDefinition && item.inventoryItemDefinition->isInventory;
}

// Ask this about a live item: a Ref whose object is gone yields null and would match a null
// argument.
bool Contains(const ItemList& list, const InventoryItemObject* item) {
  return std::any_of(list.begin(), list.end(), [&](const auto& r) { return r.get() == item; });
}

// Sweeps out the entries whose object is gone along with the one asked for, so a null argument
// does just the sweep.
void Erase(ItemList& list, const InventoryItemObject* item) {
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&](const auto& r) { return !r || r.get() == item; }),
             list.end());
}

engine::Vector3 SavedPosition(const auto& record) {
  return {record.vector3_X, record.vector3_Y, record.vector3_Z};
}
engine::Quaternion SavedRotation(const auto& record) {
  return engine::Quaternion(record.quaternion_x, record.quaternion_y, record.quaternion_z,
                            record.quaternion_w);
}

// The charge a rechargeable usable item takes from a save, within what it can hold.
void SetSavedCharge(InventoryItemObject& item, std::int32_t charge, const std::string& what) {
  // The usable component must have its definition before it is asked for its limit and given a
  // charge.
  item.InitUsableComponent();
  IUsableInventoryItem* usable = item.gameObject().GetComponent<IUsableInventoryItem>();
  if (!usable) return;
  const std::int32_t max = usable->GetMaxLoadCount();
  // With a limit of 5, a saved 9 becomes 5 and a saved -2 becomes 0. The inner max keeps the upper
  // bound from falling below 0, since std::clamp is undefined when its bounds are reversed.
  const std::int32_t kept = std::clamp(charge, 0, std::max(max, 0));
  if (kept != charge)
    engine::Debug::Log("Saved charge " + std::to_string(charge) + " of " + what +
                       " is outside 0.." + std::to_string(max) + "; " + std::to_string(kept) +
                       " is restored");
  usable->SetCharge(kept);
}

}  // namespace

void InventorySystem::RemovePreloadedItems() {
  preloadeObjects.clear();
  // Collected first and destroyed afterwards, so the scene search is finished before any object
  // goes. The destroy loop tests each Ref again because an earlier destruction may have taken a
  // nested item with it.
  for (InventoryItemObject* item : SceneItems(gameObject().scene()))
    if (IsInventory(*item) && item->storylineObject) preloadeObjects.emplace_back(item);
  // At once, not at the end of the frame: the searches below must no longer find them.
  for (const auto& item : preloadeObjects)
    if (item) engine::DestroyImmediate(&item->gameObject());
}

// Sorts the scene's items into at most one list each: inventory-capable ones are loose items even
// when flagged as storyline, and hands-only ones count when they are storyline objects. A
// hands-only item without that flag, or an item without a definition, joins neither list and so is
// not saved from here. Both lists are rebuilt from nothing, so in a continued game this has to
// follow RemovePreloadedItems.
void InventorySystem::RegisterSceneItems() {
  instantiatedWorldObjects.clear();
  storylineObjects.clear();
  for (InventoryItemObject* item : SceneItems(gameObject().scene())) {
    if (IsInventory(*item))
      instantiatedWorldObjects.emplace_back(item);
    else if (item->storylineObject && item->inventoryItemDefinition)
      storylineObjects.emplace_back(item);
  }
}

// Connects this model to saving and loading. Two hooks build records from the registries at the
// moment they are called, and three feed loaded records back in. They capture a bare this, so they
// must not outlive the object.
void InventorySystem::InstallSaveHooks() {
  SaveHooks hooks;
  hooks.sceneObjects = [this]() -> std::optional<std::vector<SceneObjectSaveData>> {
    std::vector<SceneObjectSaveData> out;
    for (const auto& ref : instantiatedWorldObjects) {
      InventoryItemObject* item = ref.get();
      if (!item || !item->inventoryItemDefinition) continue;
      SceneObjectSaveData record;
      record.itemName = item->inventoryItemDefinition->itemName;
      record.parentTransformName = "";
      // The charge is written for whatever has a usable component, while the restore reads it back
      // just for definitions that are both usable and rechargeable.
      if (auto* usable = item->gameObject().GetComponent<IUsableInventoryItem>())
        record.chargeLevel = usable->GetCurrentLoadCount();
      SaveController::StorePose(item->transform(), record);
      out.push_back(std::move(record));
    }
    // An empty list is still a value and not nullopt: it says that nothing lies loose in the
    // world.
    return out;
  };
  hooks.storylineObjects = [this]() -> std::optional<std::vector<StorylineObjectSaveData>> {
    std::vector<StorylineObjectSaveData> out;
    for (const auto& ref : storylineObjects) {
      InventoryItemObject* item = ref.get();
      if (!item) continue;
      StorylineObjectSaveData record;
      record.itemID = item->itemID;
      record.parentTransformName = "";
      SaveController::StorePose(item->transform(), record);
      out.push_back(std::move(record));
    }
    return out;
  };
  hooks.restoreInventory = [this](const std::vector<InventoryObjectSaveData>& records) {
    RestoreInventory(records);
  };
  hooks.restoreSceneObjects = [this](const std::vector<SceneObjectSaveData>& records) {
    // Runs even when the record list is empty, because an authored item the save does not mention
    // must not stay in the world.
    RemoveAuthoredLooseItems();
    InstantiateLoadedItems(records);
  };
  hooks.restoreStorylineObjects = [this](const std::vector<StorylineObjectSaveData>& records) {
    LoadStorylineObjects(records);
  };
  // The lease is kept in a member, which ties the hooks to this object's own lifetime.
  saveHooks_ = SaveHooks::Install(std::move(hooks));
}

InventoryItemObject* InventorySystem::TemplateItemObject(
    const std::shared_ptr<InventoryItemSC>& definition) {
  if (!definition || !definition->itemWorldObject) return nullptr;
  // A remembered copy counts only while its object is alive; otherwise a new one is made and
  // replaces the entry below. The key is a bare address, so the definition has to live as long as
  // its entry, which the catalogue's shared pointers provide.
  if (auto it = templates_.find(definition.get()); it != templates_.end() && it->second)
    return it->second.get();
  if (!templateHolder_) {
    // Switched off, so the copies under it never wake: no body in the physics, no outline.
    engine::GameObject* holder = engine::GameObject::Create("ItemTemplates", &transform());
    holder->SetActive(false);
    templateHolder_ = holder;
  }
  engine::GameObject* copy =
      engine::Instantiate(*definition->itemWorldObject, &templateHolder_->transform());
  if (!copy) return nullptr;
  InventoryItemObject* item = copy->GetComponent<InventoryItemObject>();
  if (!item) {
    engine::Debug::Log("The world template of item '" + definition->itemName +
                       "' has no InventoryItemObject");
    // The failed copy is not remembered, so a later call for this definition tries again and logs
    // again.
    engine::DestroyImmediate(copy);
    return nullptr;
  }
  templates_[definition.get()] = item;
  // The definition and the map refer to the same copy; replacing one without the other would let
  // them drift apart.
  definition->inventoryItemObject = item;
  return item;
}

void InventorySystem::RestoreInventory(const std::vector<InventoryObjectSaveData>& records) {
  InventoryUI* bar = InventoryUI::Instance();
  if (!bar) return;
  for (const InventoryObjectSaveData& record : records) {
    std::shared_ptr<InventoryItemSC> definition = FindItem(record.itemName);
    if (!definition) {
      engine::Debug::Log("Saved inventory item '" + record.itemName +
                         "' is not in the item catalogue; it is left out");
      continue;
    }
    // Records of the same item share this one sleeping copy. Its charge is therefore set right
    // before that record's own adds, as the next record may overwrite it.
    InventoryItemObject* item = TemplateItemObject(definition);
    if (!item) continue;
    if (definition->usable && definition->rechargeable)
      SetSavedCharge(*item, record.chargeLevel, "inventory item '" + record.itemName + "'");
    // More than the whole bar could hold is no stack anyone saved: the rest would only fail.
    const std::int32_t most = definition->collectable
                                  ? static_cast<std::int32_t>(std::min<std::int64_t>(
                                        std::int64_t{definition->maxCountInSlot} *
                                            static_cast<std::int64_t>(bar->inventoryUISlots.size()),
                                        INT32_MAX))
                                  : 1;
    // With a stack limit of 5 and 4 slots, most is 20: a saved 50 is cut to 20 and a saved 0
    // becomes 1. An item that does not stack gets 1. The product is taken in 64 bits so a huge
    // authored limit cannot overflow, and the inner max keeps the bounds in order when the bar has
    // no slots and most is 0.
    const std::int32_t adds = std::clamp(record.quantity, 1, std::max(most, 1));
    if (adds != record.quantity)
      engine::Debug::Log("Saved quantity " + std::to_string(record.quantity) +
                         " of inventory item '" + record.itemName + "' is outside 1.." +
                         std::to_string(most) + "; " + std::to_string(adds) + " is restored");
    for (std::int32_t i = 0; i < adds; ++i) bar->AddItemToSlot(item, true);
  }
}

void InventorySystem::RemoveAuthoredLooseItems() {
  for (const auto& ref : authoredLooseItems_) {
    InventoryItemObject* item = ref.get();
    // One grabbed into the bar meanwhile has left the registry and is gone already.
    if (!item || !Contains(instantiatedWorldObjects, item)) continue;
    // Leaves the registry before Destroy, which may take effect only later: a save in between
    // would otherwise still record the item. The loop walks authoredLooseItems_, so erasing from
    // the other list does not disturb it.
    Erase(instantiatedWorldObjects, item);
    engine::Destroy(&item->gameObject());
  }
  authoredLooseItems_.clear();
}

void InventorySystem::AddToInstatntiatedList(InventoryItemObject* inventoryItemObject) {
  if (!inventoryItemObject || !IsInventory(*inventoryItemObject)) return;
  // A second entry for the same item would be saved as a second record and come back as two
  // objects.
  if (Contains(instantiatedWorldObjects, inventoryItemObject)) return;
  instantiatedWorldObjects.emplace_back(inventoryItemObject);
}

void InventorySystem::RemoveFromInstantiatedList(InventoryItemObject* inventoryItemObject) {
  // Wrapping the pointer in a Ref lets the next line notice an object that is already gone. Such a
  // call, or one for an unregistered item, writes no save.
  engine::Ref<InventoryItemObject> alive(inventoryItemObject);
  if (!alive || !Contains(instantiatedWorldObjects, inventoryItemObject)) return;
  // Erased before the save, so the file no longer lists the item.
  Erase(instantiatedWorldObjects, inventoryItemObject);
  WriteFullSave();
}

// For callers that save by themselves or need no save; RemoveFromInstantiatedList is the variant
// that writes the file.
void InventorySystem::DeleteSceneObjFromList(InventoryItemObject* inventoryItemObject) {
  Erase(instantiatedWorldObjects, inventoryItemObject);
}

void InventorySystem::InstantiateLoadedItems(
    const std::vector<SceneObjectSaveData>& sceneObjectSaveDatas) {
  for (const SceneObjectSaveData& record : sceneObjectSaveDatas) {
    std::shared_ptr<InventoryItemSC> definition = FindItem(record.itemName);
    // A definition without a world template is treated like an unknown name, since there is
    // nothing to build the object from. One bad record does not stop the others.
    if (!definition || !definition->itemWorldObject) {
      engine::Debug::Log("Saved world item '" + record.itemName +
                         "' is not in the item catalogue; it is left out");
      continue;
    }
    engine::Quaternion rotation = SavedRotation(record);
    engine::GameObject* copy =
        engine::Instantiate(*definition->itemWorldObject, SavedPosition(record), rotation);
    if (!copy) continue;
    InventoryItemObject* item = copy->GetComponent<InventoryItemObject>();
    if (!item) {
      engine::Debug::Log("The world template of item '" + record.itemName +
                         "' has no InventoryItemObject; the saved item is left out");
      engine::Destroy(copy);
      continue;
    }
    if (definition->usable && definition->rechargeable)
      SetSavedCharge(*item, record.chargeLevel, "world item '" + record.itemName + "'");
    // Joins the registry at once, so the next save records it again.
    instantiatedWorldObjects.emplace_back(item);
  }
}

void InventorySystem::LoadStorylineObjects(
    const std::vector<StorylineObjectSaveData>& storylineObjectSaveDatas) {
  for (const StorylineObjectSaveData& record : storylineObjectSaveDatas) {
    // Moves the authored object already in the scene instead of making a new one. Were two objects
    // to share an itemID, the first registered would take every record with that ID and the other
    // would keep its authored pose.
    auto match = std::find_if(storylineObjects.begin(), storylineObjects.end(),
                              [&](const auto& r) { return r && r->itemID == record.itemID; });
    // A record whose object the scene no longer has is passed over without a log line.
    if (match == storylineObjects.end()) continue;
    InventoryItemObject& item = **match;
    item.transform().position(SavedPosition(record));
    item.transform().rotation(SavedRotation(record));
    item.transform().SetParent(nullptr, true);
    item.storylineObject = true;
  }
}

// Acts on the item the view ray currently holds. An inventory-capable item tries the bar first; if
// the bar is absent or refuses it, control falls through to the hands, where hands-only items go
// directly.
void InventorySystem::GrabItem() {
  FirstPersonRaycaster* ray = FirstPersonRaycaster::Instance();
  InventoryItemObject* item = ray ? ray->inventoryItemObject.get() : nullptr;
  if (!item || !item->inventoryItemDefinition) return;
  if (item->inventoryItemDefinition->isInventory) {
    if (item->storylineObject) {
      // The flag is dropped before the bar is tried, so the item is an ordinary one from here on
      // even if it ends up in the hands.
      item->storylineObject = false;
      Erase(storylineObjects, item);
    }
    InventoryUI* bar = InventoryUI::Instance();
    if (bar && bar->AddItemToSlot(item, false)) {
      // Erase is used instead of RemoveFromInstantiatedList, which would write a full save. It has
      // to precede SceneObjectsDataForSave, or the file would hold the item both in the bar and in
      // the world.
      Erase(instantiatedWorldObjects, item);
      // The inventory itself was saved by the slot's add.
      if (SaveController* save = SaveController::Instance()) {
        save->SceneObjectsDataForSave();
        save->Save();
      }
      engine::Destroy(&item->gameObject());
      if (CanvasUIController* hud = CanvasUIController::Instance()) hud->SwitchToNormalColor();
      // Raised last, when the registry and the save already agree with the bar, so listeners see
      // the finished state.
      e_ItemAddToInventory.Raise();
      return;
    }
  }
  InventoryForPlayer* hands = InventoryForPlayer::Instance();
  if (!hands) return;
  // Occupied hands do not block the grab: the item held is exchanged for this one.
  if (hands->GetHandsIsFree())
    hands->PickUpItem(item);
  else
    hands->ReplaceItem(item);
}

}  // namespace game
