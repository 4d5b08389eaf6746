#include "game/inventory/gun_rotator_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/data/register.h"
#include "engine/prefs/preferences.h"
#include "game/inventory/inventory_item_object.h"
#include "game/inventory/inventory_system.h"

namespace game {

ENGINE_REGISTER_COMPONENT(GunRotatorController, "GunRotatorController") {
  t.Field("gun", &GunRotatorController::gun)
      .Field("hologram", &GunRotatorController::hologram)
      .Field("gunRotator", &GunRotatorController::gunRotator)
      .Op("GenerateGun", &GunRotatorController::GenerateGun);
}

void GunRotatorController::Start() {
  if (engine::Preferences::GetInt(kGunGeneratedKey) == 1 && gunRotator)
    gunRotator->SetActive(false);
}

void GunRotatorController::GenerateGun() {
  if (engine::Preferences::HasKey(kGunGeneratedKey)) return;
  if (gun) {
    // Off the turning stand, so the weapon lies where it was shown and stops turning.
    gun->transform().SetParent(nullptr, true);
    gun->SetActive(true);
    // It slept on the stand when the world registry was made: from now on it is a loose item
    // like any other, so a save made before the player takes it keeps it where it lies.
    if (InventoryItemObject* item = gun->GetComponent<InventoryItemObject>())
      if (InventorySystem* registry = InventorySystem::Instance())
        registry->AddToInstatntiatedList(item);
  }
  if (gunRotator) gunRotator->SetActive(false);
  engine::Preferences::SetInt(kGunGeneratedKey, 1);
}

}  // namespace game
