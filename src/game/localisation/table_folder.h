#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "game/localisation/pop_up.h"
#include "game/localisation/table_result.h"
#include "game/localisation/text_records.h"

namespace game {

// The three tables of a data folder, each read through the game's own loader into a
// table made from the file itself: every PopUp node becomes a hint, every
// LocalizationForText node a label record with one entry per language.
struct TableFolder {
  std::vector<PopUp> hints;                 // hints_multilanguage.xml
  std::vector<PopUp> menuHints;             // menu_hints_multilanguage.xml
  std::vector<LocalizationForText> labels;  // texts_multilanguage.xml

  // One line per table that failed to load ("<file>: Node not found. (<why>)") and per
  // name or id that a table holds twice (only the first would ever be used).
  std::vector<std::string> problems;
};

// Reads the tables of `folder`; a missing or broken table is reported in `problems`
// and comes back empty.
TableFolder ReadTableFolder(const std::filesystem::path& folder);

// Writes the three tables of `tables` into `folder`, each replacing its file whole.
engine::Result<void> WriteTableFolder(const std::filesystem::path& folder,
                                      const TableFolder& tables);

// Reads one hints table into a table made from the file; duplicates go to `problems`.
engine::Result<void> ReadHintsFile(const std::filesystem::path& path, std::vector<PopUp>& popUps,
                                   std::vector<std::string>& problems);

// Reads one labels table into records made from the file; duplicates go to `problems`.
engine::Result<void> ReadTextsFile(const std::filesystem::path& path,
                                   std::vector<LocalizationForText>& labels,
                                   std::vector<std::string>& problems);

}  // namespace game
