/*
 * Maps the digits 0 to 2 of a colour code to a fixed shape and colour, and a character to its
 * digit.
 */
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

bool CodeDigitColor(std::int32_t digit, engine::Color& out) {
  switch (digit) {
    case 0:
      out = engine::Color::red();
      return true;
    case 1:
      out = engine::Color::green();
      return true;
    case 2:
      out = engine::Color::blue();
      return true;
    default:
      return false;
  }
}

// '2' gives 2, while '7' gives 7, which has neither a shape nor a colour above.
std::int32_t CodeDigitValue(char c) {
  return c >= '0' && c <= '9' ? c - '0' : -1;
}

}  // namespace game
