#pragma once

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/animation_curve.h"
#include "engine/ui/image.h"
#include "game/framework/singletone.h"
#include "game/player/noise.h"

namespace game {

// The HUD's noise meter: shows how loud the last noise was where the player
// stands, then lets it fall. A quieter noise than what the meter still shows is
// ignored, so a landing is not hidden by the step that follows it.
class NoiseMeterMonitor : public Singletone<NoiseMeterMonitor> {
 public:
  engine::Ref<engine::Image> noiseMeterImage;
  Noise noise;
  float descendingSpeed = 1;
  engine::AnimationCurve noiseByDistance;
  float prevMeterValue = 0;
  engine::RoutineHandle noiseMeterCor;

  void Start() override;
  void SetNoise(const Noise& value);

 private:
  void SetIndicator();
  engine::Routine FallCor(float level);
};

}  // namespace game
