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

  game::HintsDocument hints;
  if (game::ParseHintsTable(xml, hints).ok) {
    std::vector<game::PopUp> popUps(2);
    popUps[0].name = "Interact";
    game::LoadHintsTable(hints, popUps, quiet);
    game::WriteHintsTable(popUps);
  }
  game::TextsDocument texts;
  if (game::ParseTextsTable(xml, texts).ok) {
    game::LoadTextsTable(texts, {}, {}, quiet, game::TextsLoadMode::kSceneStart);
  }
  return 0;
}
