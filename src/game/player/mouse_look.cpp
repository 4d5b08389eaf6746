/*
 * Accumulates look input into two target rotations, yaw for the character and pitch for the
 * camera, and applies them at once or smoothed. Init copies the current rotations first, so that
 * turning continues from them. ResetCamPos and CameraLookAt change the targets along with the
 * transforms, since the next LookRotation would otherwise turn the view back.
 */
#include "game/player/mouse_look.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/data/register.h"
#include "engine/input/input.h"
#include "engine/math/mathf.h"

namespace game {

ENGINE_REGISTER_RECORD(MouseLook, "MouseLook") {
  t.Field("XSensitivity", &MouseLook::XSensitivity)
      .Field("YSensitivity", &MouseLook::YSensitivity)
      .Field("clampVerticalRotation", &MouseLook::clampVerticalRotation)
      .Field("MinimumX", &MouseLook::MinimumX)
      .Field("MaximumX", &MouseLook::MaximumX)
      .Field("smooth", &MouseLook::smooth)
      .Field("smoothTime", &MouseLook::smoothTime);
}

using engine::Mathf;
using engine::Quaternion;

void MouseLook::Init(const engine::Transform& character, const engine::Transform& camera) {
  m_CharacterTargetRot = character.localRotation();
  m_CameraTargetRot = camera.localRotation();
}

Quaternion MouseLook::ClampRotationAroundXAxis(Quaternion q, float minimumX, float maximumX) {
  q.x /= q.w;
  q.y /= q.w;
  q.z /= q.w;
  q.w = 1;
  // With w scaled to 1, x is the tangent of half the pitch, so x = 1 reads as 90 degrees. Under a
  // limit of 90, x = 1.732 reads as about 120, is clamped to 90 and goes back as 1.
  float angleX = 2.0f * Mathf::Rad2Deg * std::atan(q.x);
  angleX = Mathf::Clamp(angleX, minimumX, maximumX);
  q.x = std::tan(0.5f * Mathf::Deg2Rad * angleX);
  return q;
}

void MouseLook::LookRotation(engine::Transform& character, engine::Transform& camera) {
  float yRot = engine::Input::GetAxis("m_Horizontal") * XSensitivity;
  float xRot = engine::Input::GetAxis("m_Vertical") * YSensitivity;
  m_CharacterTargetRot = m_CharacterTargetRot * Quaternion::Euler(0, yRot, 0);
  m_CameraTargetRot = m_CameraTargetRot * Quaternion::Euler(-xRot, 0, 0);
  if (clampVerticalRotation)
    m_CameraTargetRot = ClampRotationAroundXAxis(m_CameraTargetRot, MinimumX, MaximumX);
  if (smooth) {
    // This is the share of the remaining turn covered in one frame: smoothTime 5 at 0.02 s gives
    // 0.1, so a larger smoothTime turns faster.
    float t = smoothTime * engine::Time::deltaTime();
    character.localRotation(Quaternion::Slerp(character.localRotation(), m_CharacterTargetRot, t));
    camera.localRotation(
        Quaternion::Slerp(camera.localRotation(), m_CameraTargetRot.normalized(), t));
  } else {
    character.localRotation(m_CharacterTargetRot);
    // The clamped rotation is kept unnormalised (w = 1) for the pitch value.
    camera.localRotation(m_CameraTargetRot.normalized());
  }
}

void MouseLook::ResetCamPos(engine::Transform& character, engine::Transform& camera,
                            Quaternion characterRotation) {
  m_CharacterTargetRot = characterRotation;
  m_CameraTargetRot = Quaternion::identity();
  character.localRotation(m_CharacterTargetRot);
  camera.localRotation(m_CameraTargetRot);
}

void MouseLook::CameraLookAt(engine::Transform& camera, engine::Vector3 position) {
  camera.LookAt(position);
  m_CameraTargetRot = camera.localRotation();
}

float MouseLook::PitchValue() const {
  // The ratio is the same for a unit rotation and for one scaled to w = 1; the test avoids
  // dividing by zero.
  return m_CameraTargetRot.w != 0 ? m_CameraTargetRot.x / m_CameraTargetRot.w : 0;
}

}  // namespace game
