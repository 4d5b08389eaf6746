#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/vector3.h"
#include "game/ai/ai_state.h"
#include "game/framework/singletone.h"
#include "game/player/noise.h"

namespace engine {
class Transform;
}

namespace game {

class IPanel;

// What the characters share about the player, and what the rest of the game
// learns from them: who is pursuing (one flag for all enemies, with start and
// finish events), whether a catch is under way, the player's nearest walkable
// point, the last noise and the event that carries noises to the characters,
// the open full-screen panel a catch must close, the respawn point, and ghost
// mode (a spell during which nobody sees or hears the player).
class AIDataAboutPlayer : public Singletone<AIDataAboutPlayer> {
 public:
  static inline engine::Event<> e_pursuitStarted;
  static inline engine::Event<> e_pursuitFinished;
  static inline engine::Event<Noise> e_Noise;
  static inline engine::Event<> e_CatchUpFinished;
  // The player's body; the body sets it when it registers.
  static inline engine::Ref<engine::Transform> playerTransform;
  static inline engine::Vector3 lastDetectedPosition;
  static inline bool pursuit = false;

  bool catchUpInProcess = false;
  engine::Ref<engine::Transform> playerRespawnPoint;
  // Written every frame by the movement controller while the player stands on
  // the ground; the origin until the first sample.
  engine::Vector3 lastClosestPoint;
  bool ghostMode = false;
  std::string ghostModePopUpName = "GhostModeEnabled";
  std::string ghostModeDisablePopUpName = "GhostModeOff";
  engine::RoutineHandle ghostModeCor;
  Noise l_noise;
  // Last reported state of every character, by its object's instance id.
  std::unordered_map<std::int32_t, AI_State> pursuitEnemyStatusByID;

  static engine::Vector3 LastDetectedPosition() { return lastDetectedPosition; }
  // The origin means "nothing seen" and is never stored.
  static void LastDetectedPosition(engine::Vector3 value);
  bool OnPursuit() const { return pursuit; }

  void InitDictionary(std::int32_t id, AI_State state);
  void SetEnemysStatus(std::int32_t id, AI_State state);

  bool CathchUpInProcess() const { return catchUpInProcess; }
  void CathchUpInProcess(bool value);

  IPanel* openedPanel() const;
  void openedPanel(IPanel* value);

  const Noise& noise() const { return l_noise; }
  void noise(const Noise& value);

  void GhostModeEnabler();

  void AwakeInit() override;
  void ResetStaticFields() override;

 private:
  engine::Routine GhostModeCor();
  void ShowHint(const std::string& popUpName);

  // The panel is a component of some scene object; the Ref says whether that
  // object still exists, so a panel destroyed while open is never called.
  IPanel* openedIPanel_ = nullptr;
  engine::Ref<engine::Object> openedIPanelOwner_;
  // How many entries of the map say Pursuit, so a report costs no scan.
  int pursuingCount_ = 0;
};

}  // namespace game
