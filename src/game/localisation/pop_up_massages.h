#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "game/framework/singletone.h"
#include "game/localisation/pop_up.h"
#include "game/localisation/table_result.h"

namespace game {

// The game scene's table of named hints, reached as PopUpMassages::Instance(). Every
// hint keeps its text in the current language in `displayedText`, refreshed on each
// language change. The texts come from the hints table in the data folder when the
// scene starts; each hint's show limit and interval come from this component's data.
class PopUpMassages : public Singletone<PopUpMassages> {
 public:
  PopUpMassages();

  std::vector<PopUp> popUps;  // the table
  std::string pathToHintXML;  // folder of the hints table (authoring)

  // Raised after every ChangePopUpLanguage; emptied when the scene unloads.
  static inline engine::Event<> ChangeLanguageEvent;

  void AwakeInit() override;
  void ResetStaticFields() override;
  void OnEnable() override;
  void OnDisable() override;

  // The first hint named exactly `popUpName`, or nullptr. The hint lives as long as
  // this component; read its displayedText when the text is needed.
  PopUp* GetHintByName(std::string_view popUpName);

  // Every hint takes its text of GlobalSettings::Language(); then ChangeLanguageEvent.
  void ChangePopUpLanguage();

  // Authoring: one entry per language for every hint, empty texts marked ("ru_text").
  void ReplaceEmptyStrings();
  // Authoring: writes the table to pathToHintXML + "/hints_multilanguage.xml"; logs
  // "Hints are saved!!!"; a write failure comes back unchanged and nothing is logged.
  engine::Result<void> SaveToXML();
  // Authoring: reads that table into this one (texts by name and language, unknown
  // names appended); any failure is kNodeNotFound, with what was assigned before kept.
  engine::Result<void> LoadFromXML();
};

}  // namespace game
