/*
 * Registers the camera's fields for the data layer, finds cameras through the current world's
 * RenderService, and projects world points onto the picture. OnEnable puts a camera on the
 * service's list, and OnDisable or the destructor takes it off; main and allCameras read that
 * list. Projection runs from the pose and lens through the two matrices to fractions of the
 * picture, then to pixels, with the picture's size also setting the aspect.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/data/register.h"
#include "engine/render/render_service.h"
#include "engine/ui/sprite.h"
#include "engine/ui/texture.h"

namespace engine {

ENGINE_REGISTER_ENUM(CameraClearFlags, {{"Skybox", CameraClearFlags::Skybox},
                                        {"SolidColor", CameraClearFlags::SolidColor},
                                        {"Depth", CameraClearFlags::Depth},
                                        {"Nothing", CameraClearFlags::Nothing}});

ENGINE_REGISTER_COMPONENT(Camera, "Camera") {
  t.Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("clearFlags", &Camera::clearFlags)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("cullingMask", &Camera::cullingMask)
      .Field("depth", &Camera::depth)
      .Field("targetTexture", &Camera::targetTexture);
}

namespace {
constexpr int kDefaultTargetSide = 256;
}

// A tagged camera wins at once, even one with a targetTexture. Otherwise the lowest depth among
// screen cameras is kept: of depths 0 and -1, the second. On equal depths the earlier in the list
// stays.
Camera* Camera::main() {
  World* world = World::CurrentOrNull();
  RenderService* rs = world ? world->FindService<RenderService>() : nullptr;
  if (!rs) return nullptr;
  Camera* fallback = nullptr;
  for (Camera* c : rs->cameras()) {
    if (c->CompareTag("MainCamera")) return c;
    if (!c->targetTexture && (!fallback || c->depth < fallback->depth)) fallback = c;
  }
  return fallback;
}

std::vector<Camera*> Camera::allCameras() {
  World* world = World::CurrentOrNull();
  RenderService* rs = world ? world->FindService<RenderService>() : nullptr;
  return rs ? rs->cameras() : std::vector<Camera*>{};
}

int Camera::pixelWidth() const {
  // Each side falls back by itself: a texture 512 wide with no height counts as 512 x 256.
  if (targetTexture) return targetTexture->width > 0 ? targetTexture->width : kDefaultTargetSide;
  return std::max(1, Screen::width());
}

int Camera::pixelHeight() const {
  if (targetTexture) return targetTexture->height > 0 ? targetTexture->height : kDefaultTargetSide;
  // At least 1, since aspect divides by the height.
  return std::max(1, Screen::height());
}

float Camera::aspect() const {
  return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  return Matrix4x4::View(transform().position(), transform().rotation());
}

Matrix4x4 Camera::projectionMatrix() const {
  // The planes must stay apart and in front of the eye, because a perspective matrix divides by
  // their distance. With near 0.3 and far 0.1, far becomes 0.3003.
  float nearPlane = std::max(nearClipPlane, 1e-4f);
  float farPlane = std::max(farClipPlane, nearPlane * 1.001f);
  return Matrix4x4::Perspective(fieldOfView, aspect(), nearPlane, farPlane);
}

ProjectionView Camera::projectionView() const {
  return {transform().position(), transform().rotation(), fieldOfView, nearClipPlane};
}

Vector3 Camera::WorldToViewportPoint(Vector3 p) const {
  Vector4 clip = projectionMatrix() * (worldToCameraMatrix() * Vector4{p.x, p.y, p.z, 1});
  // The distance in front is the view-space depth, which is clip w.
  float w = clip.w;
  // A point in the camera's own plane has w 0; it lands on the centre (0.5, 0.5) with z 0 instead
  // of dividing by zero.
  float iw = w != 0 ? 1.0f / w : 0.0f;
  // Maps -1..1 to 0..1: clip.x 2 with w 4 gives 0.75. Behind the camera w is negative and x and y
  // come out mirrored, so callers should check z first.
  return {0.5f + 0.5f * clip.x * iw, 0.5f + 0.5f * clip.y * iw, w};
}

Vector3 Camera::WorldToScreenPoint(Vector3 p) const {
  Vector3 v = WorldToViewportPoint(p);
  return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Camera::~Camera() {
  // Needed besides OnDisable so that a camera destroyed while still listed leaves no dangling
  // pointer in the service.
  record_.Leave(*this);
}
void Camera::OnEnable() {
  // Joins the service of the object's own world, whereas main searches the current one.
  gameObject().world().GetService<RenderService>().Add(*this);
}
void Camera::OnDisable() {
  record_.Leave(*this);
}

}  // namespace engine
