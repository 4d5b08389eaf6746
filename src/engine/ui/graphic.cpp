/*
 * Keeps a graphic's own colour apart from a timed tint, which is computed from the clock whenever
 * it is read, so no per-frame update is needed.
 */
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/data/register.h"
#include "engine/ui/rect_transform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Graphic, "Graphic") {
  t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

void Graphic::Awake() {
  RectTransformOf(gameObject());
}

RectTransform& Graphic::rectTransform() const {
  return RectTransformOf(gameObject());
}

void Graphic::CrossFadeTint(Color target, float fadeSeconds) {
  // Asking again for the current target must not restart its fade.
  if (target == tintTo_) return;
  // Read before tintTo_ changes, since tint() depends on it; a fade cut short continues from the
  // tint showing now.
  tintFrom_ = tint();
  tintTo_ = target;
  fadeStart_ = Time::unscaledTime();
  fadeSeconds_ = fadeSeconds > 0 ? fadeSeconds : 0;
}

Color Graphic::tint() const {
  if (fadeSeconds_ <= 0) return tintTo_;
  double t = (Time::unscaledTime() - fadeStart_) / fadeSeconds_;
  if (t >= 1) return tintTo_;
  return Color::Lerp(tintFrom_, tintTo_, static_cast<float>(t < 0 ? 0 : t));
}

Color Graphic::drawColor() const {
  Color t = tint();
  return {color.r * t.r, color.g * t.g, color.b * t.b, color.a};
}

}  // namespace engine
