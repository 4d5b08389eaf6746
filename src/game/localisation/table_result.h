#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "engine/core/result.h"

namespace game {

// The one failure message of every table loader: a missing file, broken XML and a
// node that names nothing all come back as this, so callers need no case analysis.
inline constexpr const char* kNodeNotFound = "Node not found.";

// A failed load: the message is always kNodeNotFound, the place says where and why
// for the authoring tools (callers may ignore it).
inline engine::Error NodeNotFound(std::string why) {
  return engine::Error{kNodeNotFound, std::move(why)};
}

// A failed write: the message says which file and why.
inline engine::Error WriteFailed(std::string why) {
  return engine::Error{std::move(why), {}};
}

// "line N" of a node for the authoring tools' messages; line 0 is one not known.
inline std::string LineName(std::size_t line) {
  return line == 0 ? std::string("line ?") : "line " + std::to_string(line);
}

// Where the tables' progress lines go (the debug log in the game, stderr in the tools).
using LogSink = std::function<void(const std::string& line)>;

}  // namespace game
