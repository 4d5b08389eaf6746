#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/framework/singletone.h"

namespace engine {
class GameObject;
}

namespace game {

// Keeps only the characters near the player awake: the street's while the
// player is outside, the buildings' while inside. The group the player walks
// into wakes at once; the one left behind sleeps after a short delay, so a
// player stepping in and out of a doorway does not make them flicker.
class AI_Optimizer : public Singletone<AI_Optimizer> {
 public:
  using ObjectList = std::vector<engine::Ref<engine::GameObject>>;

  ObjectList streetChars;
  engine::Ref<engine::GameObject> Jo;
  ObjectList dronesEnemy;
  ObjectList TSeries;
  ObjectList droids;
  float waitingTime = 10;
  engine::RoutineHandle indoorReactionCor, outdoorReactionCor;

  // Handlers of the indoor detector's verdicts.
  void IndoorReaction();
  void OutdoorReaction();
  // Every listed character off (the end of the game).
  void DisableALLAI();

  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine IndoorReactionCor();
  engine::Routine OutdoorReactionCor();
  void StopReactions();
};

}  // namespace game
