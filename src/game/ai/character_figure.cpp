#include "game/ai/character_figure.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/data/register.h"
#include "engine/math/mathf.h"
#include "game/ai/ai_controller.h"
#include "game/ai/ai_controller_detail.h"
#include "game/story/dialogs_helper.h"

namespace game {

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

ENGINE_REGISTER_COMPONENT(CharacterFigure, "CharacterFigure") {
  t.Field("body", &CharacterFigure::body)
      .Field("upperBody", &CharacterFigure::upperBody)
      .Field("head", &CharacterFigure::head)
      .Field("armL", &CharacterFigure::armL)
      .Field("armR", &CharacterFigure::armR)
      .Field("legL", &CharacterFigure::legL)
      .Field("legR", &CharacterFigure::legR)
      .Field("marker", &CharacterFigure::marker)
      .Field("sparks", &CharacterFigure::sparks)
      .Field("maxSwing", &CharacterFigure::maxSwing)
      .Field("headYawLimit", &CharacterFigure::headYawLimit)
      .Field("headPitchLimit", &CharacterFigure::headPitchLimit)
      .Field("headTurnSpeed", &CharacterFigure::headTurnSpeed)
      .Field("tiltPerSpeed", &CharacterFigure::tiltPerSpeed)
      .Field("maxTilt", &CharacterFigure::maxTilt)
      .Field("heldState", &CharacterFigure::heldState);
}

namespace {

// Faster than this between two frames is a jump in place (a respawn, a reset
// to the patrol's start), not a stride.
constexpr float kTeleportSpeed = 20;
// Below this the body stands: a resting rigid body trembles by a hair.
constexpr float kStandingSpeed = 0.05f;
// How quickly the measured speed and the pose follow their targets (per second).
constexpr float kSpeedFollow = 10;
constexpr float kPoseFollow = 8;
// One sweep of a searching head, and one beat of a talking hand (seconds).
constexpr float kSweepPeriod = 2.6f;
constexpr float kGesturePeriod = 1.4f;
// The figure's clock wraps so that the sines keep their precision in long plays.
constexpr float kClockWrap = kSweepPeriod * kGesturePeriod * 100;
// Where a talking character looks: the player's eyes above their feet, as the
// characters' look-at goal takes it.
constexpr float kPlayerEyeHeight = 1.6f;

float Follow(float rate, float deltaTime) {
  return 1 - Mathf::Exp(-rate * deltaTime);
}

}  // namespace

engine::Ref<engine::Transform>& CharacterFigure::PivotRef(int index) {
  switch (index) {
    case kBody:
      return body;
    case kUpper:
      return upperBody;
    case kHead:
      return head;
    case kArmL:
      return armL;
    case kArmR:
      return armR;
    case kLegL:
      return legL;
    default:
      return legR;
  }
}

void CharacterFigure::Start() {
  controller_ = GetComponent<AI_Controller>();
  animator_ = GetComponent<engine::Animator>();
  human_ = controller_ ? controller_->isHuman : true;
  for (int i = 0; i < kPivots; ++i)
    if (engine::Ref<engine::Transform>& pivot = PivotRef(i)) rest_[i] = pivot->localRotation();
  lastPosition_ = transform().position();
  measured_ = true;
  if (head) headRest_ = transform().InverseTransformPoint(head->position());
  if (marker) markerRest_ = marker->localPosition();
  if (sparks) {
    sparksRest_ = sparks->localPosition();
    sparksRestRotation_ = sparks->localRotation();
  }
}

void CharacterFigure::LateUpdate() {
  const float dt = engine::Time::deltaTime();
  if (dt <= 0) return;  // paused: the figure holds still
  MeasureSpeed(dt);
  AI_State state = controller_ ? controller_->State() : AI_State::Wait;
  if (heldState != AI_State::None) state = heldState;
  state_ = state;
  pose_ = Blend(pose_, PoseFor(state, human_), Follow(kPoseFollow, dt));
  clock_ += dt;
  if (clock_ >= kClockWrap) clock_ -= kClockWrap;
  swing_.Step(speed_, dt, maxSwing);
  AimHeadStep(dt);
  Apply();
  CarryOverheads();
}

void CharacterFigure::MeasureSpeed(float deltaTime) {
  const Vector3 now = transform().position();
  Vector3 step = measured_ ? now - lastPosition_ : Vector3();
  lastPosition_ = now;
  measured_ = true;
  step.y = 0;
  float raw = step.magnitude() / deltaTime;
  if (raw > kTeleportSpeed) raw = 0;
  speed_ += (raw - speed_) * Follow(kSpeedFollow, deltaTime);
  if (speed_ < kStandingSpeed) speed_ = 0;
}

// A character in a dialog looks the player in the eyes while the lines run; the body
// turns to the player too, but a head that follows them reads as listening.
bool CharacterFigure::TalkingToThePlayer(Vector3& outEyes) const {
  if (state_ != AI_State::Talk || !controller_ || !controller_->dialogsHelper ||
      !controller_->dialogsHelper->dialogInProcess)
    return false;
  engine::Transform* player = detail::PlayerTransform();
  if (!player) return false;
  outEyes = player->position() + Vector3(0, kPlayerEyeHeight, 0);
  return true;
}

void CharacterFigure::AimHeadStep(float deltaTime) {
  HeadAngles aim;
  Vector3 eyes;
  if (animator_ && head && animator_->lookAtWeight() > 0) {
    const Vector3 toTarget = animator_->lookAtPosition() - head->position();
    const Vector3 local = Quaternion::Inverse(transform().rotation()) * toTarget;
    aim = AimHead(local, headYawLimit, headPitchLimit);
    aim.yaw *= animator_->lookAtWeight();
    aim.pitch *= animator_->lookAtWeight();
  } else if (head && TalkingToThePlayer(eyes)) {
    const Vector3 local = Quaternion::Inverse(transform().rotation()) * (eyes - head->position());
    aim = AimHead(local, headYawLimit, headPitchLimit);
  } else if (pose_.headSweep > 0.5f) {
    aim.yaw = pose_.headSweep * Mathf::Sin(clock_ * 2 * Mathf::PI / kSweepPeriod);
  }
  const float step = headTurnSpeed * deltaTime;
  headYaw_ = Mathf::MoveTowards(headYaw_, aim.yaw, step);
  headPitch_ = Mathf::MoveTowards(headPitch_, aim.pitch, step);
}

// A positive pitch swings a hanging limb's end backwards and bows a head; the
// whole figure falls on its back with a negative one.
void CharacterFigure::Apply() {
  const float tilt = Mathf::Min(maxTilt, tiltPerSpeed * speed_);
  Turn(kBody, -pose_.fall + tilt + (upperBody ? 0 : pose_.lean));
  Turn(kUpper, pose_.lean);
  const float leg = swing_.Angle();
  Turn(kLegL, leg);
  Turn(kLegR, -leg);
  const float arm = leg * pose_.armSwing;
  const float beat = pose_.gesture * Mathf::Sin(clock_ * 2 * Mathf::PI / kGesturePeriod);
  Turn(kArmL, -arm - pose_.armsForward);
  Turn(kArmR, arm - pose_.armsForward - pose_.rightArmRaise - beat);
  Turn(kHead, pose_.headPitch + headPitch_, headYaw_);
}

// The marker moves as far as the head's pivot has moved from where it stood; the sparks
// turn about the feet with the whole figure. Both are children of the root, as the body.
void CharacterFigure::CarryOverheads() {
  if (marker && head)
    marker->localPosition(markerRest_ +
                          (transform().InverseTransformPoint(head->position()) - headRest_));
  if (sparks && body) {
    const Quaternion fall = body->localRotation() * Quaternion::Inverse(rest_[kBody]);
    const Vector3 feet = body->localPosition();
    sparks->localPosition(feet + fall * (sparksRest_ - feet));
    sparks->localRotation(fall * sparksRestRotation_);
  }
}

void CharacterFigure::Turn(int index, float pitch, float yaw) {
  engine::Ref<engine::Transform>& pivot = PivotRef(index);
  if (pivot) pivot->localRotation(rest_[index] * Quaternion::Euler(pitch, yaw, 0));
}

}  // namespace game
