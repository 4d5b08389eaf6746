#pragma once

#include <string>

#include "engine/core/result.h"

namespace app {

// Loads the scene the command line names: empty is build index 0, digits are a build
// index, anything else a scene name. An index beyond any the build list can hold is
// refused as it was written, not as the number it would wrap to.
engine::Result<void> LoadStartScene(const std::string& scene);

}  // namespace app
