#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
}

namespace game {

// The electro weapon's display stand. The weapon is released from it once per
// game: the preference "GunGenerated" remembers that it was, so a later play of
// the same game finds the stand gone (a new game clears the preferences).
class GunRotatorController : public engine::Component {
 public:
  // The preference that remembers the release.
  static constexpr const char* kGunGeneratedKey = "GunGenerated";

  engine::Ref<engine::GameObject> gun;
  engine::Ref<engine::GameObject> hologram;  // authored with the stand; nothing reads it
  engine::Ref<engine::GameObject> gunRotator;

  void Start() override;
  // Bound by authored events (the quest that hands the weapon over).
  void GenerateGun();
};

}  // namespace game
