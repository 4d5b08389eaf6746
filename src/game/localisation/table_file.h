#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "game/localisation/table_result.h"

namespace game {

// Tables are text; anything larger than this is not a table and is refused before it
// is read into memory. A table of 200,000 hints in three languages fits.
inline constexpr std::size_t kMaxTableFileBytes = 64u << 20;

// The whole file, read by the engine's data file reader. Fails (kNodeNotFound, with
// the file and the reason in the place) for a missing, unreadable or oversized file and
// for a folder.
engine::Result<std::string> ReadTableFile(const std::filesystem::path& path);

// Replaces `path` with `content` through a temporary file in the same folder, so a
// crash or a full disk leaves either the old table or the new one, never half of one.
engine::Result<void> WriteTableFile(const std::filesystem::path& path, const std::string& content);

// One table file to write and what goes into it.
struct TableFileContent {
  std::filesystem::path path;
  std::string content;
};

// Replaces all of `files` or none of them: every temporary file is written and flushed
// first, and only when all are on the disk are they renamed over the tables.
engine::Result<void> WriteTableFiles(const std::vector<TableFileContent>& files);

}  // namespace game
