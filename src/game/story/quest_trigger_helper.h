#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace game {

// A place in the level that moves the story on when the player walks in: it starts one
// or two quests and then finishes one. It stays armed; walking in again is harmless,
// because a quest under way does not start twice and one not under way does not
// finish. Its sound marks only the first start of its quest.
class QuestTriggerHelper : public engine::Component {
 public:
  std::string questNameForStart;  // empty: the trigger does nothing at all
  std::string secondQuestNameForStart;
  std::string questNameForFinish;
  std::shared_ptr<engine::AudioClip> audioClip;  // optional

  void StartQuest();
  void FinishQuest();

  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
