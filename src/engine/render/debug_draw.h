#pragma once

#include <string>
#include <string_view>

#include "engine/math/color.h"
#include "engine/math/vector3.h"

namespace engine {

// Lines and text lines drawn over the world by the debug overlay (F1): the
// navigation mesh and paths, view cones, noise rings, AI states. Calls made
// while the overlay is hidden cost a check and nothing else, so sources can
// draw every frame without asking; costly sources should ask visible() first.
struct DebugDraw {
  // A line in world space, shown for `seconds` of game time (0: this frame
  // only). With `depthTest` it hides behind the world.
  static void Line(Vector3 from, Vector3 to, Color color = Color::white(), float seconds = 0,
                   bool depthTest = true);
  static void Ray(Vector3 origin, Vector3 direction, Color color = Color::white(),
                  float seconds = 0, bool depthTest = true) {
    Line(origin, origin + direction, color, seconds, depthTest);
  }
  // A line of text in the overlay's panel, this frame only.
  static void Text(std::string_view line);

  // Whether the overlay is shown (in the current world).
  static bool visible();
  static void visible(bool shown);
};

}  // namespace engine
