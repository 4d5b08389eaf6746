/*
 * Compares hint and label tables with the names in use and with a font, and collects what is wrong
 * as lines of text. CheckTables first reports used names that a table lacks, then passes the texts
 * of each record to CheckTexts. That template serves hints and labels alike because both kinds of
 * entry carry a language and a text. The tables are only read, and findings follow the order of
 * the input.
 */
#include "game/localisation/table_check.h"

#include <set>

#include "game/localisation/hint_table.h"

namespace game {

namespace {

const char* LanguageTitle(Languages language) {
  switch (language) {
    case Languages::en:
      return "English";
    case Languages::ru:
      return "Russian";
    case Languages::es:
      return "Spanish";
  }
  return "?";
}

// Findings about the texts of one hint or label, whatever the record type.
template <typename Entry>
void CheckTexts(const std::string& subject, const std::vector<Entry>& entries,
                const FontCoverage* font, std::vector<std::string>& findings) {
  for (Languages language : kAllLanguages) {
    const Entry* found = nullptr;
    for (const Entry& entry : entries) {
      if (entry.language == language) {
        found = &entry;
        break;
      }
    }
    // The first entry of a language decides: a second one with a real text does not make up for an
    // empty first. The font check below reads duplicates too.
    if (found == nullptr || IsMissingText(found->text)) {
      findings.push_back(subject + " has no " + LanguageTitle(language) + " text");
    }
  }
  if (font == nullptr) return;
  for (const Entry& entry : entries) {
    for (const UncoveredCharacter& c : FindUncoveredCharacters(*font, entry.text)) {
      findings.push_back(subject + " (" + LanguageName(entry.language) + "): " +
                         (c.invalidUtf8
                              ? std::string("text is not valid UTF-8")
                              : DescribeCodePoint(c.codePoint) + " is not in the text font"));
    }
  }
}

}  // namespace

bool IsMissingText(const std::string& text) {
  if (text.empty()) return true;
  for (Languages language : kAllLanguages) {
    const std::string name = LanguageName(language);
    // The marker of any language counts, whichever entry holds it, so "ru text" in a Spanish entry
    // is missing as well. The comparison is exact: "ru text!" is a real text.
    if (text == name + "_text" || text == name + " text") return true;
  }
  return false;
}

std::vector<std::string> CheckTables(const std::vector<HintTableToCheck>& hintTables,
                                     const LabelTableToCheck& labelTable,
                                     const FontCoverage* font) {
  std::vector<std::string> findings;
  for (const HintTableToCheck& table : hintTables) {
    static const std::vector<PopUp> kNone;
    // A null table counts as an empty one, so each name used from it is reported missing. Both
    // branches have the same const type, which binds the reference without a copy.
    const std::vector<PopUp>& popUps = table.popUps ? *table.popUps : kNone;
    std::set<std::string> reported;
    for (const NameUse& use : table.usedNames) {
      if (FindHint(popUps, use.name) != nullptr) continue;
      // One line per missing name and table, naming its first user: if A and B both need x, only A
      // is mentioned. The set starts anew for each table, so x can be reported again for the next
      // one.
      if (!reported.insert(use.name).second) continue;
      findings.push_back(table.file + ": hint \"" + use.name + "\" used by " + use.usedBy +
                         " is missing");
    }
    for (const PopUp& popUp : popUps) {
      CheckTexts(table.file + ": hint \"" + popUp.name + "\"", popUp.displayedTexts, font,
                 findings);
    }
  }
  static const std::vector<LocalizationForText> kNoLabels;
  const std::vector<LocalizationForText>& labels =
      labelTable.labels ? *labelTable.labels : kNoLabels;
  std::set<std::string> reported;
  for (const NameUse& use : labelTable.usedIds) {
    bool present = false;
    for (const LocalizationForText& record : labels) present |= record.instanceID == use.name;
    // The id enters `reported` only when no record has it, because || stops at `present`.
    if (present || !reported.insert(use.name).second) continue;
    findings.push_back(labelTable.file + ": label \"" + use.name + "\" of " + use.usedBy +
                       " is missing");
  }
  for (const LocalizationForText& record : labels) {
    CheckTexts(labelTable.file + ": label \"" + record.instanceID + "\"", record.languages, font,
               findings);
  }
  return findings;
}

}  // namespace game
