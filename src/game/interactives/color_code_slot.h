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

}  // namespace game
