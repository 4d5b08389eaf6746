/*
 * Slides a picture across its RawImage by shifting the uv rect a little each frame. The running
 * offset lives in the image's own rect, and Wrap folds it back into one period after every step.
 */
#include "game/decoration/uv_scroller.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/data/register.h"
#include "engine/ui/raw_image.h"

namespace game {

ENGINE_REGISTER_COMPONENT(UvScroller, "UvScroller") {
  t.Field("speed", &UvScroller::speed)
      .Field("period", &UvScroller::period)
      .Field("unscaledTime", &UvScroller::unscaledTime);
}

namespace {

// Into [0, period), for either direction of travel.
float Wrap(float value, float period) {
  if (period <= 0) return value;
  float w = std::fmod(value, period);
  // fmod keeps the sign of the value, so a backward step needs lifting: with period 1, -0.03 stays
  // -0.03 and becomes 0.97 here.
  if (w < 0) w += period;
  return w;
}

}  // namespace

void UvScroller::Awake() {
  image_ = GetComponent<engine::RawImage>();
  if (!image_) engine::Debug::Log("UvScroller: no RawImage on \"" + gameObject().name() + "\"");
}

void UvScroller::Update() {
  engine::RawImage* image = image_.get();
  if (!image) return;
  const float dt = unscaledTime ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
  image->uvRect.x = Wrap(image->uvRect.x + speed.x * dt, period.x);
  image->uvRect.y = Wrap(image->uvRect.y + speed.y * dt, period.y);
}

}  // namespace game
