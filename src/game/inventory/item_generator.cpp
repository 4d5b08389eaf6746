/*
 * Runs a repeating spawn cycle for one box volume. Start begins AfterStartInit, which prunes the
 * list of items in the volume, spawns while there is room, and then schedules the next cycle
 * through DelayedStartGenerator. OnTriggerEnter fills that list, so a spawned item counts only
 * once physics reports it inside the box. GenerateItem does the actual work and returns false to
 * end the current cycle early, but the next one is scheduled all the same.
 */
#include "game/inventory/item_generator.h"

#include <algorithm>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/data/prefab.h"
#include "engine/data/register.h"
#include "engine/math/random.h"
#include "engine/nav/navigation.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "game/framework/save_controller.h"
#include "game/inventory/inventory_item_object.h"
#include "game/inventory/inventory_item_sc.h"
#include "game/inventory/inventory_system.h"
#include "game/player/fps_animator_controller.h"

namespace game {

ENGINE_REGISTER_COMPONENT(ItemGenerator, "ItemGenerator") {
  t.Field("itemsForSpawn", &ItemGenerator::itemsForSpawn)
      .Field("parentForGeneratedItem", &ItemGenerator::parentForGeneratedItem)
      .Field("maxItemsInTriggerCount", &ItemGenerator::maxItemsInTriggerCount)
      .Field("delayTime", &ItemGenerator::delayTime)
      .Field("distToPlayer", &ItemGenerator::distToPlayer)
      .Op("DelayedStartGenerator", &ItemGenerator::DelayedStartGenerator);
}

namespace {

// How far from the floor's point the navigation mesh may lie and still count.
constexpr float kOnMeshDistance = 0.5f;

}  // namespace

engine::Vector3 ItemGenerator::GetRandomPointInBounds(const engine::Bounds& bounds) {
  engine::Vector3 min = bounds.min(), max = bounds.max();
  float x = engine::Random::Range(min.x, max.x);
  // For a box from y 0 to y 4 this picks a height between 2 and 4, so the item starts above the
  // floor and falls.
  float y = engine::Random::Range(min.y + (max.y - min.y) * 0.5f, max.y);
  float z = engine::Random::Range(min.z, max.z);
  return {x, y, z};
}

// The ray starts at the centre of the top face and is as long as the box is high, so it finds only
// floor within the box, and only under its centre. Triggers are ignored, or the volume's own
// collider could pass for floor. `why` may be null and is written only on failure.
bool ItemGenerator::HasFloorInside(const engine::Bounds& bounds, std::string* why) {
  engine::Vector3 top(bounds.center.x, bounds.max().y, bounds.center.z);
  auto floor = engine::Physics::Raycast(top, engine::Vector3(0, -1, 0), bounds.size().y,
                                        engine::Physics::kDefaultRaycastLayers,
                                        engine::QueryTriggerInteraction::Ignore);
  if (!floor) {
    if (why) *why = "no floor inside its box (under the floor?)";
    return false;
  }
  if (!engine::Navigation::SamplePosition(floor->point, kOnMeshDistance,
                                          engine::Navigation::kAllAreas)) {
    if (why) *why = "its box is off the navigation mesh";
    return false;
  }
  return true;
}

void ItemGenerator::Start() {
  box_ = GetComponent<engine::BoxCollider>();
  StartCycle();
}

void ItemGenerator::StartCycle() {
  // initInProcess is set during a cycle, so a start request that arrives meanwhile does nothing.
  if (!initInProcess) StartRoutine(AfterStartInit());
}

void ItemGenerator::DelayedStartGenerator() {
  StartCycle();
}

void ItemGenerator::CheckItemsArray() {
  // One pass drops every gone entry; the repeats keep the authored rhythm.
  for (int pass = 0; pass < std::max(1, maxItemsInTriggerCount); ++pass)
    std::erase_if(itemsInTrigger, [](const engine::Ref<InventoryItemObject>& r) { return !r; });
}

bool ItemGenerator::PlayerIsFar() const {
  FPSAnimatorController* body = FPSAnimatorController::Instance();
  // Without a player there is nobody to see the spawn, so this counts as far. At exactly
  // distToPlayer the player still counts as near.
  if (!body || !body->playerTransform) return true;
  return engine::Vector3::Distance(transform().position(), body->playerTransform->position()) >
         distToPlayer;
}

engine::Routine ItemGenerator::AfterStartInit() {
  initInProcess = true;
  co_await engine::Wait::Seconds(3);
  CheckItemsArray();
  co_await engine::Wait::Seconds(1);
  auto roomLeft = [this] {
    return static_cast<int>(itemsInTrigger.size()) < maxItemsInTriggerCount;
  };
  // The player's distance is measured once per cycle, here; the loop below goes on checking only
  // the room left.
  canGenerate = roomLeft() && PlayerIsFar();
  while (canGenerate && roomLeft()) {
    if (!GenerateItem()) break;
    // The list grows in OnTriggerEnter, not in GenerateItem, so this pause also gives the new item
    // time to enter before room is counted again. With a limit of 1, an item that has entered ends
    // the loop.
    co_await engine::Wait::Seconds(2);
  }
  canGenerate = false;
  // Cleared before the rest begins, otherwise StartCycle would ignore the delayed call and the
  // generator would stop for good.
  initInProcess = false;
  Invoke([this] { DelayedStartGenerator(); }, delayTime);
}

bool ItemGenerator::BoxIsUsable() {
  // The verdict is kept for the component's life, so an unusable box is logged once, and a floor
  // or mesh that changes later is not noticed.
  if (boxChecked_) return boxUsable_;
  boxChecked_ = true;
  // This text survives only when there is no box: the && below then skips HasFloorInside, which
  // would replace it.
  std::string why = "it has no box collider";
  boxUsable_ = box_ && HasFloorInside(box_->bounds(), &why);
  if (!boxUsable_)
    engine::Debug::Log("ItemGenerator \"" + gameObject().name() + "\" spawns nothing: " + why);
  return boxUsable_;
}

bool ItemGenerator::GenerateItem() {
  InventorySystem* registry = InventorySystem::Instance();
  // The comparison is strict: at 70 loose items one more is still made, at 71 none. Without a
  // registry no cap applies.
  if (registry && static_cast<int>(registry->instantiatedWorldObjects.size()) > kWorldItemCap)
    return false;
  if (itemsForSpawn.empty() || !BoxIsUsable()) return false;
  // The upper bound has to be exclusive, since an index equal to the size would lie past the end.
  int index = engine::Random::Range(0, static_cast<int>(itemsForSpawn.size()));
  const std::shared_ptr<InventoryItemSC>& definition = itemsForSpawn[static_cast<size_t>(index)];
  if (!definition || !definition->itemWorldObject) return false;
  engine::GameObject* made =
      engine::Instantiate(*definition->itemWorldObject, GetRandomPointInBounds(box_->bounds()),
                          engine::Quaternion::identity(), parentForGeneratedItem.get());
  InventoryItemObject* item = made ? made->GetComponent<InventoryItemObject>() : nullptr;
  if (!item) {
    // A template without an InventoryItemObject could be neither registered nor counted, so its
    // copy is removed again.
    if (made) engine::Destroy(made);
    return false;
  }
  // Registered before the save, so the registry already holds the new item when the scene's
  // objects are gathered.
  if (registry) registry->AddToInstatntiatedList(item);
  if (SaveController* save = SaveController::Instance()) {
    save->SceneObjectsDataForSave();
    save->Save();
  }
  return true;
}

void ItemGenerator::OnTriggerEnter(engine::Collider& other) {
  // The collider may sit on a child of the item. An item with several colliders can enter more
  // than once, and the search below keeps it from taking up two places.
  InventoryItemObject* item = other.GetComponentInParent<InventoryItemObject>();
  if (!item) return;
  for (const auto& known : itemsInTrigger)
    if (known == item) return;
  itemsInTrigger.push_back(item);
}

}  // namespace game
