#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Camera;
class RawImage;
class RectTransform;
}  // namespace engine

namespace game {

// The colour-channel shift over the whole screen while a character catches the
// player: the red and the blue channel of the view drawn again over it, pushed
// apart sideways and wobbling, as if the picture were torn. It fades in when
// the catch begins and out when it ends, and costs nothing in between: its
// camera (a copy of the player's view drawn into a small picture, which both
// overlays show through their tint) is switched on only while it shows.
//
// The overlays are the children "ChannelShiftRed" and "ChannelShiftBlue" of
// its object, full-screen RawImages on one render texture.
class ChannelShiftEffect : public engine::Component {
 public:
  float maxShiftPixels = 24;  // reference pixels of the canvas, at full strength
  float overlayAlpha = 0.5f;
  float fadeSeconds = 0.3f;
  float wobblePerSecond = 2.5f;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void LateUpdate() override;

  // Shows the effect for `seconds` of game time whatever the catch does: a
  // cut-scene's glitch, or a look at it from a timeline.
  void Pulse(float seconds);

  // 0 (off) .. 1 (full); what the screen shows now.
  float strength() const { return strength_; }
  engine::Camera* viewCamera() const;

 private:
  bool Wanted() const;
  void Show(float strength);

  engine::Ref<engine::RawImage> red_, blue_;
  engine::Ref<engine::Camera> camera_;
  float strength_ = 0;
  float clock_ = 0;
  float pulseLeft_ = 0;
};

}  // namespace game
