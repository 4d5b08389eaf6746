#pragma once

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine {
class Transform;
}

namespace game {

// Turns the body about the vertical axis and the camera about its own
// horizontal axis from the look pad, with the pitch kept within limits.
class MouseLook {
 public:
  float XSensitivity = 2;
  float YSensitivity = 2;
  bool clampVerticalRotation = true;
  float MinimumX = -90;
  float MaximumX = 90;
  bool smooth = false;
  float smoothTime = 5;

  engine::Quaternion m_CharacterTargetRot;
  engine::Quaternion m_CameraTargetRot;

  void Init(const engine::Transform& character, const engine::Transform& camera);
  // One frame of look from the axes "m_Horizontal" and "m_Vertical".
  void LookRotation(engine::Transform& character, engine::Transform& camera);
  // The body keeps `characterRotation`; the camera looks level straight ahead.
  void ResetCamPos(engine::Transform& character, engine::Transform& camera,
                   engine::Quaternion characterRotation);
  void CameraLookAt(engine::Transform& camera, engine::Vector3 position);
  // x of the camera's target rotation scaled to w = 1: tan of half the pitch
  // (about -1 looking straight up, 0 level, 1 straight down).
  float PitchValue() const;

  // Scales q to w = 1 and clamps its pitch to [minimumX, maximumX] degrees.
  static engine::Quaternion ClampRotationAroundXAxis(engine::Quaternion q, float minimumX,
                                                     float maximumX);
};

}  // namespace game
