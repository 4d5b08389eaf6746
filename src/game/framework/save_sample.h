#pragma once

#include "game/framework/save_data.h"

namespace game {

// A save tree of a game well under way, for benchmarks and for `hushtown save sample`:
// 40 inventory entries, 70 loose items, 30 storyline objects, 20 active and 20 completed
// quests, and the player. The same every time.
SaveData SampleSaveData();

}  // namespace game
