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
  auto read = engine::nrbf::Read(std::span(data, size));
  if (!read) {
    if (read.error().message.empty() || read.error().place.empty()) std::abort();
    return 0;
  }
  if (read->end > size) std::abort();
  std::vector<std::uint8_t> once;
  if (!engine::nrbf::Write(read->graph, once)) std::abort();
  auto again = engine::nrbf::Read(once);
  if (!again || again->end != once.size()) std::abort();
  std::vector<std::uint8_t> twice;
  if (!engine::nrbf::Write(again->graph, twice) || twice != once) std::abort();
  return 0;
}
