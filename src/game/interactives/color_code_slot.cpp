#include "game/interactives/color_code_slot.h"

namespace game {

std::string_view CodeDigitShape(std::int32_t digit) {
  switch (digit) {
    case 0:
      return "\u25CF";  // ●
    case 1:
      return "\u25B2";  // ▲
    case 2:
      return "\u25A0";  // ■
    default:
      return "";
  }
}

}  // namespace game
