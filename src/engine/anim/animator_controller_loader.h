#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/animator_controller.h"
#include "engine/core/result.h"

namespace engine {

// Reads an animator controller from its JSON text. `fileName` names the asset
// in messages and gives the controller its name. On any fault it returns one
// error whose place is the file and whose message names the place within it and
// the fault; a controller is never returned half-built. The format is described
// in data/animators/README.md.
Result<std::shared_ptr<AnimatorController>> ParseAnimatorController(std::string_view json,
                                                                    std::string_view fileName);

// The same from a file on disk (`path` is also the name used in messages).
Result<std::shared_ptr<AnimatorController>> LoadAnimatorControllerFile(const std::string& path);

}  // namespace engine
