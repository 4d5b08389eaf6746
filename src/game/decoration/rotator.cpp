#include "game/decoration/rotator.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/data/register.h"
#include "engine/math/quaternion.h"

namespace game {

ENGINE_REGISTER_COMPONENT(Rotator, "Rotator") {
  t.Field("axis", &Rotator::axis)
      .Field("degreesPerSecond", &Rotator::degreesPerSecond)
      .Field("unscaledTime", &Rotator::unscaledTime);
}

void Rotator::Update() {
  // A zero axis has no direction to turn about: the object stays as it is.
  if (axis.sqrMagnitude() <= 1e-12f) return;
  const float dt = unscaledTime ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
  if (dt <= 0) return;
  engine::Transform& tr = transform();
  const engine::Quaternion turn =
      engine::Quaternion::AngleAxis(degreesPerSecond * dt, axis.normalized());
  // Multiplying on the right turns about the object's own axis.
  tr.localRotation((tr.localRotation() * turn).normalized());
}

}  // namespace game
