/*
 * Places the mini map's camera above the player late in each frame. Start caches the transform and
 * looks for a Camera; without one, LateUpdate does nothing.
 */
#include "game/monitors/mini_map_camera.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/data/register.h"
#include "engine/render/camera.h"
#include "game/player/fps_animator_controller.h"

namespace game {

ENGINE_REGISTER_COMPONENT(MiniMapCamera, "MiniMapCamera") {
  t.Field("higherThanPlayer_YAxis", &MiniMapCamera::higherThanPlayer_YAxis);
}

void MiniMapCamera::Start() {
  miniMapCameraTransform = &transform();
  usable_ = GetComponent<engine::Camera>() != nullptr;
  if (!usable_)
    engine::Debug::Log("MiniMapCamera \"" + gameObject().name() +
                       "\" has no Camera to draw the map with; it stays where it is");
}

void MiniMapCamera::LateUpdate() {
  if (!usable_) return;
  FPSAnimatorController* body = FPSAnimatorController::Instance();
  engine::Transform* player = body ? body->playerTransform.get() : nullptr;
  engine::Transform* self = miniMapCameraTransform.get();
  // With no player or no transform this frame, the camera and prevFramePosition both stay as they
  // were.
  if (!player || !self) return;
  engine::Vector3 target = player->position() + engine::Vector3(0, higherThanPlayer_YAxis, 0);
  // The clamp keeps a long frame from overshooting: 2 s gives t = 1, the target itself, while 0.02
  // s gives 2% of the way from the previous target.
  float t = std::clamp(engine::Time::deltaTime(), 0.0f, 1.0f);
  self->position(prevFramePosition + (target - prevFramePosition) * t);
  prevFramePosition = target;
}

}  // namespace game
