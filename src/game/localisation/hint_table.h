#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/localisation/pop_up.h"

namespace game {

// The table algorithms shared by the game's and the menu's hint components; they work
// on the plain list so that the command-line tools run exactly what the game runs.

// The first hint named exactly `name`, or nullptr.
PopUp* FindHint(std::vector<PopUp>& popUps, std::string_view name);
const PopUp* FindHint(const std::vector<PopUp>& popUps, std::string_view name);

// Sets each hint's displayedText to its first entry for `language`; a hint without such
// an entry keeps the text it had.
void SelectHintTexts(std::vector<PopUp>& popUps, Languages language);

// Authoring normalisation: exactly one entry per language, numbered by position and
// named, and every empty text replaced by the visible marker "<lang>_text".
void ReplaceEmptyStrings(std::vector<PopUp>& popUps);

}  // namespace game
