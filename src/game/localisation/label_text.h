#pragma once

#include <string>

#include "engine/core/component.h"

namespace game {

// The text label a localised element writes into. The interface toolkit's label
// (engine::Text, with its public `text`) is still on its way; until then the labels of
// the localisation are this stand-in with the same `text` field, so switching is a
// one-line change here and nothing else in the folder moves.
class LabelText : public engine::Component {
 public:
  std::string text;
};

}  // namespace game
