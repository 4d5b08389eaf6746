#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/core/result.h"

namespace engine {

// The names of the 32 object layers (empty when unused). Objects sit on a
// layer by number; scene data and code may name it instead. The game's names
// live in data/layers.json beside the physics collision matrix.
class LayerNames {
 public:
  static constexpr int kCount = 32;

  // Every layer unnamed except the built-in ones.
  LayerNames();

  // Reads the "layers" map of a layers file: {"layers": {"0": "Default", ...}}.
  // A file without one keeps the built-in names; a bad one is one error naming
  // the file and the fault.
  static Result<LayerNames> FromText(std::string_view json, const std::string& sourceName);
  static Result<LayerNames> FromFile(const std::string& path);

  // The game's names, loaded from layers.json in the data folder on first use
  // (the built-in names only, after one log line, if it is missing or bad).
  static LayerNames& Game();

  // The name of `layer` ("" when unnamed or out of range).
  const std::string& Name(int layer) const;
  // The layer named `name`, or -1.
  int Index(std::string_view name) const;
  void SetName(int layer, std::string name);

 private:
  std::array<std::string, kCount> names_;
};

// Layer masks: bit i stands for layer i. A component field of this type
// reads {"value": bits} from scene data.
struct LayerMask {
  int value = 0;

  constexpr LayerMask() = default;
  constexpr LayerMask(int v) : value(v) {}  // NOLINT: masks read as plain ints
  constexpr operator int() const { return value; }

  // Built-in masks: every layer, and what rays hit by default (every layer but
  // 2, "Ignore Raycast").
  static constexpr int kAllLayers = ~0;
  static constexpr int kDefaultRaycastLayers = ~(1 << 2);
  static constexpr int kIgnoreRaycastLayer = 1 << 2;

  // The layer of the game's names called `name`, or -1.
  static int NameToLayer(std::string_view name);
  static std::string LayerToName(int layer);
  // Mask of the named layers; unknown names add nothing.
  static int GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace engine
