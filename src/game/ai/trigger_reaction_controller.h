#pragma once

#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/framework/singletone.h"

namespace engine {
class Collider;
}

namespace game {

class TriggerPlayerCheck;

// Decides whether the player is inside a building. It owns the probe volumes
// over the inside areas, keeps them off, and on a check switches them on one
// after another for a few seconds each, until one holds the player. Its own
// trigger volume sits across the doorways: the player's body leaving it means
// the player may have gone in or out, and starts a check.
class TriggerReactionController : public Singletone<TriggerReactionController> {
 public:
  static inline engine::Event<> e_PlayerIndoor;
  static inline engine::Event<> e_PlayerOutdoor;
  // Kept across scenes: a new scene starts from the last verdict until its
  // first check ends.
  static inline bool playerIndoor = false;

  std::vector<engine::Ref<TriggerPlayerCheck>> triggerPlayerChecks;
  bool checkInProcess = false;

  // How long one probe volume stays on.
  static constexpr float kProbeSeconds = 4;

  static bool indoor() { return playerIndoor; }
  // Raises its event on every call, also when the verdict stays the same.
  static void indoor(bool value);

  // Starts a check unless one is running.
  void CheckPlayerPosition();

  void AwakeInit() override;
  void ResetStaticFields() override;
  void Start() override;
  void OnDisable() override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  engine::Routine CheckTriggers();
};

}  // namespace game
