#pragma once

#include "engine/math/quaternion.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {

// What a perspective camera needs for projecting points: its world pose and
// lens. The renderer's camera fills one in; the quest markers only project.
struct ProjectionView {
  Vector3 position;
  Quaternion rotation;         // the camera looks along rotation * forward (z)
  float fieldOfView = 60;      // vertical, degrees
  float nearClipPlane = 0.3f;  // metres; kept for the renderer, projection does not clip
};

// Projects a world point onto a screen of `screenSize` pixels (origin lower
// left, y up). x and y are pixels; z is the point's distance in front of the
// camera along its view direction, negative for a point behind it (whose x
// and y are mirrored, so callers must check z before showing a marker).
Vector3 WorldToScreenPoint(const ProjectionView& view, Vector2 screenSize, Vector3 worldPoint);

}  // namespace engine
