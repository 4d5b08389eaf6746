#pragma once

#include <cstdint>
#include <string_view>

#include "engine/math/color.h"

namespace game {

// One code colour as the colour lookup of the colour panel reports it: its
// digit (the index in the panel's colours) and the colour itself.
struct ColorCodeSlot {
  std::int32_t value = 0;
  engine::Color color;
};

// The shape drawn with a code colour, so that a player who cannot tell the
// colours apart still reads the digit: a disc for 0, a triangle for 1, a
// square for 2. Every place that shows a colour code uses this, so the same
// digit has the same shape everywhere. Empty for an untouched slot (-1) or a
// digit with no colour.
std::string_view CodeDigitShape(std::int32_t digit);

// The pure colour a place that only shows a code (help entries, monitors,
// tablets) paints for a digit: red for 0, green for 1, blue for 2. False, and
// `out` untouched, for any other digit. The colour panel keeps its own authored
// list, since its taps step through that list.
bool CodeDigitColor(std::int32_t digit, engine::Color& out);

// A code's character as a digit of a colour code, -1 when it is not 0 to 9.
std::int32_t CodeDigitValue(char c);

}  // namespace game
