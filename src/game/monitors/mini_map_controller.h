#pragma once

#include "engine/core/ref.h"
#include "game/framework/singletone.h"

namespace engine {
class Animator;
class Image;
}  // namespace engine

namespace game {

// The HUD's mini map: the map camera's picture with the player's marker in
// the middle, turned by the player's heading so the map reads like a compass,
// and blinking while an enemy pursues the player (until the chase ends or the
// player is found to be outdoors).
class MiniMapController : public Singletone<MiniMapController> {
 public:
  engine::Ref<engine::Image> playerMarker;  // the image of the child "PlayerMarker"
  engine::Ref<engine::Animator> animator;   // with the bool "blink"

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  // The marker's turn, once the player has turned for the frame.
  void LateUpdate() override;

  void BlinkOn() { Blink(true); }
  void BlinkOff() { Blink(false); }

 private:
  void Blink(bool on);
};

}  // namespace game
