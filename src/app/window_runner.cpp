#include "window_runner.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/audio/audio_service.h"
#include "engine/core/application.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/scene_manager.h"
#include "engine/render/gl/gl_device.h"
#include "engine/render/png_file.h"
#include "engine/render/render_service.h"
#include "engine/render/virtual_display.h"
#include "engine/render/window.h"

namespace app {
namespace {

engine::Result<void> LoadStartScene(const std::string& s) {
  if (s.empty()) return engine::SceneManager::TryLoadScene(0);
  if (s.find_first_not_of("0123456789") == std::string::npos)
    return engine::SceneManager::TryLoadScene(std::atoi(s.c_str()));
  return engine::SceneManager::TryLoadScene(s);
}

int Fail(int code, const std::string& line) {
  std::fprintf(stderr, "hushtown: %s\n", line.c_str());
  return code;
}

// Steps the fixed clock up to the first frame at or after `at` and keeps
// only that frame's picture: the frames before it are run but not drawn.
int TakeScreenshot(const WindowOptions& o, engine::World& world, engine::GlDevice& device) {
  engine::RenderService& render = world.GetService<engine::RenderService>();
  double dt = o.run.fixedDt;
  // A game paused at time scale 0 never gets there; give up well after.
  long limit = static_cast<long>(o.at / dt) + 600;
  for (long frame = 0; frame <= limit; ++frame) {
    double step =
        std::min<double>(dt, engine::Time::maximumDeltaTime()) * engine::Time::timeScale();
    render.drawing = engine::Time::timeAsDouble() + step >= o.at - 1e-9;
    world.Tick();
    if (engine::Time::timeAsDouble() >= o.at - 1e-9 && render.drawing) {
      int w = 0, h = 0;
      std::vector<std::uint8_t> pixels = device.ReadScreen(w, h);
      if (auto written = engine::WritePng(o.screenshot, w, h, pixels); !written)
        return Fail(4, written.error().Text());
      engine::Debug::Log("Screenshot at " + std::to_string(engine::Time::time()) +
                         " s written to " + o.screenshot);
      return 0;
    }
  }
  return Fail(1, "the game clock stood at " + std::to_string(engine::Time::time()) +
                     " s and never reached " + std::to_string(o.at) + " s");
}

}  // namespace

bool DisplayAvailable() {
  const char* x = std::getenv("DISPLAY");
  const char* wl = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wl && *wl);
}

int RunWindowed(const WindowOptions& o) {
  if (std::string error = PrepareApplication(o.run); !error.empty())
    std::fprintf(stderr, "hushtown: %s\n", error.c_str());
  bool shooting = !o.screenshot.empty();
  // A screenshot needs no screen: without one, draw on a private Xvfb.
  if (shooting && !DisplayAvailable()) {
    if (auto display = engine::VirtualDisplay::Ensure(); !display)
      return Fail(3, "no display and " + display.error().Text());
  }

  engine::WindowSettings ws;
  ws.width = o.width;
  ws.height = o.height;
  ws.hidden = shooting;
  ws.fullscreen = o.fullscreen && !shooting;
  auto opened = engine::Window::Open(ws);
  if (!opened) return Fail(3, opened.error().Text());
  std::unique_ptr<engine::Window> window = std::move(*opened);
  auto created = engine::GlDevice::Create();
  if (!created) return Fail(3, created.error().Text());
  std::unique_ptr<engine::GlDevice> device = std::move(*created);

  // A played game is heard; a screenshot stays silent like the headless runner.
  if (!shooting) engine::AudioService::backendOptions({engine::AudioBackendKind::Device, "", 64});

  engine::WorldOptions wo;
  if (shooting)
    wo.clock = std::make_unique<engine::FixedStepClock>(o.run.fixedDt);
  else
    wo.clock = std::make_unique<engine::WallClock>();
  engine::World world(std::move(wo));
  engine::RenderService& render = world.GetService<engine::RenderService>();
  render.device(device.get());

  if (shooting) {
    device->DrawOffscreen(o.width, o.height);
    engine::Screen::SetSize(o.width, o.height);
  } else {
    engine::Screen::SetSize(window->drawableWidth(), window->drawableHeight());
  }
  if (engine::Result<void> loaded = LoadStartScene(o.run.scene); !loaded)
    return Fail(2, loaded.error().Text());

  int code = 0;
  if (shooting) {
    code = TakeScreenshot(o, world, *device);
  } else {
    while (window->PollEvents() && !engine::Application::quitRequested()) {
      if (window->TakeOverlayToggle()) render.overlayVisible(!render.overlayVisible());
      int w = window->drawableWidth(), h = window->drawableHeight();
      engine::Screen::SetSize(w, h);
      device->DrawToWindow(w, h);
      world.Tick();
      window->SwapBuffers();
    }
    engine::Debug::Log("Window closed after " + std::to_string(engine::Time::frameCount()) +
                       " frames");
  }
  render.device(nullptr);
  return code;
}

}  // namespace app
