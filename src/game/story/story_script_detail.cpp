/*
 * Answers the quest scripts' common questions from the player's body, the storyline and the audio
 * controller. A missing singleton is an ordinary case here: the tests give false and the sound is
 * placed at a default position or not played. ReportOnce keeps its record of logged lines for the
 * life of the process.
 */
#include "game/story/story_script_detail.h"

#include <set>
#include <utility>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "game/audio/audio_controller.h"
#include "game/player/fps_animator_controller.h"
#include "game/story/storyline.h"

namespace game::detail {

bool IsPlayerBody(const engine::GameObject* object) {
  FPSAnimatorController* body = FPSAnimatorController::Instance();
  // The null test on object matters even after the body is found: without it a null object would
  // match a body whose PlayerObject() is null.
  return body && object && object == body->PlayerObject();
}

bool IsPlayerBody(const engine::Collider& other) {
  return IsPlayerBody(&other.gameObject());
}

bool QuestUnderWay(std::string_view questName) {
  Storyline* story = Storyline::Instance();
  return story && !questName.empty() && story->IsInActiveQuests(questName);
}

bool QuestDone(std::string_view questName) {
  Storyline* story = Storyline::Instance();
  return story && !questName.empty() && story->IsInCompletedeQuests(questName);
}

void PlayAtPlayer(const std::shared_ptr<engine::AudioClip>& clip, MixerGroup group) {
  AudioController* audio = AudioController::Instance();
  if (!clip || !audio) return;
  FPSAnimatorController* body = FPSAnimatorController::Instance();
  engine::Vector3 at = body ? body->transform().position() : engine::Vector3();
  audio->PlaySoundAtPosition(at, clip, group, 1.0f);
}

void ReportOnce(const engine::Component& script, std::string_view className,
                std::string_view what) {
  // Keyed by the component's id, which is unique within the process.
  static std::set<std::pair<int, std::string>> said;
  std::string line =
      std::string(className) + " '" + script.gameObject().name() + "': " + std::string(what);
  // The key is the id together with the whole line, so one component can still report two
  // different faults, and two components with the same object name each get their line.
  if (!said.emplace(script.GetInstanceID(), line).second) return;
  engine::Debug::Log(line);
}

}  // namespace game::detail
