/*
 * Plays a crate's open or close animation on each use and flips its state when the animation ends.
 */
#include "game/interactives/crate_controller.h"

#include "engine/anim/timeline_asset.h"
#include "engine/anim/timeline_player.h"
#include "engine/data/register.h"

namespace game {

ENGINE_REGISTER_COMPONENT(CrateController, "CrateController") {
  t.Field("openAnim", &CrateController::openAnim)
      .Field("closeAnim", &CrateController::closeAnim)
      .Field("closed", &CrateController::closed)
      .Op("Use", &CrateController::Use);
}

void CrateController::Awake() {
  timelinePlayer = GetComponent<engine::TimelinePlayer>();
}

void CrateController::Use() {
  if (!inProcess) StartRoutine(OpenCloseCap());
}

engine::Routine CrateController::OpenCloseCap() {
  inProcess = true;
  if (timelinePlayer) {
    // The clip is chosen by the state before the flip: a closed crate plays openAnim and then
    // counts as open. With no clip the state still flips.
    std::shared_ptr<engine::TimelineAsset> clip = closed ? openAnim : closeAnim;
    if (clip) {
      timelinePlayer->Play(clip);
    }
  }
  while (timelinePlayer && timelinePlayer->isPlaying()) co_await engine::Wait::NextFrame();
  inProcess = false;
  closed = !closed;
}

}  // namespace game
