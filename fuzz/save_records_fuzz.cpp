// Feeds arbitrary bytes to the save file decoder. A tree it accepts must encode and decode
// again to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "game/framework/save_records_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto tree = game::DecodeSaveData(std::span(data, size));
  if (!tree) {
    if (tree.error().message.empty()) std::abort();
    return 0;
  }
  std::vector<std::uint8_t> once, twice;
  if (!game::EncodeSaveData(tree->data, once)) std::abort();
  auto again = game::DecodeSaveData(once);
  if (!again || again->trailingBytes != 0) std::abort();
  if (!game::EncodeSaveData(again->data, twice) || twice != once) std::abort();
  return 0;
}
