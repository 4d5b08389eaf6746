#pragma once

#include <functional>
#include <string>

namespace game {

// The one failure message of every table loader: a missing file, broken XML and a
// node that names nothing all come back as this, so callers need no case analysis.
inline constexpr const char* kNodeNotFound = "Node not found.";

// Outcome of reading or writing a localisation table.
struct TableResult {
  bool ok = true;
  std::string message;  // kNodeNotFound for a failed load; the write error for a failed save
  std::string detail;   // where and why, for the authoring tools; callers may ignore it

  explicit operator bool() const { return ok; }

  static TableResult Success() { return {}; }
  static TableResult NodeNotFound(std::string why) {
    return {false, kNodeNotFound, std::move(why)};
  }
  static TableResult WriteFailed(std::string why) { return {false, why, why}; }
};

// Where the tables' progress lines go (the debug log in the game, stderr in the tools).
using LogSink = std::function<void(const std::string& line)>;

}  // namespace game
