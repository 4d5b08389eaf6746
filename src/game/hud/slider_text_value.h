#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace game {

// A label under a slider showing the slider's value as a whole number.
class SliderTextValue : public engine::Component {
 public:
  engine::Ref<engine::Slider> slider;  // the parent's
  engine::Ref<engine::Text> text;      // this object's

  void Start() override;
  // The value rounded to the nearest whole number, a half to the even neighbour.
  void SetStringValue();
};

}  // namespace game
