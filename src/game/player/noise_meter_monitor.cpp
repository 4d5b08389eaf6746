#include "game/player/noise_meter_monitor.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/data/register.h"
#include "game/player/fps_animator_controller.h"

namespace game {

ENGINE_REGISTER_COMPONENT(NoiseMeterMonitor, "NoiseMeterMonitor") {
  t.Field("descendingSpeed", &NoiseMeterMonitor::descendingSpeed)
      .Field("noiseByDistance", &NoiseMeterMonitor::noiseByDistance);
}

void NoiseMeterMonitor::Start() {
  noiseMeterImage = GetComponent<engine::Image>();
  // A meter is a filled image; scene files cannot say so today ("type" names the
  // component there), so the meter makes its own image one.
  if (noiseMeterImage) noiseMeterImage->type = engine::ImageType::Filled;
  SetNoise(Noise(0, engine::Vector3::zero()));
}

void NoiseMeterMonitor::SetNoise(const Noise& value) {
  noise = value;
  SetIndicator();
}

void NoiseMeterMonitor::SetIndicator() {
  // Without a player the noise is heard where it happened.
  engine::Vector3 listener = noise.noisePosition;
  if (FPSAnimatorController* body = FPSAnimatorController::Instance())
    if (body->playerTransform) listener = body->playerTransform->position();
  float d = engine::Vector3::Distance(listener, noise.noisePosition);
  float level = noise.value * noiseByDistance.Evaluate(d);
  if (level < prevMeterValue) return;
  if (noiseMeterCor) StopRoutine(noiseMeterCor);
  noiseMeterCor = StartRoutine(FallCor(level));
}

engine::Routine NoiseMeterMonitor::FallCor(float level) {
  if (noiseMeterImage) noiseMeterImage->fillAmount(level);
  co_await engine::Wait::NextFrame();
  if (level <= 0) {
    if (noiseMeterImage) noiseMeterImage->fillAmount(0);
    prevMeterValue = 0;
    noiseMeterCor = {};
    co_return;
  }
  float fill = level;
  while (true) {
    fill = std::max(0.0f, fill - engine::Time::deltaTime() * descendingSpeed);
    if (noiseMeterImage) noiseMeterImage->fillAmount(fill);
    prevMeterValue = fill;
    co_await engine::Wait::NextFrame();
  }
}

}  // namespace game
