/*
 * Sets a graphic's alpha from the animator state now playing. Start turns the listed state names
 * into hashes; each LateUpdate, Apply finds the current state among them and evaluates its curve
 * at the state's time. `lastEntry_` carries the previous frame's match, so leaving a listed state
 * can be noticed.
 */
#include "game/hud/overlay_state_fader.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/game_object.h"
#include "engine/data/register.h"
#include "engine/ui/graphic.h"

namespace game {

ENGINE_REGISTER_RECORD(OverlayStateLook, "OverlayStateLook") {
  t.Field("state", &OverlayStateLook::state).Field("alpha", &OverlayStateLook::alpha);
}

ENGINE_REGISTER_COMPONENT(OverlayStateFader, "OverlayStateFader") {
  t.Field("states", &OverlayStateFader::states).Field("graphic", &OverlayStateFader::graphic);
}

void OverlayStateFader::Start() {
  animator_ = GetComponent<engine::Animator>();
  if (!graphic) graphic = GetComponent<engine::Graphic>();
  hashes_.clear();
  for (OverlayStateLook& look : states) {
    look.alpha.SortKeys();
    // Pushed in the order of `states`, so one index serves both lists; entries added after Start
    // have no hash and are never matched.
    hashes_.push_back(engine::AnimatorNameHash(look.state));
  }
}

void OverlayStateFader::LateUpdate() {
  Apply();
}

void OverlayStateFader::Apply() {
  engine::Animator* animator = animator_.get();
  engine::Graphic* target = graphic.get();
  if (!animator || !target || !animator->isActiveAndEnabled() || !animator->controller) {
    // Forgetting the entry keeps a stale end look from being applied when the animator comes back
    // in an unlisted state.
    lastEntry_ = -1;
    return;
  }
  engine::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
  int entry = -1;
  for (std::size_t i = 0; i < hashes_.size() && entry < 0; ++i)
    if (hashes_[i] == info.shortNameHash) entry = static_cast<int>(i);
  if (entry < 0) {
    if (lastEntry_ >= 0) target->color.a = Look(lastEntry_, 1);
    lastEntry_ = -1;
    return;
  }
  // At 2.25 a looping state reads its curve at 0.25, while a state that plays once is held at 1.
  float t = info.normalizedTime;
  // A looping state plays its look once per pass.
  t = info.loop ? t - std::floor(t) : std::clamp(t, 0.0f, 1.0f);
  target->color.a = Look(entry, t);
  lastEntry_ = entry;
}

float OverlayStateFader::Look(int entry, float t) const {
  return std::clamp(states[static_cast<std::size_t>(entry)].alpha.Evaluate(t), 0.0f, 1.0f);
}

}  // namespace game
