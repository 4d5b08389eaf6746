#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// The game's languages. The value names are the stored and exchanged form of a
// language (preferences, XML tables), so they must never be renamed.
enum class Languages : int { en = 0, ru = 1, es = 2 };

inline constexpr Languages kAllLanguages[] = {Languages::en, Languages::ru, Languages::es};

// Tables are sized and languages stepped through by this count, never by a literal 3.
inline constexpr std::size_t kLanguageCount = std::size(kAllLanguages);

// "en", "ru", "es"; a number with no name reads as its decimal digits ("3").
std::string LanguageName(Languages language);

// The device's language when the game has it, else English: what a first run starts in.
Languages DeviceLanguage();

// The language whose name is exactly `name` (case-sensitive), or none.
std::optional<Languages> LanguageFromName(std::string_view name);

}  // namespace game
