#include "game/decoration/stepper.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/data/register.h"
#include "engine/math/quaternion.h"
#include "engine/render/mesh_renderer.h"

namespace game {

ENGINE_REGISTER_RECORD(StepPose, "StepPose") {
  t.Field("position", &StepPose::position)
      .Field("rotation", &StepPose::rotation)
      .Field("shown", &StepPose::shown);
}

ENGINE_REGISTER_COMPONENT(Stepper, "Stepper") {
  t.Field("poses", &Stepper::poses)
      .Field("holdSeconds", &Stepper::holdSeconds)
      .Field("moveSeconds", &Stepper::moveSeconds)
      .Field("pingPong", &Stepper::pingPong)
      .Field("unscaledTime", &Stepper::unscaledTime);
}

void Stepper::Start() {
  holdSeconds = std::max(0.0f, holdSeconds);
  moveSeconds = std::max(0.0f, moveSeconds);
  if (!poses.empty()) Reach(0);
}

int Stepper::NextIndex() const {
  const int n = static_cast<int>(poses.size());
  if (n < 2) return 0;
  if (!pingPong) return (current_ + 1) % n;
  int next = current_ + direction_;
  if (next < 0 || next >= n) next = current_ - direction_;
  return next;
}

void Stepper::Reach(int index) {
  if (pingPong && poses.size() > 1) {
    // Turn round at either end of the list.
    if (index == static_cast<int>(poses.size()) - 1) direction_ = -1;
    if (index == 0) direction_ = 1;
  }
  current_ = index;
  const StepPose& pose = poses[static_cast<size_t>(index)];
  Place(pose, pose, 0);
  Show(pose.shown);
}

void Stepper::Place(const StepPose& from, const StepPose& to, float t) {
  // Eased, so that a flap or an arm settles into its pose rather than stops dead.
  const float s = t * t * (3 - 2 * t);
  engine::Transform& tr = transform();
  tr.localPosition(from.position + (to.position - from.position) * s);
  tr.localRotation(engine::Quaternion::Slerp(engine::Quaternion::Euler(from.rotation),
                                             engine::Quaternion::Euler(to.rotation), s));
}

void Stepper::Show(bool shown) {
  for (engine::MeshRenderer* r : gameObject().GetComponentsInChildren<engine::MeshRenderer>(true))
    r->enabled(shown);
}

void Stepper::Update() {
  if (poses.size() < 2) return;
  const float period = holdSeconds + moveSeconds;
  // With no time at a pose and none to move, there is no step to take.
  if (period <= 0) return;
  timer_ += unscaledTime ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
  // A long frame may pass several poses; each is reached in turn.
  while (timer_ >= period) {
    timer_ -= period;
    Reach(NextIndex());
  }
  if (timer_ > holdSeconds && moveSeconds > 0) {
    const StepPose& from = poses[static_cast<size_t>(current_)];
    const StepPose& to = poses[static_cast<size_t>(NextIndex())];
    Place(from, to, (timer_ - holdSeconds) / moveSeconds);
  }
}

}  // namespace game
