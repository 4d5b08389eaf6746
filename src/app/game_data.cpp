/*
 * Chooses the game data folder and makes it the application's data path. The option wins, then the
 * environment variable, then the path already set in the application. The chosen folder is checked
 * in steps, each with its own message, and a bad choice is an error: it does not fall through to
 * the next source.
 */
#include "game_data.h"

#include <cstdlib>
#include <system_error>

#include "engine/core/application.h"

namespace app {

namespace fs = std::filesystem;

engine::Result<fs::path> ResolveGameData(const std::string& option) {
  fs::path folder = option;
  // Kept beside the folder so that an error names the setting to correct.
  std::string from = "--game-data";
  if (folder.empty()) {
    const char* variable = std::getenv(kGameDataVariable);
    // A variable set to an empty string counts as unset.
    if (variable != nullptr && *variable != '\0') {
      folder = variable;
      from = std::string("$") + kGameDataVariable;
    } else {
      folder = engine::Application::dataPath();
      from = "the built data folder";
    }
  }
  std::error_code ec;
  const fs::file_status status = fs::status(folder, ec);
  if (!fs::exists(status)) {
    return engine::MakeError("the game data folder " + folder.string() + " (" + from +
                             ") does not exist");
  }
  if (!fs::is_directory(status)) {
    return engine::MakeError("the game data folder " + folder.string() + " (" + from +
                             ") is not a folder");
  }
  if (!fs::is_regular_file(folder / "build.json", ec)) {
    return engine::MakeError("the game data folder " + folder.string() + " (" + from +
                             ") holds no build.json: it is not a copy of the game's data");
  }
  return folder;
}

engine::Result<void> UseGameData(const std::string& option) {
  engine::Result<fs::path> folder = ResolveGameData(option);
  // On an error the data path is left as it was.
  if (!folder) return folder.error();
  engine::Application::dataPath(*folder);
  return {};
}

}  // namespace app
