#pragma once

#include "engine/core/component.h"

namespace game {

// A trigger volume of the level that offers an interstitial when the player
// walks in or out, unless the guards are after the player or catching them.
class AdsTriggerHelper : public engine::Component {
 public:
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  static void Offer(engine::Collider& other);
};

}  // namespace game
