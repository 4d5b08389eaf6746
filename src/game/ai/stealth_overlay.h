#pragma once

#include <deque>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/debug_draw.h"
#include "game/player/noise.h"

namespace game {

class AI_Controller;

// The game's half of the debug overlay (F1, or --overlay from the start): for
// every awake character its view cone at its current field and range, its
// state as a word over its head, its destination and path; and a ring for each
// noise the characters heard, as wide as it was loud, fading over a second. A
// tester sees in the picture (and in a screenshot) why a guard reacted. While
// the overlay is hidden it draws nothing and costs one check a frame.
class StealthOverlay : public engine::Component {
 public:
  // Opens the overlay when the scene starts (a setting of the scene).
  bool openOnStart = false;

  // What one character adds to the overlay.
  static void CollectCharacter(const AI_Controller& character,
                               std::vector<engine::DebugLine>& lines,
                               std::vector<engine::DebugLabel>& labels);
  // What one noise adds `ageSeconds` after it was made (nothing after a second).
  static void CollectNoise(const Noise& noise, float ageSeconds,
                           std::vector<engine::DebugLine>& lines,
                           std::vector<engine::DebugLabel>& labels);

  // Handler of AIDataAboutPlayer::e_Noise.
  void OnNoise(Noise noise);

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  struct HeardNoise {
    Noise noise;
    double time = 0;
  };
  const std::deque<HeardNoise>& recentNoises() const { return noises_; }

 private:
  std::deque<HeardNoise> noises_;
  std::vector<engine::DebugLine> lines_;
  std::vector<engine::DebugLabel> labels_;
};

}  // namespace game
