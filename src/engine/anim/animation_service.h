#pragma once

#include <vector>

#include "engine/core/service.h"

namespace engine {

class Animator;
class TimelinePlayer;
class World;

// Runs the animation part of each frame (after the routines, before
// LateUpdate): every playing timeline advances first, so that parameters it
// keys are seen by the animators in the same frame; then every enabled
// Animator advances its state machine, and only once all have advanced do
// their animation events fire, their root motion move their objects and
// their objects' components get asked for inverse-kinematics goals.
//
// The lists hold the enabled components; game code run from events and
// signals may enable, disable or destroy any of them meanwhile: newcomers
// start on the next frame, leavers are skipped at once.
class AnimationService : public Service {
 public:
  static constexpr ServicePlace kPlace = ServicePlace::Animation;
  explicit AnimationService(World& world);

  void OnAnimate() override;

  void Add(Animator* animator);
  void Remove(Animator* animator);
  void Add(TimelinePlayer* player);
  void Remove(TimelinePlayer* player);

  int animatorCount() const { return static_cast<int>(animators_.size() - deadAnimators_); }

 private:
  template <class T>
  static void Compact(std::vector<T*>& list, size_t& dead);

  World& world_;
  std::vector<Animator*> animators_;
  size_t deadAnimators_ = 0;
  std::vector<TimelinePlayer*> players_;
  size_t deadPlayers_ = 0;
  bool animating_ = false;
};

}  // namespace engine
