/*
 * Works out a canvas's scale factor and root rectangle from the current screen size and the
 * scaling fields. Nothing is cached here, so a resized screen or an edited field shows in the next
 * call. Enabling hands the canvas to the world's UiService, and disabling or destroying it leaves
 * through record_.
 */
#include "engine/ui/canvas.h"

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/data/register.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_service.h"

namespace engine {

ENGINE_REGISTER_ENUM(CanvasScaleMode,
                     {{"ConstantPixelSize", CanvasScaleMode::ConstantPixelSize},
                      {"ScaleWithScreenSize", CanvasScaleMode::ScaleWithScreenSize}});

ENGINE_REGISTER_COMPONENT(Canvas, "Canvas") {
  t.Field("scaleMode", &Canvas::scaleMode)
      .Field("referenceResolution", &Canvas::referenceResolution)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .Field("scaleFactor", &Canvas::scaleFactor)
      .Field("sortingOrder", &Canvas::sortingOrder);
}

Vector2 CanvasScreenSize() {
  return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

float Canvas::currentScaleFactor() const {
  return CanvasScaleFactor(scaleMode, CanvasScreenSize(), referenceResolution, matchWidthOrHeight,
                           scaleFactor);
}

ElementGeometry Canvas::rootGeometry() const {
  return CanvasGeometry(CanvasScreenSize(), currentScaleFactor());
}

// Leaves here too, which covers a canvas destroyed with no OnDisable before it; members are still
// alive in the destructor's body.
Canvas::~Canvas() {
  record_.Leave(*this);
}
void Canvas::Awake() {
  RectTransformOf(gameObject());
}
void Canvas::OnEnable() {
  gameObject().world().GetService<UiService>().Add(*this);
}
void Canvas::OnDisable() {
  record_.Leave(*this);
}

}  // namespace engine
