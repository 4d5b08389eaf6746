#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

// The two file operations the save service needs, written so that no crash can cost a save.
namespace game {

// Replaces the file at `path` with `bytes`: writes them to "<path>.tmp" beside it, flushes that
// to the disk, renames it over `path` and flushes the folder, so that a crash at any moment
// leaves either the old file or the new one, never a torn one.
//
// flush: false skips the two flushes (benchmarks measure the work without the disk; the
//        rename still makes the replacement whole for every reader).
// error: receives what failed, with the system's reason; may be null.
// Returns false on failure, with the old file untouched.
bool WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                         bool flush, std::string* error);

enum class ReadFileStatus { Ok, Missing, TooLarge, Failed };

// Reads the whole file at `path` into `out`, refusing files longer than `maxBytes` before
// reading them. `error` (may be null) says what went wrong for TooLarge and Failed.
ReadFileStatus ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes,
                             std::vector<std::uint8_t>& out, std::string* error);

}  // namespace game
