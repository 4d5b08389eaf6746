/*
 * Builds an object's path by walking up its parents, putting each name in front; a root object
 * gives its bare name.
 */
#include "game/scene_check/scene_finding.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace game {

std::string ObjectPath(const engine::GameObject& object) {
  std::string path = object.name();
  for (const engine::Transform* up = object.transform().parent(); up; up = up->parent())
    path = up->gameObject().name() + "/" + path;
  return path;
}

}  // namespace game
