#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/math/vector3.h"

namespace game {

// One authored pose of a stepping object: where it stands (local position and
// Euler angles) and whether its shapes show there.
struct StepPose {
  engine::Vector3 position;
  engine::Vector3 rotation;  // Euler degrees
  bool shown = true;
};

// Moves its object through authored poses in steps: it holds each pose, then
// moves (or jumps, with no move time) to the next. A sign that flips between
// two faces, a warning light that blinks, a barrier arm that lifts and drops.
// The first pose is taken at Start. Goes round the list, or back and forth
// with `pingPong`. `shown` switches every shape renderer on the object and
// under it when a pose is reached.
class Stepper : public engine::Component {
 public:
  std::vector<StepPose> poses;
  float holdSeconds = 1;  // time at each pose
  float moveSeconds = 0;  // time of each move between poses; 0 jumps
  bool pingPong = false;
  bool unscaledTime = false;

  void Start() override;
  void Update() override;

  // The pose last reached (the one being left while moving).
  int currentPose() const { return current_; }
  bool moving() const { return timer_ > holdSeconds && moveSeconds > 0; }

 private:
  int NextIndex() const;
  void Reach(int index);
  void Place(const StepPose& from, const StepPose& to, float t);
  void Show(bool shown);

  int current_ = 0;
  int direction_ = 1;
  float timer_ = 0;
};

}  // namespace game
