/*
 * Switches a scene's listed labels when the language changes and, for authoring, collects them and
 * moves their texts to and from the texts table. The component listens to
 * GlobalSettings::ChangeLanguage between OnEnable and OnDisable. FindTexts rebuilds
 * `localizations`, and the other methods walk that list, passing over references whose label is
 * gone. Saving and loading use pointers to the labels' own records, so loaded texts land directly
 * in the labels.
 */
#include "game/localisation/text_language_changer.h"

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/data/register.h"
#include "game/framework/global_settings.h"
#include "game/localisation/texts_table_xml.h"

namespace game {

ENGINE_REGISTER_COMPONENT(TextLanguageChanger, "TextLanguageChanger") {
  t.Field("localizations", &TextLanguageChanger::localizations)
      .Field("pathToTranslatesXML", &TextLanguageChanger::pathToTranslatesXML)
      .Op("ChangeLanguageOnTextComponents", &TextLanguageChanger::ChangeLanguageOnTextComponents);
}

namespace {

void LogTexts(const std::string& line) {
  engine::Debug::Log(line);
}

}  // namespace

// The data folder is only the initial value: the field is registered, so scene data can set
// another.
TextLanguageChanger::TextLanguageChanger()
    : pathToTranslatesXML(engine::Application::dataPath().string()) {}

// The pointers lead into the label components and last only as long as those do, so callers use
// them at once and do not store them.
std::vector<LocalizationForText*> TextLanguageChanger::localizationForTexts() const {
  std::vector<LocalizationForText*> records;
  for (const engine::Ref<LocalizationForTextEditor>& element : localizations) {
    if (LocalizationForTextEditor* e = element.get()) records.push_back(&e->localizations);
  }
  return records;
}

void TextLanguageChanger::OnEnable() {
  GlobalSettings::ChangeLanguage.Subscribe(this,
                                           &TextLanguageChanger::ChangeLanguageOnTextComponents);
}

void TextLanguageChanger::OnDisable() {
  // Must name the same object and method as OnEnable, or the subscription would outlive the
  // enabled state.
  GlobalSettings::ChangeLanguage.Unsubscribe(this,
                                             &TextLanguageChanger::ChangeLanguageOnTextComponents);
}

void TextLanguageChanger::Start() {
  GlobalSettings::InitChangeLanguage();
}

void TextLanguageChanger::ChangeLanguageOnTextComponents() {
  // A copy: a label's change may not reshape the list, but a destroyed one is skipped.
  const std::vector<engine::Ref<LocalizationForTextEditor>> elements = localizations;
  for (const engine::Ref<LocalizationForTextEditor>& element : elements) {
    if (LocalizationForTextEditor* e = element.get()) e->ChangeLanguage();
  }
}

void TextLanguageChanger::StartInit() {
  FindTexts();
}

void TextLanguageChanger::FindTexts() {
  localizations.clear();
  const int scene = gameObject().scene();
  for (LocalizationForTextEditor* element :
       engine::FindObjectsOfType<LocalizationForTextEditor>()) {
    // The search can also return labels of other loaded scenes; these belong to another changer
    // and are left out.
    if (element->gameObject().scene() == scene) localizations.emplace_back(element);
  }
  for (const engine::Ref<LocalizationForTextEditor>& element : localizations) {
    element->ChangeObject();
  }
}

std::vector<LabelSlot> TextLanguageChanger::Slots() const {
  std::vector<LabelSlot> slots;
  for (const engine::Ref<LocalizationForTextEditor>& element : localizations) {
    LocalizationForTextEditor* e = element.get();
    if (e == nullptr) continue;
    // The callback holds its own copy of the reference and resolves it again when called, so a
    // label destroyed in the meantime is skipped. The record pointer beside it has no such check.
    slots.push_back({&e->localizations, [element](const std::string& text) {
                       if (LocalizationForTextEditor* live = element.get()) live->ShowText(text);
                     }});
  }
  return slots;
}

engine::Result<void> TextLanguageChanger::SaveLocalizationsArray() {
  const std::vector<LocalizationForText*> records = localizationForTexts();
  // Building from iterators adds const to each pointer, which a vector of non-const pointers would
  // not do by implicit conversion.
  return SaveTextsTableFile(pathToTranslatesXML + kTextsTableFile, {records.begin(), records.end()},
                            LogTexts);
}

engine::Result<void> TextLanguageChanger::LoadLocalizationsArray() {
  // Both lists come from `localizations` and skip the same dead references, so the record and the
  // slot at one position belong to the same label.
  return LoadTextsTableFile(pathToTranslatesXML + kTextsTableFile, localizationForTexts(), Slots(),
                            LogTexts);
}

}  // namespace game
