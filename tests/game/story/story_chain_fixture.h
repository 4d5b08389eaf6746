#pragma once

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_mesh_agent.h"
#include "game/ai/ai_controller.h"
#include "game/audio/audio_controller.h"
#include "story_street_fixture.h"

namespace game {

// The chained story test scene: a plant's lobby with Jo held by the wall and Johnny on
// his round, the control room behind a keypad door with the alarm, the main door to the
// yard and the final trigger out there. A continued game without a save: nothing is
// under way when a test begins.
class StoryChain : public StoryStreet {
 protected:
  void SetUp() override { Load("test/StoryChain"); }

  template <class T>
  T* On(const char* name) {
    engine::GameObject* o = engine::GameObject::Find(name);
    return o ? o->GetComponent<T>() : nullptr;
  }
  engine::GameObject* Obj(const char* name) { return engine::GameObject::Find(name); }
  FPSAnimatorController* Body() { return FPSAnimatorController::Instance(); }

  // Puts a body somewhere at once, as a respawn does, and lets physics see it.
  void Place(engine::GameObject& o, engine::Vector3 at) {
    if (auto* agent = o.GetComponent<engine::NavMeshAgent>())
      agent->Warp(at);
    else
      o.transform().position(at);
    Step(2);
  }
  void PlacePlayer(engine::Vector3 at) { Place(*Body()->PlayerObject(), at); }

  // Whether one of the audio service's sources plays `clip` now.
  bool Playing(const engine::AudioClip* clip) {
    AudioController* audio = AudioController::Instance();
    if (!audio || !clip) return false;
    for (const auto& s : audio->audioSources)
      if (s && s->gameObject().activeSelf() && s->clip.get() == clip && s->isPlaying()) return true;
    return false;
  }
  int PlayingCount(const engine::AudioClip* clip) {
    int n = 0;
    AudioController* audio = AudioController::Instance();
    for (const auto& s : audio->audioSources)
      if (s && s->gameObject().activeSelf() && s->clip.get() == clip && s->isPlaying()) ++n;
    return n;
  }
};

}  // namespace game
