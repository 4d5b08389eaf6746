#pragma once

#include "game/scene_check/scene_finding.h"

namespace game {

// Every quest the scene's triggers, dialogs, doors, locks, keypads, tablets, monitors and
// story scripts start, finish or wait for by name must be in the Storyline's book, and every
// quest of the book must have its description in the hint table: otherwise the start does
// nothing, or the quest shows no text. In the game scene (`gameScene`) the quests the code
// starts by name count too: the intro's ("Arrival", "FindInfo") as named by the storyline,
// and "FindKeyCards" as named by every locked sliding door.
// A scene other than the game scene without a storyline (a still shot of a place) plays no
// story, and its quest names are not checked.
void CheckQuestNames(bool gameScene, SceneFindings& out);

}  // namespace game
