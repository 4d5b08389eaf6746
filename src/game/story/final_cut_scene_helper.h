#pragma once

#include <string>

#include "engine/anim/timeline_player.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "game/framework/singletone.h"

namespace game {

// The end of the game: with the last quest under way, walking into this volume takes
// the controls away, silences the level, stops every enemy, puts the player at the
// cut-scene point, plays the final sequence and goes to black; then the menu comes back
// with all progress erased, ready for a new game. The progress is erased only once the
// menu has been reached, so a game that stops during the sequence can still be
// continued.
class FinalCutSceneHelper : public Singletone<FinalCutSceneHelper> {
 public:
  bool finalStarted = false;
  std::string activationNeededQuest;  // empty: the trigger is always there
  std::string finalStartNeededQuest;
  engine::Ref<engine::Transform> finalCutScenePoint;
  engine::Ref<engine::TimelinePlayer> timelinePlayer;

  static constexpr int kMenuBuildIndex = 0;
  static constexpr int kEnemiesOffEveryFrames = 30;

  void FinalStart();
  // Whether the trigger can end the game (it has what the ending needs).
  bool Armed() const { return armed_; }

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  void PlayerTouched(engine::Collider& other);
  engine::Routine ActivationCor();
  engine::Routine OutroCor();

  bool armed_ = false;
};

}  // namespace game
