#pragma once

#include "engine/core/component.h"

namespace game {

// The electro bullet: it lives `lifetime` seconds at most and goes at its first
// touch of anything. The guards see its tag ("ElectroBullet") in their own
// collision handler, which runs in the same physics step, so removing it at the
// end of that frame still stuns whoever it hit.
class LightningMissileHelper : public engine::Component {
 public:
  float lifetime = 10;

  void Start() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

 private:
  bool spent_ = false;
};

}  // namespace game
