#pragma once

#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "game/framework/singletone.h"

namespace game {

// The HUD's stamina meter. The player body hands it the stamina every frame.
class StaminaMeterMonitor : public Singletone<StaminaMeterMonitor> {
 public:
  engine::Ref<engine::Image> staminaMeterImage;
  float staminaValue = 0;  // the fill shown, 0..1

  void Start() override;
  // Takes stamina in 0..100.
  void StaminaValue(float value);

 private:
  void Show();
};

}  // namespace game
