#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "game/localisation/table_result.h"

namespace game {

// Tables are small; anything larger than this is not a table and is refused before
// it is read into memory.
inline constexpr std::size_t kMaxTableFileBytes = 16u << 20;

// Reads the whole file into `out`. Fails (kNodeNotFound, with the reason in `detail`)
// for a missing, unreadable or oversized file.
TableResult ReadTableFile(const std::filesystem::path& path, std::string& out);

// Replaces `path` with `content` through a temporary file in the same folder, so a
// crash or a full disk leaves either the old table or the new one, never half of one.
TableResult WriteTableFile(const std::filesystem::path& path, const std::string& content);

}  // namespace game
