// Feeds arbitrary bytes to the save file decoder. A tree it accepts must encode and decode
// again to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "game/framework/save_records_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  game::SaveData tree;
  std::string error;
  if (!game::DecodeSaveData(std::span(data, size), tree, &error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  std::vector<std::uint8_t> once, twice;
  if (!game::EncodeSaveData(tree, once, &error)) std::abort();
  game::SaveData again;
  if (!game::DecodeSaveData(once, again, &error)) std::abort();
  if (!game::EncodeSaveData(again, twice, &error) || twice != once) std::abort();
  return 0;
}
