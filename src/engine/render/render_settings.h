#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/service.h"
#include "engine/math/color.h"

namespace engine {

class RenderService;

enum class AmbientMode : std::uint8_t {
  Flat,      // ambientLight from every side
  Trilight,  // sky colour from above, equator colour from the side, ground colour from below
};

enum class FogMode : std::uint8_t {
  Linear,              // none before fogStartDistance, full at fogEndDistance
  Exponential,         // 1 - exp(-density * distance)
  ExponentialSquared,  // 1 - exp(-(density * distance)^2)
};

// The scene's light that comes from nowhere in particular, its sky and its
// fog. One object of a scene carries it; without one the defaults apply.
class RenderSettings : public Component {
 public:
  AmbientMode ambientMode = AmbientMode::Trilight;
  Color ambientLight{0.4f, 0.4f, 0.45f, 1};
  // The sky gradient behind cameras that clear to the sky, and the ambient
  // light in Trilight mode.
  Color ambientSkyColor{0.52f, 0.68f, 0.88f, 1};
  Color ambientEquatorColor{0.78f, 0.82f, 0.86f, 1};
  Color ambientGroundColor{0.36f, 0.34f, 0.32f, 1};
  // Scales the ambient light (not the sky), so a bright sky need not flood
  // every shadow.
  float ambientIntensity = 0.6f;

  bool fog = false;
  Color fogColor{0.7f, 0.76f, 0.82f, 1};
  FogMode fogMode = FogMode::Linear;
  float fogDensity = 0.01f;
  float fogStartDistance = 20;
  float fogEndDistance = 150;

  // The settings in force in the current world: the first enabled
  // component, else the defaults above.
  static const RenderSettings& Current();

  ~RenderSettings() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderService;
  ServiceRecord<RenderService> record_;  // written by the service only
};

}  // namespace engine
