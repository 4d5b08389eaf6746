#pragma once

#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/framework/save_data.h"
#include "game/framework/save_hooks.h"
#include "game/framework/singletone.h"

namespace engine {
class GameObject;
}

namespace game {

class InventoryItemObject;
struct InventoryItemSC;

// The item catalogue and the registry of the item objects that lie in the world and must
// survive a save; performs Grab (into the bar, or into the hands when the bar is full or the
// item is hands-only). The lists refer to scene objects; the scene owns them.
class InventorySystem : public Singletone<InventorySystem> {
 public:
  // After Grab has stored a world item in the bar. Emptied when the scene unloads.
  static inline engine::Event<> e_ItemAddToInventory;

  // The catalogue: every definition of data/Resources/Items.
  std::vector<std::shared_ptr<InventoryItemSC>> itemsList;
  // Inventory-capable items lying loose in the world: the save's scene objects.
  std::vector<engine::Ref<InventoryItemObject>> instantiatedWorldObjects;
  // Authored hands-only storyline objects: the save keeps their poses by itemID.
  std::vector<engine::Ref<InventoryItemObject>> storylineObjects;
  // Authored inventory-capable storyline items found (and removed) when a game is continued.
  std::vector<engine::Ref<InventoryItemObject>> preloadeObjects;
  // A new game writes a full save one frame after its start.
  bool afterStartSaveNeeded = false;

  void AwakeInit() override;
  void ResetStaticFields() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

  // Every InventoryItemSC in the resource folder "Items"; broken ones are logged and left out.
  static std::vector<std::shared_ptr<InventoryItemSC>> FindAllItemsInResources();

  // Joins the loose-item registry if inventory-capable; no save.
  void AddToInstatntiatedList(InventoryItemObject* inventoryItemObject);
  // Leaves the registry and writes a full save; nothing when absent or gone.
  void RemoveFromInstantiatedList(InventoryItemObject* inventoryItemObject);
  // Leaves the registry; no save.
  void DeleteSceneObjFromList(InventoryItemObject* inventoryItemObject);
  // Restore steps of a continued game.
  void InstantiateLoadedItems(const std::vector<SceneObjectSaveData>& sceneObjectSaveDatas);
  void LoadStorylineObjects(const std::vector<StorylineObjectSaveData>& storylineObjectSaveDatas);
  // The player pressed Grab.
  void GrabItem();

  // The catalogue's definition named exactly `itemName`, or none.
  std::shared_ptr<InventoryItemSC> FindItem(std::string_view itemName) const;
  // The InventoryItemObject of a sleeping copy of the definition's world template, made on
  // first use and kept (inactive, under this object) for the scene: what a slot add from the
  // save or the shop reads the definition and the charge from. None when the template has none.
  InventoryItemObject* TemplateItemObject(const std::shared_ptr<InventoryItemSC>& definition);

  // Full save: inventory, scene objects, storyline objects, file.
  static void WriteFullSave();

 private:
  engine::Routine AfterStartSave();
  // AwakeInit's steps on the scene's items.
  void RemovePreloadedItems();
  void RegisterSceneItems();
  void InstallSaveHooks();
  void RestoreInventory(const std::vector<InventoryObjectSaveData>& records);
  // A continued game's save lists every loose inventory item as it was left, the authored
  // ones too: once that list arrives, the authored copies the scene placed again give way to
  // it, or each would lie in the world twice (and a grabbed one would be back as well).
  void RemoveAuthoredLooseItems();

  SaveHooksLease saveHooks_;
  // The authored loose inventory items of a continued game, until the save replaces them.
  std::vector<engine::Ref<InventoryItemObject>> authoredLooseItems_;
  engine::Ref<engine::GameObject> templateHolder_;
  std::unordered_map<const InventoryItemSC*, engine::Ref<InventoryItemObject>> templates_;
};

}  // namespace game
