#pragma once

#include <string>

#include "headless_runner.h"

namespace app {

struct WindowOptions {
  RunOptions run;  // scene, player's folder, language, log; fixedDt paces screenshots
  // When set: render the frame at `at` seconds of game time into this PNG
  // file, in a hidden window of `width` x `height` pixels, and exit.
  std::string screenshot;
  double at = 0;
  int width = 1280, height = 720;
  bool fullscreen = false;
  // The debug overlay (F1) open from the first frame, so a screenshot shows it too.
  bool overlay = false;
};

// Whether a window can be opened here (an X11 or Wayland display is named).
bool DisplayAvailable();

// Plays in a window on the wall clock until it is closed, or takes one
// screenshot (on a private Xvfb when there is no display). Returns an exit code of
// exit_codes.h: 0 on success; 1 when the game clock never reached `at`; 2 when the game
// data or the scene cannot be loaded; 3 when no window or OpenGL 3.3 context can be had;
// 4 when the picture cannot be written (with the system's reason). Each failure prints
// one line.
int RunWindowed(const WindowOptions& options);

}  // namespace app
