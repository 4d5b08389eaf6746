// What an alarmed drone does instead of catching: it photographs the player
// (the HUD's flash, three times in a row) and sends the ground characters it
// is listed with to where it saw them.
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "game/ai/ai_sequence_hooks.h"
#include "game/ai/drones_controller.h"

namespace game {

using engine::Wait;

engine::Routine DronesController::CallEnemys(float interval) {
  callIntervalRun = true;
  AlertListed();
  co_await Wait::Seconds(interval);
  callIntervalRun = false;
}

engine::Routine DronesController::PhotoCor() {
  canFoto = false;
  photoIntervalOver = false;
  Flash();
  for (int repeat = 0; repeat < 2; ++repeat) {
    for (int frame = 0; frame < kPhotoRepeatFrames; ++frame) co_await Wait::NextFrame();
    if (PlayerWithinPhotoDistance()) Flash();
  }
  if (aiState == AI_State::DoesSomething) StateChanger(AI_State::Wait);
  co_await Wait::Seconds(kPhotoCoolDownSeconds);
  photoIntervalOver = true;
}

void DronesController::Flash() {
  AISequenceHooks::MakePhoto();
  if (engine::Animator* a = animator.get(); a && a->HasParameter("Photo")) a->SetTrigger("Photo");
  if (photoFlash_) {
    StopRoutineIf(lensFlashCor_);
    lensFlashCor_ = StartRoutine(LensFlashCor());
  }
}

engine::Routine DronesController::LensFlashCor() {
  constexpr int kLitFrames = 6;
  if (photoFlash_) photoFlash_->SetActive(true);
  for (int frame = 0; frame < kLitFrames; ++frame) co_await Wait::NextFrame();
  if (photoFlash_) photoFlash_->SetActive(false);
  lensFlashCor_ = {};
}

}  // namespace game
