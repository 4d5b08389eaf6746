#pragma once

#include <memory>
#include <string>

#include "engine/ui/sprite.h"
#include "game/localisation/pop_up.h"

namespace game {

// One message for the HUD's message box. A message made from a hint copies the
// hint's text and interval when it is made (so a language change needs fresh
// messages) and keeps the hint itself for the show limit, which the HUD message
// list checks and counts. The hint lives in the scene's hint table, which
// outlives every message queued in that scene.
struct Massage {
  std::shared_ptr<engine::Sprite> image;  // none for most messages
  PopUp* popUp = nullptr;                 // the hint it was made from, or none
  std::string massage;
  float showTime = 0;  // seconds the text stays fully visible

  Massage() = default;
  Massage(std::shared_ptr<engine::Sprite> sprite, PopUp* fromPopUp)
      : image(std::move(sprite)), popUp(fromPopUp) {
    if (!popUp) return;
    massage = popUp->displayedText;
    showTime = static_cast<float>(popUp->interval);
  }
  Massage(std::shared_ptr<engine::Sprite> sprite, std::string text, float time)
      : image(std::move(sprite)), massage(std::move(text)), showTime(time) {}
};

}  // namespace game
