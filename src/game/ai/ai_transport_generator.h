#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/bounds.h"

namespace engine {
class BoxCollider;
class Prefab;
}  // namespace engine

namespace game {

// Street traffic of one lane: vehicles made from random templates at random
// moments, at random points of the box volume on the same object, facing
// the generator's way. Nothing is made while the player is indoors; every
// outdoor verdict of the indoor detector asks for one more vehicle. A spawn
// blocks the next for half the interval, so vehicles never come closer than
// that; asks while blocked try again later, each as a chain of its own.
class AITransportGenerator : public engine::Component {
 public:
  static inline bool readyForGenerating = false;  // kept for the data; nothing reads it

  std::vector<std::shared_ptr<engine::Prefab>> templates;
  float interval = 10;  // s, mean time between spawns
  float speed = 10;     // m/s, mean vehicle speed
  float lifeTime = 30;  // s a vehicle lives
  engine::Ref<engine::BoxCollider> boxCollider;
  bool canGenerate = false;

  // The spawn step, also the reaction to every outdoor verdict.
  void GenerateFromTemplate();
  void CanGenerateRelease() { canGenerate = true; }
  // Each coordinate uniformly between the box's minimum and maximum.
  static engine::Vector3 GetRandomPointInBounds(const engine::Bounds& bounds);

  // False when the generator's data cannot make traffic (said once in the
  // log at Start): it then stays off and schedules nothing.
  bool usable() const { return usable_; }

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  bool CheckData();
  void ScheduleAttempt();
  void Spawn();

  bool usable_ = false;
  bool templateWarned_ = false;
};

}  // namespace game
