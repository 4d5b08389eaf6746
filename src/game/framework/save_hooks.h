#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "game/framework/save_data.h"

namespace engine {
class Transform;
}

namespace game {

// Where the save service meets the services that own the saved state: the inventory model,
// the inventory bar and the player body. Each of those installs its entries when it wakes and
// holds the lease until it goes, e.g.
//
//   void InventorySystem::AwakeInit() {
//     SaveHooks hooks;
//     hooks.restoreSceneObjects = [this](const std::vector<SceneObjectSaveData>& list) {
//       InstantiateLoadedItems(list);
//     };
//     saveHooks_ = SaveHooks::Install(std::move(hooks));  // a SaveHooksLease member
//   }
//
// The lease, a member of the component, takes the entries out again when the component is
// destroyed, so no hook outlives its service and nothing is left over from a previous scene.
//
// An empty entry means no service offers it in this scene (or it is not built into this
// program): the refresher leaves its branch as it is and the restore step is skipped. A source
// may also return nothing to mean "leave the branch".
//
// Main thread only, like the rest of the save service.
class SaveHooksLease;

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

  // The hooks in force, which the save service calls.
  static const SaveHooks& Current();

  // Puts the entries of `hooks` that are set in force, in place of any installed before them
  // (the newest service of a kind wins). The lease takes exactly these entries out again when
  // it is dropped, unless a later Install has replaced them meanwhile.
  [[nodiscard]] static SaveHooksLease Install(SaveHooks hooks);
};

// A service's hold on the entries it installed. Move-only; dropping it (or Reset) removes them.
class SaveHooksLease {
 public:
  SaveHooksLease() = default;
  SaveHooksLease(SaveHooksLease&& other) noexcept;
  SaveHooksLease& operator=(SaveHooksLease&& other) noexcept;
  SaveHooksLease(const SaveHooksLease&) = delete;
  SaveHooksLease& operator=(const SaveHooksLease&) = delete;
  ~SaveHooksLease() { Reset(); }

  // Takes the entries out now (those still this lease's); the lease is then empty.
  void Reset();
  explicit operator bool() const { return owner_ != 0; }

 private:
  friend struct SaveHooks;
  explicit SaveHooksLease(std::uint64_t owner) : owner_(owner) {}
  std::uint64_t owner_ = 0;
};

// For tests: while it lives, the hooks in force are `hooks` (none by default) instead of what
// the services installed; afterwards those are back as they were. Services that wake inside the
// scope install into it; a lease dropped inside the scope also leaves the table behind it.
// Scopes nest and must end in the reverse order of their making.
class ScopedSaveHooks {
 public:
  explicit ScopedSaveHooks(SaveHooks hooks = {});
  ~ScopedSaveHooks();
  ScopedSaveHooks(const ScopedSaveHooks&) = delete;
  ScopedSaveHooks& operator=(const ScopedSaveHooks&) = delete;
};

}  // namespace game
