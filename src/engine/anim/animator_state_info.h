#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

// What a layer of an Animator is playing, as the game asks for it each frame.
// It holds hashes, not names, so it stays valid after the controller is gone.
struct AnimatorStateInfo {
  uint64_t shortNameHash = 0;  // hash of the state's name
  uint64_t fullPathHash = 0;   // hash of "<layer name>.<state name>"
  // Time in the state over its length: grows past 1 as a looping state loops
  // (and as a non-looping one holds its last moment).
  float normalizedTime = 0;
  float length = 0;  // seconds of one pass at speed 1
  float speed = 0;
  bool loop = false;

  // True for the state's own name or its "<layer>.<state>" path.
  bool IsName(std::string_view name) const;
};

}  // namespace engine
