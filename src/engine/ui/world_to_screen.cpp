#include "engine/ui/world_to_screen.h"

#include <cmath>

namespace engine {

Vector3 WorldToScreenPoint(const ProjectionView& view, Vector2 screenSize, Vector3 worldPoint) {
  Vector3 local = Quaternion::Inverse(view.rotation.normalized()) * (worldPoint - view.position);
  float depth = local.z;
  // A point in the camera's own plane has no projection; treat it as lying a
  // hair in front so the result stays finite.
  float w = std::fabs(depth) < 1e-6f ? (depth < 0 ? -1e-6f : 1e-6f) : depth;
  float aspect = screenSize.y > 0 ? screenSize.x / screenSize.y : 1;
  float tanHalf = std::tan(view.fieldOfView * 0.5f * 3.14159265358979f / 180.0f);
  float ndcX = local.x / (w * tanHalf * aspect);
  float ndcY = local.y / (w * tanHalf);
  return {(ndcX + 1) * 0.5f * screenSize.x, (ndcY + 1) * 0.5f * screenSize.y, depth};
}

}  // namespace engine
