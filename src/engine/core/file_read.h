#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "engine/core/result.h"

namespace engine {

// The most an authored data file (a scene, a prefab, a table, a controller)
// may hold. Real ones are a few hundred kilobytes; anything near this is a
// mistake, and refusing it up front keeps a bad file from eating the memory.
inline constexpr std::size_t kMaxDataFileBytes = 16u << 20;

// Reads the whole file at `path`, refusing more than `maxBytes`. Every data
// file goes through here, so a folder, an unreadable file or a huge one gives
// the same one error everywhere, never an exception or an abort:
//   "is a folder", "cannot be read: <reason>", "is too large (N bytes, at most M)".
// The error's place is `shownAs` (the name the caller's messages use, such as
// "scenes/Level.json"), or the path itself when that is empty.
Result<std::string> ReadDataFile(const std::filesystem::path& path, std::size_t maxBytes,
                                 const std::string& shownAs = {});

}  // namespace engine
