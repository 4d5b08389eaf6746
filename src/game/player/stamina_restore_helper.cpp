#include "game/player/stamina_restore_helper.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/data/register.h"
#include "game/audio/audio_controller.h"
#include "game/player/fps_animator_controller.h"

namespace game {

ENGINE_REGISTER_COMPONENT(StaminaRestoreHelper, "StaminaRestoreHelper") {
  t.Field("restoreSound", &StaminaRestoreHelper::restoreSound)
      .Op("Use", &StaminaRestoreHelper::Use);
}

void StaminaRestoreHelper::InitFields(engine::GameObject* item) {
  itemObject = item;
}

void StaminaRestoreHelper::Use() {
  if (FPSAnimatorController* body = FPSAnimatorController::Instance())
    body->RestoreStamina(maxLoadCount);
  engine::GameObject* item = itemObject ? itemObject.get() : &gameObject();
  if (restoreSound)
    if (AudioController* audio = AudioController::Instance())
      audio->PlaySoundAtPosition(item->transform().position(), restoreSound, MixerGroup::SFX, 1.0f);
  // The hand then lets the drink go (InventoryForPlayer.RemoveObjInHands) and the
  // inventory bar is saved (InventoryUI.SaveInventory); both join with the inventory.
}

}  // namespace game
