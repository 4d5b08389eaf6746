#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector3.h"
#include "engine/render/render_frame.h"
#include "engine/render/ui_mesh.h"

namespace engine {

struct DebugLineDraw {
  Vector3 from, to;
  Color color;
  bool depthTest = true;
};

// Everything one frame puts on the screen, worked out without a GPU.
struct RenderFrame {
  int width = 0, height = 0;  // pixels of the screen
  Lighting lighting;
  std::vector<CameraPass> passes;  // in drawing order
  // Drawn over the world by the screen's first camera pass.
  std::vector<DebugLineDraw> debugLines;
  // The interface and the overlay panel, in pixels, drawn last.
  UiMesh ui;
};

// What draws frames: the OpenGL device in a window, nothing when headless.
class RenderDevice {
 public:
  virtual ~RenderDevice() = default;
  virtual void Render(const RenderFrame& frame) = 0;
};

}  // namespace engine
