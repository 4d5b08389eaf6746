#include "game/localisation/languages.h"

#include "engine/core/application.h"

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

Languages DeviceLanguage() {
  switch (engine::Application::systemLanguage()) {
    case engine::SystemLanguage::Russian:
      return Languages::ru;
    case engine::SystemLanguage::Spanish:
      return Languages::es;
    default:
      return Languages::en;
  }
}

}  // namespace game
