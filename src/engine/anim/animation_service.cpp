/*
 * Steps the listed timelines and animators once a frame, in passes over two lists. Each component
 * stores its own slot number, negative when unlisted, which makes adding and removing quick.
 * Removal only empties the slot, so passes under way keep their places, and the gaps are closed at
 * the end of OnAnimate.
 */
#include "engine/anim/animation_service.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/anim/timeline_player.h"
#include "engine/core/ref.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace engine {

AnimationService::AnimationService(World& world) : world_(world) {}

void AnimationService::Add(Animator* animator) {
  if (animator->serviceIndex_ >= 0) return;
  animator->serviceIndex_ = static_cast<int>(animators_.size());
  animators_.push_back(animator);
}

void AnimationService::Remove(Animator* animator) {
  int i = animator->serviceIndex_;
  if (i < 0) return;
  animators_[i] = nullptr;
  animator->serviceIndex_ = -1;
  ++deadAnimators_;
}

void AnimationService::Add(TimelinePlayer* player) {
  if (player->serviceIndex_ >= 0) return;
  player->serviceIndex_ = static_cast<int>(players_.size());
  players_.push_back(player);
}

void AnimationService::Remove(TimelinePlayer* player) {
  int i = player->serviceIndex_;
  if (i < 0) return;
  players_[i] = nullptr;
  player->serviceIndex_ = -1;
  ++deadPlayers_;
}

template <class T>
void AnimationService::Compact(std::vector<T*>& list, size_t& dead) {
  if (dead == 0) return;
  size_t out = 0;
  // Live items slide down in their old order and learn their new slots: from [A, empty, C], C
  // moves from slot 2 to 1. Writing never overtakes reading, so one list is enough.
  for (T* item : list) {
    if (!item) continue;
    item->serviceIndex_ = static_cast<int>(out);
    list[out++] = item;
  }
  list.resize(out);
  dead = 0;
}

void AnimationService::OnAnimate() {
  // An event that leads back here must not start a second pass inside the first.
  if (animating_) return;
  animating_ = true;
  float gameDelta = world_.time().deltaTime;
  float unscaledDelta = world_.time().unscaledDeltaTime;

  // Timelines first: what they key this frame is what the animators play.
  size_t playerCount = players_.size();
  // Going by index survives the list growing, and the count taken beforehand leaves newcomers out.
  for (size_t i = 0; i < playerCount; ++i)
    if (TimelinePlayer* p = players_[i]) p->Advance(gameDelta, unscaledDelta);

  // Every state machine advances before any game code runs from an event.
  size_t count = animators_.size();
  // This count is taken after the timelines, so an animator that one of them enables still joins
  // this frame.
  for (size_t i = 0; i < count; ++i)
    if (Animator* a = animators_[i]) a->StepStateMachine(gameDelta, unscaledDelta);
  for (size_t i = 0; i < count; ++i) {
    if (Animator* a = animators_[i]) a->FireEvents();
    // An event may have disabled or destroyed this animator (its slot is then empty).
    if (Animator* a = animators_[i]) a->ApplyRootMotion();
    if (Animator* a = animators_[i]) a->AskForIK();
  }

  Compact(animators_, deadAnimators_);
  Compact(players_, deadPlayers_);
  animating_ = false;
}

}  // namespace engine
