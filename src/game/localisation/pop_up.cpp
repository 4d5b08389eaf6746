/*
 * Builds a hint's entries by stepping through kAllLanguages, so a language added there reaches
 * every newly built hint.
 */
#include "game/localisation/pop_up.h"

#include <utility>

namespace game {

PopUp::PopUp() : PopUp(std::string()) {}

PopUp::PopUp(std::string popUpName) : name(std::move(popUpName)) {
  displayedTexts.reserve(kLanguageCount);
  for (Languages language : kAllLanguages) {
    displayedTexts.push_back({LanguageName(language), language, {}});
  }
}

}  // namespace game
