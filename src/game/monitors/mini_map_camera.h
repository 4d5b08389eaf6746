#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vector3.h"

namespace engine {
class Transform;
}

namespace game {

// The mini map's camera: hovers a fixed height above the player, its picture
// drawn into the render texture the HUD's map shows. Its turn is scene data
// (looking straight down); only its position follows the player, eased by
// the frame time so a jump of the player's position does not jerk the map.
class MiniMapCamera : public engine::Component {
 public:
  float higherThanPlayer_YAxis = 30;  // metres above the player
  engine::Ref<engine::Transform> miniMapCameraTransform;
  engine::Vector3 prevFramePosition;  // the target of the previous frame

  void Start() override;
  // After the player's body has moved for the frame (its animation moves
  // it), so the map shows where the player is now.
  void LateUpdate() override;

 private:
  bool usable_ = false;
};

}  // namespace game
