#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/math/vector3.h"
#include "game/inventory/i_usable_inventory_item.h"
#include "game/inventory/item_type.h"

namespace engine {
class AudioClip;
class Prefab;
class Transform;
}  // namespace engine

namespace game {

// The electro weapon's action. A use shoots while it is charged and reloads
// to full from the first battery of the bar when it is empty; the charge lives
// here while the weapon is in the world or held, and in its slot while stored.
class GunHelper : public engine::Component, public IUsableInventoryItem {
 public:
  static constexpr const char* kMuzzleName = "BulletSpawner";
  static constexpr const char* kNoBatteryHint = "NoRecharging";

  // After every use, with the charge left. Emptied on every scene unload.
  static inline engine::Event<int> e_ShootReloadEvent;

  engine::Ref<InventoryItemObject> itemObject;
  std::shared_ptr<InventoryItemSC> inventoryItem;
  ItemType reloadItemType = ItemType::Battery;
  int maxLoadCount = 0;
  int currentLoadCount = 0;
  float shootingForce = 100;    // the bullet's impulse
  float targetRayLength = 500;  // how far the aim looks
  int layermask = 0;            // what the aim can hit
  engine::Ref<engine::Transform> bulletSpawner;
  std::shared_ptr<engine::Prefab> bulletTemplate;
  std::shared_ptr<engine::AudioClip> shootClip, reloadClip;

  void Use() override;
  void InitFields(InventoryItemObject* inventoryItemObject,
                  const std::shared_ptr<InventoryItemSC>& inventoryItemSC) override;
  void SetCharge(std::int32_t value) override { currentLoadCount = value; }
  std::int32_t GetMaxLoadCount() const override { return maxLoadCount; }
  std::int32_t GetCurrentLoadCount() const override { return currentLoadCount; }

  void Shoot();
  void Reload();
  // From the muzzle towards what the centre of the view shows.
  engine::Vector3 RayForTarget() const;

  void Start() override;

 private:
  engine::Vector3 MuzzlePosition() const;
  void FindMuzzle();
  void PlayAtMuzzle(const std::shared_ptr<engine::AudioClip>& clip) const;
};

}  // namespace game
