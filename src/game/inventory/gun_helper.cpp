/*
 * Fires and recharges a held weapon, with one action doing both jobs. A use with charge left
 * spends one, spawns a bullet at the muzzle and pushes it towards the point in the centre of the
 * view; a use without charge spends a battery from the bar instead. The charge is kept here and
 * mirrored into the slot the weapon came from, so each change goes through InventoryForPlayer
 * before the bar is saved. Listeners get the resulting charge once the action is over.
 */
#include "game/inventory/gun_helper.h"

#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/data/prefab.h"
#include "engine/data/register.h"
#include "engine/data/scene_manager.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "game/audio/audio_controller.h"
#include "game/hud/canvas_ui_controller.h"
#include "game/inventory/ammo_count_screen.h"
#include "game/inventory/inventory_for_player.h"
#include "game/inventory/inventory_item_object.h"
#include "game/inventory/inventory_ui.h"
#include "game/inventory/inventory_ui_slot.h"
#include "game/player/first_person_raycaster.h"

namespace game {

ENGINE_REGISTER_COMPONENT(GunHelper, "GunHelper") {
  t.Field("reloadItemType", &GunHelper::reloadItemType)
      .Field("maxLoadCount", &GunHelper::maxLoadCount)
      .Field("currentLoadCount", &GunHelper::currentLoadCount)
      .Field("shootingForce", &GunHelper::shootingForce)
      .Field("targetRayLength", &GunHelper::targetRayLength)
      .Field("layermask", &GunHelper::layermask)
      .Field("bulletSpawner", &GunHelper::bulletSpawner)
      .Field("bulletTemplate", &GunHelper::bulletTemplate)
      .Field("shootClip", &GunHelper::shootClip)
      .Field("reloadClip", &GunHelper::reloadClip)
      .Op("Use", &GunHelper::Use);
}

void GunHelper::Start() {
  // Whoever listened to the weapon in one scene is gone in the next. The
  // subscription is keyed by nothing of ours: it clears the event and leaves.
  static const char kClearKey = 0;
  // Removing the key first keeps one handler registered however many weapons start. The handler
  // captures nothing, so it can outlive the weapon that added it.
  engine::SceneManager::sceneUnloaded().Unsubscribe(&kClearKey);
  engine::SceneManager::sceneUnloaded().Subscribe(
      &kClearKey, [](engine::Scene) { e_ShootReloadEvent.Clear(); });
  FindMuzzle();
}

// An authored spawner wins over the search by name. If neither exists, MuzzlePosition falls back
// to the weapon's own position.
void GunHelper::FindMuzzle() {
  if (bulletSpawner) return;
  if (engine::Transform* muzzle = transform().Find(kMuzzleName)) bulletSpawner = muzzle;
}

// Runs again each time the item calls InitUsableComponent, so it must stay harmless when repeated.
void GunHelper::InitFields(InventoryItemObject* inventoryItemObject,
                           const std::shared_ptr<InventoryItemSC>& inventoryItemSC) {
  itemObject = inventoryItemObject;
  inventoryItem = inventoryItemSC;
  FindMuzzle();
}

void GunHelper::Use() {
  // One press does one thing: an empty weapon only reloads, and the next press shoots. The event
  // follows either way, carrying 0 when no battery was found.
  if (currentLoadCount <= 0)
    Reload();
  else
    Shoot();
  e_ShootReloadEvent.Raise(currentLoadCount);
}

engine::Vector3 GunHelper::MuzzlePosition() const {
  return bulletSpawner ? bulletSpawner->position() : transform().position();
}

void GunHelper::PlayAtMuzzle(const std::shared_ptr<engine::AudioClip>& clip) const {
  if (!clip) return;
  if (AudioController* audio = AudioController::Instance())
    audio->PlaySoundAtPosition(MuzzlePosition(), clip, MixerGroup::Scenery, 1.0f);
}

// Returns an offset, not a unit vector. With the eyes at (0, 0, 0) looking along z and the muzzle
// at (0.3, -0.2, 0.5), a hit at z = 10 gives (-0.3, 0.2, 9.5). On a miss the far end of the ray, z
// = 500 by default, is the target.
engine::Vector3 GunHelper::RayForTarget() const {
  engine::Vector3 muzzle = MuzzlePosition();
  FirstPersonRaycaster* ray = FirstPersonRaycaster::Instance();
  engine::Transform* eyes = ray ? ray->GetStartPointOfRaycast() : nullptr;
  if (!eyes) return transform().forward();
  engine::Vector3 origin = eyes->position();
  engine::Vector3 forward = eyes->forward();
  if (auto hit = engine::Physics::Raycast(origin, forward, targetRayLength, layermask,
                                          engine::QueryTriggerInteraction::Ignore))
    return hit->point - muzzle;
  return origin + forward * targetRayLength - muzzle;
}

// Expects a charge above zero, which Use has checked. Without a template the shot still costs a
// charge.
void GunHelper::Shoot() {
  currentLoadCount -= 1;
  if (bulletTemplate) {
    engine::GameObject* bullet =
        engine::Instantiate(*bulletTemplate, MuzzlePosition(), engine::Quaternion::identity());
    if (engine::Rigidbody* body = bullet ? bullet->GetComponent<engine::Rigidbody>() : nullptr)
      body->AddForce(RayForTarget().normalized() * shootingForce, engine::ForceMode::Impulse);
  } else {
    engine::Debug::Log("GunHelper: no bullet template");
  }
  PlayAtMuzzle(shootClip);
  if (AmmoCountScreen* screen = AmmoCountScreen::Instance()) screen->DischargeOneBlock();
  if (InventoryForPlayer* hands = InventoryForPlayer::Instance()) hands->UseRechargableObj(1);
  if (InventoryUI* bar = InventoryUI::Instance()) bar->SaveInventory();
}

void GunHelper::Reload() {
  InventoryUI* bar = InventoryUI::Instance();
  InventoryUISlot* batteries = bar ? bar->GetItemByType(reloadItemType) : nullptr;
  // Leaves before anything changes, so the charge stays as it was.
  if (!batteries) {
    // The pop-up hint as a message without a picture.
    if (CanvasUIController* hud = CanvasUIController::Instance())
      hud->ShowHintMassage(kNoBatteryHint);
    return;
  }
  currentLoadCount = maxLoadCount;
  batteries->RemoveItemFromSlot();
  if (AmmoCountScreen* screen = AmmoCountScreen::Instance()) screen->Reload();
  // The slot takes this as a refill only while its own count is zero or less: 0 becomes 6 for a
  // capacity of 6, but 2 would become -4.
  if (InventoryForPlayer* hands = InventoryForPlayer::Instance())
    hands->UseRechargableObj(maxLoadCount);
  bar->SaveInventory();
  PlayAtMuzzle(reloadClip);
}

}  // namespace game
