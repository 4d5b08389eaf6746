#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/animation_curve.h"

namespace engine {
class Animator;
class Graphic;
}  // namespace engine

namespace game {

// How one animator state looks on an overlay: the graphic's alpha over the
// state's normalised time (0..1, held at the ends).
struct OverlayStateLook {
  std::string state;
  engine::AnimationCurve alpha;
};

// The clips of the HUD's overlays. Our animator states are named spans of time
// with no pictures of their own, so this puts a look on them: while the
// object's animator is enabled and its first layer plays a listed state, the
// object's graphic takes that state's alpha each frame (after the routines,
// which set the parameters, and after the state machines have advanced). A
// state not listed leaves the alpha as it is, so the last look holds (the eyes
// stay shut after closing) and game code may set it (the black screen). A
// state left for an unlisted one leaves its end look, not that of its last
// frame, so a fade that ends between frames still ends where it was drawn to.
class OverlayStateFader : public engine::Component {
 public:
  std::vector<OverlayStateLook> states;
  // The graphic that takes the looks; unset: the one on this object. (The
  // mini map's animator sits on the map, and its blink shows on the marker.)
  engine::Ref<engine::Graphic> graphic;

  void Start() override;
  void LateUpdate() override;
  // Puts the look of the state now playing (if it is listed) on the graphic.
  void Apply();

 private:
  float Look(int entry, float t) const;

  engine::Ref<engine::Animator> animator_;
  std::vector<std::uint64_t> hashes_;  // per entry of `states`
  int lastEntry_ = -1;                 // the entry applied last frame, or -1
};

}  // namespace game
