#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/decoration/frame_rate_meter.h"

namespace engine {
class Text;
}

namespace game {

// Writes the frame rate into the label on its object, twice a second. It
// counts real time, so it keeps counting in the pause panel, where game time
// stands still. The label shows the number only; its caption is a label of
// its own, translated like the panel's others.
class FrameRateDisplay : public engine::Component {
 public:
  float windowSeconds = 0.5f;

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  engine::Ref<engine::Text> label_;
  FrameRateMeter meter_;
};

}  // namespace game
