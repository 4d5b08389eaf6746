#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/core/service.h"
#include "game/localisation/hints_table_xml.h"
#include "game/localisation/texts_table_xml.h"

namespace engine {
class World;
}

namespace game {

// The XML tables as the running game reads them: from the data folder, once per scene,
// through the same reader as the authoring tools. Each label and each hint table of the
// scene takes its texts from here when it wakes; the authored show limits and intervals
// stay with the scene data. A table that cannot be read is logged once and leaves the
// scene with the texts its data carries.
class SceneTables : public engine::Service {
 public:
  static constexpr engine::ServicePlace kPlace = engine::ServicePlace::Game;
  explicit SceneTables(engine::World&) {}

  // The tables of the current data folder (Application::dataPath).
  static SceneTables& Current();

  const TextsDocument& Texts();
  // `file` is kHintsTableFile or kMenuHintsTableFile.
  const HintsDocument& Hints(const std::string& file);

  // The next scene reads the tables afresh, so edited files show on the next load.
  void OnSceneUnloaded() override;

 private:
  std::optional<TextsDocument> texts_;
  std::map<std::string, HintsDocument> hints_;
};

// Fills a label's record from the scene's texts table: one entry per language, then
// the table's texts for its id. Returns false (and logs why) for a broken node.
bool ApplySceneTexts(LocalizationForText& record, const std::string& uID);

// Fills a hint table from the scene's hints table `file`: texts matched by name and
// language, hints the scene data lacks appended. Returns false (and logs why) when the
// table is broken.
bool ApplySceneHints(std::vector<PopUp>& popUps, const std::string& file);

}  // namespace game
