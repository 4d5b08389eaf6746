#pragma once

#include <cstddef>
#include <string>

namespace engine::nrbf {

// Why a stream could not be read or a graph could not be written.
struct Error {
  std::string message;     // what is wrong, in a sentence
  std::size_t offset = 0;  // byte offset in the stream where the reader noticed it

  // "at byte 17: ..." for read errors, the message alone for write errors.
  std::string ToString() const;
};

}  // namespace engine::nrbf
