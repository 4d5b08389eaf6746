#pragma once

#include <string>
#include <vector>

#include "game/localisation/font_coverage.h"
#include "game/localisation/pop_up.h"
#include "game/localisation/text_records.h"

namespace game {

// A name that something needs to find in a table, and who needs it.
struct NameUse {
  std::string name;
  std::string usedBy;  // "Storyline.StartQuest", "scenes/Game.json: Door/Lock.popUpName"
};

// One hint table and the names the game will look up in it.
struct HintTableToCheck {
  std::string file;  // "hints_multilanguage.xml", for the findings
  const std::vector<PopUp>* popUps = nullptr;
  std::vector<NameUse> usedNames;
};

// The labels table and the label ids the scenes carry.
struct LabelTableToCheck {
  std::string file;
  const std::vector<LocalizationForText>* labels = nullptr;
  std::vector<NameUse> usedIds;
};

// True for a text the player must never see: empty, or the marker the authoring
// normalisation leaves in place of a missing text ("ru_text", "es text").
bool IsMissingText(const std::string& text);

// Every finding, one line each: names used but missing from their table, hints and
// labels without a real text in one of the languages, and characters `font` cannot
// draw (skipped when `font` is null). An empty result means the tables are shippable.
std::vector<std::string> CheckTables(const std::vector<HintTableToCheck>& hintTables,
                                     const LabelTableToCheck& labelTable, const FontCoverage* font);

}  // namespace game
