#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/input/input_bindings.h"
#include "engine/input/input_device.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

// The key of each HUD button, written in the button's top right corner for a
// player at a keyboard. The labels show after a key press and hide after a
// touch or a pad press; the mouse leaves them as they are, since a keyboard
// player moves it all the time. A label is as faint as its button, so an
// unusable action's key reads as unusable too.
class HudKeyLabels {
 public:
  // One label (a child "KeyLabel") on each button an action presses, naming
  // the action's first key. Buttons no action presses, or whose action has no
  // key, get none. All start hidden.
  void Build(const std::vector<engine::Button*>& buttons, const engine::InputBindings& bindings);
  void Follow(engine::InputDevice lastDevice);
  bool shown() const { return shown_; }
  int count() const { return static_cast<int>(labels_.size()); }

 private:
  void Show(bool shown);

  struct Label {
    engine::Ref<engine::Text> text;
    engine::Ref<engine::Image> buttonImage;  // may be none
  };
  std::vector<Label> labels_;
  bool shown_ = false;
};

}  // namespace game
