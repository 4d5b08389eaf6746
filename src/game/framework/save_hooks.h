#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "game/framework/save_data.h"

namespace engine {
class Transform;
}

namespace game {

// Where the save service meets the services that own the saved state: the inventory model,
// the inventory bar and the player body. Each of those fills its entries from a static
// initialiser in its own .cpp, e.g.
//
//   static const bool hooked = [] {
//     SaveHooks::Get().restoreSceneObjects = [](const std::vector<SceneObjectSaveData>& list) {
//       if (InventorySystem* s = InventorySystem::Instance()) s->InstantiateLoadedItems(list);
//     };
//     return true;
//   }();
//
// An empty entry means the service is not built into this program: the refresher leaves its
// branch as it is and the restore step is skipped. An entry whose service has no instance in
// the current scene does the same by returning nothing or doing nothing.
struct SaveHooks {
  // Branch sources (the refreshers call them; nothing means "leave the branch").
  // The loose items of InventorySystem.instantiatedWorldObjects, in list order.
  std::function<std::optional<std::vector<SceneObjectSaveData>>()> sceneObjects;
  // The objects of InventorySystem.storylineObjects, in list order.
  std::function<std::optional<std::vector<StorylineObjectSaveData>>()> storylineObjects;
  // FPSAnimatorController.playerTransform.
  std::function<engine::Transform*()> playerTransform;

  // Restore steps of the load routine, in the order it runs them.
  // Finds each definition in the catalogue and adds its template to the inventory bar
  // (InventoryUI.AddItemToSlot(template, true)) `quantity` times for collectables, else once.
  std::function<void(const std::vector<InventoryObjectSaveData>&)> restoreInventory;
  // InventorySystem.InstantiateLoadedItems.
  std::function<void(const std::vector<SceneObjectSaveData>&)> restoreSceneObjects;
  // InventorySystem.LoadStorylineObjects.
  std::function<void(const std::vector<StorylineObjectSaveData>&)> restoreStorylineObjects;
  // FPSAnimatorController.LoadPlayer (absent record: nothing to place).
  std::function<void(const std::optional<PlayerSaveData>&)> restorePlayer;

  static SaveHooks& Get();
};

}  // namespace game
