#pragma once

#include "engine/core/component.h"

namespace engine {
class Collider;
}

namespace game {

// A probe volume over one inside area. The indoor detector keeps it switched
// off and turns it on for a few seconds at a time; while on, it notes whether
// the player's body is inside.
class TriggerPlayerCheck : public engine::Component {
 public:
  bool playerFinded = false;

  // The detector's verdict from this volume: indoors exactly when it holds the player.
  void PlayerFinded();

  void OnEnable() override { playerFinded = false; }
  void OnDisable() override { playerFinded = false; }
  void OnTriggerEnter(engine::Collider& other) override { NoteBody(other); }
  void OnTriggerStay(engine::Collider& other) override { NoteBody(other); }

 private:
  void NoteBody(engine::Collider& other);
};

// Whether a collider belongs to the player's body (its own object, or the
// object of the body it moves with).
bool IsPlayerBody(const engine::Collider& collider);

}  // namespace game
