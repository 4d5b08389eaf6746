// The player body's two long sequences: putting the player at a saved pose,
// and being caught by an enemy (turn to it, eyes close, wake at the respawn point).
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "game/framework/save_controller.h"
#include "game/player/first_person_controller_my.h"
#include "game/player/fps_animator_controller.h"
#include "game/player/player_hooks.h"

namespace game {

using engine::Vector3;
using engine::Wait;

namespace {

void Call(const std::function<void()>& hook) {
  if (hook) hook();
}

Vector3 Flat(Vector3 v) {
  return Vector3(v.x, 0, v.z);
}

}  // namespace

void FPSAnimatorController::LoadPlayer(const std::optional<PlayerSaveData>& data) {
  if (!data) return;
  StartRoutine(LoadPlayerCor(*data));
}

engine::Routine FPSAnimatorController::LoadPlayerCor(PlayerSaveData data) {
  while (!_animator || !_characterController) co_await Wait::NextFrame();
  _animator->enabled(false);
  _characterController->enabled(false);
  co_await Wait::EndOfFrame();
  transform().SetPositionAndRotation(Vector3(data.vector3_X, data.vector3_Y, data.vector3_Z),
                                     engine::Quaternion(data.quaternion_x, data.quaternion_y,
                                                        data.quaternion_z, data.quaternion_w));
  if (FirstPersonController_My* fpc = firstPersonController.get()) fpc->ResetCamera();
  co_await Wait::EndOfFrame();
  co_await Wait::NextFrame();
  if (_animator) _animator->enabled(true);
  if (_characterController) _characterController->enabled(true);
}

void FPSAnimatorController::CatchUp(engine::Transform* targetTransform) {
  if (catchUp || !targetTransform) return;
  StartRoutine(CatchUpCor(engine::Ref<engine::Transform>(targetTransform)));
}

engine::Routine FPSAnimatorController::CatchUpCor(engine::Ref<engine::Transform> target) {
  const PlayerHooks& hooks = PlayerHooks::Get();
  SetControlDisabled(true);
  catchUp = true;
  // Caught on a ladder: off it first. The grounded flag is the one from before the
  // climb (there is no ground check on the rungs); two frames give the ground check
  // and a physics step the time to see the body in the air, so the wait below holds
  // until it has landed.
  if (climbing) {
    StopClimbing();
    co_await Wait::NextFrame();
    co_await Wait::NextFrame();
  }
  while (!isGrounded) co_await Wait::NextFrame();
  co_await Wait::Seconds(1);

  FirstPersonController_My* fpc = firstPersonController.get();
  if (_characterController) _characterController->enabled(false);
  if (fpc) fpc->enabled(false);
  Call(hooks.disableUIAnim);
  Vector3 firstDirection =
      target ? Flat(target->position() - transform().position()) : transform().forward();

  // Turn to the enemy, at most 4 radians a second, for at most 5 seconds.
  float turned = 0;
  while (target && turned < 5) {
    Vector3 toEnemy = Flat(target->position() - transform().position());
    if (Vector3::Angle(Flat(transform().forward()), firstDirection) <= 2 ||
        toEnemy.sqrMagnitude() == 0)
      break;
    float maxDegrees = 4 * engine::Time::deltaTime() * engine::Mathf::Rad2Deg;
    transform().rotation(engine::Quaternion::RotateTowards(
        transform().rotation(), engine::Quaternion::LookRotation(toEnemy), maxDegrees));
    turned += engine::Time::deltaTime();
    co_await Wait::NextFrame();
  }
  co_await Wait::Seconds(0.5);

  fpc = firstPersonController.get();
  if (fpc) {
    fpc->ResetCamera();
    if (target) fpc->CameraLookAt(target->position() + Vector3(0, 1.8f, 0));
  }
  co_await Wait::NextFrame();
  co_await Wait::Seconds(3);
  Call(hooks.closeEyes);
  co_await Wait::Seconds(3);

  if (engine::Transform* respawn = hooks.respawnPoint ? hooks.respawnPoint() : nullptr)
    transform().SetPositionAndRotation(respawn->position(), respawn->rotation());
  playerStamina = 100;
  co_await Wait::NextFrame();
  co_await Wait::NextFrame();

  fpc = firstPersonController.get();
  if (fpc) fpc->enabled(true);
  if (_characterController) _characterController->enabled(true);
  if (fpc) fpc->ResetCamera();
  co_await Wait::NextFrame();
  co_await Wait::Seconds(1);
  Call(hooks.openEyes);
  co_await Wait::Seconds(1);

  Call(hooks.enableUIAnim);
  SetControlDisabled(false);
  catchUp = false;
  if (fpc && fpc->obstacle) fpc->obstacle->enabled(true);
  if (SaveController* save = SaveController::Instance()) {
    save->SaveDataForPlayerSave();
    save->Save();
  }
  Call(hooks.catchUpFinished);
  Call(hooks.showInterstitialForced);
}

}  // namespace game
