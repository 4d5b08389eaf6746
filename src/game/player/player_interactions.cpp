#include "game/player/player_interactions.h"

#include "engine/data/register.h"
#include "game/hud/canvas_ui_controller.h"
#include "game/player/first_person_raycaster.h"

namespace game {

ENGINE_REGISTER_COMPONENT(PlayerInteractions, "PlayerInteractions") {
  t.Op("UseInteractiveObject", &PlayerInteractions::UseInteractiveObject)
      .Op("UseInventoryUsableObject", &PlayerInteractions::UseInventoryUsableObject);
}

void PlayerInteractions::OnEnable() {
  CanvasUIController::e_InteractButtonClick.Subscribe(this,
                                                      &PlayerInteractions::UseInteractiveObject);
  CanvasUIController::e_UseButtonClick.Subscribe(this,
                                                 &PlayerInteractions::UseInventoryUsableObject);
  CanvasUIController::e_ShootButtonClick.Subscribe(this,
                                                   &PlayerInteractions::UseInventoryUsableObject);
  CanvasUIController::e_ReloadButtonClick.Subscribe(this,
                                                    &PlayerInteractions::UseInventoryUsableObject);
}

void PlayerInteractions::OnDisable() {
  CanvasUIController::e_InteractButtonClick.Unsubscribe(this,
                                                        &PlayerInteractions::UseInteractiveObject);
  CanvasUIController::e_UseButtonClick.Unsubscribe(this,
                                                   &PlayerInteractions::UseInventoryUsableObject);
  CanvasUIController::e_ShootButtonClick.Unsubscribe(this,
                                                     &PlayerInteractions::UseInventoryUsableObject);
  CanvasUIController::e_ReloadButtonClick.Unsubscribe(
      this, &PlayerInteractions::UseInventoryUsableObject);
}

void PlayerInteractions::UseInteractiveObject() {
  FirstPersonRaycaster* ray = FirstPersonRaycaster::Instance();
  if (!ray) return;
  if (IInteractiveObject* target = ray->interactiveObject()) target->Use();
}

// Open seam: the hands are not in the game yet. Once they are, this takes
// InventoryForPlayer.Instance()->GetCurrentInvItemObj() and, when that object
// carries an IUsableInventoryItem, calls its Use(). Until then the hands are
// always empty and a press does nothing, which is what empty hands do.
void PlayerInteractions::UseInventoryUsableObject() {}

}  // namespace game
