#pragma once

#include "game/scene_check/scene_finding.h"

namespace game {

// References the loader lets through but the code cannot do without: a reference the story
// scripts, locks and cut scene need left unset, a quest target or a listed character that is
// none, and a patrol or quest path whose parent holds no points. (A reference naming an
// object that does not exist already stops the load.)
// With `gameScene`, the storyline's two cars are needed too.
void CheckReferences(bool gameScene, SceneFindings& out);

}  // namespace game
