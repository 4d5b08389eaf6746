/*
 * Ties each mixer group value to its name, once for the engine's data and once for lookups in
 * code.
 */
#include "game/audio/mixer_group.h"

#include "engine/data/register.h"

namespace game {

ENGINE_REGISTER_ENUM(MixerGroup, {{"Master", MixerGroup::Master},
                                  {"SFX", MixerGroup::SFX},
                                  {"Scenery", MixerGroup::Scenery},
                                  {"Player", MixerGroup::Player},
                                  {"Music", MixerGroup::Music},
                                  {"UI", MixerGroup::UI}});

// The strings must equal the mixer's group names, because FindNeededMixerGroup compares them
// exactly. A new group needs an entry in both lists.
std::string_view MixerGroupName(MixerGroup group) {
  switch (group) {
    case MixerGroup::Master:
      return "Master";
    case MixerGroup::SFX:
      return "SFX";
    case MixerGroup::Scenery:
      return "Scenery";
    case MixerGroup::Player:
      return "Player";
    case MixerGroup::Music:
      return "Music";
    case MixerGroup::UI:
      return "UI";
  }
  return "";
}

}  // namespace game
