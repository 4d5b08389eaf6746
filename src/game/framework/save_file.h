#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "engine/core/result.h"

// The two file operations the save service needs, written so that no crash can cost a save.
namespace game {

// Replaces the file at `path` with `bytes`: writes them to "<path>.tmp" beside it, flushes that
// to the disk, renames it over `path` and flushes the folder, so that a crash at any moment
// leaves either the old file or the new one, never a torn one.
//
// flush: false skips the two flushes (benchmarks measure the work without the disk; the
//        rename still makes the replacement whole for every reader).
// Returns what failed, with the system's reason; the old file is then untouched.
engine::Result<void> WriteFileAtomically(const std::filesystem::path& path,
                                         std::span<const std::uint8_t> bytes, bool flush);

// What ReadWholeFile found.
struct FileBytes {
  enum class State {
    Read,      // `bytes` holds the whole file
    Missing,   // there is no file
    TooLarge,  // the file is longer than the limit; nothing was read
  };
  State state = State::Read;
  std::vector<std::uint8_t> bytes;
  std::uintmax_t size = 0;  // the file's length (Read, TooLarge)
};

// Reads the whole file at `path`, refusing files longer than `maxBytes` before reading them.
// An error means the file is there but could not be read (no permission, not a regular file, an
// I/O error part way): the file may well be sound and the fault passing, so callers must leave
// it where it is. A file that shrinks while it is read is returned as it was read.
engine::Result<FileBytes> ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes);

}  // namespace game
