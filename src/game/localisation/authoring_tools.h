#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "game/localisation/data_folder_check.h"
#include "game/localisation/table_result.h"

namespace game {

// The authoring operations behind `hushtown l10n`, on a data folder's tables as read by
// ReadLocalisationData. `scene` narrows an operation to one scene's tables (its hint
// table and its labels); empty means every table. None of them writes on failure.

// Gives every name that is looked up (by the code or a scene) but missing from its
// table an entry of its own with no texts, so translators and the normalisation see it.
void AddMissingEntries(LocalisationData& data);

// Writes the scene's tables (or all three) into `folder` in the exchange format, with
// the missing entries added. `written` receives one line per file.
engine::Result<void> ExportTables(LocalisationData data, const std::string& scene,
                                  const std::filesystem::path& folder,
                                  std::vector<std::string>& written);

// Reads whichever tables `folder` holds into `data` with the game's authoring loaders:
// hints by name (unknown names appended) and labels by id (an id the tables lack fails),
// entries by language. Before anything is applied, every table of the folder is read
// and checked: text that is not UTF-8 and a name or id given twice in one table are
// refused with one error naming each of them. On failure `data` may hold part of the
// import; do not write it.
engine::Result<void> ImportTables(LocalisationData& data, const std::string& scene,
                                  const std::filesystem::path& folder, const LogSink& log);

// One entry per language for every hint and label of the scope, numbered and named,
// with the missing entries added and empty texts marked ("ru_text", "ru text").
void NormaliseTables(LocalisationData& data, const std::string& scene);

// Writes all three tables of `data` back into `folder`: all are replaced or none (a
// full disk while writing one leaves every table as it was).
engine::Result<void> WriteAllTables(const LocalisationData& data,
                                    const std::filesystem::path& folder,
                                    std::vector<std::string>& written);

}  // namespace game
