/*
 * Limits how long a projectile's object lives, by a timer set in Start and by its first collision.
 */
#include "game/inventory/lightning_missile_helper.h"

#include "engine/core/game_object.h"
#include "engine/data/register.h"
#include "engine/physics/collision.h"

namespace game {

ENGINE_REGISTER_COMPONENT(LightningMissileHelper, "LightningMissileHelper") {
  t.Field("lifetime", &LightningMissileHelper::lifetime);
}

void LightningMissileHelper::Start() {
  engine::Destroy(&gameObject(), lifetime);
}

void LightningMissileHelper::OnCollisionEnter(const engine::Collision&) {
  // One physics step can report several contacts; only the first asks for the removal.
  if (spent_) return;
  spent_ = true;
  engine::Destroy(&gameObject());
}

}  // namespace game
