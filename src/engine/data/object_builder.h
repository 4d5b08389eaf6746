#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/result.h"
#include "engine/data/load_context.h"

namespace engine {

class GameObject;

// A scene file is refused past this size: the largest real one is well under
// a megabyte, and a runaway file must not take the memory with it.
inline constexpr std::size_t kMaxSceneBytes = 32u << 20;

// Builds dormant objects from scene data. An object node:
//   { "name": "Door", "tag": "Door", "layer": 0, "active": true,
//     "position": [x, y, z], "rotation": [ex, ey, ez] or {x, y, z, w}, "scale": [x, y, z],
//     "components": [ { "type": "AutomaticDoorSystem", "enabled": true, "field": value } ],
//     "children": [ ...nodes... ] }
// or a prefab instance:
//   { "prefab": "prefabs/door.json", "name": ..., "position": ..., "active": ...,
//     "components": [ { "type": "X", field overrides for the root's X } ],
//     "addComponents": [ { "type": "Y", fields } ],   new components on the root
//     "overrides": [ { "path": "Leaf/Left",            an object inside the prefab,
//                      "components": [ { "type": "X", field overrides for its X } ],
//                      "addComponents": [ { "type": "Y", fields } ] } ],
//     "children": [ ...further children... ] }
// An override's "path" runs from the prefab's root, whatever the instance is
// named ("" is the root itself); an override patches the first component of
// its type on that object. Reference fields in overrides resolve in the file
// that places the prefab, like the root's overrides. This is how one prefab
// is placed many times with its own settings (door IDs on the leaves, say).
// Errors name the file, the object path and the field (and, inside a prefab,
// the object that placed it). On error nothing the build made is left.

// Builds every root of a scene document ({"objects": [...]}) and resolves its
// references.
Result<std::vector<GameObject*>> BuildScene(const nlohmann::json& doc, const std::string& file,
                                            const BuildLimits& limits = {});

// Reads the scene file at `file` (relative to the data folder, at most
// kMaxSceneBytes) and builds it as BuildScene does.
Result<std::vector<GameObject*>> BuildSceneFile(const std::string& file,
                                                const BuildLimits& limits = {});

// Builds one object tree (a prefab's root node) and resolves its references
// inside it.
Result<GameObject*> BuildTree(const nlohmann::json& node, const std::string& file,
                              const BuildLimits& limits = {});

// Destroys dormant trees made by a load that is given up (no callbacks ran on them).
void DiscardDormant(const std::vector<GameObject*>& roots);

}  // namespace engine
