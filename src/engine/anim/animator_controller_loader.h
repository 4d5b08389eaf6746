#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/animator_controller.h"

namespace engine {

// Reads an animator controller from its JSON text. `fileName` names the asset
// in messages and gives the controller its name. On any fault it returns none
// and sets `error` to one message naming the file, the place and the fault;
// a controller is never returned half-built. The format is described in
// data/animators/README.md.
std::shared_ptr<AnimatorController> ParseAnimatorController(std::string_view json,
                                                            std::string_view fileName,
                                                            std::string& error);

// The same from a file on disk (`path` is also the name used in messages).
std::shared_ptr<AnimatorController> LoadAnimatorControllerFile(const std::string& path,
                                                               std::string& error);

}  // namespace engine
