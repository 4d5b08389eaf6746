#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/component.h"

namespace game {

// A 128-bit globally unique identifier.
struct Guid {
  std::array<std::uint8_t, 16> bytes{};

  // A random (version 4) identifier.
  static Guid NewGuid();
  // 32 lowercase hexadecimal digits in groups of 8-4-4-4-12 separated by hyphens.
  std::string ToString() const;
  bool operator==(const Guid&) const = default;
};

// Gives a scene object a stable unique id, the key of its progress in the preference store.
// An authoring aid: the id is generated once in the editor and then kept in the scene data.
class ObjectID : public engine::Component {
 public:
  Guid uID;
  std::string id;

  // Gives the object a new random id, unless it already has one.
  void GenerateID();
};

}  // namespace game
