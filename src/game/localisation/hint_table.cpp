/*
 * Searches and rewrites a plain list of hints in place; names are compared exactly and the first
 * match wins.
 */
#include "game/localisation/hint_table.h"

namespace game {

PopUp* FindHint(std::vector<PopUp>& popUps, std::string_view name) {
  for (PopUp& popUp : popUps) {
    if (popUp.name == name) return &popUp;
  }
  return nullptr;
}

const PopUp* FindHint(const std::vector<PopUp>& popUps, std::string_view name) {
  for (const PopUp& popUp : popUps) {
    if (popUp.name == name) return &popUp;
  }
  return nullptr;
}

void SelectHintTexts(std::vector<PopUp>& popUps, Languages language) {
  for (PopUp& popUp : popUps) {
    for (const DisplayedText& entry : popUp.displayedTexts) {
      if (entry.language == language) {
        popUp.displayedText = entry.text;
        break;
      }
    }
  }
}

void ReplaceEmptyStrings(std::vector<PopUp>& popUps) {
  for (PopUp& popUp : popUps) {
    // Entries beyond the language count are dropped and absent ones are added. A text stays at its
    // position and takes that position's language, whatever language it carried before.
    popUp.displayedTexts.resize(kLanguageCount);
    for (std::size_t i = 0; i < popUp.displayedTexts.size(); ++i) {
      DisplayedText& entry = popUp.displayedTexts[i];
      entry.language = static_cast<Languages>(i);
      entry.langName = LanguageName(entry.language);
      if (entry.text.empty()) entry.text = entry.langName + "_text";
    }
  }
}

}  // namespace game
