#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/result.h"

namespace engine {

// The scenes of the build, by build index, from `dataFolder`/build.json
// ({"scenes": ["MainMenu", "Game"]}). Anything else in the file (a number in
// the list, a name listed twice, broken JSON, no file) is one error naming
// the file: a list read wrong would shift every build index after it.
Result<std::vector<std::string>> ReadBuildList(const std::filesystem::path& dataFolder);

}  // namespace engine
