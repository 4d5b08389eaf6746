// The player body on a ladder: it empties the hands, walks itself onto the
// ladder, lets the climbing animation carry it up and down, and steps off at
// the bottom or the top when the joystick is pushed past the threshold inside
// that end's zone.
#include <algorithm>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "game/inventory/inventory_for_player.h"
#include "game/player/first_person_controller_my.h"
#include "game/player/fps_animator_controller.h"
#include "game/player/ladder_approach.h"
#include "game/player/ladder_helper.h"

namespace game {

using engine::Wait;

namespace {

// The climb never carries the body below the ladder's foot or above its top
// mounting point: pushing gently down at the bottom (not enough to step off)
// would otherwise sink it into the ground, and a zone placed too high would
// let it climb into the sky.
void KeepOnTheRungs(engine::Transform& body, const LadderHelper& ladder) {
  float low = ladder.bottomPoint->position().y;
  float high = ladder.topPoint->position().y;
  if (low > high) std::swap(low, high);
  engine::Vector3 p = body.position();
  if (p.y >= low && p.y <= high) return;
  p.y = std::clamp(p.y, low, high);
  body.position(p);
}

}  // namespace

void FPSAnimatorController::StartClimbing(LadderHelper* ladder) {
  // A caught player is held by the caught sequence and climbs nothing.
  if (climbing || catchUp || !ladder || !ladder->Usable()) return;
  climbingCor = StartRoutine(ClimbingCor(engine::Ref<LadderHelper>(ladder)));
}

void FPSAnimatorController::StopClimbing() {
  if (climbingCor) StopRoutine(climbingCor);
  climbingCor = {};
  climbing = false;
  if (_animator) _animator->SetBool("Climbing", false);
  StartRoutine(ClimbingOffPulseCor());
  if (capsuleCollider) capsuleCollider->enabled(false);
  FirstPersonController_My* fpc = firstPersonController.get();
  if (fpc) fpc->enabled(true);
  if (_characterController) _characterController->enabled(true);
  if (fpc) fpc->ResetCamera();
}

engine::Routine FPSAnimatorController::ClimbingOffPulseCor() {
  if (_animator) _animator->SetBool("ClimbingOff", true);
  co_await Wait::NextFrame();
  if (_animator) _animator->SetBool("ClimbingOff", false);
}

engine::Routine FPSAnimatorController::ClimbingCor(engine::Ref<LadderHelper> ladder) {
  // Each approach is stepped here, frame by frame, so that stopping this one
  // routine (a catch) stops the whole climb.
  auto approach = [this](engine::Ref<engine::Transform> point) {
    return [this, walk = LadderApproach(point)]() mutable {
      return walk.Step(transform(), engine::Time::deltaTime());
    };
  };
  auto pulse = [this](const char* parameter, bool value) {
    if (_animator) _animator->SetBool(parameter, value);
  };

  climbing = true;
  if (FirstPersonController_My* fpc = firstPersonController.get()) fpc->ResetCamera();
  if (InventoryForPlayer* hands = InventoryForPlayer::Instance(); hands && !hands->GetHandsIsFree())
    hands->ReturnItemToInventory(false);
  // The approach places the body itself; the animation moves it only on the rungs.
  if (_animator) _animator->applyRootMotion = false;
  co_await Wait::Seconds(0.25);

  if (FirstPersonController_My* fpc = firstPersonController.get()) fpc->enabled(false);
  if (_characterController) _characterController->enabled(false);
  if (capsuleCollider) capsuleCollider->enabled(true);
  co_await Wait::NextFrame();

  if (!ladder || !ladder->Usable()) co_return StopClimbing();
  engine::Vector3 at = transform().position();
  bool fromBelow = engine::Vector3::Distance(at, ladder->bottomPoint->position()) <
                   engine::Vector3::Distance(at, ladder->exitPoint->position());
  for (auto step = approach(fromBelow ? ladder->bottomPoint : ladder->topPoint); !step();)
    co_await Wait::NextFrame();
  pulse("Climbing", true);
  co_await Wait::NextFrame();
  pulse("Climbing", false);

  // On the rungs: the body's own update feeds "yAxis" from the joystick and
  // the climbing animation carries the body. Each check comes at the end of
  // the frame, after the animation has moved the body.
  if (_animator) _animator->applyRootMotion = true;
  bool offAtBottom = false;
  while (true) {
    co_await Wait::EndOfFrame();
    if (!ladder || !ladder->Usable()) co_return StopClimbing();
    KeepOnTheRungs(transform(), *ladder);
    float y = _animator ? _animator->GetFloat("yAxis") : engine::Input::GetAxis("Vertical");
    if (InBottomLadderTrigger && y < -kDismountThreshold) {
      offAtBottom = true;
      break;
    }
    if (InTopLadderTrigger && y > kDismountThreshold) break;
  }
  if (_animator) _animator->applyRootMotion = false;

  if (offAtBottom) {
    pulse("ClimbingOff", true);
    co_await Wait::NextFrame();
    pulse("ClimbingOff", false);
    if (!ladder || !ladder->Usable()) co_return StopClimbing();
    for (auto step = approach(ladder->bottomPoint); !step();) co_await Wait::NextFrame();
    // A ladder so short that its two zones meet goes on to the top.
    if (!InTopLadderTrigger) co_return StopClimbing();
  }
  pulse("ClimbingOff", true);
  co_await Wait::NextFrame();
  pulse("ClimbingOff", false);
  co_await Wait::NextFrame();
  if (ladder && ladder->Usable())
    for (auto step = approach(ladder->exitPoint); !step();) co_await Wait::NextFrame();
  StopClimbing();
}

}  // namespace game
