#pragma once

#include "engine/core/component.h"
#include "engine/core/service.h"

namespace engine {

class AudioService;

// The ears of the scene, on the main camera: positioned sounds are heard from its object.
// With several active listeners the one enabled last is used; with none, sounds are heard
// from the world origin.
class AudioListener : public Component {
 public:
  ~AudioListener() override;

  // The global volume, 0..1, over every sound in the game (a process-wide setting: it
  // carries over scene loads). Muting it keeps every clip's clock running.
  static float volume();
  static void volume(float value);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioService;
  ServiceRecord<AudioService> record_;  // written by the service only
};

}  // namespace engine
