#pragma once

// Reading a data file's JSON. For the data folder's own .cpp files; the
// public headers only see the forward header.

#include <cstddef>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/result.h"

namespace engine {

// Reads (at most `maxBytes`, through ReadDataFile) and parses the JSON file
// at `path`; errors are placed at `shownAs`. A parse error says the line and
// column, as the parser reports them.
Result<nlohmann::json> ReadJsonFile(const std::filesystem::path& path, std::size_t maxBytes,
                                    const std::string& shownAs);

}  // namespace engine
