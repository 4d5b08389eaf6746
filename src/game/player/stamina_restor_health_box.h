#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/outline.h"
#include "game/player/i_interactive_object.h"

namespace game {

// A health box in the world: using it refills the player's stamina; it stays and
// can be used again. Its outline shows while the player is near.
// The interaction ray finds it as an interactive object and calls Use.
class StaminaRestorHealthBox : public engine::Component, public IInteractiveObject {
 public:
  int restoreValue = 100;
  std::shared_ptr<engine::AudioClip> restoreSound;
  engine::Ref<engine::Outline> outline;

  void Awake() override;
  void Start() override;
  void Use() override;
  void EnableOutline();
  void DisableOutline();
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace game
