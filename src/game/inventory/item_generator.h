#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/bounds.h"

namespace engine {
class BoxCollider;
class Transform;
}  // namespace engine

namespace game {

class InventoryItemObject;
struct InventoryItemSC;

// A spawn volume (a box trigger on the same object): while the player is far
// away and the volume holds fewer items than it may, it drops random items of
// its list into the upper half of the box, one every 2 s, then rests for
// `delayTime` before it looks again. An item counts against the volume from
// when it enters until its object is gone, wherever it is carried meanwhile.
class ItemGenerator : public engine::Component {
 public:
  // No generator adds an item while more loose items than this lie in the world.
  static constexpr int kWorldItemCap = 70;

  std::vector<std::shared_ptr<InventoryItemSC>> itemsForSpawn;
  std::vector<engine::Ref<InventoryItemObject>> itemsInTrigger;
  engine::Ref<engine::Transform> parentForGeneratedItem;
  int maxItemsInTriggerCount = 1;
  float delayTime = 120;    // seconds of rest after a cycle
  float distToPlayer = 20;  // no spawning while the player is this close
  bool canGenerate = false;
  bool initInProcess = false;

  // A point with x and z anywhere in the box and y in its upper half.
  static engine::Vector3 GetRandomPointInBounds(const engine::Bounds& bounds);
  // Whether the box has walkable floor of the navigation mesh inside it, so
  // that what drops in lands in the volume; `why` says what is wrong.
  static bool HasFloorInside(const engine::Bounds& bounds, std::string* why);

  // Creates one item; false when nothing was made (the cap, an empty list,
  // a broken template, a box without floor).
  bool GenerateItem();
  void CheckItemsArray();
  void DelayedStartGenerator();

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  engine::Routine AfterStartInit();
  void StartCycle();
  bool PlayerIsFar() const;
  bool BoxIsUsable();

  engine::Ref<engine::BoxCollider> box_;
  bool boxChecked_ = false;
  bool boxUsable_ = false;
};

}  // namespace game
