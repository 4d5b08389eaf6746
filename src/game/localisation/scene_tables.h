#pragma once

#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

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
  // The part of the texts table that loading the label `id` at scene start looks at:
  // its nodes, up to the first node without an id, and that node. Applying it does
  // what applying the whole table does, without a pass over every label per label.
  TextsDocument TextsFor(const std::string& id);
  // `file` is kHintsTableFile or kMenuHintsTableFile.
  const HintsDocument& Hints(const std::string& file);

  // The next scene reads the tables afresh, so edited files show on the next load.
  void OnSceneUnloaded() override;

 private:
  std::optional<TextsDocument> texts_;
  std::unordered_map<std::string, std::vector<std::size_t>> textsById_;
  std::optional<std::size_t> firstLabelWithoutId_;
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
