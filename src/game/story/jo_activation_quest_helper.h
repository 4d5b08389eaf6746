#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace game {

class AI_Controller;

// The spot that sets the town going: the first time the player walks into (or out of)
// its volume, the characters held at one place are let go and some objects disappear
// a few seconds later. The state is kept under `ID` in the preference store, so a
// reloaded game lets them go and hides the objects again, without the sound.
class JoActivationQuestHelper : public engine::Component {
 public:
  std::vector<engine::Ref<AI_Controller>> controlledAI;
  std::vector<engine::Ref<engine::GameObject>> controlledObjs;
  std::shared_ptr<engine::AudioClip> audioClip;  // optional
  bool unblocked = false;
  std::string ID = "JoUnblocked";

  static constexpr float kHideDelay = 3.5f;

  bool Unblocked() const { return unblocked; }
  void Unblocked(bool value);

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  void PlayerTouched(engine::Collider& other);
  engine::Routine HideLaterCor(engine::Ref<engine::GameObject> object);
};

}  // namespace game
