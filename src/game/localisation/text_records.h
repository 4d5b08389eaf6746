#pragma once

#include <string>
#include <vector>

#include "game/localisation/languages.h"

namespace game {

// One text of one interface label in one language.
struct LanguagesForText {
  std::string langName;  // the name of `language`; kept in step by ChangeObject, never exported
  Languages language = Languages::en;
  std::string text;  // what the label shows in that language; may hold line breaks
};

// All texts of one interface label. The label component owns it; the scene's
// language changer refers to the very same record so an import reaches the label.
struct LocalizationForText {
  std::string instanceID;                   // equals the owning label's uID once normalised
  std::vector<LanguagesForText> languages;  // one entry per language, in Languages order
};

// The first entry of `record` for `language`, or nullptr.
const LanguagesForText* FindLanguageEntry(const LocalizationForText& record, Languages language);
LanguagesForText* FindLanguageEntry(LocalizationForText& record, Languages language);

// Authoring normalisation of one label's record: entries numbered by position with
// their names, empty texts replaced by the visible marker "<lang> text", and the
// identifier made equal to `uID`.
void NormaliseLabelRecord(LocalizationForText& record, const std::string& uID);

// Run-time preparation of a label whose record came from scene data with only its
// uID: gives it that identifier and one entry per language, so the texts table can
// be applied. Existing entries and texts are kept; nothing becomes a marker text.
void PrepareLabelRecord(LocalizationForText& record, const std::string& uID);

}  // namespace game
