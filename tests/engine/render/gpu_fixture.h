#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/application.h"
#include "engine/render/gl/gl_device.h"
#include "engine/render/render_service.h"
#include "engine/render/virtual_display.h"
#include "engine/render/window.h"
#include "support/world_fixture.h"

namespace render_test {

// A picture read back from the GPU: RGBA, top row first.
struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  // Pixel at x from the left, y from the bottom (the screen's convention).
  const std::uint8_t* At(int x, int y) const {
    return &rgba[(static_cast<size_t>(height - 1 - y) * width + x) * 4];
  }
};

// Whether a pixel's colour is (r, g, b) within `tolerance` per channel.
inline bool Near(const std::uint8_t* px, int r, int g, int b, int tolerance = 3) {
  return std::abs(px[0] - r) <= tolerance && std::abs(px[1] - g) <= tolerance &&
         std::abs(px[2] - b) <= tolerance;
}

// A headless world drawn by the real OpenGL device, offscreen at a small
// size, in a hidden window on a private Xvfb.
class GpuTest : public testing_support::WorldTest {
 protected:
  static constexpr int kWidth = 320, kHeight = 240;

  void SetUp() override {
    if (!engine::VirtualDisplay::Available()) GTEST_SKIP() << "no Xvfb on this machine";
    auto display = engine::VirtualDisplay::Ensure();
    ASSERT_TRUE(display) << display.error().Text();
    engine::WindowSettings ws;
    ws.hidden = true;
    ws.width = kWidth;
    ws.height = kHeight;
    auto opened = engine::Window::Open(ws);
    ASSERT_TRUE(opened) << opened.error().Text();
    window = std::move(*opened);
    auto created = engine::GlDevice::Create();
    ASSERT_TRUE(created) << created.error().Text();
    device = std::move(*created);
    KeepGraphicsLibrariesLoaded();
    device->DrawOffscreen(kWidth, kHeight);
    oldWidth = engine::Screen::width();
    oldHeight = engine::Screen::height();
    engine::Screen::SetSize(kWidth, kHeight);
    world.GetService<engine::RenderService>().device(device.get());
  }

  void TearDown() override {
    world.GetService<engine::RenderService>().device(nullptr);
    device.reset();
    window.reset();
    if (oldWidth > 0) engine::Screen::SetSize(oldWidth, oldHeight);
  }

  // Mesa and the X libraries keep some memory until the process ends; if
  // they were unloaded at exit, LeakSanitizer could no longer tell whose it
  // is and the suppressions for them would not match. Pinning them keeps
  // their names in its reports.
  static void KeepGraphicsLibrariesLoaded() {
    for (const char* lib : {"libGL.so.1", "libGLX.so.0", "libGLX_mesa.so.0", "libglapi.so.0",
                            "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "libLLVM-15.so.1",
                            "libX11.so.6", "libxcb.so.1", "libSDL2-2.0.so.0"})
      dlopen(lib, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
  }

  // Runs one frame and reads what it drew.
  Picture Frame() {
    Step();
    return Read();
  }
  Picture Read() {
    Picture p;
    p.rgba = device->ReadScreen(p.width, p.height);
    return p;
  }

  std::unique_ptr<engine::Window> window;
  std::unique_ptr<engine::GlDevice> device;
  int oldWidth = 0, oldHeight = 0;
};

}  // namespace render_test
