/*
 * Looks up and completes the per-language entries of a label's record. NormaliseLabelRecord
 * assigns languages by position, while PrepareLabelRecord goes by the language already stored and
 * adds only what is absent.
 */
#include "game/localisation/text_records.h"

namespace game {

const LanguagesForText* FindLanguageEntry(const LocalizationForText& record, Languages language) {
  for (const LanguagesForText& entry : record.languages) {
    if (entry.language == language) return &entry;
  }
  return nullptr;
}

LanguagesForText* FindLanguageEntry(LocalizationForText& record, Languages language) {
  return const_cast<LanguagesForText*>(
      FindLanguageEntry(static_cast<const LocalizationForText&>(record), language));
}

void NormaliseLabelRecord(LocalizationForText& record, const std::string& uID) {
  for (std::size_t i = 0; i < record.languages.size(); ++i) {
    LanguagesForText& entry = record.languages[i];
    // The position overrides the stored language: entries in the wrong order keep their texts but
    // change language.
    entry.language = static_cast<Languages>(i);
    entry.langName = LanguageName(entry.language);
    if (entry.text.empty()) entry.text = entry.langName + " text";
  }
  record.instanceID = uID;
}

void PrepareLabelRecord(LocalizationForText& record, const std::string& uID) {
  if (!uID.empty()) record.instanceID = uID;
  record.languages.reserve(kLanguageCount);
  for (Languages language : kAllLanguages) {
    // A record holding only ru keeps it in front and gets the others appended in kAllLanguages
    // order, so the result need not follow that order.
    if (FindLanguageEntry(record, language) != nullptr) continue;
    record.languages.push_back({LanguageName(language), language, {}});
  }
  for (LanguagesForText& entry : record.languages) entry.langName = LanguageName(entry.language);
}

}  // namespace game
