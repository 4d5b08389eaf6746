#pragma once

#include "engine/core/component.h"
#include "engine/core/service.h"
#include "engine/math/vector2.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_layout.h"

namespace engine {

class UiService;

// The root of a tree of interface elements drawn over the screen. Its
// rectangle is the whole screen, measured in canvas units: with
// ScaleWithScreenSize, a layout authored at `referenceResolution` keeps its
// proportions on any screen. Canvases draw in `sortingOrder` (higher on top),
// elements within one in hierarchy order (later siblings on top).
class Canvas : public Component {
 public:
  CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  Vector2 referenceResolution{1920, 1080};
  // 0 follows the screen's width, 1 its height (see CanvasScaleFactor).
  float matchWidthOrHeight = 0.5f;
  // Pixels per unit with ConstantPixelSize.
  float scaleFactor = 1;
  int sortingOrder = 0;

  // Pixels per canvas unit on the current screen.
  float currentScaleFactor() const;
  ElementGeometry rootGeometry() const;

  ~Canvas() override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class UiService;
  ServiceRecord<UiService> record_;  // written by the service only
};

// The size of the screen the interface lays out on, in pixels.
Vector2 CanvasScreenSize();

}  // namespace engine
