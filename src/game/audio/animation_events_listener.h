#pragma once

#include <string>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

// Lets events placed on animation clips flip a boolean parameter of the
// animator on the same object.
class AnimationEventsListener : public engine::Component {
 public:
  engine::Ref<engine::Animator> animator;

  void Start() override;
  // true becomes false and false becomes true.
  void ChangeBoolValue(const std::string& name);
};

}  // namespace game
