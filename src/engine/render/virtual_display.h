#pragma once

#include "engine/core/result.h"

namespace engine {

// A private X server (Xvfb) for this process, for drawing where there is no
// screen: screenshots on a server, the GPU tests, the benchmarks. Started on
// first use and stopped when the process ends; DISPLAY then names it and Mesa
// is held to its software renderer, so pictures come out the same anywhere.
struct VirtualDisplay {
  // Whether an Xvfb program is installed.
  static bool Available();
  // Starts the server if it is not running yet. The error says why when
  // there is no Xvfb or it does not start.
  static Result<void> Ensure();
};

}  // namespace engine
