#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace game {

// An alarm that goes off where it stands when a given quest finishes and then rings
// for the rest of the scene. After a reload the quest that set it off is long finished
// and its event never comes again, so a follow-up quest under way at the scene's start
// means the alarm is already ringing: it starts again a second after the start.
class FinishQuestEventListener : public engine::Component {
 public:
  std::shared_ptr<engine::AudioClip> audioClip;  // the alarm, looped
  std::string comparedQuestName;
  std::string afterRestartQuestName;

  static constexpr float kAfterStartDelay = 1;

  void AfterStartCheck();
  void FinishQuestReaction(std::string questName);
  void StartPlayAlarm();
  bool Ringing() const { return ringing_; }

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  // One alarm is enough: a second start (a repeatable quest finishing again) would lay
  // a second loop over the first.
  bool ringing_ = false;
};

}  // namespace game
