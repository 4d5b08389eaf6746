#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class GameObject;
class Transform;
class LoadContext;

// Builds dormant objects from scene data. An object node:
//   { "name": "Door", "tag": "Door", "layer": 0, "active": true,
//     "position": [x, y, z], "rotation": [ex, ey, ez] or {x, y, z, w}, "scale": [x, y, z],
//     "components": [ { "type": "AutomaticDoorSystem", "enabled": true, "field": value } ],
//     "children": [ ...nodes... ] }
// or a prefab instance:
//   { "prefab": "prefabs/door.json", "name": ..., "position": ..., "active": ...,
//     "components": [ { "type": "X", field overrides for the root's X } ],
//     "children": [ ...further children... ] }
// Throws DataError naming file, object path and field.
GameObject* BuildObject(const nlohmann::json& node, Transform* parent, LoadContext& ctx);

// Builds every root of a scene document ({"objects": [...]}) and resolves its
// references. On error nothing it built is left.
std::vector<GameObject*> BuildScene(const nlohmann::json& doc, const std::string& file);

// Destroys dormant trees made by a failed load (no callbacks ran on them).
void DiscardDormant(const std::vector<GameObject*>& roots);

}  // namespace engine
