#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "game/localisation/text_records.h"

namespace game {

// Sits on an interface label and holds the label's texts in every language; shows the
// current language's text when asked. Its texts come from the scene's texts table
// when it wakes, matched by `uID`.
class LocalizationForTextEditor : public engine::Component {
 public:
  engine::Ref<engine::Text> _text;    // the label written into; the one on this object by default
  std::string uID;                    // the label's id in the texts table, unique per scene
  LocalizationForText localizations;  // the label's texts; shared with the scene's changer

  void Awake() override;
  void Start() override;

  // Shows the text of GlobalSettings::Language(); without an entry for it the label
  // keeps what it shows.
  void ChangeLanguage();

  // Authoring: binds the label, numbers and names the entries, marks empty texts
  // ("ru text") and makes the record's id the uID.
  void ChangeObject();
  // Authoring: shows the English text, when there is one.
  void SetDefaultText();

  // Writes `text` into the label, binding the one on this object if none is bound.
  void ShowText(const std::string& text);

 private:
  void BindLabel();
};

}  // namespace game
