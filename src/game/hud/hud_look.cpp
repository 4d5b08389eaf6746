// What the player sets about the HUD's look (its opacity) and what follows the
// device in use (the key labels on the buttons).
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/input_service.h"
#include "game/framework/global_settings.h"
#include "game/hud/canvas_ui_controller.h"

namespace game {

void CanvasUIController::SetUpLook() {
  if (maskRoot_) {
    controlsGroup = maskRoot_->GetComponent<engine::CanvasGroup>();
    if (!controlsGroup) controlsGroup = maskRoot_->AddComponent<engine::CanvasGroup>();
  }
  ApplyHudOpacity();
  const engine::InputBindings& bindings =
      gameObject().world().GetService<engine::InputService>().system().bindings();
  keyLabels.Build(
      {interactButton.get(), jumpButton.get(), crouchButton.get(), standUpButton.get(),
       reloadButton.get(), shootButton.get(), useButton.get(), grabButton.get(), throwButton.get()},
      bindings);
}

void CanvasUIController::ApplyHudOpacity() {
  if (controlsGroup) controlsGroup->alpha = GlobalSettings::HudOpacity();
}

void CanvasUIController::Update() {
  keyLabels.Follow(engine::Input::lastDevice());
}

}  // namespace game
