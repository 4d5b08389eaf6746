#pragma once

#include "game/scene_check/scene_finding.h"

namespace game {

// Objects the game's components look up by name or tag (the HUD's buttons, the audio's
// "AmbientPlayer", a character's "RayEmiter", the "Player" and its camera) that the loaded
// scene lacks. Each lookup is checked only for the components of the scene that make it.
void CheckNeededObjects(SceneFindings& out);

}  // namespace game
