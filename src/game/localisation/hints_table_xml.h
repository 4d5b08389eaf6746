#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/localisation/pop_up.h"
#include "game/localisation/table_result.h"

namespace game {

// File names of the two hint tables, appended to their folder.
inline constexpr const char* kHintsTableFile = "/hints_multilanguage.xml";
inline constexpr const char* kMenuHintsTableFile = "/menu_hints_multilanguage.xml";

// A hints table as read from XML, before it is applied to a table of hints: absent
// attributes are kept as none so the loader can fail at the very node the old
// authoring tools failed at.
struct HintsDocument {
  struct Hint {
    std::optional<std::string> language;
    std::string text;
    std::size_t line = 0;  // of the node in the file, for the tools' messages (LineName)
  };
  struct PopUp {
    std::optional<std::string> name;
    std::vector<Hint> hints;
    std::size_t line = 0;
  };
  bool rootFound = false;  // the root element is ArrayOfPopUp
  std::vector<PopUp> popUps;
};

// Reads the structure of a hints table; fails only for text that is not XML.
engine::Result<HintsDocument> ParseHintsTable(std::string_view xml);
// The same on a text the caller gives up: it is parsed where it lies, without a copy.
engine::Result<HintsDocument> ParseHintsTable(std::string&& xml);

// The table in its exchange format: declaration, UTF-8, indented; names and texts only.
std::string WriteHintsTable(const std::vector<game::PopUp>& popUps);

// Applies a read table to `popUps`: hints matched by name (an unknown name is appended),
// entries matched by their language attribute. Fails with kNodeNotFound at a PopUp
// without a name or a Hint whose language names no entry; what was assigned before
// stays. Logs "xmlNodeList.Count < popUps.Count" when the file holds fewer hints than
// the table, and "Hints are loaded!!!" on success.
engine::Result<void> LoadHintsTable(const HintsDocument& document, std::vector<game::PopUp>& popUps,
                                    const LogSink& log);

// Reads `path` and applies it, as above; a missing or broken file is kNodeNotFound.
engine::Result<void> LoadHintsTableFile(const std::filesystem::path& path,
                                        std::vector<game::PopUp>& popUps, const LogSink& log);

// Writes the table to `path`, replacing it whole; logs "Hints are saved!!!" on success.
engine::Result<void> SaveHintsTableFile(const std::filesystem::path& path,
                                        const std::vector<game::PopUp>& popUps, const LogSink& log);

}  // namespace game
