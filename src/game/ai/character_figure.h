#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "game/ai/figure_pose.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

namespace game {

class AI_Controller;

// Moves a character's figure, built of plain shapes on pivots, so that the
// player can read it: the legs and arms swing with the speed the body really
// covers, the head turns toward what the character looks at (its animator's
// look-at goal, or the player it talks to) and the whole figure takes the pose
// of its controller's state.
// Every pivot is optional; a drone has none of the limbs, only the tilt.
//
// It runs after the animation step, where this frame's look-at goal is set,
// and only turns the pivots it is given: it owns their local rotations.
class CharacterFigure : public engine::Component {
 public:
  engine::Ref<engine::Transform> body;       // the whole figure, pivot at the feet
  engine::Ref<engine::Transform> upperBody;  // pivot at the hips
  engine::Ref<engine::Transform> head;       // pivot at the neck
  engine::Ref<engine::Transform> armL;       // pivots at the shoulders
  engine::Ref<engine::Transform> armR;
  engine::Ref<engine::Transform> legL;  // pivots at the hips
  engine::Ref<engine::Transform> legR;
  // Things that hang over the character, children of its root: the type marker rides
  // with the head (over a stunned body on the floor, not in the air where it stood), and
  // the stun's sparks lie down with the body.
  engine::Ref<engine::Transform> marker;
  engine::Ref<engine::Transform> sparks;

  float maxSwing = 40;      // degrees, approached at a sprint
  float headYawLimit = 70;  // degrees either side
  float headPitchLimit = 35;
  float headTurnSpeed = 240;  // degrees per second
  // Figures without legs lean into their motion instead: degrees per m/s of
  // speed, up to `maxTilt`.
  float tiltPerSpeed = 0;
  float maxTilt = 15;
  // A state to hold whatever the controller does: a staged figure (a body on
  // the floor in a cut scene, a line-up). None follows the controller.
  AI_State heldState = AI_State::None;

  // What the figure shows now, for the tests and the debug overlay.
  float speed() const { return speed_; }
  float swingAngle() const { return swing_.Angle(); }
  const FigurePose& pose() const { return pose_; }
  float headYaw() const { return headYaw_; }
  float headPitch() const { return headPitch_; }

  void Start() override;
  void LateUpdate() override;

 private:
  enum Pivot { kBody, kUpper, kHead, kArmL, kArmR, kLegL, kLegR, kPivots };
  engine::Ref<engine::Transform>& PivotRef(int index);
  void MeasureSpeed(float deltaTime);
  void AimHeadStep(float deltaTime);
  void Apply();
  void Turn(int index, float pitch, float yaw = 0);
  void CarryOverheads();
  bool TalkingToThePlayer(engine::Vector3& outEyes) const;

  engine::Ref<AI_Controller> controller_;
  engine::Ref<engine::Animator> animator_;
  engine::Quaternion rest_[kPivots];
  engine::Vector3 lastPosition_;
  bool measured_ = false;
  bool human_ = true;
  float speed_ = 0;
  float clock_ = 0;
  LimbSwing swing_;
  FigurePose pose_;
  float headYaw_ = 0, headPitch_ = 0;
  AI_State state_ = AI_State::None;
  engine::Vector3 headRest_;  // the head's pivot in the root's space, standing
  engine::Vector3 markerRest_, sparksRest_;
  engine::Quaternion sparksRestRotation_;
};

}  // namespace game
