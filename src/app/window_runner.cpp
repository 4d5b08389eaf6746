/*
 * Runs the game on a graphics device in one of two ways that share their setup: played in a window
 * on the wall clock, or stepped on a fixed clock to a given moment for a single picture. The setup
 * goes in order through application, window, device, world and start scene, and a failure on the
 * way ends the run with its own exit code. When a played game is recorded, the clock and the frame
 * loop both work with one recorder.
 */
#include "window_runner.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/audio/audio_service.h"
#include "engine/core/application.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/scene_manager.h"
#include "engine/input/input_service.h"
#include "engine/render/gl/gl_device.h"
#include "engine/render/png_file.h"
#include "engine/render/render_service.h"
#include "engine/render/virtual_display.h"
#include "engine/render/window.h"
#include "exit_codes.h"
#include "run_recording.h"
#include "start_scene.h"

namespace app {
namespace {

int Fail(int code, const std::string& line) {
  std::fprintf(stderr, "hushtown: %s\n", line.c_str());
  return code;
}

// Whether the picture can be written where it is asked for, tried before any frame
// is run: the PNG writer cannot say why it failed, the system can.
std::string CannotWrite(const std::string& file) {
  // Tries a neighbouring name, so a picture already standing at the target is not emptied if the
  // run fails later.
  const std::string probe = file + ".partial";
  std::FILE* out = std::fopen(probe.c_str(), "wb");
  if (out == nullptr) return "cannot write " + file + ": " + std::strerror(errno);
  std::fclose(out);
  std::remove(probe.c_str());
  return {};
}

// Steps the fixed clock up to the first frame at or after `at` and keeps
// only that frame's picture: the frames before it are run but not drawn.
int TakeScreenshot(const WindowOptions& o, engine::World& world, engine::GlDevice& device) {
  engine::RenderService& render = world.GetService<engine::RenderService>();
  double dt = o.run.fixedDt;
  // A game paused at time scale 0 never gets there; give up well after.
  long limit = static_cast<long>(o.at / dt) + 600;
  // With fixedDt 1/60 and `at` 2 this allows about 120 + 600 frames, ten seconds to spare at
  // normal speed.
  for (long frame = 0; frame <= limit; ++frame) {
    // Foretells how far the coming tick will move the clock, since drawing must be switched on
    // before it. With fixedDt 0.02 and time scale 0.5 the step is 0.01, so for `at` 1 drawing
    // starts once the clock shows 0.99. The 1e-9 absorbs rounding in the summed steps.
    double step =
        std::min<double>(dt, engine::Time::maximumDeltaTime()) * engine::Time::timeScale();
    render.drawing = engine::Time::timeAsDouble() + step >= o.at - 1e-9;
    world.Tick();
    // If a tick reached the moment without having been foretold, its frame was not drawn and there
    // is nothing to keep; the loop goes on to the next.
    if (engine::Time::timeAsDouble() >= o.at - 1e-9 && render.drawing) {
      int w = 0, h = 0;
      std::vector<std::uint8_t> pixels = device.ReadScreen(w, h);
      if (auto written = engine::WritePng(o.screenshot, w, h, pixels); !written)
        return Fail(kExitPictureNotWritten, written.error().Text());
      engine::Debug::Log("Screenshot at " + std::to_string(engine::Time::time()) +
                         " s written to " + o.screenshot);
      return 0;
    }
  }
  return Fail(kExitMomentNotReached, "the game clock stood at " +
                                         std::to_string(engine::Time::time()) +
                                         " s and never reached " + std::to_string(o.at) + " s");
}

}  // namespace

bool DisplayAvailable() {
  const char* x = std::getenv("DISPLAY");
  const char* wl = std::getenv("WAYLAND_DISPLAY");
  // A variable that is set but empty counts as no display.
  return (x && *x) || (wl && *wl);
}

int RunWindowed(const WindowOptions& o) {
  if (engine::Result<void> prepared = PrepareApplication(o.run); !prepared) {
    return Fail(kExitDataNotLoaded, prepared.error().Text());
  }
  bool shooting = !o.screenshot.empty();
  if (shooting) {
    if (std::string why = CannotWrite(o.screenshot); !why.empty()) {
      return Fail(kExitPictureNotWritten, why);
    }
  }
  // A screenshot needs no screen: without one, draw on a private Xvfb.
  if (shooting && !DisplayAvailable()) {
    if (auto display = engine::VirtualDisplay::Ensure(); !display)
      return Fail(kExitNoWindow, "no display and " + display.error().Text());
  }

  engine::WindowSettings ws;
  ws.width = o.width;
  ws.height = o.height;
  ws.hidden = shooting;
  ws.fullscreen = o.fullscreen && !shooting;
  auto opened = engine::Window::Open(ws);
  if (!opened) return Fail(kExitNoWindow, opened.error().Text());
  // Locals are destroyed in reverse order: the world declared below goes first, then the device,
  // then the window.
  std::unique_ptr<engine::Window> window = std::move(*opened);
  auto created = engine::GlDevice::Create();
  if (!created) return Fail(kExitNoWindow, created.error().Text());
  std::unique_ptr<engine::GlDevice> device = std::move(*created);

  // A played game is heard; a screenshot stays silent like the headless runner.
  if (!shooting) engine::AudioService::backendOptions({engine::AudioBackendKind::Device, "", 64});

  engine::WorldOptions wo;
  RecordingClock* recordingClock = nullptr;
  if (shooting) {
    wo.clock = std::make_unique<engine::FixedStepClock>(o.run.fixedDt);
  } else {
    auto clock = std::make_unique<RecordingClock>();
    // The world takes ownership of the clock below; this borrowed pointer is kept because the
    // recorder is attached only once the world exists.
    recordingClock = clock.get();
    wo.clock = std::move(clock);
  }
  engine::World world(std::move(wo));
  std::unique_ptr<InputRecorder> recorder;
  if (!shooting && !o.run.record.empty()) {
    engine::InputRecording settings = RecordingSettings(o.run, *o.run.seed);
    settings.settings.emplace_back("clock", "wall");
    auto opened = InputRecorder::Open(o.run.record, settings,
                                      world.GetService<engine::InputService>().system());
    if (!opened) return Fail(kExitUsage, opened.error().Text());
    recorder = std::move(*opened);
    recordingClock->recorder(recorder.get());
  }
  engine::RenderService& render = world.GetService<engine::RenderService>();
  render.device(device.get());
  render.overlayVisible(o.overlay);

  if (shooting) {
    device->DrawOffscreen(o.width, o.height);
    // Set before the scene loads, so that whatever reads the screen size while loading gets the
    // picture's size.
    engine::Screen::SetSize(o.width, o.height);
  } else {
    engine::Screen::SetSize(window->drawableWidth(), window->drawableHeight());
  }
  if (engine::Result<void> loaded = LoadStartScene(o.run.scene); !loaded) {
    return Fail(kExitDataNotLoaded, loaded.error().Text());
  }

  int code = kExitOk;
  if (shooting) {
    code = TakeScreenshot(o, world, *device);
  } else {
    int done = 0;
    for (;; ++done) {
      // Called ahead of PollEvents, so that the events polled next fall under frame `done`.
      if (recorder) recorder->BeforeFrame(done);
      // Leaving here skips the increment, so `done` counts whole frames: if the window closes at
      // the fourth poll, it stays 3.
      if (!window->PollEvents() || engine::Application::quitRequested()) break;
      if (window->TakeOverlayToggle()) render.overlayVisible(!render.overlayVisible());
      int w = window->drawableWidth(), h = window->drawableHeight();
      // Read afresh each frame because a window can be resized, and set before the recorder notes
      // the screen and the world ticks.
      engine::Screen::SetSize(w, h);
      device->DrawToWindow(w, h);
      if (recorder) recorder->NoteScreen();
      world.Tick();
      window->SwapBuffers();
    }
    engine::Debug::Log("Window closed after " + std::to_string(engine::Time::frameCount()) +
                       " frames");
    if (recorder) {
      const std::string hash = EndOfRunHash();
      std::printf("State hash after %d frames: %s\n", done, hash.c_str());
      // The clock lives in the world, which outlives the recorder, so it must let go of the
      // pointer first.
      recordingClock->recorder(nullptr);
      recorder->End(done, hash);
    }
  }
  render.device(nullptr);
  return code;
}

}  // namespace app
