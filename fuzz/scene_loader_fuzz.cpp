// Feeds arbitrary bytes to the scene loader: it must either build the scene
// or give its one error, and leave no object behind when it fails.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/object_builder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  nlohmann::json doc = nlohmann::json::parse(data, data + size, nullptr, false);
  if (doc.is_discarded()) return 0;
  engine::WorldOptions options;
  options.clock = std::make_unique<engine::FixedStepClock>(1.0 / 60.0);
  engine::World world(std::move(options));
  auto roots = engine::BuildScene(doc, "fuzz.json");
  if (!roots) {
    if (!world.AllObjects().empty()) std::abort();  // a failed load must leave nothing
    return 0;
  }
  for (engine::GameObject* r : *roots) r->Awaken();
  world.Step(2);
  return 0;
}
