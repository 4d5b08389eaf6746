#pragma once

#include <cstdint>
#include <string_view>

namespace game {

// The mixer's groups as the game names them; each name is also the exact name
// of a group of data/mixer.json, which is how the audio service routes a sound.
enum class MixerGroup : std::int32_t {
  Master = 0,
  SFX = 1,
  Scenery = 2,
  Player = 3,
  Music = 4,
  UI = 5
};

// "Master", "SFX", ...; "" for a number without a name.
std::string_view MixerGroupName(MixerGroup group);

}  // namespace game
