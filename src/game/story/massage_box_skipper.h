#pragma once

#include "engine/core/component.h"
#include "engine/ui/event_handlers.h"

namespace game {

// The tappable area of the message box: a tap during a dialog ends the line
// on screen at once; outside a dialog a tap there does nothing.
class MassageBoxSkipper : public engine::Component, public engine::IPointerClickHandler {
 public:
  void OnPointerClick(engine::PointerEventData& e) override;
};

}  // namespace game
