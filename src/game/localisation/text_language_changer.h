#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/localisation/localization_for_text_editor.h"
#include "game/localisation/table_result.h"
#include "game/localisation/texts_table_xml.h"

namespace game {

// One per scene with localised labels: switches every listed label whenever the
// language changes, and shows the stored language at scene start.
class TextLanguageChanger : public engine::Component {
 public:
  TextLanguageChanger();

  std::vector<engine::Ref<LocalizationForTextEditor>> localizations;  // the scene's labels
  std::string pathToTranslatesXML;  // folder of the texts table (authoring)

  // The very records of the listed labels that still exist, in list order.
  std::vector<LocalizationForText*> localizationForTexts() const;

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

  void ChangeLanguageOnTextComponents();

  // Authoring: collects the scene's active labels and normalises each.
  void StartInit();
  void FindTexts();
  // Authoring: writes the labels' texts to pathToTranslatesXML + "/texts_multilanguage.xml";
  // a write failure comes back unchanged and nothing is logged.
  engine::Result<void> SaveLocalizationsArray();
  // Authoring: reads that table back into the labels' records (ids and languages must
  // match; any failure is kNodeNotFound, with what was assigned before kept).
  engine::Result<void> LoadLocalizationsArray();

 private:
  std::vector<LabelSlot> Slots() const;
};

}  // namespace game
