#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/result.h"
#include "engine/nrbf/graph.h"

namespace engine::nrbf {

// Encodes the objects reachable from graph.root() as one MS-NRBF message, laid out the way the
// .NET binary serializer lays out its own: the header, then objects breadth first from the root,
// each library just before the first record that names it, each string inline where it is first
// met and referenced after that, class metadata written once per class layout and reused by
// ClassWithId, runs of null elements folded into ObjectNull / ObjectNullMultiple256 /
// ObjectNullMultiple, and the message end. Object ids are given out in the order objects are
// first met (the root is 1), so equal graphs give equal bytes whatever ids they were built with.
//
// graph: the objects to write; unreachable objects are left out.
// out:   receives the bytes (replaced, not appended to), so that a caller writing often reuses
//        one buffer.
// Returns the reason when the graph cannot be written (a dangling reference, a value that does
// not match its declared member type, element counts that do not match the lengths); `out` is
// then unspecified.
Result<void> Write(const Graph& graph, std::vector<std::uint8_t>& out);

}  // namespace engine::nrbf
