/*
 * Keeps the game scene's hints in step with the global language. AwakeInit loads the texts and
 * selects the current ones; while the component is enabled, each GlobalSettings::ChangeLanguage
 * event repeats the selection and passes the news on through this class's own event.
 */
#include "game/localisation/pop_up_massages.h"

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/data/register.h"
#include "game/framework/global_settings.h"
#include "game/localisation/hint_table.h"
#include "game/localisation/hints_table_xml.h"
#include "game/localisation/scene_tables.h"

namespace game {

ENGINE_REGISTER_COMPONENT(PopUpMassages, "PopUpMassages") {
  t.Field("popUps", &PopUpMassages::popUps)
      .Field("pathToHintXML", &PopUpMassages::pathToHintXML)
      .Op("ChangePopUpLanguage", &PopUpMassages::ChangePopUpLanguage);
}

namespace {

void LogHints(const std::string& line) {
  engine::Debug::Log(line);
}

}  // namespace

PopUpMassages::PopUpMassages() : pathToHintXML(engine::Application::dataPath().string()) {}

void PopUpMassages::AwakeInit() {
  // Loading comes first, because the selection that follows copies from the loaded texts.
  ApplySceneHints(popUps, kHintsTableFile);
  ChangePopUpLanguage();
}

void PopUpMassages::ResetStaticFields() {
  // The event is static and outlives the component, so subscribers from the old scene would
  // otherwise remain.
  ChangeLanguageEvent.Clear();
}

void PopUpMassages::OnEnable() {
  GlobalSettings::ChangeLanguage.Subscribe(this, &PopUpMassages::ChangePopUpLanguage);
}

void PopUpMassages::OnDisable() {
  GlobalSettings::ChangeLanguage.Unsubscribe(this, &PopUpMassages::ChangePopUpLanguage);
}

PopUp* PopUpMassages::GetHintByName(std::string_view popUpName) {
  return FindHint(popUps, popUpName);
}

void PopUpMassages::ChangePopUpLanguage() {
  // Texts are selected before the event is raised, so a subscriber reading displayedText already
  // gets the new language.
  SelectHintTexts(popUps, GlobalSettings::Language());
  if (ChangeLanguageEvent.HasSubscribers()) ChangeLanguageEvent.Raise();
}

void PopUpMassages::ReplaceEmptyStrings() {
  pathToHintXML = engine::Application::dataPath().string();
  // The qualifier is needed: the bare name would find this member, which takes no argument.
  game::ReplaceEmptyStrings(popUps);
}

engine::Result<void> PopUpMassages::SaveToXML() {
  return SaveHintsTableFile(pathToHintXML + kHintsTableFile, popUps, LogHints);
}

engine::Result<void> PopUpMassages::LoadFromXML() {
  return LoadHintsTableFile(pathToHintXML + kHintsTableFile, popUps, LogHints);
}

}  // namespace game
