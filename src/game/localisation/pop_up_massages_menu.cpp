/*
 * Runs the menu's hint table, with a registration of its own. Awake settles the first-run
 * language, registers the table, loads its texts and selects the current ones, then arranges for
 * the registration to be dropped at the next scene unload. While enabled, the table selects its
 * texts again on each global language change and then raises its own event.
 */
#include "game/localisation/pop_up_massages_menu.h"

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/data/register.h"
#include "engine/math/random.h"
#include "game/framework/global_settings.h"
#include "game/localisation/hint_table.h"
#include "game/localisation/hints_table_xml.h"
#include "game/localisation/scene_tables.h"

namespace game {

ENGINE_REGISTER_COMPONENT(PopUpMassagesMenu, "PopUpMassagesMenu") {
  t.Field("popUps", &PopUpMassagesMenu::popUps)
      .Field("pathToHintXML", &PopUpMassagesMenu::pathToHintXML)
      .Op("Init", &PopUpMassagesMenu::Init)
      .Op("ChangePopUpLanguage", &PopUpMassagesMenu::ChangePopUpLanguage);
}

namespace {

void LogMenuHints(const std::string& line) {
  engine::Debug::Log(line);
}

// The key of the one unload subscription all menu tables share.
const int kUnloadKey = 0;

}  // namespace

PopUpMassagesMenu::PopUpMassagesMenu() : pathToHintXML(engine::Application::dataPath().string()) {}

void PopUpMassagesMenu::Awake() {
  // A game that has never run speaks the device's language from its first screen.
  if (GlobalSettings::GameTime() <= 1) GlobalSettings::Language(DeviceLanguage());
  // A second table removes its whole game object and returns before loading or subscribing, so the
  // registered one stays in charge.
  if (instance_ && instance_.get() != this) {
    engine::Destroy(&gameObject());
    return;
  }
  instance_ = this;
  ApplySceneHints(popUps, kMenuHintsTableFile);
  ChangePopUpLanguage();
  // Static state only: the handler must work after this component is gone.
  engine::SceneManager::sceneUnloaded().Unsubscribe(&kUnloadKey);
  // The key is the address of kUnloadKey, not its value. Unsubscribing just before leaves one
  // handler under it, however often Awake gets this far.
  engine::SceneManager::sceneUnloaded().Subscribe(&kUnloadKey,
                                                  [](engine::Scene) { ForgetRegistration(); });
}

void PopUpMassagesMenu::OnSceneUnloaded(engine::Scene) {
  ForgetRegistration();
}

// Being static, this needs no live table. It also removes its own subscription, so it runs once
// per registration and the next Awake to register subscribes again.
void PopUpMassagesMenu::ForgetRegistration() {
  instance_.reset();
  ChangeLanguageEvent.Clear();
  engine::SceneManager::sceneUnloaded().Unsubscribe(&kUnloadKey);
}

void PopUpMassagesMenu::OnEnable() {
  GlobalSettings::ChangeLanguage.Subscribe(this, &PopUpMassagesMenu::ChangePopUpLanguage);
}

void PopUpMassagesMenu::OnDisable() {
  GlobalSettings::ChangeLanguage.Unsubscribe(this, &PopUpMassagesMenu::ChangePopUpLanguage);
}

void PopUpMassagesMenu::Init() {
  ChangePopUpLanguage();
}

PopUp* PopUpMassagesMenu::GetHintByName(std::string_view popUpName) {
  return FindHint(popUps, popUpName);
}

// The pointer refers into popUps, so it must not be kept across anything that adds or removes
// hints, which can move the elements.
PopUp* PopUpMassagesMenu::GetRandomHint() {
  if (popUps.empty()) return nullptr;
  return &popUps[static_cast<std::size_t>(
      engine::Random::Range(0, static_cast<int>(popUps.size())))];
}

void PopUpMassagesMenu::ChangePopUpLanguage() {
  // Selection precedes the event, so subscribers find displayedText already updated.
  SelectHintTexts(popUps, GlobalSettings::Language());
  if (ChangeLanguageEvent.HasSubscribers()) ChangeLanguageEvent.Raise();
}

void PopUpMassagesMenu::ReplaceEmptyStrings() {
  // Resets the folder to the data path, so a folder set earlier no longer applies to later saves
  // and loads.
  pathToHintXML = engine::Application::dataPath().string();
  game::ReplaceEmptyStrings(popUps);
}

engine::Result<void> PopUpMassagesMenu::SaveToXML() {
  return SaveHintsTableFile(pathToHintXML + kMenuHintsTableFile, popUps, LogMenuHints);
}

engine::Result<void> PopUpMassagesMenu::LoadFromXML() {
  return LoadHintsTableFile(pathToHintXML + kMenuHintsTableFile, popUps, LogMenuHints);
}

}  // namespace game
