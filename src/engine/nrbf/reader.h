#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/core/result.h"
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

// One decoded message and where it ended in the input.
struct Message {
  Graph graph;
  // The bytes the message took, from the header to its message end record. What follows is
  // not read: the platform's own serializer stops there too, and real tools write files with
  // bytes after the end. Callers that care say so (bytes.size() - end).
  std::size_t end = 0;
};

// Decodes one MS-NRBF message (header to message end) into a graph. Reads the records an object
// graph is made of: libraries, the six class records, strings, the four array records,
// references, nulls and typed primitives; method calls and returns are refused. Every reference
// must name an object of the stream and the header's root must exist.
//
// bytes:  the stream; anything after its message end is left unread.
// limits: see ReadLimits.
// Returns the message, or the first problem found when the stream is truncated, oversized or
// malformed; the error's place is "byte N", the offset where the reader noticed it.
Result<Message> Read(std::span<const std::uint8_t> bytes, const ReadLimits& limits = {});

}  // namespace engine::nrbf
