#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "game/localisation/font_coverage.h"
#include "game/localisation/scene_table_uses.h"
#include "game/localisation/table_folder.h"

namespace game {

// The tables of a data folder together with every name that the code and the scenes
// look up in them: what the authoring tools work on.
struct LocalisationData {
  TableFolder tables;
  std::vector<SceneTableUses> scenes;
  std::vector<std::string> problems;  // tables or scenes that could not be read
};

// Reads the three tables and scans the scenes. With `onlyScene` set ("Game"), only
// that scene's file is scanned; a scene that does not exist is a problem.
LocalisationData ReadLocalisationData(const std::filesystem::path& dataDir,
                                      const std::string& onlyScene = {});

// The names each table must hold: the game table the code's names and the hint names
// of every scene that does not use the menu table; the menu table those of the scenes
// that do; the labels table every scene's label ids.
std::vector<HintTableToCheck> HintTablesToCheck(const LocalisationData& data);
LabelTableToCheck LabelTableToCheckOf(const LocalisationData& data);

// Every finding of `hushtown l10n check`: unreadable tables or scenes, names missing
// from their table, texts missing in a language, characters `font` cannot draw.
std::vector<std::string> CheckLocalisationData(const LocalisationData& data,
                                               const FontCoverage* font);

}  // namespace game
