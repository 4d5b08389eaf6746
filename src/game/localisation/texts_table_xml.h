#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/localisation/table_result.h"
#include "game/localisation/text_records.h"

namespace game {

// File name of the labels' table, appended to its folder.
inline constexpr const char* kTextsTableFile = "/texts_multilanguage.xml";

// A labels table as read from XML, before it is applied to the labels' records.
struct TextsDocument {
  struct Language {
    std::optional<std::string> language;
    std::string text;
    std::size_t line = 0;  // of the node in the file, for the tools' messages (LineName)
  };
  struct Label {
    std::optional<std::string> id;
    std::vector<Language> languages;
    std::size_t line = 0;
  };
  bool rootFound = false;  // the root element is ArrayOfLocalizationForText
  std::vector<Label> labels;
};

// A label as the loader sees it: its record, and how it shows a text at once.
struct LabelSlot {
  LocalizationForText* record = nullptr;
  std::function<void(const std::string& text)> showText;  // may be empty
};

// Reads the structure of a labels table; fails only for text that is not XML.
engine::Result<TextsDocument> ParseTextsTable(std::string_view xml);
// The same on a text the caller gives up: it is parsed where it lies, without a copy.
engine::Result<TextsDocument> ParseTextsTable(std::string&& xml);

// The records in the exchange format: declaration, UTF-8, indented; ids and texts only.
std::string WriteTextsTable(const std::vector<const LocalizationForText*>& records);

// How strictly a table is applied.
enum class TextsLoadMode {
  // The authoring import: every id must name a record and a label, or the load fails.
  kAuthoring,
  // The game at scene start: one table serves every scene, so ids of other scenes'
  // labels are passed over; every other rule is the authoring one.
  kSceneStart,
};

// Applies a read table to the records: records and labels matched by id, entries by
// their language attribute; after each text the label shows its English text. Fails
// with kNodeNotFound at a label without an id, an unknown id (at its first Language),
// a Language without a language or naming no entry, and a record without English;
// what was assigned before stays. Each loaded text is logged, then
// "Text localizations are loaded!!!".
engine::Result<void> LoadTextsTable(const TextsDocument& document,
                                    const std::vector<LocalizationForText*>& records,
                                    const std::vector<LabelSlot>& labels, const LogSink& log,
                                    TextsLoadMode mode = TextsLoadMode::kAuthoring);

// Reads `path` and applies it, as above; a missing or broken file is kNodeNotFound.
engine::Result<void> LoadTextsTableFile(const std::filesystem::path& path,
                                        const std::vector<LocalizationForText*>& records,
                                        const std::vector<LabelSlot>& labels, const LogSink& log,
                                        TextsLoadMode mode = TextsLoadMode::kAuthoring);

// Writes the records to `path`, replacing it whole; logs "Saved!!!" on success.
engine::Result<void> SaveTextsTableFile(const std::filesystem::path& path,
                                        const std::vector<const LocalizationForText*>& records,
                                        const LogSink& log);

}  // namespace game
