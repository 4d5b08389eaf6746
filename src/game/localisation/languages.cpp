#include "game/localisation/languages.h"

namespace game {

std::string LanguageName(Languages language) {
  switch (language) {
    case Languages::en:
      return "en";
    case Languages::ru:
      return "ru";
    case Languages::es:
      return "es";
  }
  return std::to_string(static_cast<int>(language));
}

std::optional<Languages> LanguageFromName(std::string_view name) {
  for (Languages l : kAllLanguages) {
    if (LanguageName(l) == name) return l;
  }
  return std::nullopt;
}

}  // namespace game
