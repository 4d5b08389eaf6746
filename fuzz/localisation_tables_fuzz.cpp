// Feeds arbitrary bytes to both XML table readers and applies what they read:
// any outcome but a crash or a hang is fine.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "game/localisation/hints_table_xml.h"
#include "game/localisation/texts_table_xml.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view xml(reinterpret_cast<const char*>(data), size);
  game::LogSink quiet = [](const std::string&) {};

  if (engine::Result<game::HintsDocument> hints = game::ParseHintsTable(xml)) {
    std::vector<game::PopUp> popUps(2);
    popUps[0].name = "Interact";
    (void)game::LoadHintsTable(*hints, popUps, quiet);
    game::WriteHintsTable(popUps);
  }
  if (engine::Result<game::TextsDocument> texts = game::ParseTextsTable(xml)) {
    (void)game::LoadTextsTable(*texts, {}, {}, quiet, game::TextsLoadMode::kSceneStart);
  }
  return 0;
}
