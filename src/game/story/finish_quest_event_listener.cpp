/*
 * Starts a looping alarm from either of two triggers: the storyline's finish event with a matching
 * name, or a quest check made shortly after Start. Both end in StartPlayAlarm, which is also open
 * to scene events and holds the guard against a second loop.
 */
#include "game/story/finish_quest_event_listener.h"

#include <optional>

#include "engine/core/transform.h"
#include "engine/data/register.h"
#include "game/audio/audio_controller.h"
#include "game/story/story_script_detail.h"
#include "game/story/storyline.h"

namespace game {

ENGINE_REGISTER_COMPONENT(FinishQuestEventListener, "FinishQuestEventListener") {
  t.Field("audioClip", &FinishQuestEventListener::audioClip)
      .Field("comparedQuestName", &FinishQuestEventListener::comparedQuestName)
      .Field("afterRestartQuestName", &FinishQuestEventListener::afterRestartQuestName)
      .Op("StartPlayAlarm", &FinishQuestEventListener::StartPlayAlarm);
}

void FinishQuestEventListener::OnEnable() {
  Storyline::e_FinishQuestWithName.Subscribe(this, &FinishQuestEventListener::FinishQuestReaction);
}

void FinishQuestEventListener::OnDisable() {
  Storyline::e_FinishQuestWithName.Unsubscribe(this,
                                               &FinishQuestEventListener::FinishQuestReaction);
}

void FinishQuestEventListener::Start() {
  if (!audioClip)
    detail::ReportOnce(*this, "FinishQuestEventListener", "no alarm sound; it stays silent");
  Invoke([this] { AfterStartCheck(); }, kAfterStartDelay);
}

void FinishQuestEventListener::AfterStartCheck() {
  // The quest is looked up when the delay is over, not when it was set, so the answer reflects the
  // storyline at that later moment.
  if (detail::QuestUnderWay(afterRestartQuestName)) StartPlayAlarm();
}

void FinishQuestEventListener::FinishQuestReaction(std::string questName) {
  if (questName == comparedQuestName && audioClip) StartPlayAlarm();
}

void FinishQuestEventListener::StartPlayAlarm() {
  if (!audioClip || ringing_) return;
  AudioController* audio = AudioController::Instance();
  if (!audio) return;
  // The stop handle is let go on purpose: nothing silences the alarm but the scene's end.
  std::optional<FuncNSource> handle;
  audio->PlaySoundAtPosition(transform().position(), audioClip, MixerGroup::Scenery, handle, true,
                             1.0f);
  // Ringing is taken from the handle, not assumed. If the controller gave no source, the flag
  // stays false and a later trigger can try again.
  ringing_ = handle.has_value();
}

}  // namespace game
