#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/layers.h"
#include "engine/core/result.h"

namespace engine {

// Which of the 32 layers collide with which (the layer collision matrix).
// Bodies only collide and trigger volumes only report when the matrix lets
// their two layers meet; queries are filtered by their own mask instead.
//
// The game's matrix lives in data/layers.json beside the layer names; each
// world's physics starts from a copy of it. Tests may build their own.
class CollisionMatrix {
 public:
  static constexpr int kCount = LayerNames::kCount;

  // Every pair colliding.
  CollisionMatrix();

  // Reads the "matrix" of a layers file: 32 rows of 32 characters, '1' where
  // the row's layer and the column's collide. Rows are checked for symmetry:
  // a one-sided entry would make collisions depend on which body comes first.
  // A file without a matrix lets every pair collide; a bad one is one error
  // naming the file and the fault.
  static Result<CollisionMatrix> FromText(std::string_view json, const std::string& sourceName);
  static Result<CollisionMatrix> FromFile(const std::string& path);

  // The game's matrix, loaded from layers.json in the data folder on first use
  // (every pair colliding, after one log line, if the file is missing or bad).
  static const CollisionMatrix& Game();

  // Whether layers a and b collide (symmetric).
  bool Collides(int a, int b) const;
  void SetCollides(int a, int b, bool collide);
  // Bit i set when `layer` collides with layer i.
  uint32_t CollisionMask(int layer) const;

  // Grows whenever the matrix changes, so worlds can refresh their filters.
  uint32_t version() const { return version_; }

 private:
  std::array<uint32_t, kCount> matrix_{};
  uint32_t version_ = 1;
};

}  // namespace engine
