#pragma once

#include <filesystem>
#include <string>

#include "engine/core/result.h"

namespace app {

// The environment variable naming the game's data folder, beside HUSHTOWN_DATA_DIR
// (the player's files).
inline constexpr const char* kGameDataVariable = "HUSHTOWN_GAME_DATA";

// The folder of the game's authored data: `option` (--game-data) when given, else
// $HUSHTOWN_GAME_DATA, else the data folder the build made. It must be a folder holding
// build.json, or it is one error naming the folder and what is wrong with it.
engine::Result<std::filesystem::path> ResolveGameData(const std::string& option);

// Resolves as above and makes the result the engine's data folder.
engine::Result<void> UseGameData(const std::string& option);

}  // namespace app
