/*
 * Shows the current language's text on an interface label. Awake fills the element's texts from
 * the scene's table and Start binds the label, but the label is written only when ChangeLanguage,
 * ShowText or SetDefaultText is called.
 */
#include "game/localisation/localization_for_text_editor.h"

#include "engine/core/game_object.h"
#include "engine/data/register.h"
#include "game/framework/global_settings.h"
#include "game/localisation/scene_tables.h"

namespace game {

ENGINE_REGISTER_COMPONENT(LocalizationForTextEditor, "LocalizationForTextEditor") {
  t.Field("_text", &LocalizationForTextEditor::_text)
      .Field("uID", &LocalizationForTextEditor::uID)
      .Field("localizations", &LocalizationForTextEditor::localizations)
      .Op("ChangeLanguage", &LocalizationForTextEditor::ChangeLanguage)
      .Op("SetDefaultText", &LocalizationForTextEditor::SetDefaultText);
}

void LocalizationForTextEditor::Awake() {
  ApplySceneTexts(localizations, uID);
}

void LocalizationForTextEditor::Start() {
  BindLabel();
}

void LocalizationForTextEditor::BindLabel() {
  // A label already bound, for instance through the registered field, wins over the one on this
  // object. If none is found, _text stays empty and the next call looks again.
  if (_text) return;
  if (engine::Text* label = gameObject().GetComponent<engine::Text>()) _text = label;
}

void LocalizationForTextEditor::ShowText(const std::string& text) {
  // The scene's changer may switch the language before this element's own Start, so
  // the label is bound on first use as well.
  BindLabel();
  if (engine::Text* label = _text.get()) label->text = text;
}

void LocalizationForTextEditor::ChangeLanguage() {
  if (const LanguagesForText* entry =
          FindLanguageEntry(localizations, GlobalSettings::Language())) {
    ShowText(entry->text);
  }
}

void LocalizationForTextEditor::ChangeObject() {
  BindLabel();
  NormaliseLabelRecord(localizations, uID);
}

void LocalizationForTextEditor::SetDefaultText() {
  if (localizations.languages.empty()) return;
  const LanguagesForText* english = FindLanguageEntry(localizations, Languages::en);
  // Unlike ShowText, this does not bind a label first, so without a bound one nothing is shown.
  if (english != nullptr && !english->text.empty() && _text) _text->text = english->text;
}

}  // namespace game
