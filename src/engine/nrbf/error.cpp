/*
 * Formats an error as text with the byte offset first.
 */
#include "engine/nrbf/error.h"

namespace engine::nrbf {

std::string Error::ToString() const {
  return "at byte " + std::to_string(offset) + ": " + message;
}

}  // namespace engine::nrbf
