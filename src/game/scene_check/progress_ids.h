#pragma once

#include "game/scene_check/scene_finding.h"

namespace game {

// The authored `ID`s under which doors, locks, keypads, colour-code handles, characters and
// Jo's room keep their progress in the preference store: an empty one stores nothing, two
// objects with one ID overwrite each other's progress, and an ID that is one of the game's
// own preference keys overwrites a setting.
void CheckProgressIds(SceneFindings& out);

}  // namespace game
