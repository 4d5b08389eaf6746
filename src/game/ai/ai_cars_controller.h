#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class AudioClip;
class AudioSource;
class Transform;
}  // namespace engine

namespace game {

// A vehicle of the street traffic: once its generator lets it go it drives
// straight ahead along its own forward axis at a constant speed, heeding
// nobody, until its life time is up and it is gone. Its engine hum is the
// looping clip of its own audio source.
class AICarsController : public engine::Component {
 public:
  engine::Ref<engine::Transform> _transform;
  std::shared_ptr<engine::AudioClip> engineSound;  // the source plays its own clip
  engine::Ref<engine::AudioSource> aSource;
  bool autoMove = false;
  float velocity = 10;  // m/s
  float distToPlayerForHearingEngine =
      100;  // m, kept for the data; the source's roll-off does this

  // Destroys the vehicle's object `time` seconds of game time from now.
  void AutoDestroy(float time = 30.0f);

  void Awake() override;
  void Update() override;
};

}  // namespace game
