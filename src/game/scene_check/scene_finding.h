#pragma once

#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace game {

// One thing a scene gets wrong about what the code relies on: the object it is about (its
// path from the scene root, or the component that looks for something the scene lacks) and
// what is wrong, in a sentence an author can act on.
struct SceneFinding {
  std::string path;
  std::string what;
};

using SceneFindings = std::vector<SceneFinding>;

// "Office/Lobby/OfficeGuard1": the names from the root down to the object.
std::string ObjectPath(const engine::GameObject& object);

}  // namespace game
