#pragma once

#include "engine/core/component.h"
#include "engine/core/service.h"
#include "engine/math/color.h"

namespace engine {

class RenderService;

// The sun: light from one direction, the object's forward (+z), over the
// whole world. The brightest enabled one lights the scene.
class Light : public Component {
 public:
  Color color = Color::white();
  float intensity = 1;

  ~Light() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderService;
  ServiceRecord<RenderService> record_;  // written by the service only
};

}  // namespace engine
