#include "game/localisation/languages.h"

#include "engine/core/application.h"

namespace game {

namespace {

// The names of the named languages, empty for a number without one. A view, because
// the loaders ask it for every entry of a table.
std::string_view NameOf(Languages language) {
  switch (language) {
    case Languages::en:
      return "en";
    case Languages::ru:
      return "ru";
    case Languages::es:
      return "es";
  }
  return {};
}

}  // namespace

std::string LanguageName(Languages language) {
  const std::string_view name = NameOf(language);
  return name.empty() ? std::to_string(static_cast<int>(language)) : std::string(name);
}

std::optional<Languages> LanguageFromName(std::string_view name) {
  for (Languages l : kAllLanguages) {
    if (NameOf(l) == name) return l;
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
