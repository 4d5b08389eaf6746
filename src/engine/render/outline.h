#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/service.h"
#include "engine/math/color.h"

namespace engine {

class RenderService;

enum class OutlineMode : std::uint8_t {
  OutlineVisible,  // only where the object's edge can be seen
  OutlineAll,      // through walls as well
};

// A coloured rim drawn around the shapes of its object and its children: the
// highlight of things the player can use or take. The game switches it with
// `enabled`; a width of 0 draws nothing. Changes show from the next frame.
class Outline : public Component {
 public:
  Color color{1, 0.85f, 0.2f, 1};
  // Screen pixels the shell is pushed out at the shape's corners (beside a
  // straight edge of a box the rim is about width / sqrt(2)).
  float width = 3;
  OutlineMode mode = OutlineMode::OutlineVisible;

  ~Outline() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderService;
  ServiceRecord<RenderService> record_;  // written by the service only
};

}  // namespace engine
