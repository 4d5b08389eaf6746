// Feeds arbitrary bytes to the MS-NRBF reader. Whatever it accepts must write back out, and what
// it writes must read again and write to the same bytes: a reader that lets through a graph the
// writer cannot encode, or an encoding that does not survive its own reader, is a finding too.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "engine/nrbf/reader.h"
#include "engine/nrbf/writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::nrbf::Error error;
  std::optional<engine::nrbf::Graph> graph = engine::nrbf::Read(std::span(data, size), &error);
  if (!graph) {
    if (error.message.empty() || error.offset > size) std::abort();
    return 0;
  }
  std::vector<std::uint8_t> once;
  if (!engine::nrbf::Write(*graph, once, &error)) std::abort();
  std::optional<engine::nrbf::Graph> again = engine::nrbf::Read(once, &error);
  if (!again) std::abort();
  std::vector<std::uint8_t> twice;
  if (!engine::nrbf::Write(*again, twice, &error) || twice != once) std::abort();
  return 0;
}
