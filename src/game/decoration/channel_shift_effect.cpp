/*
 * Fades a colour-split overlay in and out over the player's view. Update moves the strength
 * towards on or off, depending on a pulse or a catch in progress, and Show applies it to the two
 * overlay images and the extra camera. LateUpdate then lines that camera up with the main one, so
 * its picture matches the current view. Awake must find the red overlay with a texture, or no
 * camera is made.
 */
#include "game/decoration/channel_shift_effect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/data/register.h"
#include "engine/math/mathf.h"
#include "engine/render/camera.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "game/ai/ai_data_about_player.h"

namespace game {

ENGINE_REGISTER_COMPONENT(ChannelShiftEffect, "ChannelShiftEffect") {
  t.Field("maxShiftPixels", &ChannelShiftEffect::maxShiftPixels)
      .Field("overlayAlpha", &ChannelShiftEffect::overlayAlpha)
      .Field("fadeSeconds", &ChannelShiftEffect::fadeSeconds)
      .Field("wobblePerSecond", &ChannelShiftEffect::wobblePerSecond)
      .Op("Pulse", &ChannelShiftEffect::Pulse);
}

namespace {

// Searches inactive children too, since Show keeps the overlays switched off when idle.
engine::RawImage* FindOverlay(engine::GameObject& root, const char* name) {
  for (engine::RawImage* image : root.GetComponentsInChildren<engine::RawImage>(true))
    if (image->gameObject().name() == name) return image;
  engine::Debug::Log(std::string("ChannelShiftEffect: no \"") + name + "\" under \"" + root.name() +
                     "\"");
  return nullptr;
}

}  // namespace

void ChannelShiftEffect::Awake() {
  red_ = FindOverlay(gameObject(), "ChannelShiftRed");
  blue_ = FindOverlay(gameObject(), "ChannelShiftBlue");
  engine::RawImage* red = red_.get();
  if (red && red->texture) {
    // Its own object at the top of the scene: under the canvas it would be
    // laid out as interface.
    engine::GameObject* go = engine::GameObject::Create("ChannelShiftCamera");
    engine::Camera* camera = go->AddComponent<engine::Camera>();
    camera->targetTexture = red->texture;
    camera->enabled(false);
    camera_ = camera;
    // One camera feeds both overlays, so blue has to show the same texture as red.
    if (engine::RawImage* blue = blue_.get()) blue->texture = red->texture;
  }
  Show(0);
}

// The camera's object is not a child of this one, so it has to be destroyed separately.
void ChannelShiftEffect::OnDestroy() {
  if (engine::Camera* camera = camera_.get()) engine::Destroy(&camera->gameObject());
}

engine::Camera* ChannelShiftEffect::viewCamera() const {
  return camera_.get();
}

// Pulses do not add up; the longer one wins. With 2 seconds left, a pulse of 1 changes nothing and
// a pulse of 3 makes it 3.
void ChannelShiftEffect::Pulse(float seconds) {
  if (seconds > pulseLeft_) pulseLeft_ = seconds;  // NaN compares false: ignored
}

bool ChannelShiftEffect::Wanted() const {
  if (pulseLeft_ > 0) return true;
  const AIDataAboutPlayer* data = AIDataAboutPlayer::Instance();
  return data && data->CathchUpInProcess();
}

void ChannelShiftEffect::Update() {
  // Game time: a game paused in the middle of a catch holds the picture.
  const float dt = engine::Time::deltaTime();
  pulseLeft_ = std::max(0.0f, pulseLeft_ - dt);
  // With the default 0.3 second fade, a 0.03 second frame moves the strength by 0.1. A fade time
  // of 0 switches fully within one frame.
  const float rate = fadeSeconds > 0 ? dt / fadeSeconds : 1;
  const float target = Wanted() ? 1.0f : 0.0f;
  // Both steps stop at the target, so the second never undoes the first.
  if (strength_ < target) strength_ = std::min(target, strength_ + rate);
  if (strength_ > target) strength_ = std::max(target, strength_ - rate);
  // Restarting the clock while hidden makes each showing begin at the same point of the wobble.
  clock_ = strength_ > 0 ? clock_ + dt : 0;
  Show(strength_);
}

void ChannelShiftEffect::Show(float strength) {
  const bool on = strength > 0;
  if (engine::Camera* camera = camera_.get())
    if (camera->enabled() != on) camera->enabled(on);
  // Swings between 0.4 and 1 and never reaches zero, so the channels stay apart. With the defaults
  // at full strength, the shift runs from 9.6 to 24 pixels each way.
  const float wobble = 0.7f + 0.3f * std::sin(2 * engine::Mathf::PI * wobblePerSecond * clock_);
  const float shift = maxShiftPixels * strength * wobble;
  const float sides[] = {-1, 1};
  engine::RawImage* images[] = {red_.get(), blue_.get()};
  for (int i = 0; i < 2; ++i) {
    engine::RawImage* image = images[i];
    if (!image) continue;
    if (image->gameObject().activeSelf() != on) image->gameObject().SetActive(on);
    // Alpha and position are rewritten on the next showing, so hidden overlays can keep old
    // values.
    if (!on) continue;
    image->color.a = overlayAlpha * strength;
    engine::RectTransformOf(image->gameObject()).anchoredPosition.x = sides[i] * shift;
  }
}

// Runs after Update, so movement made there is already in the main camera's pose.
void ChannelShiftEffect::LateUpdate() {
  engine::Camera* camera = camera_.get();
  if (!camera || !camera->enabled()) return;
  // The player's view as it stands this frame, drawn again for the overlays.
  engine::Camera* view = engine::Camera::main();
  if (!view || view == camera) return;
  engine::Transform& from = view->transform();
  engine::Transform& to = camera->transform();
  to.position(from.position());
  to.rotation(from.rotation());
  // The lens and clearing settings are copied every frame as well, so a zoom shows in the
  // overlays. The target texture is left out, as it is what the overlays display.
  camera->fieldOfView = view->fieldOfView;
  camera->nearClipPlane = view->nearClipPlane;
  camera->farClipPlane = view->farClipPlane;
  camera->clearFlags = view->clearFlags;
  camera->backgroundColor = view->backgroundColor;
  camera->cullingMask = view->cullingMask;
}

}  // namespace game
