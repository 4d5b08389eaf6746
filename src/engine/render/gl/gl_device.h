#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/result.h"
#include "engine/render/render_device.h"

namespace engine {

// The OpenGL 3.3 core device. Cameras with a target texture draw into
// pictures of their own; the screen's passes, the interface and the overlay
// draw on the window, or on an offscreen picture of a fixed size (screenshots,
// benchmarks), which reads back the same either way.
class GlDevice : public RenderDevice {
 public:
  // Needs a current OpenGL 3.3 core context; the error says why when its
  // shaders or buffers do not build.
  static Result<std::unique_ptr<GlDevice>> Create();
  ~GlDevice() override;

  // The screen is the window's framebuffer, `width` x `height` pixels.
  void DrawToWindow(int width, int height);
  // The screen is an offscreen picture of `width` x `height` pixels.
  void DrawOffscreen(int width, int height);

  void Render(const RenderFrame& frame) override;
  // Waits for the GPU to finish the frame (benchmarks time whole frames).
  void Finish();

  // The screen's pixels as last drawn: RGBA, top row first.
  std::vector<std::uint8_t> ReadScreen(int& width, int& height);

  // GPU calls made by the last frame.
  int lastDrawCalls() const;

 private:
  GlDevice();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
