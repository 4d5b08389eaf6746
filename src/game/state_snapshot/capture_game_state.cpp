/*
 * Copies the parts of the running game that a continued game must bring back into a plain
 * GameState. CaptureGameState calls one helper for each part, and each helper reads its system and
 * appends to the same state. A system with no instance adds nothing, so a capture also works where
 * parts of the game are absent. Items, doors and codes are sorted, so that two captures can be
 * compared or printed without the order of discovery showing.
 */
#include <algorithm>
#include <tuple>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/interactives/automatic_door_system.h"
#include "game/interactives/code_input.h"
#include "game/interactives/manual_door.h"
#include "game/interactives/manual_door_controller.h"
#include "game/inventory/inventory_item_object.h"
#include "game/inventory/inventory_item_sc.h"
#include "game/inventory/inventory_system.h"
#include "game/inventory/inventory_ui.h"
#include "game/player/fps_animator_controller.h"
#include "game/scene_check/scene_finding.h"
#include "game/state_snapshot/game_state.h"
#include "game/story/storyline.h"

namespace game {
namespace {

void CaptureInventory(GameState& out) {
  const InventoryUI* bar = InventoryUI::Instance();
  if (!bar) return;
  int index = 0;
  for (const engine::Ref<InventoryUISlot>& ref : bar->inventoryUISlots) {
    if (const InventoryUISlot* slot = ref.get(); slot && !slot->isEmpty && slot->slotItemScObj)
      out.inventory.push_back(
          {index, slot->slotItemScObj->itemName, slot->itemCount, slot->chargeCount});
    // Counts empty slots too, so the index is the place on the bar: with only the third slot
    // filled, the single entry has index 2.
    ++index;
  }
}

void CaptureStory(GameState& out) {
  const Storyline* story = Storyline::Instance();
  if (!story) return;
  for (const Quest* q : story->activeQuests)
    if (q) out.activeQuests.push_back({q->questName, q->code, q->isRGB});
  out.completedQuests = story->completedQuestsNames;
}

void CaptureItems(GameState& out) {
  const InventorySystem* items = InventorySystem::Instance();
  if (!items) return;
  for (const engine::Ref<InventoryItemObject>& ref : items->instantiatedWorldObjects) {
    const InventoryItemObject* item = ref.get();
    // An item without a definition has no name to be compared by, so it is left out.
    if (!item || !item->inventoryItemDefinition) continue;
    out.looseItems.push_back(
        {item->inventoryItemDefinition->itemName, item->transform().position()});
  }
  // These are known by their itemID, so they need no definition to be captured.
  for (const engine::Ref<InventoryItemObject>& ref : items->storylineObjects)
    if (const InventoryItemObject* item = ref.get())
      out.storylineItems.push_back({item->itemID, item->transform().position()});
  // The registry's order is the order things happened to be grabbed, thrown and restored in,
  // which a continued game does not repeat: compare by what and where instead.
  std::sort(out.looseItems.begin(), out.looseItems.end(), [](const auto& a, const auto& b) {
    // Ties on the name are settled by x, then y, then z, so several items of one kind also get a
    // repeatable order.
    return std::tie(a.itemName, a.position.x, a.position.y, a.position.z) <
           std::tie(b.itemName, b.position.x, b.position.y, b.position.z);
  });
  std::sort(out.storylineItems.begin(), out.storylineItems.end(),
            [](const auto& a, const auto& b) { return a.itemID < b.itemID; });
}

void CapturePlayer(GameState& out) {
  const FPSAnimatorController* body = FPSAnimatorController::Instance();
  // Leaving early does not touch hasPlayer, and the position is only meaningful once that flag is
  // set.
  if (!body || !body->playerTransform) return;
  out.hasPlayer = true;
  out.playerPosition = body->playerTransform->position();
}

template <class Door>
void CaptureDoorsOf(GameState& out) {
  for (const Door* door : engine::FindObjectsOfType<Door>(true))
    out.doors.push_back({ObjectPath(door->gameObject()), door->closedForPlayer});
}

// Locks whose code is still empty get no entry, so a lock that has a code in only one of two
// captures is reported as missing in the other.
template <class Lock>
void CaptureCodesOf(GameState& out) {
  for (const Lock* lock : engine::FindObjectsOfType<Lock>(true))
    if (!lock->generatedCode.empty())
      out.codes.push_back({ObjectPath(lock->gameObject()), lock->generatedCode});
}

}  // namespace

GameState CaptureGameState() {
  GameState out;
  CaptureInventory(out);
  CaptureStory(out);
  CaptureItems(out);
  CapturePlayer(out);
  CaptureDoorsOf<AutomaticDoorSystem>(out);
  CaptureDoorsOf<ManualDoor>(out);
  CaptureCodesOf<CodeInput>(out);
  CaptureCodesOf<ManualDoorController>(out);
  auto byPath = [](const auto& a, const auto& b) { return a.path < b.path; };
  // The sort must be stable: entries with equal paths keep the order they were found in, automatic
  // doors ahead of manual ones, and DiffByPath pairs such entries by that order.
  std::stable_sort(out.doors.begin(), out.doors.end(), byPath);
  std::stable_sort(out.codes.begin(), out.codes.end(), byPath);
  return out;
}

}  // namespace game
