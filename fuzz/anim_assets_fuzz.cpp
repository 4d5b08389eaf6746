// Feeds arbitrary bytes to the animator controller and timeline readers: each
// returns an asset or one error, never a crash or a half-built asset.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/anim/animator_controller_loader.h"
#include "engine/anim/timeline_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view json(reinterpret_cast<const char*>(data), size);
  std::string error;
  bool controller = engine::ParseAnimatorController(json, "fuzz.json", error) != nullptr;
  if (!controller && error.empty()) std::abort();  // a refusal always says why
  error.clear();
  bool timeline = engine::ParseTimeline(json, "fuzz.json", error) != nullptr;
  if (!timeline && error.empty()) std::abort();
  return 0;
}
