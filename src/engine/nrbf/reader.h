#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "engine/nrbf/error.h"
#include "engine/nrbf/graph.h"

namespace engine::nrbf {

// Bounds on what one stream may make the reader hold. Every length, count and id in a stream is
// checked against the bytes left and against these before anything is allocated for it, so a
// hostile stream costs at most a small multiple of its own size.
struct ReadLimits {
  std::size_t maxInputBytes = 16u << 20;  // streams longer than this are refused outright
  std::size_t maxObjects = 1u << 20;      // strings, class instances, arrays and libraries
  std::size_t maxValues = 1u << 21;       // member values and array elements, all together
  std::size_t maxStringBytes = 1u << 20;  // one string, class name or member name
  std::int32_t maxMembers = 4096;         // members of one class
  std::int32_t maxArrayLength = 1 << 21;  // elements of one array (all dimensions)
  std::int32_t maxRank = 32;              // dimensions of one array
  int maxDepth = 64;                      // records nested inside member values
};

// Decodes one MS-NRBF message (header to message end, nothing after it) into a graph. Reads the
// records an object graph is made of: libraries, the six class records, strings, the four array
// records, references, nulls and typed primitives; method calls and returns are refused. Every
// reference must name an object of the stream and the header's root must exist.
//
// bytes:  the whole stream.
// error:  receives the first problem found, with its byte offset; may be null.
// limits: see ReadLimits.
// Returns the graph, or nothing when the stream is truncated, oversized or malformed.
std::optional<Graph> Read(std::span<const std::uint8_t> bytes, Error* error = nullptr,
                          const ReadLimits& limits = {});

}  // namespace engine::nrbf
