#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// The 32 physics layers: a name for each (empty when unused) and the layer
// collision matrix (which layers touch which). Bodies only collide and trigger
// volumes only report when the matrix lets their two layers meet; queries are
// filtered by their own mask instead.
//
// The game's settings live in data/layers.json; the world loads them once at
// first use (see Layers()). Tests may build their own.
class LayerSettings {
 public:
  static constexpr int kCount = 32;

  // Every layer unnamed except the built-in ones, every pair colliding.
  LayerSettings();

  // Reads a layers file: {"layers": {"0": "Default", ...},
  // "ignore": [["Player", "Water"], ...]}. The "ignore" pairs (by name or index)
  // are the matrix entries that are off. On failure returns false, leaves this
  // unchanged and writes one message naming the file and the fault into *error.
  bool LoadFile(const std::string& path, std::string* error);
  bool LoadText(std::string_view json, const std::string& sourceName, std::string* error);

  // The name of `layer` ("" when unnamed or out of range).
  const std::string& Name(int layer) const;
  // The layer named `name`, or -1.
  int Index(std::string_view name) const;
  void SetName(int layer, std::string name);

  // Whether layers a and b collide (symmetric).
  bool Collides(int a, int b) const;
  void SetCollides(int a, int b, bool collide);
  // Bit i set when `layer` collides with layer i.
  uint32_t CollisionMask(int layer) const;

  // Grows whenever a name or the matrix changes, so worlds can refresh filters.
  uint32_t version() const { return version_; }

 private:
  std::array<std::string, kCount> names_;
  std::array<uint32_t, kCount> matrix_{};
  uint32_t version_ = 1;
};

// The process-wide settings, loaded from layers.json in the data folder on
// first use (built-in names only if the file is missing or bad, after one log
// line). Each world's physics starts from a copy of them.
LayerSettings& Layers();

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

  // The layer named `name` in Layers(), or -1.
  static int NameToLayer(std::string_view name);
  static std::string LayerToName(int layer);
  // Mask of the named layers; unknown names add nothing.
  static int GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace engine
