#pragma once

namespace game {

// Points the advert entries of the doors', the player's and the story's hook
// tables at AdsScript. Done once at start-up; a test that replaced an entry
// calls it again to have the game's own back.
void InstallAdvertHooks();

}  // namespace game
