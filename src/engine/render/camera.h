#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/service.h"
#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/ui/world_to_screen.h"

namespace engine {

class RenderService;

struct Texture;

// What a camera paints before drawing the world.
enum class CameraClearFlags : std::uint8_t {
  Skybox,      // the sky gradient of the scene's RenderSettings
  SolidColor,  // backgroundColor
  Depth,       // keeps the picture of the cameras drawn before, clears depth only
  Nothing,     // keeps both
};

// A perspective view of the world. Cameras draw in order of `depth`; those
// with a targetTexture draw into it (the mini map), the others onto the screen.
class Camera : public Component {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 0};
  // Layers drawn: bit n set draws objects on layer n. All by default.
  std::int32_t cullingMask = -1;
  float depth = 0;
  // Draw into this picture instead of the screen. Its width and height give
  // the resolution (256 x 256 when unset); the renderer gives it a
  // renderTarget id so that a RawImage showing it finds the picture.
  std::shared_ptr<Texture> targetTexture;

  // The camera that shows the player's view: the first enabled camera on an
  // object tagged "MainCamera", else the screen camera drawn first; none
  // when there is no enabled camera.
  static Camera* main();
  static std::vector<Camera*> allCameras();

  // Size in pixels of what the camera draws on: its texture or the screen.
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  // World to camera space (looking down -z, as OpenGL expects), and camera to
  // clip space for the current aspect.
  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 projectionMatrix() const;
  // The pose and lens, for the interface's projection of markers.
  ProjectionView projectionView() const;

  // A world point on the camera's picture: x, y in pixels from the lower left,
  // z the distance in front of the camera (negative behind it).
  Vector3 WorldToScreenPoint(Vector3 worldPoint) const;
  // The same as fractions of the picture (0..1).
  Vector3 WorldToViewportPoint(Vector3 worldPoint) const;

  ~Camera() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderService;
  ServiceRecord<RenderService> record_;  // written by the service only
};

}  // namespace engine
