#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vector2.h"

namespace engine {
class RawImage;
}

namespace game {

// Scrolls the picture of the RawImage on its object by moving its uv rect: a
// ticker, a strip of lights running along a panel. Real time by default, as
// the interface it decorates (a menu, the pause panel) runs while the game is
// stopped. The offset wraps at `period` (in uv units) on each axis, so that a
// picture drawn with its start repeated after one period runs on without a
// seam; a period of 0 leaves that axis unwrapped.
class UvScroller : public engine::Component {
 public:
  engine::Vector2 speed{0.05f, 0};  // uv units per second
  engine::Vector2 period{1, 1};
  bool unscaledTime = true;

  void Awake() override;
  void Update() override;

 private:
  engine::Ref<engine::RawImage> image_;
};

}  // namespace game
