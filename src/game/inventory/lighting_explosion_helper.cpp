/*
 * Plays out the end of a trap in two stages. TrapDeactivator hides and freezes it at once, then
 * DeactivateCor shows the splash, takes the item out of the registry, saves and destroys the
 * object. The deactivating_ flag is set on the first call and never cleared, so the sequence runs
 * once per object.
 */
#include "game/inventory/lighting_explosion_helper.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/data/register.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "game/inventory/inventory_item_object.h"
#include "game/inventory/inventory_system.h"

namespace game {

ENGINE_REGISTER_COMPONENT(LightingExplosionHelper, "LightingExplosionHelper") {
  t.Field("lightingSplash", &LightingExplosionHelper::lightingSplash)
      .Field("inventoryItemObject", &LightingExplosionHelper::inventoryItemObject)
      .Field("meshRenderer", &LightingExplosionHelper::meshRenderer)
      .Field("rigidBody", &LightingExplosionHelper::rigidBody)
      .Op("TrapDeactivator", &LightingExplosionHelper::TrapDeactivator);
}

// References set in the data win; the lookups only fill gaps, and whatever stays unset is skipped
// later. The splash is hidden until the trap goes off.
void LightingExplosionHelper::Start() {
  if (!lightingSplash)
    if (engine::Transform* splash = transform().Find(kSplashName))
      lightingSplash = &splash->gameObject();
  if (!inventoryItemObject) inventoryItemObject = GetComponent<InventoryItemObject>();
  if (!meshRenderer) meshRenderer = GetComponentInChildren<engine::MeshRenderer>();
  if (!rigidBody) rigidBody = GetComponent<engine::Rigidbody>();
  if (lightingSplash) lightingSplash->SetActive(false);
}

void LightingExplosionHelper::TrapDeactivator() {
  // A second guard touching the dying trap changes nothing.
  if (deactivating_) return;
  deactivating_ = true;
  // Only the renderer is switched off: the object must stay active to run the routine and to show
  // the splash beneath it.
  if (meshRenderer) meshRenderer->enabled(false);
  if (inventoryItemObject) inventoryItemObject->DisableOutlineFast();
  if (rigidBody) {
    rigidBody->velocity({0, 0, 0});
    rigidBody->angularVelocity({0, 0, 0});
    rigidBody->isKinematic = true;
  }
  StartRoutine(DeactivateCor());
}

engine::Routine LightingExplosionHelper::DeactivateCor() {
  // The outline is re-lit by anything that looks at the item in these frames
  // (the hands, a helper volume); keep it off until the splash takes over.
  if (inventoryItemObject) inventoryItemObject->DisableOutlineFast();
  co_await engine::Wait::NextFrame();
  if (inventoryItemObject) inventoryItemObject->DisableOutlineFast();
  co_await engine::Wait::NextFrame();
  if (inventoryItemObject) inventoryItemObject->DisableOutlineFast();
  if (lightingSplash) lightingSplash->SetActive(true);
  co_await engine::Wait::Seconds(1);
  if (InventoryItemObject* item = inventoryItemObject.get()) {
    // The item leaves the registry before the save, or the spent trap would be written as still
    // lying in the world.
    if (InventorySystem* registry = InventorySystem::Instance())
      registry->DeleteSceneObjFromList(item);
    item->SaveAfterOutFromHands();
  }
  engine::Destroy(&gameObject());
}

}  // namespace game
