#include "game/decoration/frame_rate_display.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/data/register.h"
#include "engine/ui/text.h"

namespace game {

ENGINE_REGISTER_COMPONENT(FrameRateDisplay, "FrameRateDisplay") {
  t.Field("windowSeconds", &FrameRateDisplay::windowSeconds);
}

void FrameRateDisplay::Awake() {
  label_ = GetComponent<engine::Text>();
  if (!label_) engine::Debug::Log("FrameRateDisplay: no Text on \"" + gameObject().name() + "\"");
}

void FrameRateDisplay::OnEnable() {
  // A panel opened again starts a fresh count rather than one that spans the
  // time it was closed.
  meter_ = FrameRateMeter(windowSeconds);
  if (engine::Text* label = label_.get()) label->text = "...";
}

void FrameRateDisplay::Update() {
  engine::Text* label = label_.get();
  if (!label) return;
  if (meter_.AddFrame(engine::Time::unscaledDeltaTime()))
    label->text = std::to_string(meter_.framesPerSecond());
}

}  // namespace game
